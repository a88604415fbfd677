// Drawing of page objects: the common control flow around each shape's own
// figure, handles and rotated outlines.
#include "model/HyperOb.h"
#include "model/GroupInfo.h"
#include "model/HyperPage.h"
#include "model/SnapList.h"
#include "platform/DC.h"

// Placeholder objects are only filled with the system button-text colour over their rectangle.
// Both text rectangles are emptied before DrawShape, so after drawing they hold only what this
// pass set.
void CHyperOb::Draw(CDC& dc) {
    if (placeholder_) {
        dc.FillSolidRect(Rect(), vx::GetSysColor(vx::SysColor::ButtonText));
        return;
    }
    if (!IsVisible()) return;
    textRects_[0].SetRectEmpty();
    textRects_[1].SetRectEmpty();
    DrawShape(dc);
    for (auto& sub : subObjects_) sub->Draw(dc);
    // Handles are drawn only for a selected object that is not being printed, while the view (if
    // any) is in edit mode and its link (if any) is active.
    if ((!view_ || view_->editMode) && tracker_ && tracker_->IsSelected() && !dc.IsPrinting() &&
        (!view_ || !view_->link() || view_->link()->IsActive()))
        DrawTracker(dc);
}

void CHyperOb::DrawPrintClip(CDC& dc, int /*a*/) {
    if (dc.IsPrinting()) dc.IntersectClipRect(GetInvalidRect(&dc));
}

void CHyperOb::DrawTracker(CDC& dc) {
    if (!tracker_) return;
    // Handles are a fixed number of pixels whatever the zoom.
    const int zoom = view_ && view_->link() ? std::max(1, view_->link()->Zoom()) : 100;
    // Example: a handleSize of 6 at zoom 200 gives 3 page units, which draw as 6 pixels. The zoom
    // is clamped to at least 1 so the division cannot be by zero.
    const int handle = std::max(1, tracker_->handleSize * 100 / zoom);
    // Style bit 0x80 marks a non-dominant selection, whose handles are white instead of black.
    const bool dominant = (tracker_->style & 0x80) == 0;
    const COLORREF fill = dominant ? vx::RGB(0, 0, 0) : vx::RGB(255, 255, 255);
    for (int code = 0; code < 8; ++code) {
        if (!OffersHandle(code)) continue;
        const CRect h = tracker_->HandleRect(code, handle);
        dc.FillSolidRect(h, fill);
        dc.FrameRect(h, vx::RGB(0, 0, 0));
    }
}

void CHyperOb::DrawOutline(CDC& dc) {
    // An empty rotated outline is rebuilt before drawing.
    if (rotatedOutline_.empty()) RecalcOutline();
    dc.Polygon(rotatedOutline_.data(), int(rotatedOutline_.size()));
}

CRect CHyperOb::GetInvalidRect(CDC* /*dc*/) {
    CRect r = Rect().Normalized();
    if (CGroupInfo* g = groupInfo()) r.UnionRect(r, g->rect.Normalized());
    // The margin is the larger snap extent on every side: an extent of (4, 6) grows each side by
    // 6.
    if (CSnapList* list = GetSnapList(false)) {
        const CSize m = list->GetExtent();
        const int grow = std::max(m.cx, m.cy);
        r.InflateRect(grow, grow);
    }
    return r;
}

CRect CHyperOb::GetRect(CDC* dc) const {
    // Without a tracker the result is a fixed 50 by 50 rectangle at the origin. Printing keeps
    // logical units.
    CRect r = tracker_ ? tracker_->rect : CRect(0, 0, 50, 50);
    if (dc && !dc->IsPrinting()) dc->LPtoDP(r);
    return r;
}
