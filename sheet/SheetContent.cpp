#include "sheet/SheetContent.h"

#include <algorithm>

#include "model/GroupInfo.h"
#include "model/HyperFrameOb.h"
#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"
#include "model/HyperViewOb.h"
#include "model/PropIds.h"
#include "platform/StringTable.h"
#include "view/HyperView.h"

namespace vx::sheet {

namespace {

constexpr int kFirstEventId = 27391;  // "Event"
constexpr int kLastEventId = 27423;   // "Event32"
constexpr int kMultiSelectionText = 26636;
constexpr int kPageSeparatorText = 26635;

bool SameRow(const CPropOb& a, const CPropOb& b) { return a.nameId == b.nameId && a.kind == b.kind; }

// The first item of `list` from `from` on that stands for the same
// property as `item`; -1 when there is none.
int FindRow(const CPropList& list, const CPropOb& item, size_t from = 0) {
    for (size_t i = from; i < list.size(); ++i)
        if (SameRow(*list.at(i), item)) return int(i);
    for (size_t i = 0; i < std::min(from, list.size()); ++i)
        if (SameRow(*list.at(i), item)) return int(i);
    return -1;
}

}  // namespace

int CSheetList::IndexOf(const CPropOb* item) const {
    for (size_t i = 0; i < size(); ++i)
        if (at(i) == item) return int(i);
    return -1;
}

std::unique_ptr<CSheetList> CSheetContent::NewList() {
    auto list = std::make_unique<CSheetList>();
    CSheetList* raw = list.get();
    list->onRedraw = [this, raw](CPropOb* item) { OnItemRedrawn(*raw, item); };
    return list;
}

void CSheetContent::Release() {
    build_.reset();
    shape_ = Shape::kEmpty;
    caption_.clear();
    lists_.clear();
    map_.clear();
    agree_.clear();
    edited_.clear();
    applied_ = false;
    refs_.clear();
    seen_.clear();
    seenPage_ = seenFrame_ = nullptr;
    seenGroup_ = nullptr;
}

void CSheetContent::BuildList(CHyperView& view, size_t k, CSheetList& list, bool withChoices) {
    CHyperPage* page = view.page();
    switch (shape_) {
        case Shape::kObject:
        case Shape::kMulti: BuildObjectList(k, list, withChoices); break;
        case Shape::kPage:
            if (page) page->pageObject()->AddProperties(list, withChoices);
            if (page && page->document && page->document->frameObject())
                page->document->frameObject()->AddProperties(list, withChoices);
            break;
        case Shape::kGroup: {
            CHyperOb* master = seen_.front();
            list.Add(master->CreateProperty(vx::prop::kToolTipText, withChoices));
            list.Add(master->CreateProperty(vx::prop::kHelpContextId, withChoices));
            if (CGroupInfo* g = master->groupInfo()) g->AddProperties(list, withChoices);
            break;
        }
        case Shape::kEmpty: break;
    }
}

void CSheetContent::BuildObjectList(size_t k, CSheetList& list, bool withChoices) {
    list.selectionHasGroup = groupedSelection_;
    seen_[k]->AddProperties(list, withChoices);
}

void CSheetContent::ShowObject(CHyperView& view, CHyperOb& ob, int index) {
    Release();
    CHyperPage* page = view.page();
    if (!page) return;
    if (index < 0 || size_t(index) >= page->Count() || page->At(size_t(index)) != &ob) index = page->IndexOf(&ob);
    shape_ = Shape::kObject;
    refs_ = {vx::edit::RefOf(*page, index)};
    seen_ = {&ob};
    lists_.push_back(NewList());
    BuildList(view, 0, *lists_.front(), true);
    map_.assign(1, {});
    for (size_t i = 0; i < rowCount(); ++i) map_[0].push_back(i);
    agree_.assign(rowCount(), 1);
    caption_ = ob.GetTypeName();
}

void CSheetContent::ShowSelection(CHyperView& view, const std::vector<CHyperOb*>& objects,
                                  const std::vector<int>& indexes) {
    if (objects.size() < 2) {
        if (objects.empty()) ShowPage(view);
        else ShowObject(view, *objects.front(), indexes.empty() ? -1 : indexes.front());
        return;
    }
    BeginSelection(view, objects, indexes);
    BuildSome([] { return false; });
}

// What a selection's content keeps while the objects after the first are
// being built.
struct CSheetContent::Build {
    std::unique_ptr<CSheetList> first;
    // The first list's rows every object built so far has, and those whose
    // values all agree.
    std::vector<bool> shared;
    std::vector<uint8_t> same;
    // For each other list: the first list's rows it holds, in order, and
    // whether it was cut down to them.
    std::vector<std::vector<size_t>> rowsOf;
    std::vector<bool> trimmed;
    std::vector<std::unique_ptr<CSheetList>> others;
    // The other objects build only the rows still shared.
    std::unique_ptr<CPropFilter> wanted;
    size_t next = 1;

    void WantShared() {
        std::vector<int> ids;
        for (size_t i = 0; i < first->size(); ++i)
            if (shared[i]) ids.push_back(first->at(i)->nameId);
        wanted = std::make_unique<CPropFilter>(ids);
    }
};

CSheetContent::CSheetContent() = default;
CSheetContent::~CSheetContent() = default;

void CSheetContent::BeginSelection(CHyperView& view, const std::vector<CHyperOb*>& objects,
                                   const std::vector<int>& indexes) {
    Release();
    CHyperPage* page = view.page();
    if (!page || objects.size() < 2) return;
    groupedSelection_ = std::any_of(objects.begin(), objects.end(), [](CHyperOb* o) { return o->groupId() >= 0; });
    for (size_t k = 0; k < objects.size(); ++k) {
        CHyperOb* ob = objects[k];
        int index = k < indexes.size() ? indexes[k] : -1;
        // Looking an object up walks the page: only when the place is unknown.
        if (index < 0 || size_t(index) >= page->Count() || page->At(size_t(index)) != ob) index = page->IndexOf(ob);
        refs_.push_back(vx::edit::RefOf(*page, index));
        seen_.push_back(ob);
    }
    build_ = std::make_unique<Build>();
    Build& b = *build_;
    b.first = NewList();
    BuildObjectList(0, *b.first, true);
    CSheetList& first = *b.first;
    // The rows all objects share: no events, and the Code stays as it is.
    if (CPropOb* code = first.Find(vx::prop::kObjectCode)) code->editable = 0;
    for (int id = kFirstEventId; id <= kLastEventId; ++id)
        while (first.Remove(id)) {
        }
    b.shared.assign(first.size(), true);
    b.same.assign(first.size(), 1);
    b.rowsOf.resize(objects.size());
    b.trimmed.assign(objects.size(), true);
    b.others.reserve(objects.size() - 1);
    b.WantShared();
    caption_ = vx::LoadStringOr(kMultiSelectionText, "Multi-Selection");
}

bool CSheetContent::BuildSome(const std::function<bool()>& timeUp) {
    if (!build_) return true;
    Build& b = *build_;
    CSheetList& first = *b.first;
    // A row stays when every other object has the same property; the
    // search starts at the row's own place, where it is found at once when
    // the objects are of one class. Each other object's list keeps only
    // the rows that stand for the first list's (in its order) as soon as it
    // is built, so a selection of many objects holds a short list each.
    for (size_t done = 0; b.next < seen_.size(); ++b.next, ++done) {
        // Every slice builds something, however short.
        if (done > 0 && (b.next & 63) == 0 && timeUp()) return false;
        const size_t k = b.next;
        std::unique_ptr<CSheetList> list = NewList();
        list->SetFilter(b.wanted.get());
        BuildObjectList(k, *list, false);
        list->SetFilter(nullptr);
        bool dropped = false;
        std::vector<size_t> order;
        order.reserve(first.size());
        for (size_t i = 0; i < first.size(); ++i) {
            if (!b.shared[i]) continue;
            const int at = FindRow(*list, *first.at(i), i);
            if (at < 0) {
                b.shared[i] = false;
                dropped = true;
                continue;
            }
            if (!first.at(i)->IsEqual(*list->at(size_t(at)))) b.same[i] = 0;
            order.push_back(size_t(at));
            b.rowsOf[k].push_back(i);
        }
        // Two rows of the first list that found one row here keep the
        // whole list; the rows are looked up in it again below.
        b.trimmed[k] = list->KeepOnly(order);
        b.others.push_back(std::move(list));
        if (dropped) b.WantShared();
    }
    lists_.push_back(std::move(b.first));
    for (auto& list : b.others) lists_.push_back(std::move(list));
    // Each other list is aligned with the first through a row map.
    std::vector<size_t> kept;  // the first list's rows that stay
    for (size_t i = 0; i < first.size(); ++i)
        if (b.shared[i]) kept.push_back(i);
    map_.assign(lists_.size(), {});
    agree_.clear();
    for (size_t j = 0; j < kept.size(); ++j) {
        map_[0].push_back(j);
        agree_.push_back(b.same[kept[j]]);
    }
    for (size_t k = 1; k < lists_.size(); ++k) {
        map_[k].reserve(kept.size());
        if (!b.trimmed[k]) {
            for (size_t j = 0; j < kept.size(); ++j)
                map_[k].push_back(size_t(std::max(FindRow(*lists_[k], *first.at(kept[j]), kept[j]), 0)));
            continue;
        }
        size_t at = 0;
        for (size_t i : kept) {
            while (b.rowsOf[k][at] != i) ++at;
            map_[k].push_back(at);
        }
    }
    // The first list drops the rows not every object has.
    first.KeepOnly(kept);
    build_.reset();
    shape_ = Shape::kMulti;
    return true;
}

void CSheetContent::ShowPage(CHyperView& view) {
    Release();
    CHyperPage* page = view.page();
    if (!page) return;
    shape_ = Shape::kPage;
    seenPage_ = page->pageObject();
    seenFrame_ = page->document ? page->document->frameObject() : nullptr;
    lists_.push_back(NewList());
    BuildList(view, 0, *lists_.front(), true);
    map_.assign(1, {});
    for (size_t i = 0; i < rowCount(); ++i) map_[0].push_back(i);
    agree_.assign(rowCount(), 1);
    caption_ = PageEntryText(view);
}

std::string CSheetContent::PageEntryText(CHyperView& view) {
    CHyperPage* page = view.page();
    if (!page) return {};
    const CHyperBaseOb* frame = page->document ? page->document->frameObject() : nullptr;
    const std::string frameCode = frame ? frame->GetCode() : std::string(CHyperFrameOb::kCode);
    return frameCode + vx::LoadStringOr(kPageSeparatorText, "/") + page->pageObject()->GetCode();
}

bool CSheetContent::ShowGroup(CHyperView& view, const std::vector<CHyperOb*>& members,
                              const std::vector<int>& indexes) {
    Release();
    CHyperPage* page = view.page();
    if (!page || members.empty()) return false;
    const int id = view.CommonGroupId(members);
    CHyperOb* first = members.front();
    CHyperOb* master = nullptr;
    int masterIndex = -1;
    for (size_t k = 0; k < members.size(); ++k)
        if (members[k]->groupInfo() && members[k]->groupId() == id) {
            master = members[k];
            masterIndex = k < indexes.size() ? indexes[k] : -1;
        }
    if (id < 0 || !master) return false;
    if (masterIndex < 0 || size_t(masterIndex) >= page->Count() || page->At(size_t(masterIndex)) != master)
        masterIndex = page->IndexOf(master);
    shape_ = Shape::kGroup;
    // The master carries the record; the first selected object is shown.
    refs_ = {vx::edit::RefOf(*page, masterIndex)};
    seen_ = {master};
    seenGroup_ = master->groupInfo();
    lists_.push_back(NewList());
    BuildList(view, 0, *lists_.front(), true);
    if (rowCount() == 0) {
        Release();
        return false;
    }
    map_.assign(1, {});
    for (size_t i = 0; i < rowCount(); ++i) map_[0].push_back(i);
    agree_.assign(rowCount(), 1);
    caption_ = first->GetTypeName();
    return true;
}

void CSheetContent::OnItemRedrawn(const CSheetList& list, CPropOb* item) {
    for (size_t k = 0; k < lists_.size(); ++k) {
        if (lists_[k].get() != &list) continue;
        const int at = list.IndexOf(item);
        for (size_t row = 0; row < map_[k].size(); ++row)
            if (int(map_[k][row]) == at) {
                edited_.insert(row);
                agree_[row] = 1;
            }
    }
}

CPropOb* CSheetContent::itemOf(size_t k, size_t row) const { return lists_[k]->at(map_[k][row]); }

void CSheetContent::MarkSynchronised(size_t row) {
    if (row < agree_.size()) agree_[row] = 1;
}

void CSheetContent::SetAgreement(size_t row, bool agree) {
    if (row < agree_.size()) agree_[row] = agree ? 1 : 0;
}

std::string CSheetContent::ValueText(size_t row) const {
    std::string text;
    if (row >= rowCount() || IsUndetermined(row)) return text;
    item(row)->GetValueText(text);
    return text;
}

std::string CSheetContent::CommitText(size_t row, const std::string& text) {
    if (row >= rowCount()) return {};
    CPropOb* it = item(row);
    CPropExchange dx;
    it->Validate(dx, text);
    if (dx.refused()) return dx.message();
    std::string before;
    it->GetValueText(before);
    if (!it->SetValueText(text)) {
        // Numbers that do not parse; other kinds refuse nothing here.
        if (it->kind == CPropOb::kInt || it->kind == CPropOb::kLong || it->kind == CPropOb::kReal)
            return vx::LoadStringOr(vx::prop::kNotANumber, "This is not a valid number.");
        return {};
    }
    CommitValue(row);
    return {};
}

void CSheetContent::CommitValue(size_t row) {
    if (row >= rowCount()) return;
    agree_[row] = 1;
    edited_.insert(row);
    CPropOb* primary = item(row);
    for (size_t k = 1; k < lists_.size(); ++k) itemOf(k, row)->CopyValue(*primary);
    for (size_t k = 0; k < lists_.size(); ++k) itemOf(k, row)->OnChanged();
}

bool CSheetContent::IsCurrent(CHyperView& view) {
    CHyperPage* page = view.page();
    if (shape_ == Shape::kEmpty || !page) return false;
    if (shape_ == Shape::kPage) {
        const CHyperBaseOb* frame = page->document ? page->document->frameObject() : nullptr;
        return seenPage_ == page->pageObject() && seenFrame_ == frame;
    }
    for (size_t k = 0; k < refs_.size(); ++k) {
        const int i = refs_[k].index;
        if (i < 0 || size_t(i) >= page->Count() || page->At(size_t(i)) != seen_[k]) {
            // Moved in the page's order: found again by its Code.
            CHyperOb* found = refs_[k].code.empty() ? nullptr : page->FindObjectByCode(refs_[k].code);
            if (!found || found != seen_[k]) return false;
            refs_[k].index = page->IndexOf(found);
        }
        // The Code may have changed through the sheet itself.
        if (seen_[k]->GetCode() != refs_[k].code) refs_[k].code = seen_[k]->GetCode();
    }
    if (shape_ == Shape::kGroup && seen_.front()->groupInfo() != seenGroup_) return false;
    return true;
}

std::unique_ptr<CSheetList> CSheetContent::FreshList(CHyperView& view, size_t k) {
    auto list = std::make_unique<CSheetList>();
    BuildList(view, k, *list, false);
    return list;
}

bool CSheetContent::WouldChange(CHyperView& view) {
    if (edited_.empty() || !IsCurrent(view)) return false;
    for (size_t k = 0; k < lists_.size(); ++k) {
        const std::unique_ptr<CSheetList> fresh = FreshList(view, k);
        for (size_t row : edited_) {
            const CPropOb* primary = item(row);
            const int at = FindRow(*fresh, *primary, map_[k][row]);
            // An item the object cannot build again counts as changed.
            if (at < 0 || !primary->IsEqual(*fresh->at(size_t(at)))) return true;
        }
    }
    return false;
}

std::vector<size_t> CSheetContent::Apply(CHyperView& view, int propertyId) {
    if (!IsCurrent(view)) {
        edited_.clear();
        return {};
    }
    for (size_t row : edited_) {
        CPropOb* primary = item(row);
        primary->Apply();
        for (size_t k = 1; k < lists_.size(); ++k)
            if (agree_[row]) itemOf(k, row)->ApplyFrom(*primary);
    }
    edited_.clear();
    applied_ = true;
    for (CHyperOb* ob : seen_) ob->OnPropertyEdited(propertyId);
    for (CHyperOb* ob : seen_) ob->Update(2, 0);
    if (shape_ == Shape::kPage) {
        CHyperPage* page = view.page();
        if (page->document && page->document->frameObject()) page->document->frameObject()->Update(2, 0);
        page->pageObject()->Update(2, 0);
    }
    // Renames: the references follow the objects.
    for (size_t k = 0; k < refs_.size(); ++k) refs_[k].code = seen_[k]->GetCode();
    return ReloadRows();
}

std::vector<size_t> CSheetContent::ReloadRows() {
    // Object by object: each object's items and members lie together, so
    // a selection of many objects is read in one sweep.
    const size_t rows = rowCount();
    std::vector<char> reloaded(rows, 0);
    for (size_t k = 0; k < lists_.size(); ++k)
        for (size_t row = 0; row < rows; ++row)
            if (itemOf(k, row)->Reload()) reloaded[row] = 1;
    std::vector<size_t> changed;
    for (size_t row = 0; row < rows; ++row)
        if (reloaded[row]) changed.push_back(row);
    if (lists_.size() > 1 && !changed.empty()) {
        std::vector<char> same(changed.size(), 1);
        for (size_t k = 1; k < lists_.size(); ++k)
            for (size_t i = 0; i < changed.size(); ++i)
                if (same[i] && !item(changed[i])->IsEqual(*itemOf(k, changed[i]))) same[i] = 0;
        for (size_t i = 0; i < changed.size(); ++i) agree_[changed[i]] = same[i];
    }
    return changed;
}

void CSheetContent::RevertAll() {
    if (!applied_) return;
    for (size_t k = 0; k < lists_.size(); ++k)
        for (size_t row = 0; row < rowCount(); ++row) itemOf(k, row)->Restore();
    for (CHyperOb* ob : seen_) ob->Update(2, 0);
    applied_ = false;
}

}  // namespace vx::sheet
