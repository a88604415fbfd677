// Where the objects of a page paint: a grid of cells holding the objects
// whose repaint rectangle (GetInvalidRect, page units) meets them, so that a
// window repainting a small part of a big page looks only at the objects
// that may paint there instead of every object.
//
// It is kept like the snap index: built when first asked after the page
// changed wholesale (a read, an undo restore, a group made or broken, a
// move of most of the page), and kept current after that. An object that
// was added, moved, resized or updated tells the page
// (`CHyperPage::RepaintAreaMoved`), and its cells are worked out again at
// the next question. Objects whose rectangle covers many cells, and group
// masters (their repaint rectangle holds the group's, which the members
// change without telling the master), are kept aside and offered to every
// question.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/SlotTable.h"
#include "platform/Geometry.h"

class CHyperOb;

class CPaintIndex {
public:
    // Side of a grid cell in page units.
    static constexpr int kCell = 256;
    // An object spanning more cells than this across or down is offered to
    // every question instead of being filed in each of them.
    static constexpr int kWideCells = 8;
    // Page units added round every filed rectangle: rounding room, so a
    // rectangle a unit off never drops an object.
    static constexpr int kMargin = 2;

    // Forgets everything; the next question builds the index again.
    void Invalidate();
    // `ob` may paint elsewhere now (or just joined the page).
    void Touch(CHyperOb* ob);
    // `ob` leaves the page.
    void Forget(CHyperOb* ob);
    bool built() const { return built_; }

    // Objects whose repaint rectangle may meet `area` (page units), each at
    // least once, in no particular order; objects kept aside come with
    // them. `objects` are the page's objects, used when the index has to be
    // built; `holds` tells whether an object is on the page (one that heard
    // of a change after it left is not filed).
    template <class Objects, class Holds>
    void Near(const CRect& area, const Objects& objects, const Holds& holds, std::vector<CHyperOb*>& out) {
        if (!built_) {
            Clear();
            entries_.Reserve(objects.size());
            for (const auto& ob : objects) File(&*ob);
            built_ = true;
        }
        for (CHyperOb*& ob : touched_)
            if (ob && !holds(ob)) {
                Untouch(ob);
                ob = nullptr;
            }
        Query(area, out);
    }

private:
    // Cells x0..x1, y0..y1 (inclusive) of a filed object, or aside.
    struct Entry {
        CHyperOb* ob = nullptr;
        int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool aside = false;
        // Listed in touched_.
        bool touched = false;
    };
    // Takes `ob`'s mark as touched away (it stays in touched_); whether it
    // had one.
    bool Untouch(CHyperOb* ob);
    void Clear();
    void Settle();
    void File(CHyperOb* ob);
    void Unfile(CHyperOb* ob);
    void Query(const CRect& area, std::vector<CHyperOb*>& out);

    bool built_ = false;
    std::unordered_map<uint64_t, std::vector<CHyperOb*>> cells_;
    // The filed objects, found through their slots (model/SlotTable.h).
    CSlotTable<Entry, &CHyperBaseOb::IndexSlots::paint> entries_;
    std::unordered_set<CHyperOb*> aside_;
    std::vector<CHyperOb*> touched_;
    // The touched objects that are not filed (the filed ones are marked in
    // their entries).
    std::unordered_set<CHyperOb*> touchedNew_;
};
