// The edit view's edit-points mode: the "Edit Points" and "Open or Close"
// commands and the cursor that says what a press would do. The presses and
// the vertex drag are an interaction (view/interact/VertexDrag.h).
#include "command/CommandIds.h"
#include "model/HyperPage.h"
#include "view/HyperView.h"
#include "view/interact/VertexDrag.h"

// Both commands are enabled only in edit mode when PointEditingSelection finds a selected object
// that can edit points; Edit Points is checked while the mode flag is set.
void CHyperView::InitPointCommands() {
    using namespace vx::cmd;
    commands_.On(
        kEditPoints, [this] { ToggleEditPoints(); },
        [this](CCmdUI& ui) {
            ui.Enable(IsEditMode() && PointEditingSelection());
            ui.SetCheck(m_bEditPoints);
        });
    commands_.On(
        kOpenOrClose, [this] { OpenOrCloseSelection(); },
        [this](CCmdUI& ui) {
            ui.Enable(IsEditMode() && PointEditingSelection());
            const CHyperOb* ob = PointEditingSelection() ? GetSingleSelection() : nullptr;
            // The check mark shows an open figure, so it is cleared when the object is closed or
            // no point-editable object is selected.
            ui.SetCheck(ob && !ob->IsClosed());
        });
}

// Null without a page, without a single selected object, when that object says it cannot edit
// points, or when it is not a CPointEditing.
CPointEditing* CHyperView::PointEditingSelection() {
    CHyperOb* ob = page() ? GetSingleSelection() : nullptr;
    if (!ob || !ob->CanEditPoints()) return nullptr;
    return dynamic_cast<CPointEditing*>(ob);
}

bool CHyperView::pointDragActive() const {
    return dynamic_cast<const vx::interact::CVertexDrag*>(activeInteraction()) != nullptr;
}

void CHyperView::ToggleEditPoints() {
    // A running vertex drag is cancelled before the mode flips, so no drag outlives the mode it
    // started in.
    if (pointDragActive()) CancelInteraction();
    m_bEditPoints = !m_bEditPoints;
    if (m_bEditPoints)
        if (CHyperOb* ob = GetSingleSelection(); ob && ob->IsRotated())
            if (CPointEditing* pe = dynamic_cast<CPointEditing*>(ob)) {
                // Vertices of a turned figure cannot be set: the turn
                // becomes part of the figure.
                CEditScope scope(*this, EditKind::kEditPoints);
                if (pe->BakeRotation()) scope.Changed();
            }
    viewport()->update();
}

void CHyperView::OpenOrCloseSelection() {
    CPointEditing* pe = PointEditingSelection();
    if (!pe) return;
    CHyperOb* ob = GetSingleSelection();
    CEditScope scope(*this, EditKind::kEditPoints);
    // The closed state is read before the toggle; Changed is reported only if the toggle really
    // flipped it.
    const bool wasClosed = ob->IsClosed();
    pe->ToggleClosed(CPoint(-1, 1));
    if (ob->IsClosed() != wasClosed) scope.Changed();
    viewport()->update();
}

// ---- the cursor ----

bool CHyperView::SetEditPointsCursor(CPoint page, bool control) {
    CPointEditing* pe = PointEditingSelection();
    if (!pe) return false;
    Qt::CursorShape shape = Qt::ArrowCursor;
    // kNone returns false and leaves the cursor alone; with Control held (as ControlChanged passes
    // it), a vertex hit can report delete, shown as the pointing hand.
    switch (pe->HitPoint(page.x, page.y, control)) {
        case CPointEditing::Cursor::kNone:
            return false;
        case CPointEditing::Cursor::kDeleteVertex:
            shape = Qt::PointingHandCursor;
            break;
        case CPointEditing::Cursor::kInsertVertex:
            shape = Qt::CrossCursor;
            break;
        case CPointEditing::Cursor::kMoveVertex:
            shape = Qt::SizeAllCursor;
            break;
    }
    viewport()->setCursor(shape);
    return true;
}
