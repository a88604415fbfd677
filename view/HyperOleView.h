// The edit view that exchanges objects with other programs: the clipboard,
// dropping data on the page, dragging objects out of it, and objects
// embedded from other applications.
#pragma once

#include "view/HyperFmtView.h"

class CHyperOleView : public CHyperFmtView {
    Q_OBJECT
public:
    explicit CHyperOleView(QWidget* parent = nullptr);
    ~CHyperOleView() override;
};
