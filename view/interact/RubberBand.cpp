/*
 * On release, selects every object whose normalized rectangle lies wholly within the normalized
 * band, skipping locked objects and members of locked groups. The repaints are bundled in one bulk
 * scope.
 */
#include "view/interact/RubberBand.h"

#include "model/GroupInfo.h"
#include "model/HyperPage.h"
#include "view/HyperView.h"

namespace vx::interact {

namespace {

vx::edit::TrackParams BandParams(CPoint p) {
    vx::edit::TrackParams params;
    params.start = CRect(p.x, p.y, p.x, p.y);
    return params;
}

}  // namespace

CRubberBand::CRubberBand(CHyperView& view, CPoint page)
    : CTrackDrag(view, vx::edit::DragKind::kRubberBand, page, BandParams(page), true) {}

void CRubberBand::Complete() {
    // A press that was never dragged selects nothing here.
    if (!drag_.Dragged() || !view_.page()) return;
    const CRect band = drag_.Band().Normalized();
    CHyperPage& pg = *view_.page();
    CBulkRepaint bulk(view_);
    for (size_t i = 0; i < pg.Count(); ++i) {
        CHyperOb* ob = pg.At(i);
        if (ob->IsLocked()) continue;
        const CRect r = ob->Rect().Normalized();
        // Both the top-left and the bottom-right corner must fall inside the band.
        if (!band.PtInRect(r.TopLeft()) || !band.PtInRect(r.BottomRight())) continue;
        if (ob->groupId() >= 0)
            if (const CGroupInfo* g = ob->FindGroupInfo(); g && g->IsLocked()) continue;
        view_.AddToSelection(ob, int(i));
    }
    // If the selection holds exactly one object afterwards, it is cleared.
    if (view_.selection().Count() == 1) view_.DeselectAll(true);
}

}  // namespace vx::interact
