/*
 * A catalogue view that is built and destroyed just as its base view is.
 */
#include "app/CatView.h"

CCatView::CCatView(QWidget* parent) : CHyperOleView(parent) {}

CCatView::~CCatView() = default;
