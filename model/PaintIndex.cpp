#include "model/PaintIndex.h"

#include <algorithm>

#include "model/GridCells.h"
#include "model/HyperOb.h"

namespace {

int64_t CellOf(int64_t v) { return vx::grid::CellOf(v, CPaintIndex::kCell); }
using vx::grid::Key;

}  // namespace

void CPaintIndex::Clear() {
    cells_.clear();
    entries_.Clear();
    aside_.clear();
    touched_.clear();
    touchedNew_.clear();
}

void CPaintIndex::Invalidate() {
    if (!built_) return;
    built_ = false;
    Clear();
}

bool CPaintIndex::Untouch(CHyperOb* ob) {
    if (Entry* e = entries_.Find(ob)) {
        const bool was = e->touched;
        e->touched = false;
        return was;
    }
    return touchedNew_.erase(ob) != 0;
}

void CPaintIndex::Touch(CHyperOb* ob) {
    if (!built_ || !ob) return;
    if (Entry* e = entries_.Find(ob)) {
        if (e->touched) return;
        e->touched = true;
    } else if (!touchedNew_.insert(ob).second) {
        return;
    }
    touched_.push_back(ob);
    // Past a quarter of the filed objects (a move of everything), filing
    // them all again from nothing is faster than taking each out first.
    if (touched_.size() > 1024 && touched_.size() > entries_.Size() / 4) Invalidate();
}

void CPaintIndex::Forget(CHyperOb* ob) {
    if (!built_) return;
    const bool touched = Untouch(ob);
    Unfile(ob);
    if (touched) *std::find(touched_.begin(), touched_.end(), ob) = nullptr;
}

void CPaintIndex::File(CHyperOb* ob) {
    Entry& e = *entries_.Emplace(ob).first;
    // A master's repaint area holds its group's rectangle, which changes
    // when members move without the master hearing of it.
    if (ob->groupInfo()) {
        e.aside = true;
        aside_.insert(ob);
        return;
    }
    const CRect r = ob->GetInvalidRect(nullptr).Normalized();
    const int64_t x0 = CellOf(int64_t(r.left) - kMargin), x1 = CellOf(int64_t(r.right) + kMargin);
    const int64_t y0 = CellOf(int64_t(r.top) - kMargin), y1 = CellOf(int64_t(r.bottom) + kMargin);
    if (x1 - x0 >= kWideCells || y1 - y0 >= kWideCells) {
        e.aside = true;
        aside_.insert(ob);
        return;
    }
    e.x0 = int32_t(x0), e.x1 = int32_t(x1), e.y0 = int32_t(y0), e.y1 = int32_t(y1);
    for (int64_t cx = x0; cx <= x1; ++cx)
        for (int64_t cy = y0; cy <= y1; ++cy) cells_[Key(cx, cy)].push_back(ob);
}

void CPaintIndex::Unfile(CHyperOb* ob) {
    Entry* found = entries_.Find(ob);
    if (!found) return;
    const Entry& e = *found;
    if (e.aside) aside_.erase(ob);
    for (int64_t cx = e.x0; cx <= e.x1; ++cx)
        for (int64_t cy = e.y0; cy <= e.y1; ++cy) {
            const auto c = cells_.find(Key(cx, cy));
            if (c == cells_.end()) continue;
            std::vector<CHyperOb*>& v = c->second;
            if (const auto at = std::find(v.begin(), v.end(), ob); at != v.end()) {
                *at = v.back();
                v.pop_back();
            }
            if (v.empty()) cells_.erase(c);
        }
    entries_.Erase(found);
}

void CPaintIndex::Settle() {
    // The few touched objects are taken out one by one (clearing the sets
    // would cost their bucket counts, which a big batch grew).
    if (touched_.empty()) return;
    for (CHyperOb* ob : touched_) {
        if (!ob) continue;
        Untouch(ob);
        Unfile(ob);
        File(ob);
    }
    touched_.clear();
}

void CPaintIndex::Query(const CRect& areaIn, std::vector<CHyperOb*>& out) {
    Settle();
    out.clear();
    const CRect area = areaIn.Normalized();
    const int64_t x0 = CellOf(area.left), x1 = CellOf(area.right);
    const int64_t y0 = CellOf(area.top), y1 = CellOf(area.bottom);
    // An area of more cells than are filled (a zoomed-out window) walks the
    // filled cells instead.
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > int64_t(cells_.size())) {
        for (const auto& [key, obs] : cells_) {
            const int64_t cx = int32_t(key >> 32), cy = int32_t(uint32_t(key));
            if (cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1) out.insert(out.end(), obs.begin(), obs.end());
        }
    } else {
        for (int64_t cx = x0; cx <= x1; ++cx)
            for (int64_t cy = y0; cy <= y1; ++cy)
                if (const auto c = cells_.find(Key(cx, cy)); c != cells_.end())
                    out.insert(out.end(), c->second.begin(), c->second.end());
    }
    out.insert(out.end(), aside_.begin(), aside_.end());
}
