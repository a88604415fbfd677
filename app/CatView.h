// The application's edit view with the catalogues: dropping catalogue
// items on the page and copying the selection into a catalogue.
#pragma once

#include "view/HyperOleView.h"

class CCatView : public CHyperOleView {
    Q_OBJECT
public:
    explicit CCatView(QWidget* parent = nullptr);
    ~CCatView() override;
};
