// Control-drag copies: the selected objects (or the one dragged object)
// copied in front of the page and moved by the drag, as one "Insert" step.
#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "model/GroupInfo.h"
#include "model/HyperPage.h"
#include "view/HyperView.h"

bool CHyperView::DuplicateSelection(CPoint offset) { return DuplicateObjects(GetSelection(), offset) > 0; }

int CHyperView::DuplicateObjects(const std::vector<CHyperOb*>& objects, CPoint offset, const CRect* rect) {
    if (!page() || objects.empty() || !m_bCanMove) return 0;
    CHyperPage& pg = *page();
    // Back-most first: each copy goes in front of the one before, so the
    // copies keep the originals' order among themselves.
    const std::vector<int> places = pg.IndexesOf(objects);
    std::vector<std::pair<int, CHyperOb*>> order;
    for (size_t i = 0; i < objects.size(); ++i) order.emplace_back(places[i], objects[i]);
    // The members of every group, gathered in one pass.
    const std::unordered_set<const CHyperOb*> chosen(objects.begin(), objects.end());
    std::unordered_map<int, std::vector<CHyperOb*>> membersOf;
    for (const auto& ob : pg.objects())
        if (ob->groupId() >= 0) membersOf[ob->groupId()].push_back(ob.get());
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Groups copied whole become new groups; a member copied alone leaves.
    std::map<int, int> newGroupIds;
    int highest = -1;
    for (const auto& [index, ob] : order) {
        const int id = ob->groupId();
        if (id < 0 || newGroupIds.count(id)) continue;
        const std::vector<CHyperOb*>& members = membersOf[id];
        const bool whole =
            std::all_of(members.begin(), members.end(), [&](CHyperOb* m) { return chosen.count(m) != 0; });
        if (!whole) {
            newGroupIds[id] = -1;
            continue;
        }
        if (highest < 0) highest = std::max(pg.highestGroupId, pg.ComputeHighestGroupId());
        const int fresh = ++highest;
        pg.highestGroupId = fresh;
        newGroupIds[id] = fresh;
    }
    CHyperOb* dominant = GetDominant();
    CEditScope scope(*this, EditKind::kInsert);
    CBulkRepaint bulk(*this);
    // The copies replace the selection. Emptied first, it has no places
    // to shift as each copy goes in (that made copying many objects
    // quadratic); the step above holds the selection as it was.
    const std::vector<CHyperOb*> was = GetSelection();
    BeginSelectionBatch();
    DeselectAll(false);
    // The copies as they went in; nothing leaves the page during this edit.
    std::vector<CHyperOb*> copies;
    CHyperOb* lead = nullptr;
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
        copies.push_back(added);
        if (ob == dominant) lead = added;
    }
    if (copies.empty()) {
        // Nothing was copied (and nothing changed): the selection stays.
        for (CHyperOb* ob : was) AddToSelection(ob);
        if (dominant) MakeDominant(dominant);
        EndSelectionBatch();
        return 0;
    }
    // The copies' places (each insertion moved the ones before it).
    const std::vector<int> placeOfCopy = pg.IndexesOf(copies);
    for (size_t i = 0; i < copies.size(); ++i) AddToSelection(copies[i], placeOfCopy[i]);
    if (lead) MakeDominant(lead);
    EndSelectionBatch();
    return int(copies.size());
}
