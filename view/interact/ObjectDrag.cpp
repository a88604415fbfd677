/*
 * Builds and finishes the drag of one object. The constructor turns the object's state and the
 * view's modifiers into tracking parameters, and picks either a line-end drag or a move/resize.
 * Complete applies the final rectangle once the release ends the drag, and does nothing when the
 * stored object reference no longer resolves. A Control move duplicates the object instead of
 * moving it. When the attach state of a line's ends changes, the step is filed as a snap.
 * CTextClick reuses all of this but opens the inline editor when the press never became a drag.
 */
#include "view/interact/ObjectDrag.h"

#include "model/Connection.h"
#include "model/HyperPage.h"
#include "model/ObTracker.h"
#include "platform/Geometry.h"
#include "view/HyperView.h"

using vx::edit::DragKind;
using vx::edit::TrackParams;

namespace vx::interact {

namespace {

// Snapshots the drag's starting state: the object's rectangle, its tracker's minimum size (1×1
// without a tracker), the usable area, the grid, and the Alt and Shift state at the press. Only
// lines may invert, so any other start rectangle is normalized before the drag begins.
TrackParams ObjectParams(CHyperView& view, CHyperOb& ob, int h) {
    TrackParams params;
    params.handle = h;
    params.start = ob.Rect();
    params.minSize = ob.GetTracker() ? ob.GetTracker()->minSize : CSize(1, 1);
    params.usable = view.GetUsableRect(true);
    params.grid = view.Grid();
    params.alt = view.lastModifiers() & Qt::AltModifier;
    params.shift = view.lastModifiers() & Qt::ShiftModifier;
    params.rotated = ob.IsRotated();
    params.isLine = ob.IsLine();
    params.allowsInverting = ob.IsLine();
    // A connector hanging on snap points places itself when it is dropped:
    // its outline is not snapped to the grid meanwhile.
    if (const CConnection* c = ob.IsConnector() ? ob.GetConnection() : nullptr)
        params.positionsItself =
            (c->ends[0].IsAttached() || c->ends[1].IsAttached()) && view.selection().Count() == 1;
    if (!params.allowsInverting) params.start.NormalizeRect();
    return params;
}

DragKind KindFor(CHyperOb& ob, int h) {
    // A line's handle from 0 up to (not including) kHitInside drags one end. A body press, or any
    // handle of a non-line, moves or resizes.
    return ob.IsLine() && h >= 0 && h < vx::kHitInside ? DragKind::kLineEnd : DragKind::kMoveOrResize;
}

}  // namespace

// The object is kept as a reference built from its index on the page, and Object() resolves it
// again each time.
CObjectDrag::CObjectDrag(CHyperView& view, CHyperOb& ob, int h, CPoint p, bool afterSelectAt, bool control,
                         bool holdsBatch)
    : CTrackDrag(view, KindFor(ob, h), p, ObjectParams(view, ob, h), holdsBatch),
      object_(vx::edit::RefOf(*view.page(), view.page()->IndexOf(&ob))),
      afterSelectAt_(afterSelectAt),
      control_(control) {}

CHyperOb* CObjectDrag::Object() { return view_.Resolve(object_); }

void CObjectDrag::Complete() {
    CHyperOb* ob = Object();
    // A drag that changed nothing files no step and leaves the object alone.
    if (!ob || !drag_.Changed()) return;
    CRect r = drag_.rect();
    const TrackParams& params = drag_.params();
    // This is normalized the same way as the start rectangle, so the top-left comparison below
    // compares like corners.
    if (!params.allowsInverting) r.NormalizeRect();
    const bool moved = r.TopLeft() != params.start.TopLeft();
    if (control_ && moved) {
        // Control-drag duplicates the object; a group member's copy is
        // in no group.
        view_.DuplicateObjects({ob}, r.TopLeft() - params.start.TopLeft(), &r);
        return;
    }
    if (afterSelectAt_ && !moved) return;
    CHyperView::CEditScope scope(view_, CHyperView::EditKind::kMoveResize);
    if (params.handle == vx::kHitInside) {
        // A body drag keeps the start size. With a 10×20 start and the final top-left at (100,50),
        // r becomes (100,50)-(110,70). Saturate32 keeps the sums within 32 bits.
        r.right = vx::Saturate32(int64_t(r.left) + params.start.Width());
        r.bottom = vx::Saturate32(int64_t(r.top) + params.start.Height());
    }
    // A line end that comes onto or off a snap point files "Snap/Unsnap".
    CConnection* conn = drag_.kind() == DragKind::kLineEnd ? ob->GetConnection() : nullptr;
    const auto ends = [conn] {
        return conn ? std::make_pair(conn->ends[0].IsAttached(), conn->ends[1].IsAttached())
                    : std::make_pair(false, false);
    };
    // Both ends' attach state is sampled before and after the new rect is applied; any difference
    // files the step as a snap rather than a plain move/resize.
    const auto endsBefore = ends();
    // The tracker sees the dragged handle only while ApplyNewRect runs, and is reset to -1
    // straight after.
    if (CObTracker* t = ob->GetTracker()) t->currentHandle = params.handle;
    view_.ApplyNewRect(*ob, r);
    if (CObTracker* t = ob->GetTracker()) t->currentHandle = -1;
    if (ends() != endsBefore) scope.Changed(CHyperView::EditKind::kSnap);
    else scope.Changed();
    view_.SyncGroupBounds();
    view_.ReportPosition(ob->Rect());
    if (afterSelectAt_) view_.SelectionChanged();
}

CTextClick::CTextClick(CHyperView& view, CHyperOb& ob, CPoint p, bool control, bool holdsBatch)
    : CObjectDrag(view, ob, vx::kHitInside, p, false, control, holdsBatch) {}

void CTextClick::Complete() {
    // If the drag is unchanged and was never dragged, this is a plain click and opens the editor.
    // If it is unchanged but was dragged, it does nothing.
    if (!drag_.Changed()) {
        if (!drag_.Dragged())
            if (CHyperOb* ob = Object()) view_.OpenInlineEditor(ob);
        return;
    }
    CObjectDrag::Complete();
}

}  // namespace vx::interact
