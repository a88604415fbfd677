// Placing pasted objects: where they go (where they were copied from, the
// window's centre, or a drop point, snapped to the grid), their names and
// group numbers, the insertion in front of the page, the selection and
// the one "Insert" undo step.
#include <algorithm>
#include <unordered_map>

#include "model/Connection.h"
#include "model/GroupInfo.h"
#include "model/HyperPage.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "view/HyperOleView.h"

namespace {

// Pasted group numbers are moved out of the way of the page's own groups
// until they are renumbered (their low 16 bits are kept).
constexpr int kPastedGroupBase = 10000;

int LowBits(int id) { return id & 0xFFFF; }

}  // namespace

int CHyperOleView::PlacePastedObjects(std::vector<std::unique_ptr<CHyperOb>> objects, const CPoint* givenPoint) {
    if (!page() || objects.empty()) return 0;
    CHyperPage& pg = *page();
    const size_t n = objects.size();
    // Group numbers that no group on the page has yet start above these.
    m_nMaxGroupId = std::max({m_nMaxGroupId, pg.highestGroupId, pg.ComputeHighestGroupId()});
    for (auto& ob : objects)
        if (ob->groupId() >= 0) {
            ob->setGroupId(kPastedGroupBase + LowBits(ob->groupId()));
            if (CGroupInfo* g = ob->groupInfo()) g->groupId = ob->groupId();
        }
    const bool centreSnap = IsSnapToCenter();
    // The block's rectangle: with centre snapping, fixed-size lines are
    // left out and group records count.
    CRect bounds;
    bool any = false;
    const auto unite = [&](const CRect& r) {
        const CRect nr = r.Normalized();
        if (!any) bounds = nr;
        else bounds.UnionRect(bounds, nr);
        any = true;
    };
    for (auto& ob : objects) {
        if (centreSnap && ob->GetConnection() && !ob->CanResize()) continue;
        unite(ob->Rect());
        if (centreSnap)
            if (const CGroupInfo* g = ob->groupInfo()) unite(g->rect);
    }
    if (!any)
        for (auto& ob : objects) unite(ob->Rect());
    const bool offsetSet = !givenPoint && m_pasteOffset != CPoint(0, 0);
    const int gw = std::max(1, GetDrawGridWidth()), gh = std::max(1, GetDrawGridHeight());
    const CRect usable = GetUsableRect(true);
    std::optional<CPoint> point;
    if (givenPoint) point = *givenPoint;
    if (!givenPoint && !offsetSet) {
        CRect both;
        both.UnionRect(usable, bounds);
        if (centreSnap || both != usable) {
            const CSize client = ClientSize();
            point = CPoint(client.cx / 2, client.cy / 2);
        }
    }
    // The same block pasted again goes a step further on each time.
    CPoint repeat(0, 0);
    if (!givenPoint && !offsetSet && pasteRepeats_ > 0) {
        const int steps = std::min(pasteRepeats_, 1000);
        repeat = CPoint(std::max(10, gw) * steps, std::max(10, gh) * steps);
    }
    CPoint offset(0, 0), p(0, 0);
    if (point) {
        p = *point;
        ClientToPage(p);
        const CPoint c = bounds.CenterPoint();
        if (!centreSnap) {
            CPoint t(int(int64_t(p.x) - c.x + bounds.left), int(int64_t(p.y) - c.y + bounds.top));
            SnapToGridValue(t.x, gw);
            SnapToGridValue(t.y, gh);
            SnapToGridValue(p.x, gw);
            SnapToGridValue(p.y, gh);
            offset = CPoint(t.x - bounds.left, t.y - bounds.top);
        } else {
            CPoint t(p.x + (-gw / 2), p.y + (-gh / 2));
            SnapToGridValue(t.x, gw);
            SnapToGridValue(t.y, gh);
            t.x += gw / 2;
            t.y += gh / 2;
            if ((int64_t(bounds.right) - bounds.left - 1) % (2 * int64_t(gw)) > gw) t.x += gw / 2;
            if ((int64_t(bounds.bottom) - bounds.top - 1) % (2 * int64_t(gh)) > gh) t.y += gh / 2;
            offset = CPoint(t.x - c.x, t.y - c.y);
        }
    } else {
        offset = m_pasteOffset;
    }
    offset = CPoint(offset.x + repeat.x, offset.y + repeat.y);
    p = CPoint(p.x + repeat.x, p.y + repeat.y);

    CEditScope scope(*this, EditKind::kInsert);
    CBulkRepaint bulk(*this);
    BeginSelectionBatch();
    DeselectAll(false);
    std::vector<CHyperOb*> added;
    added.reserve(n);
    for (auto& owned : objects) {
        CHyperOb& ob = *owned;
        CConnection* conn = ob.GetConnection();
        if (n == 1 && conn && point) {
            // A lone line or connector: its end 1 goes on the point.
            const CRect own = ob.Rect();
            ob.SetRect(CRect(p.x, p.y, p.x + own.Width(), p.y + own.Height()));
            conn->setOwner(&ob);
            CPoint e0, e1;
            CRect r = ob.Rect();
            if (conn->GetEnds(e0, e1)) r.OffsetRect(p.x - e1.x, p.y - e1.y);
            ob.SetRect(r);
        } else {
            CRect r = ob.Rect();
            r.OffsetRect(offset.x, offset.y);
            ob.SetRect(r);
            if (CGroupInfo* g = ob.groupInfo()) g->rect.OffsetRect(offset.x, offset.y);
        }
        CHyperOb* kept = AddObject(std::move(owned), false, true);
        if (!kept) continue;
        // The first one is selected at once: objects that ask whether the
        // page has a selection while they settle get the answer a paste
        // one by one would give.
        if (added.empty()) AddToSelection(kept, pg.IndexOf(kept));
        added.push_back(kept);
    }
    if (added.empty()) {
        EndSelectionBatch();
        Report(tr("Nothing was pasted: the objects are too small to place."));
        return 0;
    }
    scope.Changed();
    const std::vector<int> where = pg.IndexesOf(added);
    for (size_t i = 1; i < added.size(); ++i) AddToSelection(added[i], where[i]);
    for (CHyperOb* ob : added)
        if (CConnection* c = ob->GetConnection()) {
            c->Resnap(false);
            ob->Update(1, 0);
        }
    RenumberGroups();
    if (!centreSnap) {
        std::vector<CRect> before;
        before.reserve(added.size());
        for (CHyperOb* ob : added) before.push_back(ob->Rect());
        KeepSelectionInside(added);
        for (size_t i = 0; i < added.size(); ++i)
            if (added[i]->Rect() != before[i]) {
                const CRect was = before[i];
                if (CGroupInfo* g = added[i]->groupInfo())
                    g->rect.OffsetRect(added[i]->Rect().left - was.left, added[i]->Rect().top - was.top);
                added[i]->Update(1, 0);
            }
    }
    EndSelectionBatch();
    RefreshPropertyWindow();
    SelectionChanged();
    if (const auto r = SelectionPosition()) ReportPosition(*r);
    return int(added.size());
}

void CHyperOleView::RenumberGroups() {
    if (!page()) return;
    CHyperPage& pg = *page();
    m_nMaxGroupId = std::max(m_nMaxGroupId, pg.highestGroupId);
    std::unordered_map<int, int> renamed;
    const std::string stem(vx::LoadString(27232));
    for (CHyperOb* ob : GetSelection()) {
        const int g = ob->groupId();
        if (g < 0) continue;
        auto it = renamed.find(g);
        if (it == renamed.end()) it = renamed.emplace(g, ++m_nMaxGroupId).first;
        ob->setGroupId(it->second);
        if (CGroupInfo* info = ob->groupInfo()) {
            info->groupId = it->second;
            info->view = &pg;
            info->code = vx::Format("%s%d", stem.c_str(), it->second);
        }
    }
    pg.highestGroupId = std::max(pg.highestGroupId, m_nMaxGroupId);
}
