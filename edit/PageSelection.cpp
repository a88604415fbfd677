/*
 * Keeps the selected marks of a page's objects in step with the selection model. Each change first
 * updates the model, which does the reporting, and then calls Select or Deselect on the affected
 * objects. The flag passed to Select is true for the dominant object, which is the model's first
 * entry, and false for the others. Several methods resolve the model against the page first, which
 * also corrects stale indexes and drops entries that no longer resolve.
 */
#include "edit/PageSelection.h"

#include <cstdint>
#include <vector>

#include "model/HyperOb.h"
#include "model/HyperPage.h"
#include "model/ObTracker.h"

namespace vx::edit {

CHyperOb* CPageSelection::Dominant(const CHyperPage& page) {
    if (model_.IsEmpty()) return nullptr;
    CObjectRef r = *model_.Dominant();
    CHyperOb* ob = model_.ResolveOne(page, r);
    // `r` is a copy that ResolveOne may correct. If the object is not found, or its index had to
    // be corrected, a full Resolve updates every entry and drops the lost ones, and its first
    // result is the dominant object.
    if (!ob || r != *model_.Dominant()) {
        // Gone or moved: bring the whole selection up to date.
        const auto sel = model_.Resolve(page);
        return sel.empty() ? nullptr : sel.front();
    }
    return ob;
}

void CPageSelection::Clear(const std::vector<CHyperOb*>& resolved) {
    // The objects lose their marks before the model empties; the model's Clear reports only when
    // it held entries.
    for (CHyperOb* ob : resolved) ob->Deselect(true);
    model_.Clear();
}

void CPageSelection::KeepDominantOnly(const std::vector<CHyperOb*>& sel) {
    if (sel.empty()) return;
    // Entry 0 is the dominant one, so only the later objects are deselected. The remaining one is
    // then marked again as dominant.
    for (size_t i = 1; i < sel.size(); ++i) sel[i]->Deselect(true);
    model_.KeepDominantOnly();
    sel.front()->Select(true);
}

void CPageSelection::SelectSingle(CHyperPage& page, CHyperOb& ob, int index) {
    model_.SelectSingle(RefOf(page, index));
    ob.Select(true);
}

bool CPageSelection::Add(CHyperPage& page, CHyperOb& ob, int index) {
    const bool wasEmpty = model_.IsEmpty();
    if (!model_.Add(RefOf(page, index))) return false;
    // A duplicate returns false before any mark changes. The first object added gets the dominant
    // mark.
    ob.Select(wasEmpty);
    return true;
}

void CPageSelection::AddRef(const CHyperPage& page, int index) { model_.Add(RefOf(page, index)); }

bool CPageSelection::Remove(CHyperPage& page, CHyperOb& ob) {
    // This must be read before the removal, because afterwards the model's first entry is a
    // different object.
    const bool wasDominant = Dominant(page) == &ob;
    if (!model_.Remove(RefOf(page, page.IndexOf(&ob)))) return false;
    ob.Deselect(true);
    if (wasDominant)
        if (CHyperOb* d = Dominant(page)) d->Select(true);
    return true;
}

bool CPageSelection::MakeDominant(CHyperPage& page, CHyperOb& ob) {
    CHyperOb* old = Dominant(page);
    // This fails when `ob` is already dominant or is not in the selection, and then no mark
    // changes.
    if (old == &ob || !model_.MakeDominant(RefOf(page, page.IndexOf(&ob)))) return false;
    // The previous dominant object keeps an ordinary mark.
    if (old) old->Select(false);
    ob.Select(true);
    return true;
}

void CPageSelection::Mark(CHyperPage& page) {
    const auto sel = model_.Resolve(page);
    // Resolving brought every entry's index up to date: the selected
    // places, one flag per object.
    std::vector<uint8_t> keep(page.Count(), 0);
    for (const CObjectRef& r : model_.items())
        if (r.index >= 0 && size_t(r.index) < keep.size()) keep[size_t(r.index)] = 1;
    for (size_t i = 0; i < page.Count(); ++i) {
        CHyperOb* ob = page.At(i);
        // Objects with no tracker, or whose tracker is not selected, are left alone.
        if (!keep[i] && ob->GetTracker() && ob->GetTracker()->IsSelected()) ob->Deselect(true);
    }
    // `sel` follows the model's order, so only its first object is marked dominant.
    for (size_t i = 0; i < sel.size(); ++i) sel[i]->Select(i == 0);
}

void CPageSelection::Unmark(CHyperPage& page) {
    // The entries stay and nothing is reported; only the marks change.
    for (CHyperOb* ob : model_.Resolve(page)) ob->Deselect(true);
}

}  // namespace vx::edit
