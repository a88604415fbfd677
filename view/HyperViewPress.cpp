// The edit view's press rules: what a left press starts (the zoom band,
// a vertex drag, a connector-end drag, a move or resize of the selection,
// a text click, a rubber band, a creation) and how presses change the
// selection on the way; the right press and the placing of an object by
// code. Each kind of interaction is one class in view/interact; this is
// the one place where they are chosen.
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
    if (Made m = SelectAt(p, handled); m || handled) return m;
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
    if (h == vx::kHitNone) {
        DeselectAll(false);
        return nullptr;
    }
    handled = true;
    if (h == vx::kHitInside && !m_bCanMove) return nullptr;
    if (h != vx::kHitInside && !CanResizeObject(*d)) return nullptr;
    // A press inside the selected object's text opens the in-place editor
    // when it turns out to be a click (no drag).
    if (h == vx::kHitInside && m_bInlineEdit && d->CanInlineEditText())
        return std::make_unique<vx::interact::CTextClick>(*this, *d, p, control, true);
    return std::make_unique<vx::interact::CObjectDrag>(*this, *d, h, p, false, control, true);
}

Made CHyperView::SelectAt(CPoint p, bool& handled) {
    CHyperPage& pg = *page();
    for (size_t i = 0; i < pg.Count(); ++i) {
        CHyperOb* ob = pg.At(i);
        if (ob->IsLocked()) continue;
        const int h = HitCode(*ob, p);
        if (h == vx::kHitNone) continue;
        if (ob->groupId() >= 0)
            if (const CGroupInfo* g = ob->FindGroupInfo(); g && g->IsLocked()) continue;
        handled = true;
        DeselectAll(false);
        SelectWithGroup(ob);
        if (IsMultiSelection()) {
            // A group: drag its outline.
            if (!m_bCanMove) return nullptr;
            TrackParams params;
            params.handle = vx::kHitInside;
            params.start = SelectionBounds();
            params.usable = GetUsableRect(true);
            params.grid = Grid();
            params.alt = lastMods_ & Qt::AltModifier;
            return std::make_unique<vx::interact::COutlineDrag>(*this, p, params, false, true);
        }
        if (h == vx::kHitInside && !m_bCanMove) return nullptr;
        return std::make_unique<vx::interact::CObjectDrag>(*this, *ob, vx::kHitInside, p, true, false, true);
    }
    return nullptr;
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
    const bool oneGroup = CommonGroupId(sel) >= 0;
    if (shift) {
        handled = ToggleSelection(p, i == int(sel.size()) ? -1 : i);
        return nullptr;
    }
    if (control && i < int(sel.size())) MakeDominant(sel[size_t(i)]);
    if (!m_bCanMove) return nullptr;
    TrackParams params;
    params.start = SelectionBounds();
    if (IsSnapToCenter()) {
        // Widen by half a step and snap each side.
        const int gx = GetSnapGridWidth(), gy = GetSnapGridHeight();
        params.start.InflateRect(gx / 2, gy / 2);
        params.start = CRect(vx::edit::SnapValue(params.start.left, gx), vx::edit::SnapValue(params.start.top, gy),
                             vx::edit::SnapValue(params.start.right, gx),
                             vx::edit::SnapValue(params.start.bottom, gy));
    }
    params.usable = GetUsableRect(true);
    params.grid = Grid();
    params.alt = lastMods_ & Qt::AltModifier;
    params.minSize = CSize(1, 1);
    int handle = vx::kHitInside;
    if (i >= int(sel.size())) {
        // Only a handle of a whole group's outline resizes the group.
        CObTracker outline;
        outline.rect = params.start;
        outline.style = CObTracker::kSelectedDominant;
        const int zoom = std::max(1, Zoom());
        handle = outline.HitTest(p, std::max(1, 7 * 100 / zoom));
        const CGroupInfo* g = oneGroup ? sel.front()->FindGroupInfo() : nullptr;
        const bool canResize = m_bCanResize && !IsSnapToCenter() && g && g->CanResize();
        if (control || !oneGroup || !canResize || handle < 0 || handle >= vx::kHitInside) return nullptr;
    }
    handled = true;
    params.handle = handle;
    return std::make_unique<vx::interact::COutlineDrag>(*this, p, params, control, true);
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
