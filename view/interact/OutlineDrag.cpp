/*
 * Finishes an outline drag over the selection. The offset between the start rectangle and the
 * normalized final one either duplicates the selection (with Control), moves it, or, for a handle
 * of a whole group, rescales the members into the mapped rectangle. CGroupTextClick turns a press
 * that never dragged into opening the inline editor on the member under the press.
 */
#include "view/interact/OutlineDrag.h"

#include "model/ObTracker.h"
#include "view/HyperView.h"

namespace vx::interact {

COutlineDrag::COutlineDrag(CHyperView& view, CPoint p, const vx::edit::TrackParams& params, bool control,
                           bool holdsBatch)
    : CTrackDrag(view, vx::edit::DragKind::kOutline, p, params, holdsBatch), control_(control) {}

void COutlineDrag::Complete() {
    if (!drag_.Changed()) return;
    const CRect from = drag_.params().start;
    const CRect to = drag_.rect().Normalized();
    // The offset is measured between top-left corners: a start at (10,10) and a final rectangle at
    // (30,25) give dx 20 and dy 15.
    const int dx = to.left - from.left, dy = to.top - from.top;
    auto sel = view_.GetSelection();
    if (sel.empty()) return;
    if (control_) {
        // A Control drag that ends where it began duplicates nothing.
        if (dx != 0 || dy != 0) view_.DuplicateSelection(CPoint(dx, dy));
        return;
    }
    // Only a whole group is resized; anything else moves.
    if (drag_.params().handle == vx::kHitInside || view_.WholeGroupId(sel) < 0) {
        view_.MoveSelection(dx, dy, false);
        return;
    }
    CHyperView::CEditScope scope(view_, CHyperView::EditKind::kMoveResize);
    scope.Changed();
    // Scale from the members' own bounds so that the outline's snapping
    // margin does not shift them.
    const CRect members = view_.SelectionBounds();
    const CRect target = vx::edit::MapRect(members, from, to);
    view_.ResizeSelection(sel, members, target, true);
    view_.SyncGroupBounds();
}

CGroupTextClick::CGroupTextClick(CHyperView& view, CPoint p, const vx::edit::TrackParams& params, bool holdsBatch)
    : COutlineDrag(view, p, params, false, holdsBatch) {}

void CGroupTextClick::Complete() {
    // When both Changed and Dragged are false, the press was a plain click.
    if (!drag_.Changed() && !drag_.Dragged()) {
        if (CHyperOb* ob = view_.InlineTargetAt(drag_.press())) view_.OpenInlineEditor(ob);
        return;
    }
    COutlineDrag::Complete();
}

}  // namespace vx::interact
