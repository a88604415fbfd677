/*
 * Adds no behaviour: the constructor passes parent on to CFreeHandView, and the destructor is
 * defaulted.
 */
#include "view/HyperFmtViewL0.h"

CHyperFmtViewL0::CHyperFmtViewL0(QWidget* parent) : CFreeHandView(parent) {}

CHyperFmtViewL0::~CHyperFmtViewL0() = default;
