/*
 * Adds no behaviour: the constructor passes parent on to CHyperFmtViewL0, and the destructor is
 * defaulted.
 */
#include "view/HyperFmtView.h"

CHyperFmtView::CHyperFmtView(QWidget* parent) : CHyperFmtViewL0(parent) {}

CHyperFmtView::~CHyperFmtView() = default;
