// Where the snap points of a page are: a grid of cells holding the objects
// that have a snap point in them, so that snapping a line end looks only at
// the points near it instead of every point of the page.
//
// The index is built when first asked after the page changed wholesale (a
// read, an undo restore, a group made or broken) and kept current after
// that: an object that was added, moved, resized or updated tells the page
// (`CHyperPage::SnapPointsMoved`), and its cells are worked out again at the
// next question. Objects whose points are their group's (the group's list,
// placed on the group rectangle) are few and move together; they are kept
// aside and offered to every question.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/SlotTable.h"
#include "platform/Geometry.h"

class CHyperOb;

class CSnapIndex {
public:
    // Side of a grid cell in page units.
    static constexpr int kCell = 64;

    // Forgets everything; the next question builds the index again.
    void Invalidate();
    // `ob` may have moved its points (or just joined the page).
    void Touch(CHyperOb* ob);
    // `ob` leaves the page.
    void Forget(CHyperOb* ob);

    // Objects that may have a snap point within `reach` units of `pt`
    // (each at most once, in no particular order), and the objects whose
    // points are their group's. `objects` are the page's objects, used
    // when the index has to be built.
    template <class Objects>
    void Near(CPoint pt, int reach, const Objects& objects, std::vector<CHyperOb*>& out) {
        if (!built_) {
            Clear();
            for (const auto& ob : objects) File(&*ob);
            built_ = true;
        }
        Query(pt, reach, out);
    }

private:
    struct Entry {
        CHyperOb* ob = nullptr;
        std::vector<uint64_t> cells;
        bool loose = false;
        // Listed in touched_.
        bool touched = false;
    };
    // Where an object's points go: nowhere (no points of its own), with
    // the loose ones (its group's list) or in cells.
    enum class Place { kNone, kLoose, kCells };
    static Place PlaceOf(CHyperOb* ob, std::vector<uint64_t>& cells);
    void Clear();
    void Settle();
    void File(CHyperOb* ob);
    void File(CHyperOb* ob, Place place, const std::vector<uint64_t>& cells);
    void Unfile(CHyperOb* ob);
    void Query(CPoint pt, int reach, std::vector<CHyperOb*>& out);

    bool built_ = false;
    std::unordered_map<uint64_t, std::vector<CHyperOb*>> cells_;
    // The filed objects.
    CSlotTable<Entry, &CHyperBaseOb::IndexSlots::snap> entries_;
    std::unordered_set<CHyperOb*> loose_;
    std::vector<CHyperOb*> touched_;
    // The touched objects that are not filed (the filed ones are marked in
    // their entries).
    std::unordered_set<CHyperOb*> touchedNew_;
    std::vector<uint64_t> scratch_;
};
