/*
 * Base behaviour of property items and of the list that owns them: names come from the string
 * table, row redraws go through the owning list, and the list adds, finds, filters, reorders and
 * removes items.
 */
#include "model/PropOb.h"

#include <algorithm>
#include <cstdint>

#include "platform/StringTable.h"

VX_IMPLEMENT_ABSTRACT(CPropOb, CObject)

std::string CPropOb::GetName() const {
    if (!customName.empty()) return customName;
    // The two no-name ids give an empty name instead of a string-table lookup.
    if (nameId == kNoName1 || nameId == kNoName2) return {};
    return std::string(vx::LoadString(nameId));
}

void CPropOb::SetDialogTitle(std::string& caption) const {
    if (dialogTitle != -1) caption = std::string(vx::LoadString(dialogTitle));
}

void CPropOb::RedrawRow(CPropOb* item) const {
    if (owner && item) owner->RedrawItem(item);
}

CPropOb* CPropList::Add(std::unique_ptr<CPropOb> item) {
    if (!item || !Wants(item->nameId)) return nullptr;
    // Setting owner here is what lets RedrawRow reach the list's RedrawItem.
    item->owner = this;
    items_.push_back(std::move(item));
    return items_.back().get();
}

CPropFilter::CPropFilter(const std::vector<int>& nameIds) {
    if (nameIds.empty()) return;
    const auto [lo, hi] = std::minmax_element(nameIds.begin(), nameIds.end());
    from_ = *lo;
    // One flag per id from the lowest to the highest: ids {5, 7} give from_ 5 and flags [true,
    // false, true]; the width is computed in 64 bits so a wide span of ints cannot overflow.
    wanted_.assign(size_t(int64_t(*hi) - *lo + 1), false);
    for (int id : nameIds) wanted_[size_t(id - from_)] = true;
}

bool CPropList::Wants(int nameId) const { return !filter_ || filter_->Wants(nameId); }

CPropOb* CPropList::Find(int nameId) const {
    for (const auto& item : items_)
        if (item->nameId == nameId) return item.get();
    return nullptr;
}

bool CPropList::KeepOnly(const std::vector<size_t>& order) {
    // Every index is checked before anything moves, so a bad order leaves the list whole.
    std::vector<bool> taken(items_.size(), false);
    for (size_t i : order) {
        if (i >= items_.size() || taken[i]) return false;
        taken[i] = true;
    }
    std::vector<std::unique_ptr<CPropOb>> kept;
    kept.reserve(order.size());
    for (size_t i : order) kept.push_back(std::move(items_[i]));
    items_ = std::move(kept);
    return true;
}

bool CPropList::Remove(int nameId) {
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if ((*it)->nameId == nameId) {
            // Returns right after erase, so the invalidated iterator is never advanced.
            items_.erase(it);
            return true;
        }
    return false;
}
