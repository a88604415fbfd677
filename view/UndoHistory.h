// The undo and redo history of an edit view: the newest undo step and the
// older ones, the newest redo step and the older ones, the rule that merges
// a step into the current one, and the depth limit. It holds the steps
// only; taking snapshots and putting them back into a page is the view's
// work (view/HyperViewUndo.cpp).
#pragma once

#include <memory>
#include <vector>

#include "view/UndoStep.h"

class CUndoHistory {
public:
    // A new step `n` adds nothing to the current step `c`: the same
    // keyboard move, property, rotation or point edit of the same selection,
    // or a mouse move of the same multi-selection.
    static bool CanMerge(const CUndoStep* n, const CUndoStep* c, bool multiSelection);

    // Files an undo step and returns whether it was kept: a step that
    // `merges` into the current one (CanMerge) is dropped. A null step
    // clears the undo steps. Without `keepRedo` the redo steps are cleared
    // first (a new edit); a redo keeps them and is never merged (it files
    // the state it leaves; merging it would lose a step).
    bool PushUndo(std::unique_ptr<CUndoStep> s, bool merges, bool keepRedo = false);
    // Files a redo step; a null step clears the redo steps.
    void PushRedo(std::unique_ptr<CUndoStep> s);
    // The newest undo (redo) step, taken out of the history; the one
    // before it becomes current. Null when there is none.
    std::unique_ptr<CUndoStep> TakeUndo();
    std::unique_ptr<CUndoStep> TakeRedo();
    void Clear();

    bool HasUndo() const { return undo_ != nullptr; }
    bool HasRedo() const { return redo_ != nullptr; }
    const CUndoStep* currentUndo() const { return undo_.get(); }
    const CUndoStep* currentRedo() const { return redo_.get(); }
    // Steps that "Undo" / "Redo" can take.
    size_t undoCount() const { return (undo_ ? 1 : 0) + undoStack_.size(); }
    size_t redoCount() const { return (redo_ ? 1 : 0) + redoStack_.size(); }

private:
    // The newest step and the older ones, oldest first; at most
    // vx::undo::kHistoryLimit older steps are kept.
    std::unique_ptr<CUndoStep> undo_;
    std::vector<std::unique_ptr<CUndoStep>> undoStack_;
    std::unique_ptr<CUndoStep> redo_;
    std::vector<std::unique_ptr<CUndoStep>> redoStack_;
};
