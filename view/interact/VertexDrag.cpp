#include "view/interact/VertexDrag.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "model/HyperPage.h"
#include "view/HyperView.h"

namespace vx::interact {

bool CVertexDrag::Press(CHyperView& view, CPoint client, bool control, std::unique_ptr<CInteraction>& drag) {
    CHyperOb* ob = view.GetSingleSelection();
    if (!ob) return false;
    CPointEditing* pe = view.PointEditingSelection();
    CPointEditing::Grab grab;
    CPointEditing::Press press = CPointEditing::Press::kNothing;
    if (pe) {
        CHyperView::CEditScope scope(view, CHyperView::EditKind::kEditPoints);
        press = pe->GrabPoint(view.ToPage(client), control, grab);
        if (press == CPointEditing::Press::kChanged) scope.Changed();
    }
    if (press == CPointEditing::Press::kNothing) {
        // Nothing of the object was hit: the mode ends.
        view.m_bEditPoints = false;
        view.viewport()->update();
        return false;
    }
    view.viewport()->update();
    if (press == CPointEditing::Press::kChanged) return true;
    drag.reset(new CVertexDrag(view, *ob, grab, client));
    return true;
}

CVertexDrag::CVertexDrag(CHyperView& view, CHyperOb& ob, const CPointEditing::Grab& grab, CPoint client)
    : CInteraction(view),
      object_(vx::edit::RefOf(*view.page(), view.page()->IndexOf(&ob))),
      grab_(grab),
      point_(grab.start),
      lastClient_(client),
      mods_(view.lastModifiers()) {
    view.PageToClient(point_);
}

Step CVertexDrag::Press(const Input& in) {
    // The right button cancels; other presses are ignored.
    return in.button == Qt::RightButton ? Step::kCancel : Step::kContinue;
}

Step CVertexDrag::Move(const Input& in) {
    mods_ = in.mods;
    Update(in.client, false);
    return Step::kContinue;
}

Step CVertexDrag::Release(const Input& in) {
    if (in.button != Qt::LeftButton) return Step::kContinue;
    mods_ = in.mods;
    Update(in.client, false);
    return Step::kFinish;
}

Step CVertexDrag::Key(const QKeyEvent& e) {
    return e.key() == Qt::Key_Escape ? Step::kCancel : Step::kContinue;
}

CPoint CVertexDrag::Adjust(CPoint q) const {
    const CSize client = view_.ClientSize();
    if (client.cx > 0 && client.cy > 0) {
        q.x = std::clamp(q.x, 0, client.cx - 1);
        q.y = std::clamp(q.y, 0, client.cy - 1);
    }
    const int gx = view_.GetSnapGridWidth(), gy = view_.GetSnapGridHeight();
    if (gx < 2 || gy < 2) {
        // Without snapping the point lines up with a neighbour close by
        // (both count, also where the band has no segment to one).
        CPoint prev = grab_.prev, next = grab_.next;
        view_.PageToClient(prev);
        view_.PageToClient(next);
        if (std::abs(q.x - prev.x) < 5)
            q.x = prev.x;
        else if (std::abs(q.x - next.x) < 5)
            q.x = next.x;
        if (std::abs(q.y - prev.y) < 5)
            q.y = prev.y;
        else if (std::abs(q.y - next.y) < 5)
            q.y = next.y;
    } else if (!(mods_ & Qt::AltModifier)) {
        CPoint p = view_.ToPage(q);
        p.x = vx::edit::SnapValue(p.x, gx);
        p.y = vx::edit::SnapValue(p.y, gy);
        view_.PageToClient(p);
        q = p;
    }
    return q;
}

void CVertexDrag::Update(CPoint client, bool redraw) {
    lastClient_ = client;
    const CPoint q = Adjust(client);
    if (q == point_ && !redraw) return;
    point_ = q;
    moved_ = true;
    view_.viewport()->update();
}

void CVertexDrag::Tick() {
    // The band's neighbours are kept in page units and follow the
    // scrolling; the point is adjusted again at the cursor.
    if (ScrollTowards(autoScroll_, lastClient_)) Update(lastClient_, true);
}

void CVertexDrag::Cancel() {
    // The object stays as it was.
    view_.viewport()->update();
}

void CVertexDrag::Finish() {
    view_.viewport()->update();
    CHyperOb* ob = view_.Resolve(object_);
    CPointEditing* pe = ob ? dynamic_cast<CPointEditing*>(ob) : nullptr;
    if (!pe) return;
    // Released without ever moving: the point stays where it started (a
    // round trip through client pixels could shift it at some zooms).
    const CPoint to = moved_ ? view_.ToPage(point_) : grab_.start;
    CHyperView::CEditScope scope(view_, CHyperView::EditKind::kEditPoints);
    if (pe->ReleasePoint(grab_, to)) {
        scope.Changed();
        view_.ReportPosition(ob->Rect());
    }
}

void CVertexDrag::Paint(QPainter& painter) {
    CPoint prev = grab_.prev, next = grab_.next;
    view_.PageToClient(prev);
    view_.PageToClient(next);
    const CPoint p = point_;
    painter.setPen(QPen(Qt::black, 2));
    if (grab_.prevSegment) painter.drawLine(prev.x, prev.y, p.x, p.y);
    if (grab_.nextSegment) painter.drawLine(p.x, p.y, next.x, next.y);
}

}  // namespace vx::interact
