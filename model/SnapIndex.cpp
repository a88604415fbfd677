#include "model/SnapIndex.h"

#include <algorithm>

#include "model/HyperOb.h"
#include "model/SnapList.h"

namespace {

int64_t CellOf(int64_t v) {
    // Rounds towards minus infinity, so that -1 and 1 fall in different cells.
    return v >= 0 ? v / CSnapIndex::kCell : -((-v + CSnapIndex::kCell - 1) / CSnapIndex::kCell);
}

}  // namespace

uint64_t CSnapIndex::Key(int64_t cx, int64_t cy) {
    return (uint64_t(uint32_t(int32_t(cx))) << 32) | uint64_t(uint32_t(int32_t(cy)));
}

void CSnapIndex::Clear() {
    cells_.clear();
    entries_.clear();
    loose_.clear();
    touched_.clear();
    touchedSet_.clear();
}

void CSnapIndex::Invalidate() {
    if (!built_) return;
    built_ = false;
    Clear();
}

void CSnapIndex::Touch(CHyperOb* ob) {
    if (!built_ || !ob) return;
    if (touchedSet_.insert(ob).second) touched_.push_back(ob);
    // Past a quarter of the filed objects (a move of everything), filing
    // them all again from nothing is faster than taking each out first.
    if (touched_.size() > 1024 && touched_.size() > entries_.size() / 4) Invalidate();
}

void CSnapIndex::Forget(CHyperOb* ob) {
    if (!built_) return;
    Unfile(ob);
    if (touchedSet_.erase(ob)) touched_.erase(std::find(touched_.begin(), touched_.end(), ob));
}

void CSnapIndex::File(CHyperOb* ob) {
    CSnapList* list = ob->GetSnapList(false);
    if (!list || list->IsEmpty()) return;
    Entry& e = entries_[ob];
    if (list != ob->GetSnapList(true)) {
        // The group's list: placed on the group rectangle, which moves with
        // every member.
        e.loose = true;
        loose_.insert(ob);
        return;
    }
    const CAnchorFmt& set = list->set();
    const size_t n = list->Count();
    for (size_t i = 0; i < n; ++i) {
        CPoint pos;
        if (!list->Position(*set.point(i), pos)) continue;
        const uint64_t key = Key(CellOf(pos.x), CellOf(pos.y));
        if (std::find(e.cells.begin(), e.cells.end(), key) != e.cells.end()) continue;
        e.cells.push_back(key);
        cells_[key].push_back(ob);
    }
}

void CSnapIndex::Unfile(CHyperOb* ob) {
    const auto it = entries_.find(ob);
    if (it == entries_.end()) return;
    for (const uint64_t key : it->second.cells) {
        const auto c = cells_.find(key);
        if (c == cells_.end()) continue;
        std::vector<CHyperOb*>& v = c->second;
        if (const auto at = std::find(v.begin(), v.end(), ob); at != v.end()) {
            *at = v.back();
            v.pop_back();
        }
        if (v.empty()) cells_.erase(c);
    }
    if (it->second.loose) loose_.erase(ob);
    entries_.erase(it);
}

void CSnapIndex::Settle() {
    // Clearing a set costs its bucket count, which a drag of everything
    // grows to the page's size, and lines settle one by one as they snap:
    // the few touched objects are taken out one by one instead.
    if (touched_.empty()) return;
    for (CHyperOb* ob : touched_) {
        Unfile(ob);
        File(ob);
        touchedSet_.erase(ob);
    }
    touched_.clear();
}

void CSnapIndex::Query(CPoint pt, int reach, std::vector<CHyperOb*>& out) {
    Settle();
    out.clear();
    reach = std::max(reach, 0);
    const int64_t x0 = CellOf(int64_t(pt.x) - reach), x1 = CellOf(int64_t(pt.x) + reach);
    const int64_t y0 = CellOf(int64_t(pt.y) - reach), y1 = CellOf(int64_t(pt.y) + reach);
    for (int64_t cx = x0; cx <= x1; ++cx)
        for (int64_t cy = y0; cy <= y1; ++cy)
            if (const auto c = cells_.find(Key(cx, cy)); c != cells_.end())
                out.insert(out.end(), c->second.begin(), c->second.end());
    out.insert(out.end(), loose_.begin(), loose_.end());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}
