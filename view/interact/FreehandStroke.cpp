/*
 * Collects a freehand stroke in client pixels, paints it as a polyline while it runs, and turns it
 * into one object when it ends. The constructor takes focus, closes the inline editor and records
 * the first point. End always clears the points and returns the tool to Select. Only a kept stroke
 * of two or more points on a page adds an object and turns freehand mode off.
 */
#include "view/interact/FreehandStroke.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "edit/Stroke.h"
#include "model/HyperPage.h"
#include "view/FreeHandView.h"

namespace vx::interact {

CFreehandStroke::CFreehandStroke(CFreeHandView& view, CPoint client) : CInteraction(view), fview_(view) {
    view.setFocus(Qt::MouseFocusReason);
    view.CloseInlineEditor(true);
    points_.push_back(view.LimitToUsable(client));
    view.viewport()->setCursor(view.DrawingCursor());
    view.viewport()->update();
}

Step CFreehandStroke::Press(const Input& in) {
    // The right button ends the stroke at its position.
    if (in.button != Qt::RightButton) return Step::kContinue;
    // The right-button press position becomes the stroke's last point before it finishes.
    Append(in.client);
    return Step::kFinish;
}

Step CFreehandStroke::Move(const Input& in) {
    Append(in.client);
    return Step::kContinue;
}

Step CFreehandStroke::Release(const Input& in) {
    // Releases of other buttons leave the stroke running.
    if (in.button != Qt::LeftButton) return Step::kContinue;
    Append(in.client);
    return Step::kFinish;
}

Step CFreehandStroke::Key(const QKeyEvent& e) {
    // Unlike the default, no key is passed on: every key other than Escape finishes the stroke.
    return e.key() == Qt::Key_Escape ? Step::kCancel : Step::kFinish;
}

void CFreehandStroke::Append(CPoint client) {
    const CPoint p = fview_.LimitToUsable(client);
    // Consecutive equal points are dropped, so a mouse that stays still adds nothing.
    if (!points_.empty() && points_.back() == p) return;
    // A polyline holds so many vertices: the stroke's end then moves.
    if (points_.size() >= vx::edit::kMaxStrokePoints)
        points_.back() = p;
    else
        points_.push_back(p);
    view_.viewport()->update();
}

void CFreehandStroke::End(bool cancelled) {
    // After the move, points_ is cleared so Paint draws nothing from this point on.
    const std::vector<CPoint> stroke = std::move(points_);
    points_.clear();
    view_.viewport()->update();
    const std::vector<CPoint> kept =
        cancelled ? std::vector<CPoint>{} : vx::edit::FinishStroke(stroke, fview_.m_closingDistance);
    if (kept.size() >= 2 && view_.page()) {
        // The batch wraps the combine, the add and the selection change.
        view_.BeginSelectionBatch();
        if (std::unique_ptr<CHyperOb> ob = view_.CombineSelection({})) {
            ob->AttachToView(view_.page(), nullptr, true);
            // The first bounds cover every raw point, not only the kept ones, and are converted to
            // page units.
            CRect bounds(stroke.front().x, stroke.front().y, stroke.front().x, stroke.front().y);
            for (const CPoint& p : stroke) {
                bounds.left = std::min(bounds.left, p.x), bounds.top = std::min(bounds.top, p.y);
                bounds.right = std::max(bounds.right, p.x), bounds.bottom = std::max(bounds.bottom, p.y);
            }
            view_.ClientToPage(bounds);
            ob->SetRect(bounds);
            std::vector<CPoint> pts;
            pts.reserve(kept.size());
            for (CPoint p : kept) {
                view_.ClientToPage(p);
                pts.push_back(p);
            }
            // The rectangle becomes the bounds of the kept points.
            if (ob->SetPagePoints(pts)) view_.AddObject(std::move(ob), true, false);
        }
        view_.SelectionChanged();
        view_.EndSelectionBatch();
        fview_.SetFreehandMode(false);
    }
    // When an object was made, freehand mode was switched off above, so the cursor becomes the
    // arrow.
    view_.viewport()->setCursor(fview_.freehandMode() ? fview_.DrawingCursor() : QCursor(Qt::ArrowCursor));
    view_.tools().ReturnToSelect();
}

void CFreehandStroke::Paint(QPainter& painter) {
    if (points_.empty()) return;
    painter.setPen(QPen(Qt::black, 1));
    QPolygon line;
    for (const CPoint& p : points_) line << QPoint(p.x, p.y);
    painter.drawPolyline(line);
}

}  // namespace vx::interact
