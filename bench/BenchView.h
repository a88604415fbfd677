// The edit view as the window benchmarks drive it: shown offscreen at a
// fixed client size, fed synthetic mouse events.
#pragma once

#include <QApplication>
#include <QMouseEvent>

#include "model/HyperOleDoc.h"
#include "view/HyperView.h"

namespace vxbench {

// Shows `view` on `doc` at `width` x `height` and lets it settle.
inline void ShowView(CHyperView& view, CMyDoc& doc, int width, int height) {
    view.SetDocument(&doc);
    view.resize(width, height);
    view.show();
    view.OnInitialUpdate();
    QApplication::processEvents();
    view.CompleteUndoCopies();
}

// The pause between two user actions: the window repaints and finishes
// its idle work (the undo copies of what the last action changed).
inline void Idle(CHyperView& view) {
    view.viewport()->repaint();
    QApplication::processEvents();
    view.CompleteUndoCopies();
}

// A left-button mouse event at client point `p` (moves carry no button).
inline void SendMouse(CHyperView& view, QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), view.viewport()->mapToGlobal(QPointF(p)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &e);
}

}  // namespace vxbench
