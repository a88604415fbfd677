#include "view/interact/PolylineChain.h"

#include <QKeyEvent>
#include <QPainter>

#include "edit/Tracking.h"
#include "model/HyperPage.h"
#include "model/ObTracker.h"
#include "view/FreeHandView.h"

namespace vx::interact {

CPolylineChain::CPolylineChain(CFreeHandView& view, CPoint client, int tool)
    : CInteraction(view), fview_(view), tool_(tool) {
    view.setFocus(Qt::MouseFocusReason);
    view.CloseInlineEditor(true);
    view.DeselectAll(false);
    anchor_ = PartPoint(client);
    cursor_ = anchor_;
    view.viewport()->update();
}

CPolylineChain::~CPolylineChain() { Drop(); }

Step CPolylineChain::Press(const Input& in) {
    // Parts are made on release; the right button drops the chain.
    return in.button == Qt::RightButton ? Step::kCancel : Step::kContinue;
}

Step CPolylineChain::Move(const Input& in) {
    const CPoint p = PartPoint(in.client);
    if (p != cursor_) {
        cursor_ = p;
        view_.viewport()->update();
    }
    return Step::kContinue;
}

Step CPolylineChain::Release(const Input& in) {
    if (in.button == Qt::LeftButton) AddPart(in.client);
    return Step::kContinue;
}

Step CPolylineChain::DoubleClick(const Input& in) {
    if (in.button != Qt::LeftButton) return Step::kCancel;
    AddPart(in.client);
    return Step::kFinish;
}

Step CPolylineChain::Key(const QKeyEvent& e) {
    if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) return Step::kFinish;
    if (e.key() == Qt::Key_Escape) return Step::kCancel;
    return Step::kContinue;
}

CPoint CPolylineChain::PartPoint(CPoint client) const {
    CPoint p = fview_.LimitToUsable(client);
    view_.ClientToPage(p);
    if (view_.IsSnapToGrid()) {
        p.x = vx::edit::SnapValue(p.x, view_.GetSnapGridWidth());
        p.y = vx::edit::SnapValue(p.y, view_.GetSnapGridHeight());
    }
    return p;
}

void CPolylineChain::AddPart(CPoint client) {
    if (!view_.page()) return;
    const CPoint end = PartPoint(client);
    std::unique_ptr<CHyperOb> part = view_.CreateObjectForTool(tool_);
    if (!part) return;
    part->AttachToView(view_.page(), nullptr, true);
    // Off the page until the chain ends: a part's end must not snap onto a
    // snap point (it would leave the next part's start and the chain, and
    // raise the point's count for a line that is never added).
    part->SetView(nullptr);
    const CSize min = part->GetTracker() ? part->GetTracker()->minSize : CSize(1, 1);
    // From the anchor to the end; a line takes the corners as its ends.
    part->SetRect(CRect(anchor_.x, anchor_.y, end.x, end.y));
    const CRect n = part->Rect().Normalized();
    // A part counts only when it is clearly larger than the smallest object.
    if (n.Width() <= min.cx + 4 && n.Height() <= min.cy + 4) return;
    if (!part->ConfirmCreation()) return;
    part->Update(1, 0);
    parts_.push_back(std::move(part));
    anchor_ = end;
    cursor_ = end;
    view_.viewport()->update();
}

void CPolylineChain::Drop() {
    for (auto& part : parts_) part->DisconnectAll();
    parts_.clear();
}

void CPolylineChain::Cancel() {
    Drop();
    view_.viewport()->update();
    view_.tools().ReturnToSelect();
}

void CPolylineChain::Finish() {
    std::vector<std::unique_ptr<CHyperOb>> parts = std::move(parts_);
    parts_.clear();
    if (!parts.empty() && view_.page()) {
        std::vector<CHyperOb*> list;
        for (auto& part : parts) list.push_back(part.get());
        view_.BeginSelectionBatch();
        if (std::unique_ptr<CHyperOb> joined = view_.CombineSelection(list)) {
            joined->AttachToView(view_.page(), nullptr, true);
            joined->OnPointsReplaced(list);
            for (auto& part : parts) part->DisconnectAll();
            view_.AddObject(std::move(joined), true, false);
        } else {
            // Not merged: the parts stay as they are, one step.
            CHyperView::CEditScope scope(view_, CHyperView::EditKind::kInsert);
            scope.Changed();
            view_.DeselectAll(false);
            for (auto& part : parts) view_.AddObject(std::move(part), false, false);
        }
        view_.SelectionChanged();
        view_.EndSelectionBatch();
    }
    view_.viewport()->update();
    view_.tools().ReturnToSelect();
}

void CPolylineChain::DrawOnPage(CDC& dc) {
    for (auto& part : parts_) part->Draw(dc);
}

void CPolylineChain::Paint(QPainter& painter) {
    if (cursor_ == anchor_) return;
    // The part the next release would add.
    CPoint a = anchor_, b = cursor_;
    view_.PageToClient(a);
    view_.PageToClient(b);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawLine(a.x, a.y, b.x, b.y);
}

}  // namespace vx::interact
