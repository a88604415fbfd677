/*
 * Begin makes the tool's object and a track drag whose moving corner starts on the press over a
 * rectangle of zero size. Complete takes the object back, checks where it may go, sizes it from
 * the band or from its default rectangle, and adds it to the view. creating_ owns the object until
 * Complete moves it out, so a second Complete does nothing. Every return after the placement
 * checks puts the tool back to Select.
 */
#include "view/interact/CreateDrag.h"

#include <algorithm>

#include "model/Connection.h"
#include "model/HyperPage.h"
#include "model/ObTracker.h"
#include "view/HyperView.h"

using vx::edit::TrackParams;

namespace vx::interact {

std::unique_ptr<CCreateDrag> CCreateDrag::Begin(CHyperView& view, CPoint p, int toolId, bool holdsBatch) {
    view.DeselectAll(false);
    std::unique_ptr<CHyperOb> ob = view.CreateObjectForTool(toolId);
    if (!ob) {
        view.tools().ReturnToSelect();
        return nullptr;
    }
    // The object is attached to the page before its tracker's minimum size is read for the drag
    // parameters.
    ob->AttachToView(view.page(), nullptr, true);
    TrackParams params;
    params.handle = 2;
    params.start = CRect(p.x, p.y, p.x, p.y);
    params.minSize = ob->GetTracker() ? ob->GetTracker()->minSize : CSize(1, 1);
    params.usable = view.GetUsableRect(true);
    params.grid = view.Grid();
    params.creating = true;
    params.isLine = ob->IsLine();
    params.allowsInverting = ob->IsLine();
    std::unique_ptr<CCreateDrag> drag(new CCreateDrag(view, p, params, std::move(ob)));
    // The base is built with false; the caller's flag is set here because the protected
    // constructor takes no such argument.
    drag->holdsBatch_ = holdsBatch;
    return drag;
}

CCreateDrag::CCreateDrag(CHyperView& view, CPoint p, const TrackParams& params, std::unique_ptr<CHyperOb> ob)
    : CTrackDrag(view, vx::edit::DragKind::kCreate, p, params, false), creating_(std::move(ob)) {}

CCreateDrag::~CCreateDrag() = default;

void CCreateDrag::Complete() {
    std::unique_ptr<CHyperOb> ob = std::move(creating_);
    if (!ob) return;
    const TrackParams& params = drag_.params();
    const bool dragged = drag_.Dragged();
    const bool shift = mods_ & Qt::ShiftModifier, control = mods_ & Qt::ControlModifier;
    CRect r = drag_.rect();
    // Only lines and connectors keep the press-to-release direction; other shapes get left < right
    // and top < bottom.
    if (!params.allowsInverting) r.NormalizeRect();
    const CPoint p = drag_.press();
    if (dragged ? !view_.CanPlaceNewObject(r, shift, control) : !view_.CanPlaceClickedObject(p, shift, control)) {
        view_.tools().ReturnToSelect();
        return;
    }
    const CSize min = params.minSize;
    const CRect n = r.Normalized();
    // A drag counts as a click only when both sides are under the minimum. With min 4x4, a 3x10
    // band is kept, while a 3x2 band becomes a default-size object.
    if (!dragged || (n.Width() < min.cx && n.Height() < min.cy)) {
        // A click: the class's default size, centred on the press.
        const CRect def = ob->Rect().Normalized();
        int left = p.x - def.Width() / 2, top = p.y - def.Height() / 2;
        // Anything left of 1 goes to 0. A press at x = 20 with a default width of 60 gives left
        // -10, then 0, before snapping to the grid.
        if (left < 1) left = 0;
        if (top < 1) top = 0;
        left = vx::edit::SnapValue(left, view_.GetSnapGridWidth());
        top = vx::edit::SnapValue(top, view_.GetSnapGridHeight());
        r = CRect(left, top, left + def.Width(), top + def.Height());
    }
    // A shape drawn across the edge of the usable area goes inside whole,
    // keeping its size and direction; one that cannot fit is not made.
    if (!ob->IsConnector() && !view_.MoveInsideUsableArea(r)) {
        view_.tools().ReturnToSelect();
        return;
    }
    // A dragged connector uses the unnormalized band and is not moved into the usable area; a
    // clicked connector takes r like any shape.
    if (ob->IsConnector() && dragged) PlaceConnector(*ob, drag_.rect());
    else ob->SetRect(r);
    // If the object refuses creation or the view does not add it, nothing is added and the
    // selection is cleared.
    CHyperOb* added = ob->ConfirmCreation() ? view_.AddObject(std::move(ob), true, false) : nullptr;
    if (added) {
        // A new shape shows its Code until the user types a text; a
        // connector's label stays empty.
        std::string text;
        if (!added->IsConnector() && added->GetText(text) && text.empty()) {
            added->SetText(added->GetCode());
            added->Update(1, 0);
        }
    } else {
        view_.DeselectAll(false);
    }
    view_.SelectionChanged();
    view_.tools().ReturnToSelect();
}

void CCreateDrag::PlaceConnector(CHyperOb& ob, const CRect& band) {
    CConnection* conn = ob.GetConnection();
    if (!conn) return;
    // The press is end 0, the release end 1; the rectangle follows the ends.
    const CPoint e0(band.left, band.top), e1(band.right, band.bottom);
    // The rectangle's right and bottom lie one past the ends. Ends (30,10) and (5,40) give
    // CRect(5,10,31,41).
    ob.SetRect(CRect(std::min(e0.x, e1.x), std::min(e0.y, e1.y), std::max(e0.x, e1.x) + 1,
                     std::max(e0.y, e1.y) + 1));
    conn->SetEnds(e0, e1);
}

}  // namespace vx::interact
