// Alt-drag on a page with scroll bars: the band (client pixels) becomes
// the visible part of the page.
#pragma once

#include "view/interact/TrackDrag.h"

namespace vx::interact {

class CZoomDrag : public CTrackDrag {
public:
    CZoomDrag(CHyperView& view, CPoint client);
    void Paint(QPainter& painter) override;
    bool WantsAutoScroll() const override { return false; }

protected:
    void Update(CPoint client) override;
    void Complete() override;
};

}  // namespace vx::interact
