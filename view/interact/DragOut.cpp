#include "view/interact/DragOut.h"

#include <QApplication>
#include <cstdlib>

#include "view/HyperOleView.h"

namespace vx::interact {

CDragOut::CDragOut(CHyperOleView& view, CPoint client) : CInteraction(view), ole_(view), start_(client) {}

Step CDragOut::Move(const Input& in) {
    const int distance = std::abs(in.client.x - start_.x) + std::abs(in.client.y - start_.y);
    if (distance < QApplication::startDragDistance()) return Step::kContinue;
    // The drag runs its own event loop until the drop; the view is idle
    // again afterwards.
    ole_.DragOut();
    return Step::kCancel;
}

}  // namespace vx::interact
