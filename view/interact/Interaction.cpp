/*
 * Gives interactions the default key answer and the one-tick scrolling that auto-scrolling drags
 * use.
 */
#include "view/interact/Interaction.h"

#include <QKeyEvent>
#include <QScrollBar>

#include "view/HyperView.h"

namespace vx::interact {

Step CInteraction::Key(const QKeyEvent& e) { return e.key() == Qt::Key_Escape ? Step::kCancel : Step::kPass; }

// Each axis with a nonzero direction moves its scroll bar one single step. The scroll bar clamps
// to its range, so at an edge the values stay the same and the result is false.
bool CInteraction::ScrollTowards(vx::edit::CAutoScroll& scroll, CPoint client) {
    const CPoint dir = scroll.Tick(client, view_.ClientSize());
    if ((dir.x == 0 && dir.y == 0) || !view_.HasScrollBars()) return false;
    QScrollBar* h = view_.horizontalScrollBar();
    QScrollBar* v = view_.verticalScrollBar();
    const int hx = h->value(), vy = v->value();
    if (dir.x) h->setValue(hx + dir.x * h->singleStep());
    if (dir.y) v->setValue(vy + dir.y * v->singleStep());
    return h->value() != hx || v->value() != vy;
}

}  // namespace vx::interact
