/*
 * Runs the shared life of a tracked drag. Each move or release records the modifiers and feeds the
 * page point to the drag state; a line-end drag then snaps its dragged corner onto a free snap
 * point, and Paint draws the rectangle or line as a dotted outline. Finish captures what it needs,
 * lets the subclass apply the result in Complete, then calls End, which closes the drag, clears
 * the snap marker and ends the selection batch if this drag holds it. Only after that does the
 * page hear of the drag. Cancel skips Complete and goes straight to End.
 */
#include "view/interact/TrackDrag.h"

#include <QKeyEvent>
#include <QPainter>

#include "model/Connection.h"
#include "model/HyperPage.h"
#include "model/SnapList.h"
#include "model/ObTracker.h"
#include "view/HyperView.h"

using vx::edit::DragKind;

namespace vx::interact {

// Handles run clockwise from the top-left: 0 is top-left, 1 top-right, 2 bottom-right. Every other
// value, negatives included, maps to bottom-left.
CPoint Corner(const CRect& r, int h) {
    switch (h) {
        case 0: return r.TopLeft();
        case 1: return CPoint(r.right, r.top);
        case 2: return r.BottomRight();
        default: return CPoint(r.left, r.bottom);
    }
}

// Moves the same corner that Corner(r, h) reads, so SetCorner(r, h, Corner(r, h)) leaves r
// unchanged.
void SetCorner(CRect& r, int h, CPoint p) {
    switch (h) {
        case 0: r.left = p.x, r.top = p.y; break;
        case 1: r.right = p.x, r.top = p.y; break;
        case 2: r.right = p.x, r.bottom = p.y; break;
        default: r.left = p.x, r.bottom = p.y; break;
    }
}

CTrackDrag::CTrackDrag(CHyperView& view, DragKind kind, CPoint start, const vx::edit::TrackParams& params,
                       bool holdsBatch)
    : CInteraction(view), holdsBatch_(holdsBatch), mods_(view.lastModifiers()) {
    drag_.Begin(kind, start, params);
    lastClient_ = view.lastClient();
}

Step CTrackDrag::Press(const Input& in) {
    // The right button cancels; a second left press cannot come before
    // the release and is ignored.
    return in.button == Qt::RightButton ? Step::kCancel : Step::kContinue;
}

Step CTrackDrag::Move(const Input& in) {
    mods_ = in.mods;
    Update(in.client);
    return Step::kContinue;
}

Step CTrackDrag::Release(const Input& in) {
    // Only the left button's release finishes the drag; other releases are ignored.
    if (in.button != Qt::LeftButton) return Step::kContinue;
    mods_ = in.mods;
    Update(in.client);
    return Step::kFinish;
}

Step CTrackDrag::Key(const QKeyEvent& e) {
    switch (e.key()) {
        case Qt::Key_Escape: return Step::kCancel;
        // The arrow keys do not nudge what is being dragged.
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down: return Step::kContinue;
        default: return Step::kPass;
    }
}

void CTrackDrag::Update(CPoint client) {
    lastClient_ = client;
    // Shift and Alt are read again at each step, so pressing them mid-drag changes the tracking.
    drag_.params().shift = mods_ & Qt::ShiftModifier;
    drag_.params().alt = mods_ & Qt::AltModifier;
    const bool changed = drag_.MoveTo(view_.ToPage(client));
    if (drag_.kind() == DragKind::kLineEnd) {
        CRect r = drag_.rect();
        SnapLineEnd(r);
        // The snapped rectangle replaces the tracked one after each MoveTo, so snapping is redone
        // on every update.
        drag_.OverrideRect(r);
    }
    // A line-end drag repaints even when MoveTo reports no change, since SnapLineEnd clears the
    // snap marker and may show it again on every update.
    if (changed || drag_.kind() == DragKind::kLineEnd) view_.viewport()->update();
    // The rubber band reports no position.
    if (changed && drag_.kind() != DragKind::kRubberBand) view_.ReportPosition(drag_.rect().Normalized());
}

void CTrackDrag::SnapLineEnd(CRect& r) {
    view_.ClearSnapMarker();
    // The line is the selection's dominant object. Without a selection, or without a connection,
    // nothing snaps.
    CHyperOb* line = view_.selection().IsEmpty() ? nullptr : view_.GetDominant();
    CConnection* conn = line ? line->GetConnection() : nullptr;
    if (!conn) return;
    const int h = vx::edit::LineHandle(drag_.params().handle);
    // Which end sits on the dragged corner: end 0 or end 1.
    CPoint e0, e1;
    conn->GetEnds(e0, e1);
    // k picks the connection end whose position equals the dragged corner of the start rectangle;
    // when that is not end 0, end 1 is taken.
    const int k = Corner(drag_.params().start, h) == e0 ? 0 : 1;
    const CPoint end = Corner(r, h);
    std::vector<CHyperOb*> targets;
    view_.GetObjectsWithSnapPoints(targets);
    for (CHyperOb* t : targets) {
        if (t == line) continue;
        CSnapList* list = t->GetSnapList(false);
        if (!list) continue;
        const CAnchorFmt& set = list->set();
        for (size_t i = 0; i < list->Count(); ++i) {
            const CSnapPoint& sp = *set.point(i);
            CPoint pos;
            // A point is a candidate only if its position can be found and its snap square
            // contains the end.
            if (!list->Position(sp, pos) || !CSnapList::SnapSquare(pos).PtInRect(end)) continue;
            const bool ownPoint = conn->ends[k].target == t->GetCode() && conn->ends[k].point == sp.id;
            // A full point is skipped unless this very end already sits on it, so an end can stay
            // on its own point.
            if (CSnapList::IsFull(sp, k) && !ownPoint) continue;
            // The first candidate in target and list order wins, and the end jumps onto it.
            SetCorner(r, h, pos);
            view_.ShowSnapMarker(pos);
            return;
        }
    }
}

void CTrackDrag::Tick() {
    // Auto-scroll reruns Update at the last cursor point, so the drag follows the content while
    // the mouse stays still.
    if (ScrollTowards(autoScroll_, lastClient_)) Update(lastClient_);
}

void CTrackDrag::Paint(QPainter& painter) {
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    const DragKind kind = drag_.kind();
    CRect r = kind == DragKind::kRubberBand ? drag_.Band() : drag_.rect();
    view_.PageToClient(r);
    if (drag_.params().isLine && kind != DragKind::kRubberBand) {
        // A creation drag, or a handle outside 0..3, uses corner 2. The line runs to the opposite
        // corner (h+2)%4, so handle 1 draws from top-right to bottom-left.
        const int h = kind == DragKind::kCreate ? 2 : vx::edit::LineHandle(drag_.params().handle);
        const int hh = h >= 0 && h < 4 ? h : 2;
        const CPoint a = Corner(r, hh), b = Corner(r, (hh + 2) % 4);
        painter.drawLine(a.x, a.y, b.x, b.y);
    } else {
        const CRect n = r.Normalized();
        painter.drawRect(QRect(n.left, n.top, n.Width(), n.Height()));
    }
}

void CTrackDrag::Finish() {
    const DragKind kind = drag_.kind();
    // done, start and end are captured before Complete and End run.
    const bool done = drag_.Changed() && (kind == DragKind::kMoveOrResize || kind == DragKind::kOutline ||
                                          kind == DragKind::kLineEnd);
    const CPoint start = drag_.press(), end = drag_.cursor();
    Complete();
    End();
    // The page hears of a drag that moved or sized something.
    if (done) view_.OnPageDragDone(start, end, mods_ & Qt::ShiftModifier, mods_ & Qt::ControlModifier);
}

// Cancel applies nothing, but still clears the marker and releases the batch.
void CTrackDrag::Cancel() { End(); }

void CTrackDrag::End() {
    drag_.End();
    view_.ClearSnapMarker();
    view_.viewport()->update();
    if (holdsBatch_) view_.EndSelectionBatch();
}

}  // namespace vx::interact
