/*
 * Keeps the current undo and redo steps apart from their older stacks: pushing moves the current
 * step onto its stack, taking pulls the newest older step back up, and a null push empties that
 * side.
 */
#include "view/UndoHistory.h"

bool CUndoHistory::CanMerge(const CUndoStep* n, const CUndoStep* c, bool multiSelection) {
    if (!n || !c || n->action() != c->action() || !n->SameSelectionShape(*c)) return false;
    switch (n->action()) {
        case vx::undo::kMoveResizeKeys:
        case vx::undo::kProperty:
        case vx::undo::kRotate:
        case vx::undo::kEditPoints: return true;
        case vx::undo::kMoveResizeMouse: return multiSelection;
        default: return false;
    }
}

bool CUndoHistory::PushUndo(std::unique_ptr<CUndoStep> s, bool merges, bool keepRedo) {
    if (!keepRedo) PushRedo(nullptr);
    // Redo is cleared before a merged step is dropped, so a merge still discards redo.
    if (!keepRedo && merges && s) return false;
    if (undo_) {
        undoStack_.push_back(std::move(undo_));
        // When the stack passes the limit, the oldest step is discarded from the front.
        if (undoStack_.size() > vx::undo::kHistoryLimit) undoStack_.erase(undoStack_.begin());
    }
    undo_ = std::move(s);
    if (!undo_) undoStack_.clear();
    return undo_ != nullptr;
}

void CUndoHistory::PushRedo(std::unique_ptr<CUndoStep> s) {
    if (redo_) redoStack_.push_back(std::move(redo_));
    redo_ = std::move(s);
    if (!redo_) redoStack_.clear();
}

namespace {

std::unique_ptr<CUndoStep> Take(std::unique_ptr<CUndoStep>& current, std::vector<std::unique_ptr<CUndoStep>>& older) {
    std::unique_ptr<CUndoStep> step = std::move(current);
    if (!older.empty()) {
        // The newest older step becomes current; with an empty stack the current step stays null.
        current = std::move(older.back());
        older.pop_back();
    }
    return step;
}

}  // namespace

std::unique_ptr<CUndoStep> CUndoHistory::TakeUndo() { return Take(undo_, undoStack_); }

std::unique_ptr<CUndoStep> CUndoHistory::TakeRedo() { return Take(redo_, redoStack_); }

void CUndoHistory::Clear() {
    // Without `keepRedo` this push already clears redo, so the next call only repeats it.
    PushUndo(nullptr, false);
    PushRedo(nullptr);
}
