/*
 * Runs a rubber-band zoom: each move updates the band and repaints, painting outlines it dotted,
 * and completion zooms the view to that band.
 */
#include "view/interact/ZoomDrag.h"

#include <QPainter>

#include "view/HyperView.h"

namespace vx::interact {

CZoomDrag::CZoomDrag(CHyperView& view, CPoint client)
    : CTrackDrag(view, vx::edit::DragKind::kZoomRect, client, vx::edit::TrackParams{}, false) {}

void CZoomDrag::Update(CPoint client) {
    lastClient_ = client;
    // Repaints only when MoveTo reports that the band changed.
    if (drag_.MoveTo(client)) view_.viewport()->update();
}

void CZoomDrag::Paint(QPainter& painter) {
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    const CRect b = drag_.Band().Normalized();
    painter.drawRect(QRect(b.left, b.top, b.Width(), b.Height()));
}

void CZoomDrag::Complete() {
    CRect band = drag_.Band().Normalized();
    const CPoint s = view_.GetScrollPosition();
    // Adding the scroll position turns the client-pixel band into page coordinates.
    band.OffsetRect(s.x, s.y);
    // A click without movement leaves an empty band, so no zoom happens.
    if (!band.IsRectEmpty()) view_.ZoomToRect(band);
}

}  // namespace vx::interact
