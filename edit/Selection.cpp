/*
 * Holds the selection as an ordered list of Code-and-index references, with a hash map from each
 * reference to its list position; the first entry is the dominant one. Every change keeps the map
 * matching the list, and reports through SelectionChanged. Inside a batch, changes are only
 * counted, and the outermost EndBatch reports once if the count or the dominant index moved.
 * Resolve checks the entries against the page: an entry whose index no longer holds its Code is
 * looked up by Code, and entries that are lost or repeated are dropped.
 */
#include "edit/Selection.h"

#include <algorithm>
#include <unordered_set>

#include "model/HyperPage.h"

namespace vx::edit {

CObjectRef RefOf(const CHyperPage& page, int index) {
    // An index out of range gives a default-constructed reference.
    if (index < 0 || size_t(index) >= page.Count()) return {};
    return CObjectRef{page.At(size_t(index))->GetCode(), index};
}

size_t CSelectionModel::RefHash::operator()(const CObjectRef& ref) const noexcept {
    // Combines both hashes, so the same Code at different indexes hashes apart.
    return std::hash<std::string_view>{}(ref.code) * 31 + std::hash<int>{}(ref.index);
}

void CSelectionModel::Reindex() {
    where_.clear();
    where_.reserve(items_.size());
    // The map holds list positions, so it is rebuilt whenever entries shift, swap or leave.
    for (size_t i = 0; i < items_.size(); ++i) where_[items_[i]] = i;
}

CSelectionModel::Shape CSelectionModel::shape() const {
    if (items_.empty()) return Shape::kNone;
    return items_.size() == 1 ? Shape::kSingle : Shape::kMulti;
}

bool CSelectionModel::Contains(const CObjectRef& ref) const { return where_.count(ref) != 0; }

void CSelectionModel::Clear() {
    if (items_.empty()) return;
    items_.clear();
    where_.clear();
    SelectionChanged();
}

void CSelectionModel::SelectSingle(const CObjectRef& ref) {
    // Selecting the sole entry again changes nothing and reports nothing.
    if (items_.size() == 1 && items_.front() == ref) return;
    items_.assign(1, ref);
    Reindex();
    SelectionChanged();
}

bool CSelectionModel::Add(const CObjectRef& ref) {
    // One key, made once, both asks and files.
    if (!where_.try_emplace(ref, items_.size()).second) return false;
    items_.push_back(ref);
    SelectionChanged();
    return true;
}

bool CSelectionModel::Remove(const CObjectRef& ref) {
    const auto it = where_.find(ref);
    if (it == where_.end()) return false;
    // Erasing shifts the later entries down; for example, removing B from A,B,C moves C from
    // position 2 to 1, hence the Reindex.
    items_.erase(items_.begin() + std::ptrdiff_t(it->second));
    Reindex();
    SelectionChanged();
    return true;
}

bool CSelectionModel::MakeDominant(const CObjectRef& ref) {
    const auto it = where_.find(ref);
    if (it == where_.end()) return false;
    // The entry is already dominant: this succeeds without a report.
    if (it->second == 0) return true;
    // A swap, not a rotate. For example, making C dominant in A,B,C gives C,B,A.
    std::swap(items_.front(), items_[it->second]);
    Reindex();
    SelectionChanged();
    return true;
}

void CSelectionModel::KeepDominantOnly() {
    if (items_.size() <= 1) return;
    items_.resize(1);
    Reindex();
    SelectionChanged();
}

void CSelectionModel::OnInserted(int index) {
    bool moved = false;
    for (CObjectRef& r : items_)
        if (r.index >= index) {
            ++r.index;
            moved = true;
        }
    if (moved) Reindex();
}

void CSelectionModel::OnRemoved(int index, const std::string& code) {
    const size_t before = items_.size();
    // Only an entry matching both the index and the Code leaves. Later entries move down; for
    // example, with entries at 2 and 5, removing index 2 leaves one at 4.
    std::erase_if(items_, [&](const CObjectRef& r) { return r.index == index && r.code == code; });
    for (CObjectRef& r : items_)
        if (r.index > index) --r.index;
    Reindex();
    // A report is made only if an entry actually left.
    if (items_.size() != before) SelectionChanged();
}

CHyperOb* CSelectionModel::ResolveOne(const CHyperPage& page, CObjectRef& ref) const {
    if (ref.index >= 0 && size_t(ref.index) < page.Count()) {
        CHyperOb* ob = page.At(size_t(ref.index));
        // Fast path: the object at the remembered index still has the remembered Code.
        if (ob->GetCode() == ref.code) return ob;
    }
    // The page was rebuilt or reordered: find the object by its Code.
    if (ref.code.empty()) return nullptr;
    CHyperOb* ob = page.FindObjectByCode(ref.code);
    if (!ob) return nullptr;
    // The caller's reference is corrected in place, so the next lookup takes the fast path.
    ref.index = page.IndexOf(ob);
    return ob;
}

std::vector<CHyperOb*> CSelectionModel::Resolve(const CHyperPage& page) {
    std::vector<CHyperOb*> out(items_.size(), nullptr);
    // Entries found where they were stand at distinct places (no two
    // entries share Code and index), so they are distinct objects; only an
    // entry found again by its Code may repeat another.
    bool refound = false;
    for (size_t i = 0; i < items_.size(); ++i) {
        CObjectRef& r = items_[i];
        if (r.index >= 0 && size_t(r.index) < page.Count()) {
            CHyperOb* ob = page.At(size_t(r.index));
            if (ob->GetCode() == r.code) {
                out[i] = ob;
                continue;
            }
        }
        refound = true;
        out[i] = ResolveOne(page, r);
    }
    // No entry needed a search, so none can repeat another and the list stands as it is.
    if (!refound) return out;
    // Entries that no longer resolve leave, and so does the later of two
    // that resolve to one object (a Code found again after the page was
    // rebuilt).
    std::unordered_set<const CHyperOb*> seen;
    seen.reserve(items_.size());
    size_t kept = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        // Compacts in place, keeping the first occurrence and the order, so the dominant entry
        // stays first while it resolves.
        if (!out[i] || !seen.insert(out[i]).second) continue;
        if (kept != i) {
            items_[kept] = std::move(items_[i]);
            out[kept] = out[i];
        }
        ++kept;
    }
    items_.resize(kept);
    out.resize(kept);
    Reindex();
    return out;
}

uint32_t CSelectionModel::Signature() const {
    // The count is in the low 16 bits and the dominant index in the high 16 bits; for example, 3
    // entries with dominant index 7 give 0x00070003. A batch that leaves both unchanged ends
    // without a report.
    return (uint32_t(items_.size()) & 0xFFFFu) | (uint32_t(DominantIndex()) << 16);
}

void CSelectionModel::BeginBatch() {
    // Only the outermost BeginBatch resets the count and records the signature.
    if (batchOpen_++ == 0) {
        batchChanges_ = 0;
        batchSignature_ = Signature();
    }
}

void CSelectionModel::EndBatch() {
    // An EndBatch with no open batch is ignored, and inner ends only close their level.
    if (batchOpen_ == 0 || --batchOpen_ > 0) return;
    if (batchChanges_ > 0 && Signature() != batchSignature_ && onChanged) onChanged();
    batchChanges_ = 0;
}

void CSelectionModel::SelectionChanged() {
    if (batchOpen_ > 0) {
        // Inside a batch a change is counted, and EndBatch decides on the single report.
        ++batchChanges_;
        return;
    }
    if (onChanged) onChanged();
}

}  // namespace vx::edit
