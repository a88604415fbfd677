// The first of the format views: the place of the commands that change
// several objects' geometry at once, below the format commands.
#pragma once

#include "view/FreeHandView.h"

class CHyperFmtViewL0 : public CFreeHandView {
    Q_OBJECT
public:
    explicit CHyperFmtViewL0(QWidget* parent = nullptr);
    ~CHyperFmtViewL0() override;
};
