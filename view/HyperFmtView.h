// The edit view with the format commands: pen, fill, colours, fonts and
// alignment of the selected objects, and the answers the format bars ask
// for.
#pragma once

#include "view/HyperFmtViewL0.h"

class CHyperFmtView : public CHyperFmtViewL0 {
    Q_OBJECT
public:
    explicit CHyperFmtView(QWidget* parent = nullptr);
    ~CHyperFmtView() override;
};
