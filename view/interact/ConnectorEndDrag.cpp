/*
 * Runs the drag of one connector end as a track drag over the straight segment from end 0 to end
 * 1, with the dragged end as the moving corner. The connector is held as a page reference and
 * resolved again on release. Only a drag that changed anything rewrites the ends, inside one snap
 * edit scope.
 */
#include "view/interact/ConnectorEndDrag.h"

#include "model/Connection.h"
#include "model/HyperPage.h"
#include "view/HyperView.h"

namespace vx::interact {

namespace {

// Corner codes of the drag rectangle that carry the two ends.
constexpr int kEnd0Corner = 0;
constexpr int kEnd1Corner = 2;

// The start rectangle is built from the raw ends and never normalized, so left/top stays end 0 and
// right/bottom end 1. Ends (10,20) and (50,5) give CRect(10,20,50,5), and k = 1 moves corner 2 at
// (50,5).
vx::edit::TrackParams EndParams(CHyperView& view, CHyperOb& ob, int k) {
    CPoint e0, e1;
    ob.GetConnection()->GetEnds(e0, e1);
    vx::edit::TrackParams params;
    params.start = CRect(e0.x, e0.y, e1.x, e1.y);
    params.handle = k == 0 ? kEnd0Corner : kEnd1Corner;
    params.minSize = CSize(1, 1);
    params.usable = view.GetUsableRect(true);
    params.grid = view.Grid();
    params.alt = view.lastModifiers() & Qt::AltModifier;
    params.isLine = true;
    params.allowsInverting = true;
    return params;
}

}  // namespace

CConnectorEndDrag::CConnectorEndDrag(CHyperView& view, CHyperOb& ob, int k, CPoint p, bool holdsBatch)
    : CTrackDrag(view, vx::edit::DragKind::kLineEnd, p, EndParams(view, ob, k), holdsBatch),
      object_(vx::edit::RefOf(*view.page(), view.page()->IndexOf(&ob))),
      end_(k) {}

void CConnectorEndDrag::Complete() {
    CHyperOb* ob = view_.Resolve(object_);
    // Nothing happens if the connector is gone from the page or the drag left the rectangle as it
    // was.
    if (!ob || !drag_.Changed()) return;
    CConnection* conn = ob->GetConnection();
    if (!conn) return;
    const CRect r = drag_.rect();
    // The update snaps both ends to the points they now lie on and
    // reroutes the path.
    CHyperView::CEditScope scope(view_, CHyperView::EditKind::kSnap);
    // The dragged end is detached before the new ends are set. Both ends come from the rectangle's
    // corners, so the undragged end gets its old position back.
    conn->DetachEnd(end_);
    conn->SetEnds(CPoint(r.left, r.top), CPoint(r.right, r.bottom));
    ob->Update(1, 0);
    scope.Changed();
    view_.ReportPosition(ob->Rect());
}

}  // namespace vx::interact
