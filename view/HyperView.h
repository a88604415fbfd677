// The edit view: the page view in edit mode. It keeps the selection,
// turns mouse and keyboard input into selecting, creating, moving and
// resizing objects (with the tracking rules of edit/Tracking.h), edits text
// in place and takes the grid, zoom, snap-point and group commands.
//
// The selection holds identities (edit/Selection.h), never pointers, so it
// survives an undo that rebuilds the page; GetSelection() resolves it.
// The current tool belongs to the document window (SetToolState); a view
// without a window uses a tool state of its own.
//
// Every edit runs inside a CEditScope, which files its undo step
// (view/HyperViewUndo.cpp). Hooks that later features fill:
// RefreshPropertyWindow/ShowPropertySheet (the property sheet),
// DuplicateSelection/DuplicateObjects (copies through the paste path in
// CHyperOleView).
#pragma once

#include <QCursor>
#include <QFont>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "edit/PageSelection.h"
#include "edit/Selection.h"
#include "edit/ToolState.h"
#include "model/GroupOps.h"
#include "model/PointEditing.h"
#include "view/HyperRunView.h"
#include "view/UndoCopies.h"
#include "view/UndoHistory.h"
#include "view/UndoStep.h"
#include "view/interact/Interaction.h"

class CInlineEditor;
class CObTracker;
namespace vx::interact {
class CIdle;
}

class CHyperView : public CHyperRunView {
    Q_OBJECT
public:
    // The zoom levels offered when editing, in percent.
    static constexpr int kZoomLevels[] = {50, 100, 150, 200, 300, 400};

    // The kinds of undo step an edit files.
    // kMoveResize is the mouse's, kNudge the arrow keys'; kSnap is a line
    // end that was attached or detached.
    enum class EditKind { kMoveResize, kInsert, kDelete, kProperty, kTextEdit, kGroup, kUngroup, kRegroup, kNudge, kSnap, kEditPoints, kTabOrder };

    explicit CHyperView(QWidget* parent = nullptr);
    ~CHyperView() override;

    // The in-place editor follows a zoom (view/HyperViewInput.cpp).
    int SetZoom(int zoom, const CPoint* scrollPos = nullptr) override;
    int ZoomToRect(const CRect& r, double factor = 0) override;
    void DrawView(CDC& dc, const CRect& clip) override;
    void OnInitialUpdate() override;

    // ---- tool ----
    // The window's tool state (null: the view's own).
    void SetToolState(vx::edit::CToolState* tools);
    vx::edit::CToolState& tools() { return *tools_; }
    int CurrentTool() const override { return tools_->GetTool(); }
    // The tool map knows the tool, or it is "Select" or an application tool.
    bool IsKnownTool(int id) const;

    // ---- selection ----
    bool IsMultiSelection() const { return selection_.model().IsMultiSelection(); }
    // The dominant object when exactly one is selected, else null.
    CHyperOb* GetSingleSelection();
    CHyperOb* GetDominant();
    // m_nDominant: the dominant object's index, -1 when none.
    int DominantIndex();
    // The selected objects, dominant first.
    std::vector<CHyperOb*> GetSelection();
    const vx::edit::CSelectionModel& selection() const { return selection_.model(); }
    virtual void DeselectAll(bool keepDominant);
    virtual void SelectAll();
    // Makes `ob` the single selection (with its group, see SelectWithGroup).
    virtual void SelectObject(CHyperOb* ob);
    // Selects every member of `ob`'s group, the master dominant; `ob` alone
    // when it is in no group.
    virtual void SelectWithGroup(CHyperOb* ob);
    // Adds `ob` to the selection (not dominant unless it is the first);
    // `index` is its place on the page when the caller knows it.
    void AddToSelection(CHyperOb* ob, int index = -1);
    void RemoveFromSelection(CHyperOb* ob);
    // Makes the selected `ob` the dominant object.
    void MakeDominant(CHyperOb* ob);
    // After the objects changed under the view (undo, paste): marks the
    // selected objects again and drops entries that are gone. Every
    // object's bounds are saved first, unless `boundsSaved` (an undo saves
    // those of the objects it makes, and the others did not change).
    void SyncSelection(bool boundsSaved = false);
    void BeginSelectionBatch() { selection_.BeginBatch(); }
    void EndSelectionBatch() { selection_.EndBatch(); }
    void SelectionChanged() { selection_.Changed(); }
    // Every object of layer `layerId` that is not locked.
    void SelectLayer(int layerId);
    // The shared GroupID of the list, -1 when there is none.
    int CommonGroupId(const std::vector<CHyperOb*>& list) const;
    // The GroupID when `list` (the selection) holds every unlocked member
    // of one group, else -1: only then is it resized as a group.
    int WholeGroupId(const std::vector<CHyperOb*>& list) const;
    // The front-most object a press at `p` selects (not locked, not in a
    // locked group) and, in `hit`, where it was hit; null when none.
    CHyperOb* FrontObjectAt(CPoint p, int* hit = nullptr);
    // The front-most object at `p` is not selected: it takes a press on the
    // body of a selected object behind it.
    bool CoveredByUnselected(CPoint p);
    // The selection's outline (snapped outwards when snapping to centres).
    CRect OutlineRect();
    // What the position panes show for the selection: the whole group's
    // rectangle when the selection is one whole group, else the dominant
    // object's; none without a selection.
    std::optional<CRect> SelectionPosition() { return PositionOf(GetSelection()); }
    // The same for `sel`, the selection as GetSelection gave it.
    std::optional<CRect> PositionOf(const std::vector<CHyperOb*>& sel);
    // The handle (0 to 7) of a whole, resizable, upright group's outline
    // under `p`, else -1.
    int GroupOutlineHandle(CPoint p);
    virtual void SelectNext(bool forwards);

    // ---- objects ----
    // Adds a new object to the page: named, on the insertion layer, in
    // front of everything but connectors. Returns the object, or null when
    // it was refused (at most 1 x 1 units) and deleted.
    virtual CHyperOb* AddObject(std::unique_ptr<CHyperOb> ob, bool select, bool noConstrain);
    // False when refused (invalid index, may not be deleted, vetoed).
    virtual bool DeleteObjectAt(int index);
    virtual std::unique_ptr<CHyperOb> CreateObjectForTool(int toolId);
    // A click with a drawing tool (no band): an object of default size
    // centred on `p`. Returns the added object or null.
    virtual CHyperOb* CreateObjectAt(CPoint p, int toolId, bool multiPart, bool placeWithoutDragging);
    // "Erase": deletes the selected objects that may be deleted; returns
    // how many were.
    int EraseSelection();
    // Deletes those of `obs` that may be deleted, as DeleteObjectAt would
    // one by one, in one pass over the page; returns how many were.
    int DeleteObjects(const std::vector<CHyperOb*>& obs);
    bool CanDeleteObject(const CHyperOb& ob) const;

    // ---- tracking ----
    vx::edit::GridSettings Grid() const;
    bool KeepInUsableArea(CRect& r, bool resizing, bool noGridAdjust) const;
    // Moves r whole into the usable area; false when it is too large to fit.
    bool MoveInsideUsableArea(CRect& r) const;
    virtual void MoveSelection(int dx, int dy, bool skipDominant);
    // The same for the selection already resolved.
    void MoveObjects(const std::vector<CHyperOb*>& sel, int dx, int dy, bool skipDominant);
    virtual bool KeepSelectionInside(const std::vector<CHyperOb*>& list);
    // The same with the objects' rectangles already gathered (`rects[i]`
    // is `list[i]`'s; changed to where they end up).
    bool KeepInside(const std::vector<CHyperOb*>& list, std::vector<CRect>& rects);
    virtual void ResizeSelection(const std::vector<CHyperOb*>& list, const CRect& from, const CRect& to, bool update);
    virtual void SyncGroupBounds() { SyncGroupBoundsOf(GetSelection()); }
    // The same for `sel`, the selection as GetSelection gave it (a big
    // selection is resolved once per edit).
    void SyncGroupBoundsOf(const std::vector<CHyperOb*>& sel);
    // The dominant object's rectangle united with every selected one's.
    CRect SelectionBounds();
    static CRect BoundsOfObjects(const std::vector<CHyperOb*>& list);
    // One arrow key: returns whether the selection changed.
    bool NudgeSelection(int dx, int dy, int steps, bool control, bool shift);
    bool CanResizeObject(CHyperOb& ob) const;

    // ---- group commands ----
    // The selection without its connectors: what "Group" joins (connectors
    // stay outside a group and follow the objects they join).
    std::vector<CHyperOb*> GroupableSelection();
    void GroupSelection(bool ctrlHeld);
    void UngroupSelection();
    void RegroupSelection();
    CGroupState& groupState() { return groupState_; }
    void SetGroupJoiner(CGroupJoiner* j) { joiner_ = j ? j : &combineJoiner_; }

    // ---- joining objects into one (view/HyperViewCombine.cpp) ----
    // A new object that takes the place of `selection` (not yet attached),
    // or null when the view cannot merge it. Here: the freehand tool's
    // object for an empty selection, nothing otherwise.
    virtual std::unique_ptr<CHyperOb> CombineSelection(const std::vector<CHyperOb*>& selection);
    // Replaces the page objects `objects` by the one CombineSelection makes
    // of them: attached with defaults, given the objects' geometry, the
    // objects deleted as by "Erase", the new object added and selected;
    // one undo step. Null (nothing changed) when they cannot be merged or
    // one of them may not be deleted.
    CHyperOb* ReplaceByCombined(const std::vector<CHyperOb*>& objects);

    // ---- connectors ----
    // The end of connector `ob` whose marker holds `p` (0 or 1), else -1.
    int ConnectorEndAt(CHyperOb& ob, CPoint p) const;

    // ---- inline text ----
    // Opens the in-place editor over `ob`'s text; false when the object
    // takes no text or its font is too small at this zoom. `initial`, when
    // not empty, replaces the text (a typed character).
    bool OpenInlineEditor(CHyperOb* ob, const QString& initial = QString());
    // Writes the text back (commit) or drops it; false when none was open.
    bool CloseInlineEditor(bool commit);
    // The selected object whose text a click at `p` edits: the single
    // selection, or a member of a one-group selection (dominant first),
    // whose text rectangle (its rectangle when it has none) holds `p`.
    CHyperOb* InlineTargetAt(CPoint p);
    // The object a typed character opens the editor on: the single
    // selection, or in a one-group selection the dominant object when it
    // takes text, else the first member that does.
    CHyperOb* InlineTargetForTyping();
    // Commands other than the editor's own close the in-place editor first.
    bool OnCmdMsg(int id, CCmdUI* ui) override;
    CInlineEditor* inlineEditor() const { return inline_.get(); }
    // The editor's place and font over `ob`'s text at this zoom and scroll
    // position; false when the font is too small to edit at this zoom.
    bool InlineEditorPlace(CHyperOb& ob, QRect& rect, QFont& font) const;
    // Moves the open editor over its text again after a scroll or zoom
    // (closes it, keeping the text, when the zoom is too small for it).
    void FollowInlineEditor();
    // A font of `fontHeight` page units can be edited at `zoom`: zoom >=
    // 900 / height; a height of 0 stands for the default font's height.
    static bool FontLargeEnough(int fontHeight, int zoom);

    // ---- state ----
    bool m_bCanResize = true;
    bool m_bCanMove = true;
    bool m_bInlineEdit = true;
    bool m_bShowSnapPoints = false;
    std::map<std::string, uint16_t> m_codeCounters;  // type name -> next number

    // The snap point highlighted under the cursor (page units), if any.
    bool snapMarkerShown() const { return snapMarker_.shown; }
    CPoint snapMarker() const { return snapMarker_.at; }
    void ShowSnapMarker(CPoint at) { snapMarker_ = {true, at}; }
    void ClearSnapMarker() { snapMarker_ = {}; }
    // Shows or hides the marker for the snap point under `page` (with
    // View Snap Points on).
    void UpdateSnapMarker(CPoint page);

    // ---- interactions (view/interact, view/HyperViewInput.cpp) ----
    // The mouse interaction that runs (a drag, a stroke, a chain of
    // clicks), or null when the view is idle.
    vx::interact::CInteraction* activeInteraction() const { return active_.get(); }
    // Makes `i` the active interaction (ending none: the view is idle when
    // a press chooses one).
    void BeginInteraction(std::unique_ptr<vx::interact::CInteraction> i);
    // Ends the active interaction with its result / without it.
    void FinishInteraction();
    void CancelInteraction();
    // Escape: cancels the interaction, else drops the in-place editor's
    // text, else goes back to the Select tool.
    void Escape();
    // The last mouse event's position (client pixels) and modifiers.
    CPoint lastClient() const { return lastClient_; }
    Qt::KeyboardModifiers lastModifiers() const { return lastMods_; }
    // An object of the selection (or one an interaction works on), null
    // when it is gone.
    CHyperOb* Resolve(vx::edit::CObjectRef& ref) const;
    CPoint ToPage(CPoint client) const;
    // Where object `ob`'s hit test puts a press, honouring the view's rules
    // (handles only where resizing is allowed).
    int HitCode(CHyperOb& ob, CPoint p) const;
    // Gives `ob` the rectangle a drag ended with.
    void ApplyNewRect(CHyperOb& ob, const CRect& r);

    // ---- hooks ----
    virtual bool CanPlaceNewObject(const CRect&, bool /*shift*/, bool /*control*/) { return true; }
    virtual bool CanPlaceClickedObject(CPoint, bool /*shift*/, bool /*control*/) { return true; }
    virtual bool IsMultiPartTool(int /*toolId*/) const { return false; }
    // A press draws whatever the tool is (the freehand mode): the idle
    // cursor is the drawing cursor.
    virtual bool DrawsOnNextPress() const { return false; }
    // The cursor over the page while a press would draw: a cross (the
    // freehand view shows a pen for freehand drawing).
    virtual QCursor DrawingCursor() const;
    // Undo: an edit of `kind` is about to change the page (the outermost
    // scope takes the snapshot); OnAfterEdit says whether it did (a step
    // that changed nothing is dropped, one that did is filed with PushUndo).
    virtual void OnBeforeEdit(EditKind kind);
    virtual void OnAfterEdit(EditKind kind, bool changed);
    // The selected objects changed (an edit ended, a group followed its
    // members): the property sheet shows their values again, once the
    // current event is done (objectsChangedSignal). ShowPropertySheet
    // opens it (showPropertySheetSignal).
    void RefreshPropertyWindow() { emit objectsChangedSignal(); }
    virtual void ShowPropertySheet() { emit showPropertySheetSignal(); }
    // Every edit that deletes or replaces objects (undo and redo, Erase,
    // Cut, Group of lines, a reload, closing) calls this first: the
    // property sheet drops the items that point into the objects, closing
    // any in-place editor without committing it, and rebuilds its rows
    // from the selection afterwards.
    void ReleasePropertyContent() { emit releasePropertyContentSignal(); }
    // A rename (the sheet's "(ObjectCode)" row) left the selection's
    // entries with the old Codes: they take the objects' Codes again, by
    // their page indexes. Reports no change.
    void RenewSelectionCodes();
    // Control-drag of a selection: copies of the selected objects moved by
    // `offset`, one "Insert" step, the copies selected. False when nothing
    // was duplicated.
    virtual bool DuplicateSelection(CPoint offset);
    // Copies `objects` (page objects) moved by `offset`; the copy of a lone
    // object takes `rect` instead when given. A whole group is copied as a
    // new group; a member copied without the rest of its group leaves it.
    // One "Insert" step; the copies become the selection. Returns how many
    // were added.
    virtual int DuplicateObjects(const std::vector<CHyperOb*>& objects, CPoint offset, const CRect* rect = nullptr);

    // Brackets one edit between OnBeforeEdit and OnAfterEdit.
    class CEditScope {
    public:
        CEditScope(CHyperView& view, EditKind kind) : view_(view), kind_(kind) { view_.OnBeforeEdit(kind); }
        ~CEditScope() { view_.OnAfterEdit(kind_, changed_); }
        void Changed() { changed_ = true; }
        // It changed, and is filed as `kind` (a drag that snapped a line end).
        void Changed(EditKind kind) { changed_ = true, kind_ = kind; }
        CEditScope(const CEditScope&) = delete;
        CEditScope& operator=(const CEditScope&) = delete;

    private:
        CHyperView& view_;
        EditKind kind_;
        bool changed_ = false;
    };

    // ---- undo (view/HyperViewUndo.cpp) ----
    // The step name of an edit.
    static int ActionOf(EditKind kind);
    // A snapshot of the page as it is now, named `action`.
    std::unique_ptr<CUndoStep> TakeSnapshot(int action);
    // A new step `n` adds nothing to the current step `c`: the same
    // keyboard move, multi-selection mouse move, property, rotation or
    // point edit of the same selection.
    virtual bool CanMergeUndo(const CUndoStep* n, const CUndoStep* c);
    // Files an undo step; a null step clears the undo history.
    virtual void PushUndo(std::unique_ptr<CUndoStep> s, bool keepRedo = false);
    // Files a redo step; a null step clears the redo history.
    virtual void SetRedo(std::unique_ptr<CUndoStep> s);
    // Restores `s` into the page (mode 0 undo, 1 redo).
    virtual void ApplyUndoStep(std::unique_ptr<CUndoStep> s, int mode);
    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    // Steps that "Undo" / "Redo" can take, newest first.
    size_t undoCount() const { return history_.undoCount(); }
    size_t redoCount() const { return history_.redoCount(); }
    const CUndoStep* currentUndo() const { return history_.currentUndo(); }
    const CUndoHistory& history() const { return history_; }
    bool m_bUndoEnabled = true;
    // The undo copies the next snapshot will want are made while the
    // window is idle (view/UndoCopies.h); this makes the rest now.
    void CompleteUndoCopies() { undoCopies_.Complete(); }
    bool UndoCopiesPending() const { return undoCopies_.Pending(); }

    // CViewLink
    void InvalidatePageRect(const CRect& r) override;
    bool RepaintsAll() const override { return bulkRepaint_ > 0; }

    // ---- edit-points mode (view/HyperViewPoints.cpp) ----
    // The vertices of the single selected object are shown as handles and
    // can be dragged, inserted on a segment and deleted (Control-press).
    bool m_bEditPoints = false;
    bool IsEditingPoints() const override { return m_bEditPoints; }
    // The single selection when its vertices may be edited, else null.
    CPointEditing* PointEditingSelection();
    // "Edit Points": toggles the mode; a rotated selection is made upright.
    void ToggleEditPoints();
    // "Open or Close": closes or opens the selected polyline.
    void OpenOrCloseSelection();
    bool pointDragActive() const;
    // The cursor over the selection in edit-points mode; false when the
    // object asks for none.
    bool SetEditPointsCursor(CPoint page, bool control);

signals:
    // The selection changed (reported once per batch).
    void selectionChangedSignal();
    // The current tool changed.
    void toolChanged(int tool);
    // ShowPropertySheet: double click, right button, "Property Sheet".
    void showPropertySheetSignal();
    // ReleasePropertyContent: objects are about to be deleted or replaced.
    void releasePropertyContentSignal();
    // RefreshPropertyWindow: the values of the selected objects may have
    // changed.
    void objectsChangedSignal();

protected:
    // Background, then the grid and guideline layer.
    void OnEraseBkgnd(CDC& dc) override;
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    // Control went down or up: the edit-points cursor follows at once.
    void ControlChanged(bool down);

    // The left-button rules: the interaction a press starts (null: the
    // press was handled, or did nothing). The selection batch the caller
    // opened stays open while the interaction runs. Subclasses add their
    // own kinds before these rules.
    virtual std::unique_ptr<vx::interact::CInteraction> ChooseInteraction(const vx::interact::Input& in);
    std::unique_ptr<vx::interact::CInteraction> SelectPress(CPoint p, bool shift, bool control);
    void OnLButtonDown(const vx::interact::Input& in);
    void OnRButtonDown(CPoint client, Qt::KeyboardModifiers mods);
    std::unique_ptr<vx::interact::CInteraction> DominantPress(CPoint p, bool shift, bool control, bool& handled);
    std::unique_ptr<vx::interact::CInteraction> SelectAt(CPoint p, bool control, bool& handled);
    std::unique_ptr<vx::interact::CInteraction> MultiSelectionPress(CPoint p, bool shift, bool control,
                                                                     bool& handled);
    std::unique_ptr<vx::interact::CInteraction> ConnectorPress(CPoint p);
    bool ToggleSelection(CPoint p, int i);
    void OnAutoScrollTick();
    void InitPointCommands();
    // Zooming turns the scroll bars on: a "Property" step.
    void OnBeforePropertyChange() override;

private:
    struct SnapMarker {
        bool shown = false;
        CPoint at{-1, -1};
    };
    // Ends the active interaction as `step` says.
    void Settle(vx::interact::Step step);
    vx::interact::Input InputOf(const QMouseEvent* e);
    CHyperOb* GroupMaster(int groupId) const;

    // The only path that selects objects (edit/PageSelection.h).
    vx::edit::CPageSelection selection_;
    vx::edit::CToolState ownTools_;
    vx::edit::CToolState* tools_ = &ownTools_;
    // The interaction that runs, and the idle one (hover cursor, snap
    // marker) that takes the input while none does.
    std::unique_ptr<vx::interact::CInteraction> active_;
    std::unique_ptr<vx::interact::CIdle> idle_;
    QTimer autoScrollTimer_;
    CPoint lastClient_;
    // The modifiers of the last mouse event (Shift and Alt change a drag
    // while it runs).
    Qt::KeyboardModifiers lastMods_;
    SnapMarker snapMarker_;
    CGroupState groupState_;
    CUndoHistory history_;
    // The snapshot of the edit in progress (outermost CEditScope).
    std::unique_ptr<CUndoStep> pendingStep_;
    CUndoCopyJob undoCopies_{[this] { return m_bUndoEnabled ? page() : nullptr; }};
    int editDepth_ = 0;
    bool editChanged_ = false;
    // Group joins what CombineSelection merges (a chain of lines).
    class CCombineJoiner : public CGroupJoiner {
    public:
        explicit CCombineJoiner(CHyperView& view) : view_(view) {}
        bool TryJoin(CHyperPage& page, std::vector<CHyperOb*>& selection) override;

    private:
        CHyperView& view_;
    };
    CCombineJoiner combineJoiner_{*this};
    CGroupJoiner* joiner_ = &combineJoiner_;
    std::unique_ptr<CInlineEditor> inline_;
    // Many objects change at once: one repaint of the window instead of
    // one region per object.
    int bulkRepaint_ = 0;
    bool bulkDirty_ = false;
    friend class CBulkRepaint;
};

// Gathers the repaints of many objects into one of the whole window.
class CBulkRepaint {
public:
    explicit CBulkRepaint(CHyperView& v) : v_(v) { ++v_.bulkRepaint_; }
    ~CBulkRepaint() {
        if (--v_.bulkRepaint_ == 0 && v_.bulkDirty_) {
            v_.bulkDirty_ = false;
            v_.viewport()->update();
        }
    }
    CBulkRepaint(const CBulkRepaint&) = delete;
    CBulkRepaint& operator=(const CBulkRepaint&) = delete;

private:
    CHyperView& v_;
};

