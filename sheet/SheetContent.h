// What the property sheet shows: the rows of one object, of several
// objects at once, of the page (page object and window object) or of a
// group record, built from the edit view's selection.
//
// The items point into object members, so the content never outlives an
// edit that deletes or replaces objects: the view calls
// ReleasePropertyContent first and the sheet drops it (Release). The
// objects are remembered as CObjectRefs together with the address seen
// when the content was built; before anything is written, every reference
// must still resolve to that very object, otherwise the content is stale
// and nothing is applied.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "edit/Selection.h"
#include "model/PropOb.h"

class CHyperBaseOb;
class CHyperOb;
class CHyperView;

namespace vx::sheet {

// A list of one object's items that tells the content when an item asks for
// its row to be redrawn (a linked item changed with the edited one).
class CSheetList : public CPropList {
public:
    std::function<void(CPropOb*)> onRedraw;
    void RedrawItem(CPropOb* item) override {
        if (onRedraw) onRedraw(item);
    }
    int IndexOf(const CPropOb* item) const;
};

class CSheetContent {
public:
    enum class Shape { kEmpty, kObject, kMulti, kPage, kGroup };

    CSheetContent();
    ~CSheetContent();
    CSheetContent(const CSheetContent&) = delete;
    CSheetContent& operator=(const CSheetContent&) = delete;

    // ---- building (each drops what was shown before) ----
    // One object (content rule 1): its items with choices. `index` is its
    // place on the page (-1: looked up).
    void ShowObject(CHyperView& view, CHyperOb& ob, int index = -1);
    // Several objects (rule 2): the rows all of them have, aligned; a row
    // whose values differ is undetermined. `indexes` are their places on
    // the page (the selection knows them; empty: looked up).
    void ShowSelection(CHyperView& view, const std::vector<CHyperOb*>& objects,
                       const std::vector<int>& indexes = {});
    // The same a slice at a time: BeginSelection takes the objects and
    // builds the first one's rows, each BuildSome builds the others' until
    // `timeUp` says so (asked every few objects) and is true once the
    // content is complete. Until then the content is empty and building().
    // The objects must stay as they are meanwhile: any edit drops or
    // restarts the build.
    void BeginSelection(CHyperView& view, const std::vector<CHyperOb*>& objects,
                        const std::vector<int>& indexes = {});
    bool BuildSome(const std::function<bool()>& timeUp);
    bool building() const { return build_ != nullptr; }
    // Nothing selected (rule 3): the page object's items, then the window
    // object's.
    void ShowPage(CHyperView& view);
    // The group of the selected objects (one-by-one "(Group)"): the
    // master's tool-tip and help rows, then the group record's. False (and
    // nothing shown) when there is no such group or no row.
    bool ShowGroup(CHyperView& view, const std::vector<CHyperOb*>& members, const std::vector<int>& indexes = {});
    // Drops every item and reference.
    void Release();
    // The page's chooser entry without a FormCode: the window object's Code,
    // "/" and the page object's Code.
    static std::string PageEntryText(CHyperView& view);

    Shape shape() const { return shape_; }
    bool empty() const { return shape_ == Shape::kEmpty; }
    const std::string& caption() const { return caption_; }
    // The main object of a single-object content (null otherwise); only
    // valid while the content is.
    CHyperOb* mainObject() const { return shape_ == Shape::kObject || shape_ == Shape::kGroup ? seen_.front() : nullptr; }
    size_t targetCount() const { return seen_.size(); }

    // ---- rows ----
    size_t rowCount() const { return lists_.empty() ? 0 : lists_.front()->size(); }
    CPropOb* item(size_t row) const { return lists_.front()->at(row); }
    // A row of several objects whose values differ (and that was not
    // edited since).
    bool IsUndetermined(size_t row) const { return row < agree_.size() && !agree_[row]; }
    bool IsEditable(size_t row) const { return item(row)->editable != 0; }
    // Opening the editor of an undetermined row: it shows, and an apply
    // gives, the first object's value. SetAgreement puts a flag back (a
    // cancelled dialog).
    void MarkSynchronised(size_t row);
    void SetAgreement(size_t row, bool agree);
    // The text the row shows: empty when undetermined.
    std::string ValueText(size_t row) const;

    // ---- committing and applying ----
    // Checks and takes `text` as the row's working value. Empty on success,
    // else the message for the user (the working value is unchanged).
    std::string CommitText(size_t row, const std::string& text);
    // The row's working value changed (a choice, a dialog): the other
    // objects' items take it and every item hears OnChanged; the row counts
    // as edited.
    void CommitValue(size_t row);
    // The rows edited since the content was built or last applied.
    const std::set<size_t>& editedRows() const { return edited_; }
    // Every reference still resolves to the object the items were made
    // from (the page and window objects too).
    bool IsCurrent(CHyperView& view);
    // Whether applying the edited rows would change any member.
    bool WouldChange(CHyperView& view);
    // Writes the edited rows into the objects (no undo step here), tells
    // the objects (`propertyId` is the row's name id), takes back the
    // rectangle rows and reloads every row. Returns the rows whose shown
    // value changed. A stale content applies nothing.
    std::vector<size_t> Apply(CHyperView& view, int propertyId);
    // Every item reads its member again; the rows whose value changed.
    std::vector<size_t> ReloadRows();
    // Back to the values the members had when the content was built.
    void RevertAll();
    // Drops the edited marks (after a failed or empty apply).
    void ClearEdited() { edited_.clear(); }
    bool applied() const { return applied_; }

    // ---- chooser ----
    // Page index of the main object / of the objects (-1 when none).
    int MainIndex() const { return refs_.empty() ? -1 : refs_.front().index; }
    const std::vector<vx::edit::CObjectRef>& refs() const { return refs_; }

private:
    std::unique_ptr<CSheetList> NewList();
    // The items of the `k`th shown object as built now, for comparing.
    std::unique_ptr<CSheetList> FreshList(CHyperView& view, size_t k);
    void BuildList(CHyperView& view, size_t k, CSheetList& list, bool withChoices);
    // The `k`th shown object's items.
    void BuildObjectList(size_t k, CSheetList& list, bool withChoices);
    void OnItemRedrawn(const CSheetList& list, CPropOb* item);
    // The `k`th object's item of a row.
    CPropOb* itemOf(size_t k, size_t row) const;

    struct Build;
    std::unique_ptr<Build> build_;
    Shape shape_ = Shape::kEmpty;
    std::string caption_;
    std::vector<std::unique_ptr<CSheetList>> lists_;
    // map_[k][row]: where the row's property sits in the kth list.
    std::vector<std::vector<size_t>> map_;
    bool groupedSelection_ = false;
    std::vector<char> agree_;
    std::set<size_t> edited_;
    bool applied_ = false;
    // The shown objects as references and as the addresses seen when the
    // items were made (never followed without IsCurrent).
    std::vector<vx::edit::CObjectRef> refs_;
    std::vector<CHyperOb*> seen_;
    const CHyperBaseOb* seenPage_ = nullptr;
    const CHyperBaseOb* seenFrame_ = nullptr;
    const void* seenGroup_ = nullptr;
};

}  // namespace vx::sheet
