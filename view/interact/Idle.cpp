#include "view/interact/Idle.h"

#include "model/ObTracker.h"
#include "view/HyperView.h"

namespace vx::interact {

Step CIdle::Move(const Input& in) {
    if (!view_.IsEditMode() || !view_.page()) return Step::kContinue;
    const CPoint p = view_.ToPage(in.client);
    view_.UpdateSnapMarker(p);
    // In edit-points mode the selected object may say what a press does.
    const bool pointCursor =
        view_.m_bEditPoints && view_.tools().IsSelectTool() && view_.SetEditPointsCursor(p, in.control());
    if (!pointCursor) view_.viewport()->setCursor(HoverCursor(p));
    if (view_.DrawsOnNextPress()) view_.viewport()->setCursor(Qt::CrossCursor);
    return Step::kContinue;
}

Qt::CursorShape CIdle::HoverCursor(CPoint p) const {
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (!view_.tools().IsSelectTool()) {
        shape = Qt::CrossCursor;
    } else if (CHyperOb* d = view_.GetDominant()) {
        const int h = view_.HitCode(*d, p);
        static const Qt::CursorShape kHandleCursors[8] = {Qt::SizeFDiagCursor, Qt::SizeBDiagCursor,
                                                          Qt::SizeFDiagCursor, Qt::SizeBDiagCursor,
                                                          Qt::SizeVerCursor,   Qt::SizeHorCursor,
                                                          Qt::SizeVerCursor,   Qt::SizeHorCursor};
        if (!view_.IsMultiSelection() && h >= 0 && h < 8) shape = kHandleCursors[h];
        else if (h == vx::kHitInside) shape = Qt::SizeAllCursor;
    }
    return shape;
}

}  // namespace vx::interact
