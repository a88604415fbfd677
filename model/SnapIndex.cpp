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
    entries_.Clear();
    loose_.clear();
    touched_.clear();
}

void CSnapIndex::Invalidate() {
    if (!built_) return;
    built_ = false;
    Clear();
}

void CSnapIndex::Touch(CHyperOb* ob) {
    if (!built_ || !ob) return;
    if (Entry* e = entries_.Find(ob)) {
        if (e->touched) return;
        e->touched = true;
    } else {
        // An object without points of its own that is not filed stays so
        // (lines, mostly); whatever gives it points touches it again.
        const CSnapList* list = ob->GetSnapList(false);
        if (!list || list->IsEmpty() || !touchedNew_.insert(ob).second) return;
    }
    touched_.push_back(ob);
    // Past a quarter of the filed objects (a move of everything), filing
    // them all again from nothing is faster than taking each out first.
    if (touched_.size() > 1024 && touched_.size() > entries_.Size() / 4) Invalidate();
}

void CSnapIndex::Forget(CHyperOb* ob) {
    if (!built_) return;
    const Entry* e = entries_.Find(ob);
    const bool touched = e ? e->touched : touchedNew_.erase(ob) != 0;
    Unfile(ob);
    if (touched) touched_.erase(std::find(touched_.begin(), touched_.end(), ob));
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
    const CSnapList::Frame frame = list->GetFrame();
    if (!frame.valid) return Place::kCells;
    for (size_t i = 0; i < n; ++i) {
        const CPoint pos = CSnapList::PositionIn(frame, *set.point(i));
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
    Entry& e = *entries_.Emplace(ob).first;
    if (place == Place::kLoose) {
        e.loose = true;
        loose_.insert(ob);
        return;
    }
    e.cells = cells;
    for (const uint64_t key : cells) cells_[key].push_back(ob);
}

void CSnapIndex::Unfile(CHyperOb* ob) {
    Entry* e = entries_.Find(ob);
    if (!e) return;
    for (const uint64_t key : e->cells) {
        const auto c = cells_.find(key);
        if (c == cells_.end()) continue;
        std::vector<CHyperOb*>& v = c->second;
        if (const auto at = std::find(v.begin(), v.end(), ob); at != v.end()) {
            *at = v.back();
            v.pop_back();
        }
        if (v.empty()) cells_.erase(c);
    }
    if (e->loose) loose_.erase(ob);
    entries_.Erase(e);
}

void CSnapIndex::Settle() {
    // Clearing a set costs its bucket count, which a paste of many objects
    // grows, and lines settle one by one as they snap: the touched objects
    // that were not filed are taken out one by one instead. Most touched
    // objects did not move their points (a line end attached, an object
    // updated where it stands): those stay filed as they are.
    if (touched_.empty()) return;
    for (CHyperOb* ob : touched_) {
        const Place place = PlaceOf(ob, scratch_);
        Entry* e = entries_.Find(ob);
        if (e) e->touched = false;
        else touchedNew_.erase(ob);
        if (e ? (place == Place::kLoose ? e->loose
                                        : place == Place::kCells && !e->loose && e->cells == scratch_)
              : place == Place::kNone)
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
