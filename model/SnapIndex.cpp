#include "model/SnapIndex.h"

#include <algorithm>

#include "model/GridCells.h"
#include "model/HyperOb.h"
#include "model/SnapList.h"

namespace {

int64_t CellOf(int64_t v) { return vx::grid::CellOf(v, CSnapIndex::kCell); }
using vx::grid::Key;

}  // namespace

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

CSnapIndex::Place CSnapIndex::PlaceOf(CHyperOb* ob, std::vector<uint64_t>& cells) {
    cells.clear();
    CSnapList* list = ob->GetSnapList(false);
    if (!list || list->IsEmpty()) return Place::kNone;
    // The group's list: placed on the group rectangle, which moves with
    // every member.
    if (list != ob->GetSnapList(true)) return Place::kLoose;
    const CAnchorFmt& set = list->set();
    const size_t n = list->Count();
    for (size_t i = 0; i < n; ++i) {
        CPoint pos;
        if (!list->Position(*set.point(i), pos)) continue;
        const uint64_t key = Key(CellOf(pos.x), CellOf(pos.y));
        if (std::find(cells.begin(), cells.end(), key) == cells.end()) cells.push_back(key);
    }
    return Place::kCells;
}

void CSnapIndex::File(CHyperOb* ob) {
    const Place place = PlaceOf(ob, scratch_);
    if (place != Place::kNone) File(ob, place, scratch_);
}

void CSnapIndex::File(CHyperOb* ob, Place place, const std::vector<uint64_t>& cells) {
    Entry& e = entries_[ob];
    if (place == Place::kLoose) {
        e.loose = true;
        loose_.insert(ob);
        return;
    }
    e.cells = cells;
    for (const uint64_t key : cells) cells_[key].push_back(ob);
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
    // Most touched objects did not move their points (a line end attached,
    // an object updated where it stands): those stay filed as they are.
    if (touched_.empty()) return;
    for (CHyperOb* ob : touched_) {
        touchedSet_.erase(ob);
        const Place place = PlaceOf(ob, scratch_);
        const auto it = entries_.find(ob);
        if (it == entries_.end() ? place == Place::kNone
                                 : (place == Place::kLoose ? it->second.loose
                                                           : place == Place::kCells && !it->second.loose &&
                                                                 it->second.cells == scratch_))
            continue;
        Unfile(ob);
        if (place != Place::kNone) File(ob, place, scratch_);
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
