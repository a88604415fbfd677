// The edit view's press rules: what a left press starts (the zoom band,
// a vertex drag, a connector-end drag, a move or resize of the selection,
// a text click, a rubber band, a creation) and how presses change the
// selection on the way; the right press and the placing of an object by
// code. Each kind of interaction is one class in view/interact; this is
// the one place where they are chosen.
#include <algorithm>

#include "command/CommandIds.h"
#include "model/GroupInfo.h"
#include "model/HyperPage.h"
#include "model/ObTracker.h"
#include "view/HyperView.h"
#include "view/interact/ConnectorEndDrag.h"
#include "view/interact/CreateDrag.h"
#include "view/interact/ObjectDrag.h"
#include "view/interact/OutlineDrag.h"
#include "view/interact/RubberBand.h"
#include "view/interact/VertexDrag.h"
#include "view/interact/ZoomDrag.h"

using vx::edit::RefOf;
using vx::edit::TrackParams;
using vx::interact::CInteraction;
using vx::interact::Input;
using Made = std::unique_ptr<CInteraction>;

void CHyperView::OnLButtonDown(const Input& in) {
    if (!page()) return;
    BeginInteraction(ChooseInteraction(in));
}

Made CHyperView::ChooseInteraction(const Input& in) {
    setFocus(Qt::MouseFocusReason);
    const bool shift = in.shift(), control = in.control();
    if (in.alt() && !shift && HasScrollBars()) return std::make_unique<vx::interact::CZoomDrag>(*this, in.client);
    const CPoint p = ToPage(in.client);
    OnPageMouseEvent(p.x, p.y, false, false, shift, control);
    if (!IsEditMode()) return nullptr;
    CloseInlineEditor(true);
    if (m_bEditPoints && tools_->IsSelectTool()) {
        Made drag;
        if (vx::interact::CVertexDrag::Press(*this, in.client, control, drag)) return drag;
    }
    BeginSelectionBatch();
    lastClient_ = in.client;
    const int tool = tools_->GetTool();
    Made next = tool == vx::tool::kSelect ? SelectPress(p, shift, control)
                                          : vx::interact::CCreateDrag::Begin(*this, p, tool, true);
    // A press that starts nothing reports its selection change now.
    if (!next) EndSelectionBatch();
    return next;
}

Made CHyperView::SelectPress(CPoint p, bool shift, bool control) {
    if (!shift && !control)
        if (Made m = ConnectorPress(p)) return m;
    bool handled = false;
    if (GetDominant())
        if (Made m = DominantPress(p, shift, control, handled); m || handled) return m;
    if (Made m = SelectAt(p, control, handled); m || handled) return m;
    // A press on nothing clears what is left of the selection (a
    // multi-selection declines presses outside it) and starts a band.
    DeselectAll(false);
    return std::make_unique<vx::interact::CRubberBand>(*this, p);
}

Made CHyperView::ConnectorPress(CPoint p) {
    CHyperOb* ob = GetSingleSelection();
    if (!ob || !ob->IsConnector() || !m_bCanResize || !ob->CanResize()) return nullptr;
    const int k = ConnectorEndAt(*ob, p);
    if (k >= 0) return std::make_unique<vx::interact::CConnectorEndDrag>(*this, *ob, k, p, true);
    // The rectangle's handles mean nothing for a routed path: a press on
    // one moves the connector like a press on its path.
    const int h = HitCode(*ob, p);
    if (h >= 0 && h < vx::kHitInside && m_bCanMove)
        return std::make_unique<vx::interact::CObjectDrag>(*this, *ob, vx::kHitInside, p, false, false, true);
    return nullptr;
}

Made CHyperView::DominantPress(CPoint p, bool shift, bool control, bool& handled) {
    CHyperOb* d = GetDominant();
    if (!d) return nullptr;
    const int h = HitCode(*d, p);
    if (IsMultiSelection() || (shift && (h == vx::kHitNone || h == vx::kHitInside)))
        return MultiSelectionPress(p, shift, control, handled);
    // An object in front of the selected one takes a press on its body.
    if (h == vx::kHitNone || (h == vx::kHitInside && CoveredByUnselected(p))) {
        DeselectAll(false);
        return nullptr;
    }
    handled = true;
    if (h == vx::kHitInside && !m_bCanMove) return nullptr;
    if (h != vx::kHitInside && !CanResizeObject(*d)) return nullptr;
    // A press inside the selected object's text opens the in-place editor
    // when it turns out to be a click (no drag).
    if (h == vx::kHitInside && InlineTargetAt(p) == d)
        return std::make_unique<vx::interact::CTextClick>(*this, *d, p, control, true);
    return std::make_unique<vx::interact::CObjectDrag>(*this, *d, h, p, false, control, true);
}

CHyperOb* CHyperView::FrontObjectAt(CPoint p, int* hit) {
    if (!page()) return nullptr;
    CHyperPage& pg = *page();
    for (size_t i = 0; i < pg.Count(); ++i) {
        CHyperOb* ob = pg.At(i);
        if (ob->IsLocked()) continue;
        const int h = HitCode(*ob, p);
        if (h == vx::kHitNone) continue;
        if (ob->groupId() >= 0)
            if (const CGroupInfo* g = ob->FindGroupInfo(); g && g->IsLocked()) continue;
        if (hit) *hit = h;
        return ob;
    }
    // Nothing is hit: a press inside the outline of a shape without fill
    // takes the front-most such shape.
    for (size_t i = 0; i < pg.Count(); ++i) {
        CHyperOb* ob = pg.At(i);
        if (ob->IsLocked() || !ob->IsVisible() || !ob->HollowInteriorAt(p)) continue;
        if (ob->groupId() >= 0)
            if (const CGroupInfo* g = ob->FindGroupInfo(); g && g->IsLocked()) continue;
        if (hit) *hit = vx::kHitInside;
        return ob;
    }
    return nullptr;
}

bool CHyperView::CoveredByUnselected(CPoint p) {
    const CHyperOb* front = FrontObjectAt(p);
    return front && !(front->GetTracker() && front->GetTracker()->IsSelected());
}

Made CHyperView::SelectAt(CPoint p, bool control, bool& handled) {
    int h = vx::kHitNone;
    CHyperOb* ob = FrontObjectAt(p, &h);
    if (!ob) return nullptr;
    handled = true;
    DeselectAll(false);
    SelectWithGroup(ob);
    if (IsMultiSelection()) {
        // A group: drag its outline (with Control, a copy of it).
        if (!m_bCanMove) return nullptr;
        TrackParams params;
        params.handle = vx::kHitInside;
        params.start = SelectionBounds();
        params.usable = GetUsableRect(true);
        params.grid = Grid();
        params.alt = lastMods_ & Qt::AltModifier;
        return std::make_unique<vx::interact::COutlineDrag>(*this, p, params, control, true);
    }
    if (h == vx::kHitInside && !m_bCanMove) return nullptr;
    return std::make_unique<vx::interact::CObjectDrag>(*this, *ob, vx::kHitInside, p, true, control, true);
}

Made CHyperView::MultiSelectionPress(CPoint p, bool shift, bool control, bool& handled) {
    const auto sel = GetSelection();
    int i = int(sel.size());
    if (sel.size() > 1)
        for (size_t k = 0; k < sel.size(); ++k)
            if (HitCode(*sel[k], p) == vx::kHitInside) {
                i = int(k);
                break;
            }
    if (shift && ToggleSelection(p, i == int(sel.size()) ? -1 : i)) {
        handled = true;
        return nullptr;
    }
    // An unselected object in front of the selection takes the press.
    if (!shift && i < int(sel.size()) && CoveredByUnselected(p)) return nullptr;
    if (control && i < int(sel.size())) MakeDominant(sel[size_t(i)]);
    if (!m_bCanMove) return nullptr;
    TrackParams params;
    params.start = OutlineRect();
    params.usable = GetUsableRect(true);
    params.grid = Grid();
    params.alt = lastMods_ & Qt::AltModifier;
    params.shift = shift;
    params.minSize = CSize(1, 1);
    // The outline turns with the reference object (the group's master or
    // the dominant object), or with the first turned object selected; a
    // turned outline only moves.
    params.rotated = std::any_of(sel.begin(), sel.end(), [](CHyperOb* ob) { return ob->IsRotated(); });
    int handle = vx::kHitInside;
    if (i >= int(sel.size())) {
        handle = GroupOutlineHandle(p);
        if (control || handle < 0) return nullptr;
        if (params.rotated) handle = vx::kHitInside;
    } else if (!control && !shift && InlineTargetAt(p)) {
        // A click (no drag) on a member's text edits it in place.
        handled = true;
        params.handle = handle;
        return std::make_unique<vx::interact::CGroupTextClick>(*this, p, params, true);
    }
    handled = true;
    params.handle = handle;
    return std::make_unique<vx::interact::COutlineDrag>(*this, p, params, control, true);
}

CRect CHyperView::OutlineRect() {
    CRect r = SelectionBounds();
    if (IsSnapToCenter()) {
        // Widen by half a step and snap each side.
        const int gx = GetSnapGridWidth(), gy = GetSnapGridHeight();
        r.InflateRect(gx / 2, gy / 2);
        r = CRect(vx::edit::SnapValue(r.left, gx), vx::edit::SnapValue(r.top, gy), vx::edit::SnapValue(r.right, gx),
                  vx::edit::SnapValue(r.bottom, gy));
    }
    return r;
}

int CHyperView::GroupOutlineHandle(CPoint p) {
    const auto sel = GetSelection();
    if (sel.size() < 2 || !m_bCanResize || IsSnapToCenter()) return -1;
    const int id = WholeGroupId(sel);
    CHyperOb* master = GroupMaster(id);
    const CGroupInfo* g = master ? master->groupInfo() : nullptr;
    if (!g || !g->CanResize()) return -1;
    // A turned member makes the outline turned: it only moves.
    if (std::any_of(sel.begin(), sel.end(), [](CHyperOb* ob) { return ob->IsRotated(); })) return -1;
    CObTracker outline;
    outline.rect = OutlineRect();
    outline.style = CObTracker::kSelectedDominant;
    const int zoom = std::max(1, Zoom());
    const int handle = outline.HitTest(p, std::max(1, 7 * 100 / zoom));
    return handle >= 0 && handle < vx::kHitInside ? handle : -1;
}

int CHyperView::WholeGroupId(const std::vector<CHyperOb*>& sel) const {
    const int id = CommonGroupId(sel);
    if (id < 0 || !page()) return -1;
    for (const CHyperOb* m : page()->GetGroupMembers(id))
        if (!m->IsLocked() && !(m->GetTracker() && m->GetTracker()->IsSelected())) return -1;
    return id;
}

bool CHyperView::ToggleSelection(CPoint p, int i) {
    const auto sel = GetSelection();
    if (sel.size() == 1 && HitCode(*sel.front(), p) == vx::kHitInside) {
        DeselectAll(false);
        return true;
    }
    if (i >= 0 && size_t(i) < sel.size()) {
        RemoveFromSelection(sel[size_t(i)]);
        if (selection_.Count() == 1) DeselectAll(true);
        SelectionChanged();
        return true;
    }
    for (size_t k = 0; k < page()->Count(); ++k) {
        CHyperOb* ob = page()->At(k);
        if (ob->IsLocked() || (ob->GetTracker() && ob->GetTracker()->IsSelected())) continue;
        if (ob->HitTest(p.x, p.y) != vx::kHitInside) continue;
        AddToSelection(ob);
        // A grouped object brings its group.
        if (ob->groupId() >= 0)
            for (CHyperOb* m : page()->GetGroupMembers(ob->groupId()))
                if (!m->IsLocked()) AddToSelection(m);
        return true;
    }
    return false;
}

void CHyperView::OnRButtonDown(CPoint client, Qt::KeyboardModifiers mods) {
    if (!page()) return;
    const CPoint p = ToPage(client);
    OnPageMouseEvent(p.x, p.y, false, true, mods & Qt::ShiftModifier, mods & Qt::ControlModifier);
    if (!IsEditMode()) return;
    tools_->ReturnToSelect();
    CloseInlineEditor(true);
    for (size_t i = 0; i < page()->Count(); ++i) {
        CHyperOb* ob = page()->At(i);
        if (ob->GetTracker() && ob->GetTracker()->IsSelected() && HitCode(*ob, p) >= 0) {
            ShowPropertySheet();
            return;
        }
    }
    BeginSelectionBatch();
    DeselectAll(false);
    for (size_t i = 0; i < page()->Count(); ++i) {
        CHyperOb* ob = page()->At(i);
        if (!ob->IsLocked() && HitCode(*ob, p) != vx::kHitNone) {
            SelectWithGroup(ob);
            break;
        }
    }
    EndSelectionBatch();
    ShowPropertySheet();
}

CHyperOb* CHyperView::CreateObjectAt(CPoint p, int toolId, bool multiPart, bool placeWithoutDragging) {
    if (!page()) return nullptr;
    (void)multiPart;
    BeginSelectionBatch();
    CHyperOb* added = nullptr;
    if (auto create = vx::interact::CCreateDrag::Begin(*this, p, toolId, false)) {
        if (!placeWithoutDragging) create->MoveTo(p);
        create->Finish();
        added = GetSingleSelection();
    }
    EndSelectionBatch();
    return added;
}
