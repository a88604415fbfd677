// One undo or redo step of the edit view: the page as it was before an
// action (page object, window object, every object in drawing order), the
// selection and the dominant object, and the action's name.
//
// The copies are made with each object's own copy operation, so a step
// brings back exactly the object it took: decoded images, state a script
// is still building and everything else the file does not hold. Steps share
// their copies: a live object keeps the copy last taken of it until it
// changes (CHyperBaseOb::undoCopy), so a step copies only the objects that
// changed since the step before, and applying a step keeps the page's
// objects that are still exactly the step's copies and makes the others
// from the copies. A copy is never changed once taken, so a step can be
// applied twice.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CHyperFrameOb;
class CHyperOb;
class CHyperOleDoc;
class CHyperPage;
class CHyperViewOb;

namespace vx::undo {
// An undo copy of `ob` (null when its class cannot be made again). Every
// undo copy is made here, so that a step that is used up can take it back
// as an object (TakeCopy).
std::shared_ptr<const CHyperOb> MakeCopy(const CHyperOb& ob);
// The object `copy` holds, handed over when no one else holds the copy
// (`copy` is then null); otherwise a new copy of it.
std::unique_ptr<CHyperOb> TakeCopy(std::shared_ptr<const CHyperOb>& copy);

// String ids of the step names.
constexpr int kTabOrder = 26673;
constexpr int kInsert = 26674;
constexpr int kMoveResizeKeys = 26675;
constexpr int kMoveResizeMouse = 26676;
constexpr int kZOrder = 26677;
constexpr int kProperty = 26678;
constexpr int kDelete = 26679;
constexpr int kAligning = 26680;
constexpr int kSpacing = 26681;
constexpr int kRotate = 26683;
constexpr int kEditPoints = 26684;
constexpr int kGroupUngroup = 26686;
constexpr int kTextEdit = 26687;
constexpr int kSnapUnsnap = 27007;
// The history keeps this many steps besides the current one.
constexpr size_t kHistoryLimit = 20;
}  // namespace vx::undo

class CUndoStep {
public:
    // Takes the snapshot of `page` (and of `doc`'s window object when there
    // is one). `selection` holds the page indexes of the selected objects,
    // dominant first. Without `withObjects` only the page and window
    // objects are kept. Objects without an undo copy are given one.
    CUndoStep(CHyperPage& page, const CHyperOleDoc* doc, const std::vector<int>& selection, int action,
              bool withObjects = true);
    ~CUndoStep();
    CUndoStep(const CUndoStep&) = delete;
    CUndoStep& operator=(const CUndoStep&) = delete;

    // Puts the snapshot into `page` (and `doc`). The page's objects whose
    // undo copy is the step's stay as they are; the others are made from
    // the step's copies first, so a step that cannot be copied leaves the
    // page as it is and returns false. The objects made anew settle as when
    // a design is read (no line snaps its ends again, no class box lays
    // itself out), so the page is exactly what the step kept. `selection`
    // receives the page indexes of the selected objects, dominant first;
    // `made` (optional) counts the objects made anew.
    bool Apply(CHyperPage& page, CHyperOleDoc* doc, std::vector<int>& selection, size_t* made = nullptr) const {
        return Restore(page, doc, selection, made, false);
    }
    // Apply for a step that is used up by it (the view's undo and redo):
    // a copy no one else holds becomes the page's object itself instead of
    // being copied again, and that object then holds no undo copy. The step
    // must not be applied again.
    bool ApplyAndRelease(CHyperPage& page, CHyperOleDoc* doc, std::vector<int>& selection, size_t* made = nullptr) {
        return Restore(page, doc, selection, made, true);
    }

    // Same dominant index and same number of selected objects.
    bool SameSelectionShape(const CUndoStep& other) const;

    int action() const { return m_nAction; }
    void setAction(int a) { m_nAction = a; }
    int dominant() const { return m_nDominant; }
    bool hasFrame() const { return m_pFrameCopy != nullptr; }
    // Number of objects the step holds.
    size_t ObjectCount() const { return m_objects.size(); }

private:
    bool Restore(CHyperPage& page, CHyperOleDoc* doc, std::vector<int>& selection, size_t* made, bool release) const;

    std::unique_ptr<CHyperFrameOb> m_pFrameCopy;
    std::unique_ptr<CHyperViewOb> m_pPageCopy;
    // Shared with the live objects (their undo copies) and other steps;
    // null for an object whose class cannot be made again. Mutable for
    // ApplyAndRelease, which takes the copies no one else holds.
    mutable std::vector<std::shared_ptr<const CHyperOb>> m_objects;
    bool withObjects_ = true;
    std::vector<int> m_selection;  // indexes into the copied objects
    int m_nDominant = -1;
    int m_nAction = 0;
};
