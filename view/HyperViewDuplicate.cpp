// Control-drag copies: the selected objects (or the one dragged object)
// copied in front of the page and moved by the drag, as one "Insert" step.
#include <algorithm>
#include <map>

#include "model/GroupInfo.h"
#include "model/HyperPage.h"
#include "view/HyperView.h"

bool CHyperView::DuplicateSelection(CPoint offset) { return DuplicateObjects(GetSelection(), offset) > 0; }

int CHyperView::DuplicateObjects(const std::vector<CHyperOb*>& objects, CPoint offset, const CRect* rect) {
    if (!page() || objects.empty() || !m_bCanMove) return 0;
    CHyperPage& pg = *page();
    // Back-most first: each copy goes in front of the one before, so the
    // copies keep the originals' order among themselves.
    std::vector<std::pair<int, CHyperOb*>> order;
    for (CHyperOb* ob : objects) order.emplace_back(pg.IndexOf(ob), ob);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Groups copied whole become new groups; a member copied alone leaves.
    std::map<int, int> newGroupIds;
    for (const auto& [index, ob] : order) {
        const int id = ob->groupId();
        if (id < 0 || newGroupIds.count(id)) continue;
        const auto members = pg.GetGroupMembers(id);
        const bool whole = std::all_of(members.begin(), members.end(), [&](CHyperOb* m) {
            return std::find(objects.begin(), objects.end(), m) != objects.end();
        });
        if (!whole) {
            newGroupIds[id] = -1;
            continue;
        }
        const int fresh = std::max(pg.highestGroupId, pg.ComputeHighestGroupId()) + 1;
        pg.highestGroupId = fresh;
        newGroupIds[id] = fresh;
    }
    const CHyperOb* dominant = GetDominant();
    CEditScope scope(*this, EditKind::kInsert);
    CBulkRepaint bulk(*this);
    std::vector<vx::edit::CObjectRef> copies;
    vx::edit::CObjectRef lead;
    for (const auto& [index, ob] : order) {
        std::unique_ptr<CHyperOb> copy = ob->Clone();
        if (!copy) continue;
        if (rect && objects.size() == 1) copy->SetRect(*rect);
        else copy->Move(offset.x, offset.y);
        const int id = ob->groupId() >= 0 ? newGroupIds[ob->groupId()] : -1;
        copy->setGroupId(id);
        if (id < 0) {
            copy->takeGroupInfo();
        } else if (CGroupInfo* g = copy->groupInfo()) {
            g->groupId = id;
            g->view = &pg;
            if (const CGroupInfo* from = ob->groupInfo()) {
                g->rect = from->rect;
                g->rect.OffsetRect(offset.x, offset.y);
            }
        }
        CHyperOb* added = AddObject(std::move(copy), false, true);
        if (!added) continue;
        scope.Changed();
        const auto ref = vx::edit::RefOf(pg, pg.IndexOf(added));
        copies.push_back(ref);
        if (ob == dominant) lead = ref;
    }
    if (copies.empty()) return 0;
    BeginSelectionBatch();
    DeselectAll(false);
    for (auto& ref : copies)
        if (CHyperOb* c = Resolve(ref)) AddToSelection(c);
    if (CHyperOb* d = Resolve(lead)) MakeDominant(d);
    EndSelectionBatch();
    return int(copies.size());
}
