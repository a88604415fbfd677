#include "view/interact/Idle.h"

#include "model/HyperOb.h"
#include "model/HyperPage.h"
#include "model/ObTracker.h"
#include "view/HyperView.h"

namespace vx::interact {

Step CIdle::Move(const Input& in) {
    if (!view_.page()) return Step::kContinue;
    if (!view_.IsEditMode()) {
        // A running page: the snap cursor over what offers one (a
        // connector's end markers, snap points).
        view_.viewport()->setCursor(RunCursor(view_.ToPage(in.client)));
        return Step::kContinue;
    }
    const CPoint p = view_.ToPage(in.client);
    view_.UpdateSnapMarker(p);
    // In edit-points mode the selected object may say what a press does.
    const bool pointCursor =
        view_.m_bEditPoints && view_.tools().IsSelectTool() && view_.SetEditPointsCursor(p, in.control());
    if (view_.DrawsOnNextPress() || !view_.tools().IsSelectTool()) view_.viewport()->setCursor(view_.DrawingCursor());
    else if (!pointCursor) view_.viewport()->setCursor(HoverCursor(p));
    return Step::kContinue;
}

Qt::CursorShape CIdle::RunCursor(CPoint p) const {
    CHyperPage& page = *view_.page();
    for (size_t i = 0; i < page.Count(); ++i) {
        CHyperOb* ob = page.At(i);
        if (ob->IsVisible() && ob->GetCursorAt(p.x, p.y) == CHyperOb::kHotSpotCursor) return Qt::PointingHandCursor;
    }
    return Qt::ArrowCursor;
}

Qt::CursorShape CIdle::HoverCursor(CPoint p) const {
    static const Qt::CursorShape kHandleCursors[8] = {Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor,
                                                      Qt::SizeBDiagCursor, Qt::SizeVerCursor,   Qt::SizeHorCursor,
                                                      Qt::SizeVerCursor,   Qt::SizeHorCursor};
    if (!view_.tools().IsSelectTool()) return Qt::CrossCursor;
    if (view_.selection().IsEmpty()) return Qt::ArrowCursor;
    // The handles of the single selection, or of a whole group's outline.
    if (!view_.IsMultiSelection()) {
        if (CHyperOb* d = view_.GetDominant()) {
            const int h = view_.HitCode(*d, p);
            if (h >= 0 && h < 8) return kHandleCursors[h];
        }
    } else if (const int h = view_.GroupOutlineHandle(p); h >= 0) {
        return kHandleCursors[h];
    }
    // The body of a selected object, unless an unselected one lies in front.
    int hit = vx::kHitNone;
    CHyperOb* front = view_.FrontObjectAt(p, &hit);
    if (front && hit == vx::kHitInside && front->GetTracker() && front->GetTracker()->IsSelected())
        return Qt::SizeAllCursor;
    return Qt::ArrowCursor;
}

}  // namespace vx::interact
