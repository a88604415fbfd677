/*
 * Implements the editing view: command handlers, selection, adding and deleting objects, moving
 * and resizing, and grouping. The constructor registers each command together with an update
 * function that sets its enabled and checked state, and it hooks the selection listener and the
 * view's own tool state. Selections are kept in `selection_` as references that are resolved
 * against the page whenever they are read, so the object pointers returned are current for that
 * call. Changes are bracketed by a `CEditScope` (then `Changed`), a `CBulkRepaint` and
 * Begin/EndSelectionBatch pairs. `groupState_` and the inline editor are shared by the grouping,
 * deletion and command code.
 */
#include "view/HyperView.h"

#include <QGuiApplication>
#include <algorithm>
#include <optional>
#include <iterator>
#include <unordered_map>
#include <unordered_set>

#include "command/CommandIds.h"
#include "model/Connection.h"
#include "model/GroupInfo.h"
#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"
#include "model/LayerFmt.h"
#include "model/ListEditors.h"
#include "model/HyperViewOb.h"
#include "model/Object.h"
#include "model/SnapList.h"
#include "view/InlineEditor.h"
#include "view/PagePainter.h"
#include "view/interact/Idle.h"

using vx::edit::CObjectRef;
using vx::edit::RefOf;

namespace {


}  // namespace

// The zoom steps come from `kZoomLevels`; mouse tracking on the viewport lets moves with no button
// pressed reach the view.
CHyperView::CHyperView(QWidget* parent) : CHyperRunView(parent) {
    SetZoomLevels(std::vector<int>(std::begin(kZoomLevels), std::end(kZoomLevels)));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    idle_ = std::make_unique<vx::interact::CIdle>(*this);
    // Runs on every change of the selection, whatever caused it.
    selection_.SetListener([this] {
        emit selectionChangedSignal();
        // Selecting or deselecting updates the objects, which drops their
        // undo copies.
        undoCopies_.Schedule();
    });
    // `ownTools_` is the tool state used when `SetToolState` is given null; its checks and change
    // reports go back through this view.
    ownTools_.isKnownTool = [this](int id) { return IsKnownTool(id); };
    ownTools_.onChanged = [this](int id) { emit toolChanged(id); };
    connect(&autoScrollTimer_, &QTimer::timeout, this, &CHyperView::OnAutoScrollTick);

    using namespace vx::cmd;
    // Each `On` pairs the action with an update function; Zoom In is enabled only while the zoom
    // is below `MaxZoomLevel`, Zoom Out only while it is above `MinZoomLevel`.
    commands_.On(kZoomIn, [this] { SetZoom(NextZoomLevel(Zoom())); },
                 [this](CCmdUI& ui) { ui.Enable(Zoom() < MaxZoomLevel()); });
    commands_.On(kZoomOut, [this] { SetZoom(PrevZoomLevel(Zoom())); },
                 [this](CCmdUI& ui) { ui.Enable(Zoom() > MinZoomLevel()); });
    // Zoom 100% is enabled only on a scrolling page that is not already at 100, and it is checked
    // at 100.
    commands_.On(kZoom100, [this] { SetZoom(100); }, [this](CCmdUI& ui) {
        ui.Enable(HasScrollBars() && Zoom() != 100);
        ui.SetCheck(Zoom() == 100);
    });
    // While the inline editor is open, Delete acts on its selected text; otherwise it needs a
    // dominant object. In both cases the view must be in edit mode.
    commands_.On(kEditClear, [this] { EraseSelection(); }, [this](CCmdUI& ui) {
        ui.Enable(IsEditMode() && (inline_ && inline_->isOpen() ? inline_->HasSelectedText() : GetDominant() != nullptr));
    });
    // Undo, Redo and Select All go to the inline editor while it is open and to the page's objects
    // otherwise.
    commands_.On(kEditUndo, [this] {
        if (inline_ && inline_->isOpen()) inline_->undo();
        else Undo();
    }, [this](CCmdUI& ui) {
        ui.Enable(IsEditMode() && (inline_ && inline_->isOpen() ? inline_->isUndoAvailable() : CanUndo()));
    });
    commands_.On(kEditRedo, [this] {
        if (inline_ && inline_->isOpen()) inline_->redo();
        else Redo();
    }, [this](CCmdUI& ui) { ui.Enable(inline_ && inline_->isOpen() ? inline_->isRedoAvailable() : CanRedo()); });
    commands_.On(kEditSelectAll, [this] {
        if (inline_ && inline_->isOpen()) inline_->selectAll();
        else SelectAll();
    }, [this](CCmdUI& ui) {
        // Select All stays enabled while some object on the page is still unselected, e.g. 3
        // selected of 5.
        ui.Enable(IsEditMode() && page() && ((inline_ && inline_->isOpen()) || selection_.Count() < page()->Count()));
    });
    // Show and snap are set or cleared together, so hiding the grid also stops snapping to it.
    commands_.On(kToggleGrid, [this] {
        if (!page()) return;
        const bool show = !IsShowGrid();
        uint32_t& f = page()->gridFlags;
        f = show ? (f | CHyperPage::kShowGrid | CHyperPage::kSnapToGrid)
                 : (f & ~(CHyperPage::kShowGrid | CHyperPage::kSnapToGrid));
        if (page()->document) page()->document->SetModifiedFlag(true);
        viewport()->update();
    }, [this](CCmdUI& ui) {
        ui.Enable(IsEditMode());
        ui.SetCheck(IsShowGrid());
    });
    // `editGrid` is an editor function that may be absent; if it is missing or returns false,
    // nothing is marked modified and nothing is repainted.
    commands_.On(kGridSettings, [this] {
        auto& editGrid = CListEditors::Get().editGrid;
        if (!page() || !editGrid || !editGrid(*page())) return;
        if (page()->document) page()->document->SetModifiedFlag(true);
        // The line step follows the grid spacing.
        if (HasScrollBars())
            if (const CHyperViewOb* ob = GetViewOb()) SetPageSize(ob->scrollWidth, ob->scrollHeight);
        viewport()->update();
    }, [this](CCmdUI& ui) { ui.Enable(IsEditMode() && page()); });
    // Clearing `snapMarker_` keeps a marker from the previous setting from being drawn again.
    commands_.On(kViewSnapPoints, [this] {
        m_bShowSnapPoints = !m_bShowSnapPoints;
        snapMarker_ = {};
        viewport()->update();
    }, [this](CCmdUI& ui) {
        ui.Enable(IsEditMode());
        ui.SetCheck(m_bShowSnapPoints);
    });
    // Tab order is registered but its update function always disables it.
    commands_.On(kSetTabOrder, [] {}, [](CCmdUI& ui) { ui.Enable(false); });
    // The Control key is read when the command runs and decides how `GroupSelection` groups.
    commands_.On(kGroup, [this] { GroupSelection(QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier); },
                 [this](CCmdUI& ui) {
                     // Grouping needs at least two selected objects that are not connectors, and
                     // `CGroupOps` must allow it.
                     const auto sel = GroupableSelection();
                     ui.Enable(page() && sel.size() > 1 && CGroupOps::CanGroup(*page(), sel));
                 });
    commands_.On(kUngroup, [this] { UngroupSelection(); }, [this](CCmdUI& ui) {
        const auto sel = GetSelection();
        ui.Enable(page() && CGroupOps::CanUngroup(*page(), sel));
    });
    commands_.On(kRegroup, [this] { RegroupSelection(); },
                 [this](CCmdUI& ui) { ui.Enable(page() && CGroupOps::CanRegroup(*page(), groupState_)); });
    commands_.On(kEscape, [this] { Escape(); });
    // Registers the point-editing commands as well.
    InitPointCommands();
}

CHyperView::~CHyperView() {
    // Stopping the timer first means no auto-scroll tick arrives while the interaction and editor
    // below are torn down.
    autoScrollTimer_.stop();
    // What an interaction holds belongs to the page; nothing is applied.
    active_.reset();
    inline_.reset();
}

void CHyperView::OnInitialUpdate() {
    // What was being drawn or dragged belonged to the old page.
    CancelInteraction();
    CHyperRunView::OnInitialUpdate();
    // A (re)loaded page starts without a selection.
    selection_.Forget();
    // The group state and the snap marker refer to the old page, so they are reset along with
    // point editing and the inline editor.
    groupState_ = CGroupState{};
    snapMarker_ = {};
    m_bEditPoints = false;
    if (inline_) inline_->Cancel();
    undoCopies_.Schedule();
}

void CHyperView::OnEraseBkgnd(CDC& dc) {
    // Without a page object nothing is erased. The order matters: background first, then the
    // shading beyond the page (edit mode only), then the grid on top.
    if (!GetViewOb()) return;
    CHyperRunView::OnEraseBkgnd(dc);
    if (page() && page()->editMode) CPagePainter(*page()).ShadeBeyondPage(dc, PaintContext());
    DrawGrid(dc);
}

void CHyperView::InvalidatePageRect(const CRect& r) {
    // While a bulk repaint is running, only a dirty flag is raised; the rectangle itself is not
    // kept.
    if (bulkRepaint_ > 0) {
        bulkDirty_ = true;
        return;
    }
    CHyperRunView::InvalidatePageRect(r);
}

// ---- tool ----

void CHyperView::SetToolState(vx::edit::CToolState* tools) { tools_ = tools ? tools : &ownTools_; }

bool CHyperView::IsKnownTool(int id) const {
    // Known tools are the select tool, the application's own range, and any id that fits in 16
    // bits and has a registered class. For example, 70000 is rejected before the cast.
    if (id == vx::tool::kSelect || (id >= vx::tool::kAppFirst && id <= vx::tool::kAppLast)) return true;
    return id > 0 && id <= 0xFFFF && GetToolClass(uint16_t(id)) != nullptr;
}

// ---- selection ----

std::vector<CHyperOb*> CHyperView::GetSelection() {
    // Without a page the selection is empty.
    if (!page()) return {};
    return selection_.Resolve(*page());
}

CHyperOb* CHyperView::GetDominant() { return page() ? selection_.Dominant(*page()) : nullptr; }

// Returns an object only when exactly one is selected.
CHyperOb* CHyperView::GetSingleSelection() { return selection_.Count() == 1 ? GetDominant() : nullptr; }

int CHyperView::DominantIndex() {
    // The result of `GetDominant` is discarded; the call resolves the dominant against the page
    // before the model's index is read.
    GetDominant();
    return selection_.model().DominantIndex();
}

void CHyperView::DeselectAll(bool keepDominant) {
    if (!page()) return;
    const auto sel = GetSelection();
    // There is nothing to do when nothing is selected, or when only the dominant object is
    // selected and `keepDominant` is set.
    if (sel.empty() || (sel.size() == 1 && keepDominant)) return;
    CBulkRepaint bulk(*this);
    BeginSelectionBatch();
    if (keepDominant) selection_.KeepDominantOnly(sel);
    else selection_.Clear(sel);
    EndSelectionBatch();
}

void CHyperView::SelectAll() {
    if (!page()) return;
    CBulkRepaint bulk(*this);
    BeginSelectionBatch();
    // Locked objects and objects already selected are skipped. If everything is already selected,
    // the dominant object stays as it was.
    bool first = true;
    for (size_t i = 0; i < page()->Count(); ++i) {
        CHyperOb* ob = page()->At(i);
        if (ob->IsLocked() || (ob->GetTracker() && ob->GetTracker()->IsSelected())) continue;
        selection_.Add(*page(), *ob, int(i));
        // The first newly selected object leads.
        if (first) selection_.MakeDominant(*page(), *ob);
        first = false;
    }
    EndSelectionBatch();
}

CHyperOb* CHyperView::GroupMaster(int groupId) const {
    // The master is the group member that carries the group record; a negative id means the object
    // is not grouped.
    if (!page() || groupId < 0) return nullptr;
    for (CHyperOb* m : page()->GetGroupMembers(groupId))
        if (m->groupInfo()) return m;
    return nullptr;
}

void CHyperView::SelectWithGroup(CHyperOb* ob) {
    if (!page() || !ob) return;
    BeginSelectionBatch();
    std::vector<CHyperOb*> members;
    // A group id with only one member is treated like an ungrouped object.
    if (ob->groupId() >= 0) members = page()->GetGroupMembers(ob->groupId());
    CHyperOb* lead = ob;
    if (members.size() > 1) {
        if (CHyperOb* master = GroupMaster(ob->groupId())) lead = master;
    } else {
        members = {ob};
    }
    CBulkRepaint bulk(*this);
    // `SelectSingle` replaces any earlier selection with the lead, which is the master when there
    // is one; the other members follow, except locked ones.
    selection_.SelectSingle(*page(), *lead, page()->IndexOf(lead));
    for (CHyperOb* m : members)
        if (m != lead && !m->IsLocked()) selection_.Add(*page(), *m, page()->IndexOf(m));
    EndSelectionBatch();
    // Marking the master reported its own rectangle; a group reports its own.
    if (members.size() > 1)
        if (const auto r = SelectionPosition()) ReportPosition(*r);
}

void CHyperView::SelectObject(CHyperOb* ob) {
    // The outer batch encloses the batches inside `DeselectAll` and `SelectWithGroup`, so they
    // form one change.
    BeginSelectionBatch();
    DeselectAll(false);
    SelectWithGroup(ob);
    EndSelectionBatch();
}

void CHyperView::AddToSelection(CHyperOb* ob, int index) {
    if (!page() || !ob) return;
    // The index is only a hint. If it is out of range or names another object, it is looked up;
    // e.g. index 5 with `At(5) != ob` falls back to `IndexOf`.
    if (index < 0 || size_t(index) >= page()->Count() || page()->At(size_t(index)) != ob) index = page()->IndexOf(ob);
    selection_.Add(*page(), *ob, index);
}

void CHyperView::RemoveFromSelection(CHyperOb* ob) {
    if (!page() || !ob) return;
    selection_.Remove(*page(), *ob);
}

void CHyperView::MakeDominant(CHyperOb* ob) {
    if (!page() || !ob) return;
    selection_.MakeDominant(*page(), *ob);
}

void CHyperView::SyncSelection(bool boundsSaved) {
    if (!page()) return;
    CBulkRepaint bulk(*this);
    // Unless the caller has already saved them, every object's bounds are saved before the
    // selection is marked.
    if (!boundsSaved)
        for (size_t i = 0; i < page()->Count(); ++i) page()->At(i)->SaveBounds();
    selection_.Mark(*page());
    if (CHyperOb* d = GetDominant()) d->Update(0, 0);
    SelectionChanged();
}

void CHyperView::SelectLayer(int layerId) {
    if (!page()) return;
    CBulkRepaint bulk(*this);
    BeginSelectionBatch();
    DeselectAll(false);
    for (size_t i = 0; i < page()->Count(); ++i) {
        CHyperOb* ob = page()->At(i);
        // Locked objects on the layer are left out, and whatever was selected before is dropped.
        if (ob->layerId() == layerId && !ob->IsLocked()) AddToSelection(ob, int(i));
    }
    EndSelectionBatch();
}

int CHyperView::CommonGroupId(const std::vector<CHyperOb*>& list) const {
    // Returns -1 for an empty list or mixed groups: {3,3} gives 3, {3,-1} gives -1.
    if (list.empty()) return -1;
    const int id = list.front()->groupId();
    for (const CHyperOb* ob : list)
        if (ob->groupId() != id) return -1;
    return id;
}

void CHyperView::SelectNext(bool forwards) {
    if (!page() || page()->Count() == 0) return;
    const int n = int(page()->Count());
    int i = DominantIndex();
    // Without a dominant object, forwards starts at 0 and backwards at n-1.
    if (i < 0) i = forwards ? -1 : n;
    for (int step = 0; step < n; ++step) {
        // The walk wraps around: with n=4, forwards from 3 goes to 0 and backwards from 0 goes to
        // 3.
        i = forwards ? (i + 1) % n : (i - 1 + n) % n;
        CHyperOb* ob = page()->At(size_t(i));
        // Locked and selected objects are skipped, so the dominant object itself is never picked
        // again.
        if (ob->IsLocked() || (ob->GetTracker() && ob->GetTracker()->IsSelected())) continue;
        BeginSelectionBatch();
        DeselectAll(false);
        selection_.SelectSingle(*page(), *ob, i);
        EndSelectionBatch();
        return;
    }
    // If every object was skipped, the selection ends up empty.
    DeselectAll(false);
}

// ---- objects ----

std::unique_ptr<CHyperOb> CHyperView::CreateObjectForTool(int toolId) {
    // The application's own tools create nothing here.
    if (toolId >= vx::tool::kAppFirst && toolId <= 60526) return nullptr;
    // Ids outside 1..0xFFFF are rejected before the narrowing cast.
    if (toolId <= 0 || toolId > 0xFFFF) return nullptr;
    const CClassInfo* info = GetToolClass(uint16_t(toolId));
    if (!info || !info->create) return nullptr;
    std::unique_ptr<CObject> made = info->create();
    auto* ob = dynamic_cast<CHyperOb*>(made.get());
    // If the class creates something that is not a `CHyperOb`, `made` frees it on return.
    if (!ob) return nullptr;
    // Ownership passes from `made` to the returned pointer, so the object has exactly one owner.
    made.release();
    return std::unique_ptr<CHyperOb>(ob);
}

CHyperOb* CHyperView::AddObject(std::unique_ptr<CHyperOb> ob, bool select, bool noConstrain) {
    if (!ob || !page()) return nullptr;
    const CRect n = ob->Rect().Normalized();
    // An object is dropped only when both its width and height are at most 1; a 1×5 object is
    // kept. The caller gets null and the object is destroyed.
    if (n.Width() <= 1 && n.Height() <= 1) return nullptr;  // too small: dropped
    const bool shown = isVisible();
    std::optional<CEditScope> scope;
    // The undo step and the deselection happen only when the view is visible and the new object
    // will be selected.
    if (shown && select) {
        scope.emplace(*this, EditKind::kInsert);
        scope->Changed();
        DeselectAll(false);
    }
    CHyperPage& pg = *page();
    ob->SetView(&pg);
    ob->EnsureTracker();
    if (shown && !noConstrain) {
        // Moved in whole: a new object keeps the size and shape it was given.
        CRect r = ob->Rect();
        if (MoveInsideUsableArea(r) && r != ob->Rect()) ob->SetRect(r);
    }
    // Naming: the type name and the next number of its counter.
    const std::string type = ob->GetTypeName();
    // Each type name has its own counter, starting at 1. `SetCode` reports the number it used, and
    // the counter moves past it: 7 gives 8, while 0xFFFF or anything below 1 restarts the counter
    // at 1.
    uint16_t& counter = m_codeCounters.try_emplace(type, uint16_t(1)).first->second;
    const int used = ob->SetCode(type, std::max<int>(1, counter));
    counter = used >= 1 && used < 0xFFFF ? uint16_t(used + 1) : uint16_t(1);
    // On a page with layers, the object goes to the layer that takes insertions.
    if (const CLayerFmt* layers = pg.layers(); layers && !layers->empty()) ob->setLayerId(layers->GetInsertionLayerId());
    // Connectors stay in front of every other object.
    size_t at = 0;
    // Connectors fill the first indexes. A connector goes in at 0; any other object goes right
    // after them, so [C, C, S] gives `at` = 2.
    if (!ob->IsConnector())
        while (at < pg.Count() && pg.At(at)->IsConnector()) ++at;
    CHyperOb* raw = pg.Insert(std::move(ob), int(at));
    // The selection is told about the insertion before anything is selected at that index.
    selection_.OnInserted(int(at));
    // The object is updated once it is on the page, and only then selected.
    raw->Update(1, 0);
    if (select) selection_.SelectSingle(pg, *raw, int(at));
    if (pg.document) pg.document->SetModifiedFlag(true);
    return raw;
}

bool CHyperView::CanDeleteObject(const CHyperOb& ob) const {
    // Both the object and its group record, if any, must allow deletion.
    if (!ob.CanDelete()) return false;
    if (ob.groupId() >= 0)
        if (const CGroupInfo* g = ob.FindGroupInfo(); g && !g->CanDelete()) return false;
    return true;
}

bool CHyperView::DeleteObjectAt(int index) {
    if (!page() || index < 0 || size_t(index) >= page()->Count()) return false;
    CHyperOb* ob = page()->At(size_t(index));
    if (!CanDeleteObject(*ob)) return false;
    // The code is copied before the object is removed; the detaching and the selection update
    // below use it.
    const std::string code = ob->GetCode();
    // Property content, the running interaction and an inline edit of this object are all let go
    // before anything changes.
    ReleasePropertyContent();
    CancelInteraction();
    if (inline_ && inline_->object() == ob) inline_->Cancel();
    // Lines hanging on the object come free (only the lines that were
    // attached to it are asked).
    if (CSnapList* list = ob->GetSnapList(true); list && list->HasConnections() && !code.empty())
        if (const std::vector<CHyperOb*>* owners = page()->MayHangOn(code))
            for (CHyperOb* line : std::vector<CHyperOb*>(*owners))
                if (CConnection* c = line->GetConnection()) c->Detach(code);
    // A line frees the points it hangs on.
    if (CConnection* c = ob->GetConnection())
        for (int k = 0; k < 2; ++k) c->DetachEnd(k);
    // Any links left over after the connection detachments are dropped as well.
    ob->DisconnectAll();
    ob->Invalidate(nullptr);
    groupState_.Forget(ob);
    // The selection learns the index and code before the page removes the object.
    selection_.OnRemoved(index, code);
    page()->Remove(ob);
    if (page()->document) page()->document->SetModifiedFlag(true);
    return true;
}

int CHyperView::DeleteObjects(const std::vector<CHyperOb*>& obs) {
    // Needs a page: `page()` is dereferenced unchecked. Returns how many objects were deleted;
    // objects that are not on the page, or cannot be deleted, are ignored.
    CHyperPage& pg = *page();
    // One walk of the page finds every object's place; nothing below looks
    // an object up one by one.
    const std::unordered_set<const CHyperOb*> where(obs.begin(), obs.end());
    // `marked` runs in parallel with the page's indexes, so `RemoveMarked` can drop everything in
    // one pass.
    std::vector<bool> marked(pg.Count(), false);
    std::vector<CHyperOb*> doomed;
    for (size_t i = 0; i < pg.Count(); ++i) {
        CHyperOb* ob = pg.At(i);
        if (where.count(ob) && CanDeleteObject(*ob)) {
            marked[i] = true;
            doomed.push_back(ob);
        }
    }
    if (doomed.empty()) return 0;
    ReleasePropertyContent();
    CancelInteraction();
    if (inline_ && inline_->object() && std::find(doomed.begin(), doomed.end(), inline_->object()) != doomed.end())
        inline_->Cancel();
    // Lines hanging on the objects come free: one walk of the lines for
    // all of them (the lines that go as well are left as they are).
    std::unordered_set<std::string> codes;
    // Only objects that have a code and connections can have lines hanging on them.
    for (CHyperOb* ob : doomed)
        if (CSnapList* list = ob->GetSnapList(true); list && list->HasConnections() && !ob->GetCode().empty())
            codes.insert(ob->GetCode());
    std::unordered_set<const CHyperOb*> gone(doomed.begin(), doomed.end());
    // A surviving line with ends on A and B, where only A goes, detaches from A alone.
    if (!codes.empty())
        for (CHyperOb* line : pg.ConnectionOwners())
            if (CConnection* c = line->GetConnection(); c && !gone.count(line))
                for (int k = 0; k < 2; ++k)
                    if (const std::string target = c->ends[k].target; codes.count(target)) c->Detach(target);
    // A line that goes frees the points it hangs on, unless their objects
    // go too: the objects that stay count only the lines they keep.
    for (CHyperOb* ob : doomed)
        if (CConnection* c = ob->GetConnection())
            for (int k = 0; k < 2; ++k)
                if (!c->ends[k].target.empty() && !codes.count(c->ends[k].target)) c->DetachEnd(k);
    // Deleted objects are taken out of the last-ungrouped list, so a later Regroup cannot reach
    // them.
    std::erase_if(groupState_.lastUngrouped, [&](const CHyperOb* ob) { return gone.count(ob) != 0; });
    for (CHyperOb* ob : doomed) {
        ob->DisconnectAll();
        ob->Invalidate(nullptr);
    }
    // The selection is not updated here; `EraseSelection` forgets it afterwards.
    pg.RemoveMarked(marked);
    if (pg.document) pg.document->SetModifiedFlag(true);
    return int(doomed.size());
}

void CHyperView::RenewSelectionCodes() {
    if (!page()) return;
    std::vector<int> indexes;
    // The selection is rebuilt from the stored indexes; indexes that now lie past the end of the
    // page are dropped.
    for (const vx::edit::CObjectRef& r : selection_.model().items()) indexes.push_back(r.index);
    BeginSelectionBatch();
    selection_.Forget();
    for (int i : indexes)
        if (i >= 0 && size_t(i) < page()->Count()) selection_.AddRef(*page(), i);
    EndSelectionBatch();
}

int CHyperView::EraseSelection() {
    // With the inline editor open, only its selected text is deleted, and the result is 0.
    if (inline_ && inline_->isOpen()) {
        inline_->DeleteSelectedText();
        return 0;
    }
    if (!page()) return 0;
    const auto sel = GetSelection();
    if (sel.empty()) return 0;
    ReleasePropertyContent();
    CEditScope scope(*this, EditKind::kDelete);
    CBulkRepaint bulk(*this);
    BeginSelectionBatch();
    // The selection is unmarked before deleting. If nothing could be deleted, it is marked again
    // and no undo step is recorded.
    selection_.Unmark(*page());
    const int deleted = DeleteObjects(sel);
    if (deleted > 0) {
        scope.Changed();
        selection_.Forget();
        SelectionChanged();
    } else {
        selection_.Mark(*page());
    }
    EndSelectionBatch();
    return deleted;
}

// ---- tracking ----

vx::edit::GridSettings CHyperView::Grid() const {
    // Gathers the snap flags and both grid sizes for the `vx::edit` helpers.
    vx::edit::GridSettings g;
    g.snapToGrid = IsSnapToGrid();
    g.snapToCenter = IsSnapToCenter();
    g.snap = CSize(GetSnapGridWidth(), GetSnapGridHeight());
    g.draw = CSize(GetDrawGridWidth(), GetDrawGridHeight());
    return g;
}

bool CHyperView::KeepInUsableArea(CRect& r, bool resizing, bool noGridAdjust) const {
    // Both helpers use the page extent, not the client area; `MoveInsideUsableArea` moves the
    // rectangle as a whole and keeps its size.
    return vx::edit::KeepInUsableArea(r, GetUsableRect(true), resizing, noGridAdjust, Grid());
}

bool CHyperView::MoveInsideUsableArea(CRect& r) const { return vx::edit::MoveInsideWhole(r, GetUsableRect(true)); }

bool CHyperView::CanResizeObject(CHyperOb& ob) const {
    // While snapping to centres, only lines can be resized.
    if (!m_bCanResize || !ob.CanResize() || ob.IsRotated()) return false;
    return !IsSnapToCenter() || ob.IsLine();
}

void CHyperView::ApplyNewRect(CHyperOb& ob, const CRect& r) {
    // Setting the same rectangle again causes no update.
    if (r == ob.Rect()) return;
    ob.SetRect(r);
    ob.Update(1, 0);
}

void CHyperView::MoveSelection(int dx, int dy, bool skipDominant) {
    if ((dx == 0 && dy == 0) || !m_bCanMove) return;
    MoveObjects(GetSelection(), dx, dy, skipDominant);
}

void CHyperView::MoveObjects(const std::vector<CHyperOb*>& sel, int dx, int dy, bool skipDominant) {
    if ((dx == 0 && dy == 0) || !m_bCanMove || sel.empty()) return;
    CEditScope scope(*this, EditKind::kMoveResize);
    scope.Changed();
    CBulkRepaint bulk(*this);
    // Each object is visited as few times as can be: on a big page every
    // pass over the selection is a pass over memory the cache cannot hold.
    std::vector<CRect> rects;
    rects.reserve(sel.size());
    for (size_t i = 0; i < sel.size(); ++i) {
        // With `skipDominant`, the first object in the list is not moved, but its rectangle still
        // counts when the selection is kept inside.
        if (i > 0 || !skipDominant) sel[i]->Move(dx, dy);
        rects.push_back(sel[i]->Rect());
    }
    // `rects` lines up with `sel` one to one; `KeepInside` sets only the rectangles it changed.
    KeepInside(sel, rects);
    // The shapes settle first, then the lines and connectors, which snap
    // and route among the shapes where they now stand. (Interleaved, each
    // shape updated after the first line had made the page file its snap
    // points again, and a route could go around a shape's old place.)
    std::vector<CHyperOb*> lines, grouped;
    for (CHyperOb* ob : sel) {
        if (ob->groupId() >= 0) grouped.push_back(ob);
        if (ob->IsLine()) lines.push_back(ob);
        else ob->Update(1, 0);
    }
    for (CHyperOb* ob : lines) ob->Update(1, 0);
    // Moving changes neither the page's list nor the selection; the groups
    // are those of the grouped objects.
    SyncGroupBoundsOf(grouped);
    if (const auto r = PositionOf(sel)) ReportPosition(*r);
}

bool CHyperView::KeepSelectionInside(const std::vector<CHyperOb*>& list) {
    std::vector<CRect> rects;
    rects.reserve(list.size());
    for (CHyperOb* ob : list) rects.push_back(ob->Rect());
    return KeepInside(list, rects);
}

bool CHyperView::KeepInside(const std::vector<CHyperOb*>& list, std::vector<CRect>& rects) {
    // If the helper reports false, no object is changed and false is returned.
    if (!vx::edit::KeepSelectionInside(rects, GetUsableRect(true))) return false;
    for (size_t i = 0; i < list.size(); ++i)
        if (rects[i] != list[i]->Rect()) list[i]->SetRect(rects[i]);
    return true;
}

void CHyperView::ResizeSelection(const std::vector<CHyperOb*>& list, const CRect& from, const CRect& to,
                                 bool update) {
    // Mapping a rectangle onto itself does nothing.
    if (from == to) return;
    CBulkRepaint bulk(*this);
    // The group record follows its master's rectangle while the members
    // are set: take it off meanwhile and put the new rectangle in.
    CHyperOb* master = nullptr;
    std::unique_ptr<CGroupInfo> record;
    if (update)
        for (CHyperOb* ob : list)
            if (ob->groupInfo()) {
                master = ob;
                record = ob->takeGroupInfo();
                break;
            }
    // Upright objects are mapped whole. Any other object is only moved, so that its centre lands
    // where the mapping puts the old centre; its size is kept.
    for (CHyperOb* ob : list) {
        if (ob->IsUpright()) {
            CRect r = vx::edit::MapRect(ob->Rect(), from, to);
            // A vertical or horizontal line keeps its one-unit side where
            // it starts (the line sets the other edge itself); taking the
            // middle would move it by a unit at every scaling.
            if (ob->IsLine()) {
                if (ob->GetResizeMode() == 8) r.right = r.left;
                else if (ob->GetResizeMode() == 6) r.bottom = r.top;
            }
            ob->SetRect(r);
        } else {
            const CPoint c = ob->Rect().CenterPoint();
            const CPoint m = vx::edit::MapPoint(c, from, to);
            ob->Move(m.x - c.x, m.y - c.y);
        }
    }
    // The record comes back with the target rectangle itself, not one computed from the members.
    if (record) {
        record->rect = to;
        master->setGroupInfo(std::move(record));
    }
    if (update) {
        // The members are updated before the master, which is updated last with its record back in
        // place.
        for (CHyperOb* ob : list)
            if (ob != master) ob->Update(1, 0);
        if (master) master->Update(1, 0);
    }
}

void CHyperView::SyncGroupBoundsOf(const std::vector<CHyperOb*>& sel) {
    if (!page()) return;
    // Every group the selection touches, from all its members, selected or
    // not: a member moved alone leaves the others inside the record. The
    // members of all those groups are gathered in one pass over the page
    // (a pass per group made a move of many groups quadratic).
    struct Group {
        CHyperOb* master = nullptr;
        std::vector<CRect> rects;
    };
    std::unordered_map<int, size_t> at;
    std::vector<Group> groups;
    // `at` gives each group id its slot in `groups`; a group id that appears again adds no new
    // slot.
    for (CHyperOb* ob : sel)
        if (ob->groupId() >= 0 && at.emplace(ob->groupId(), groups.size()).second) groups.emplace_back();
    if (!groups.empty()) {
        for (const auto& ob : page()->objects()) {
            if (ob->groupId() < 0) continue;
            const auto it = at.find(ob->groupId());
            if (it == at.end()) continue;
            Group& g = groups[it->second];
            g.rects.push_back(ob->Rect());
            // The master is the first member in page order that has a group record; a group
            // without a master is skipped below.
            if (!g.master && ob->groupInfo()) g.master = ob.get();
        }
        for (const Group& g : groups) {
            if (!g.master) continue;
            const CRect bounds = vx::edit::BoundsOf(g.rects);
            // Only a changed rectangle drops the master's undo copy and reports new geometry.
            if (g.master->groupInfo()->rect != bounds) {
                g.master->groupInfo()->rect = bounds;
                // The group's rectangle is stored with its master.
                g.master->ForgetUndoCopy();
                page()->GeometryChanged();
            }
        }
    }
    // The property window is refreshed even when no groups were touched.
    RefreshPropertyWindow();
}

CRect CHyperView::SelectionBounds() { return BoundsOfObjects(GetSelection()); }

CRect CHyperView::BoundsOfObjects(const std::vector<CHyperOb*>& list) {
    std::vector<CRect> rects;
    rects.reserve(list.size());
    for (CHyperOb* ob : list) rects.push_back(ob->Rect());
    // Bounds of the current rectangles of the given objects.
    return vx::edit::BoundsOf(rects);
}

bool CHyperView::NudgeSelection(int dx, int dy, int steps, bool control, bool shift) {
    if (!m_bCanMove) return false;
    auto sel = GetSelection();
    if (sel.empty()) return false;
    // The selection is resolved once for the whole nudge (a resolution of
    // 50,000 objects is a few milliseconds).
    const CRect bounds = BoundsOfObjects(sel);
    // Returns false when moving is off, nothing is selected, the nudge gives no result, or the
    // rectangle would not change.
    const auto result = vx::edit::Nudge(bounds, {dx, dy, steps, control, shift}, Grid(),
                                        CSize(GetGridWidth(), GetGridHeight()), GetUsableRect(true));
    if (!result) return false;
    if (sel.size() > 1) {
        if (result->resize) return false;  // a multi-selection only moves
        CEditScope scope(*this, EditKind::kNudge);
        scope.Changed();
        // Several objects move by the offset of the bounds' top-left corner: left 100 nudged to
        // 110 gives dx = 10.
        MoveObjects(sel, result->rect.left - bounds.left, result->rect.top - bounds.top, false);
        return true;
    }
    CHyperOb& ob = *sel.front();
    CRect r = result->rect;
    KeepInUsableArea(r, result->resize, false);
    if (result->resize) {
        // Without a tracker, the minimum size is 1×1. A resize below it, or of an object that
        // cannot be resized, is refused.
        const CSize min = ob.GetTracker() ? ob.GetTracker()->minSize : CSize(1, 1);
        if (!CanResizeObject(ob) || r.Width() < min.cx || r.Height() < min.cy) return false;
    }
    if (r == ob.Rect()) return false;
    CEditScope scope(*this, EditKind::kNudge);
    scope.Changed();
    ApplyNewRect(ob, r);
    SyncGroupBounds();
    ReportPosition(ob.Rect());
    return true;
}

std::optional<CRect> CHyperView::PositionOf(const std::vector<CHyperOb*>& sel) {
    if (sel.empty()) return std::nullopt;
    // For a whole group, the union of normalized rectangles is reported; any other selection
    // reports only its first object's rectangle.
    if (sel.size() > 1 && WholeGroupId(sel) >= 0) {
        CRect all = sel.front()->Rect().Normalized();
        for (CHyperOb* ob : sel) all.UnionRect(all, ob->Rect().Normalized());
        return all;
    }
    return sel.front()->Rect();
}

// ---- groups ----

std::vector<CHyperOb*> CHyperView::GroupableSelection() {
    std::vector<CHyperOb*> sel = GetSelection();
    // Connectors are never grouped, so they are filtered out.
    std::erase_if(sel, [](const CHyperOb* ob) { return ob->IsConnector(); });
    return sel;
}

void CHyperView::GroupSelection(bool ctrlHeld) {
    if (!page()) return;
    auto sel = GroupableSelection();
    if (sel.size() < 2 || !CGroupOps::CanGroup(*page(), sel)) return;
    ReleasePropertyContent();
    CEditScope scope(*this, EditKind::kGroup);
    const bool grouped = CGroupOps::GroupCommand(*page(), sel, groupState_, ctrlHeld, joiner_);
    // Joined objects replaced the selection: the step is their deletion.
    scope.Changed(grouped ? EditKind::kGroup : EditKind::kDelete);
    // The selection is the group (or the joined object), master dominant.
    BeginSelectionBatch();
    DeselectAll(false);
    (void)grouped;
    // Selecting the first object with its group selects the whole new group, with its master
    // dominant.
    if (!sel.empty()) SelectWithGroup(sel.front());
    EndSelectionBatch();
    if (page()->document) page()->document->SetModifiedFlag(true);
    viewport()->update();
}

void CHyperView::UngroupSelection() {
    if (!page()) return;
    auto sel = GetSelection();
    if (!CGroupOps::CanUngroup(*page(), sel)) return;
    ReleasePropertyContent();
    CEditScope scope(*this, EditKind::kUngroup);
    CGroupOps::Ungroup(*page(), sel, groupState_);
    scope.Changed();
    // Marks the selection again against the page after ungrouping.
    SyncSelection();
    if (page()->document) page()->document->SetModifiedFlag(true);
    viewport()->update();
}

void CHyperView::RegroupSelection() {
    if (!page() || !CGroupOps::CanRegroup(*page(), groupState_)) return;
    ReleasePropertyContent();
    CEditScope scope(*this, EditKind::kRegroup);
    BeginSelectionBatch();
    DeselectAll(false);
    const std::vector<CHyperOb*> members = CGroupOps::Regroup(*page(), groupState_);
    scope.Changed();
    // The first returned member brings the whole restored group into the selection.
    if (!members.empty()) SelectWithGroup(members.front());
    EndSelectionBatch();
    if (page()->document) page()->document->SetModifiedFlag(true);
    viewport()->update();
}
