// The one path by which objects of a page become selected or not. It keeps
// the selection's identities (CSelectionModel), sets the objects' selected
// marks to match (the dominant object drawn as such), and reports each
// change once; a batch of changes is one report. The edit view, the
// property sheet, the format bars and the status bar listen to it; nothing
// else marks an object selected.
//
// The page is given with each call that needs it, so the selection never
// keeps a pointer to a page or an object across an edit.
#pragma once

#include <vector>

#include "edit/Selection.h"

class CHyperOb;
class CHyperPage;

namespace vx::edit {

class CPageSelection {
public:
    const CSelectionModel& model() const { return model_; }
    bool IsEmpty() const { return model_.IsEmpty(); }
    size_t Count() const { return model_.Count(); }

    // ---- changes (each marks the objects and reports) ----
    // Nothing selected; every selected object loses its mark. `resolved`
    // is the selection as Resolve gave it just before.
    void Clear(const std::vector<CHyperOb*>& resolved);
    void Clear(CHyperPage& page) { Clear(model_.Resolve(page)); }
    // Forgets the entries without touching the objects (they were replaced
    // by an undo, or the page was loaded anew).
    void Forget() { model_.Clear(); }
    // Only the dominant object stays selected (`resolved` as for Clear).
    void KeepDominantOnly(const std::vector<CHyperOb*>& resolved);
    // `ob` (at `index`) alone and dominant; the others keep their marks
    // (the caller cleared them).
    void SelectSingle(CHyperPage& page, CHyperOb& ob, int index);
    // Adds `ob` (dominant when the selection was empty); false when it was
    // selected already.
    bool Add(CHyperPage& page, CHyperOb& ob, int index);
    // Adds the object at `index` by identity only; Mark() marks it later
    // (restoring an undo step's selection).
    void AddRef(const CHyperPage& page, int index);
    // Removes `ob`; the next entry becomes dominant when it was.
    bool Remove(CHyperPage& page, CHyperOb& ob);
    // Makes the selected `ob` the dominant one.
    bool MakeDominant(CHyperPage& page, CHyperOb& ob);
    // Marks the selected objects again (the dominant one as dominant) and
    // takes the mark off every other object that still has one.
    void Mark(CHyperPage& page);
    // Takes the marks off the selected objects but keeps the entries (the
    // objects are about to be deleted).
    void Unmark(CHyperPage& page);

    // The page changed under the selection.
    void OnInserted(int index) { model_.OnInserted(index); }
    void OnRemoved(int index, const std::string& code) { model_.OnRemoved(index, code); }

    // ---- queries ----
    std::vector<CHyperOb*> Resolve(const CHyperPage& page) { return model_.Resolve(page); }
    CHyperOb* ResolveOne(const CHyperPage& page, CObjectRef& ref) const { return model_.ResolveOne(page, ref); }
    CHyperOb* Dominant(const CHyperPage& page);

    // ---- reports ----
    void BeginBatch() { model_.BeginBatch(); }
    void EndBatch() { model_.EndBatch(); }
    void Changed() { model_.SelectionChanged(); }
    void SetListener(std::function<void()> f) { model_.onChanged = std::move(f); }

private:
    CSelectionModel model_;
};

}  // namespace vx::edit
