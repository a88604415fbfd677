#include "view/HyperOleView.h"

CHyperOleView::CHyperOleView(QWidget* parent) : CHyperFmtView(parent) {}

CHyperOleView::~CHyperOleView() = default;
