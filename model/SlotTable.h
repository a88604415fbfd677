// The entries a page index keeps for its objects, found through a slot the
// object carries (CHyperBaseOb::indexSlots) instead of a hash map keyed by
// the object: finding an object's entry is one array read, however big the
// page.
//
// An object is in one page's index at a time (pages give their objects up
// through ReleaseObjects, which clears the indexes). The table checks that
// the entry at an object's slot is that object's, so a slot left over from
// an index that was cleared or forgot the object finds nothing.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "model/HyperBaseOb.h"

// `Entry` has a member `ob` (null in a free entry); `Slot` names the
// object's slot this table uses.
template <class Entry, int32_t CHyperBaseOb::IndexSlots::*Slot>
class CSlotTable {
public:
    Entry* Find(const CHyperBaseOb* ob) {
        const int32_t s = ob->indexSlots().*Slot;
        if (s < 0 || size_t(s) >= entries_.size() || entries_[size_t(s)].ob != ob) return nullptr;
        return &entries_[size_t(s)];
    }
    const Entry* Find(const CHyperBaseOb* ob) const { return const_cast<CSlotTable*>(this)->Find(ob); }

    // The entry of `ob`: the one it has (false), or a new one holding just
    // `ob` (true). Entries found before may move.
    template <class Ob>
    std::pair<Entry*, bool> Emplace(Ob* ob) {
        if (Entry* e = Find(ob)) return {e, false};
        size_t s;
        if (!free_.empty()) {
            s = size_t(free_.back());
            free_.pop_back();
        } else {
            s = entries_.size();
            entries_.emplace_back();
        }
        entries_[s].ob = ob;
        ob->indexSlots().*Slot = int32_t(s);
        ++count_;
        return {&entries_[s], true};
    }
    void Erase(Entry* e) {
        const auto s = int32_t(e - entries_.data());
        e->ob->indexSlots().*Slot = -1;
        *e = Entry{};
        free_.push_back(s);
        --count_;
    }
    void Clear() {
        entries_.clear();
        free_.clear();
        count_ = 0;
    }
    void Reserve(size_t n) { entries_.reserve(n); }
    size_t Size() const { return count_; }

private:
    std::vector<Entry> entries_;
    std::vector<int32_t> free_;
    size_t count_ = 0;
};
