// The edit view's undo history: snapshots filed by every edit (through
// CEditScope), merging of repeated moves, the "Undo" and "Redo" commands
// and restoring a snapshot into the page.
#include <QScrollBar>

#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"
#include "view/HyperView.h"
#include "view/InlineEditor.h"

using vx::edit::RefOf;

int CHyperView::ActionOf(EditKind kind) {
    switch (kind) {
        case EditKind::kMoveResize: return vx::undo::kMoveResizeMouse;
        case EditKind::kNudge: return vx::undo::kMoveResizeKeys;
        case EditKind::kInsert: return vx::undo::kInsert;
        case EditKind::kDelete: return vx::undo::kDelete;
        case EditKind::kProperty: return vx::undo::kProperty;
        case EditKind::kTextEdit: return vx::undo::kTextEdit;
        case EditKind::kGroup:
        case EditKind::kUngroup:
        case EditKind::kRegroup: return vx::undo::kGroupUngroup;
        case EditKind::kSnap: return vx::undo::kSnapUnsnap;
        case EditKind::kEditPoints: return vx::undo::kEditPoints;
        case EditKind::kTabOrder: return vx::undo::kTabOrder;
    }
    return vx::undo::kProperty;
}

std::unique_ptr<CUndoStep> CHyperView::TakeSnapshot(int action) {
    if (!page()) return nullptr;
    // Resolving brings every entry's index up to date (no walk per object).
    GetSelection();
    std::vector<int> sel;
    for (const vx::edit::CObjectRef& r : selection_.model().items()) sel.push_back(r.index);
    return std::make_unique<CUndoStep>(*page(), page()->document, sel, action, m_bUndoEnabled);
}

void CHyperView::OnBeforeEdit(EditKind kind) {
    // Only the outermost edit takes a snapshot; inner ones are part of it.
    if (editDepth_++ > 0) return;
    editChanged_ = false;
    pendingStep_ = m_bUndoEnabled ? TakeSnapshot(ActionOf(kind)) : nullptr;
}

void CHyperView::OnAfterEdit(EditKind kind, bool changed) {
    editChanged_ = editChanged_ || changed;
    if (editDepth_ == 0 || --editDepth_ > 0) return;
    std::unique_ptr<CUndoStep> step = std::move(pendingStep_);
    if (editChanged_) {
        RefreshPropertyWindow();
        undoCopies_.Schedule();
    }
    if (!editChanged_ || !step) return;
    step->setAction(ActionOf(kind));
    PushUndo(std::move(step));
}

void CHyperView::OnBeforePropertyChange() {
    // Inside an edit the edit's own step covers the change.
    if (editDepth_ > 0) return;
    PushUndo(TakeSnapshot(vx::undo::kProperty));
}

bool CHyperView::CanMergeUndo(const CUndoStep* n, const CUndoStep* c) {
    return CUndoHistory::CanMerge(n, c, IsMultiSelection());
}

void CHyperView::PushUndo(std::unique_ptr<CUndoStep> s, bool keepRedo) {
    if (s) {
        if (page() && page()->document) page()->document->SetModifiedFlag(true);
        switch (s->action()) {
            case vx::undo::kTabOrder:
            case vx::undo::kInsert:
            case vx::undo::kZOrder:
            case vx::undo::kDelete: groupState_ = CGroupState{}; break;
            default: break;
        }
    }
    if (!m_bUndoEnabled) return;
    const bool merges = CanMergeUndo(s.get(), history_.currentUndo());
    history_.PushUndo(std::move(s), merges, keepRedo);
}

void CHyperView::SetRedo(std::unique_ptr<CUndoStep> s) {
    if (s) {
        if (page() && page()->document) page()->document->SetModifiedFlag(true);
        groupState_ = CGroupState{};
    }
    if (!m_bUndoEnabled) return;
    history_.PushRedo(std::move(s));
}

void CHyperView::ApplyUndoStep(std::unique_ptr<CUndoStep> s, int /*mode*/) {
    if (!s || !page()) return;
    CHyperPage& pg = *page();
    CHyperOleDoc* doc = pg.document;
    // Nothing may point into the objects about to be replaced.
    CancelInteraction();
    if (inline_) inline_->Cancel();
    snapMarker_ = {};
    groupState_ = CGroupState{};
    ReleasePropertyContent();
    RefreshPropertyWindow();
    const CHyperFrameOb* oldFrame = doc ? doc->frameObject() : nullptr;
    const CSize frameSize = oldFrame ? CSize(oldFrame->width, oldFrame->height) : CSize();
    const uint32_t frameSizeSets = oldFrame ? oldFrame->sizeSets() : 0;

    const bool wasEnabled = m_bUndoEnabled;
    m_bUndoEnabled = false;
    std::vector<int> sel;
    {
        CBulkRepaint bulk(*this);
        BeginSelectionBatch();
        selection_.Forget();
        // The step is used up here: the copies no other step holds become
        // the page's objects.
        if (s->ApplyAndRelease(pg, doc, sel)) {
            pg.pageObject()->Update(0, 0);
            if (s->hasFrame() && doc && doc->frameObject()) {
                // The window takes the restored object's size only when the
                // step undoes a size that was set; a size the user gave the
                // window by hand stays. Caption, boxes and border always
                // come back.
                CHyperFrameOb* fo = doc->frameObject();
                bool resize = false;
                if (fo->sizeSets() != frameSizeSets) {
                    resize = CSize(fo->width, fo->height) != frameSize;
                } else {
                    fo->width = frameSize.cx;
                    fo->height = frameSize.cy;
                }
                fo->ApplyToWindow(CHyperFrameOb::kNoActivate | (resize ? 0 : CHyperFrameOb::kKeepSize));
                fo->Update(0, 0);
            }
            for (int i : sel)
                if (i >= 0 && size_t(i) < pg.Count()) selection_.AddRef(pg, i);
        }
        s.reset();
        bulkDirty_ = true;
        EndSelectionBatch();
    }
    m_bUndoEnabled = wasEnabled;
    if (HasScrollBars()) SetPageSize(GetViewOb()->scrollWidth, GetViewOb()->scrollHeight);
    else SetZoom(100);
    SyncSelection(true);
    viewport()->update();
    // The restored objects hold their copies; the ones made again by
    // settling (a few) do not.
    undoCopies_.Schedule();
}

bool CHyperView::CanUndo() const { return IsEditMode() && m_bUndoEnabled && history_.HasUndo(); }

bool CHyperView::CanRedo() const { return IsEditMode() && m_bUndoEnabled && history_.HasRedo(); }

void CHyperView::Undo() {
    if (!CanUndo()) return;
    SetRedo(TakeSnapshot(history_.currentUndo()->action()));
    std::unique_ptr<CUndoStep> step = history_.TakeUndo();
    ApplyUndoStep(std::move(step), 0);
}

void CHyperView::Redo() {
    if (!CanRedo()) return;
    // The undo step goes in first, so it keeps the redo history behind it.
    PushUndo(TakeSnapshot(history_.currentRedo()->action()), true);
    std::unique_ptr<CUndoStep> step = history_.TakeRedo();
    ApplyUndoStep(std::move(step), 1);
}
