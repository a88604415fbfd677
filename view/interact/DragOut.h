// Alt-press on a page with a dominant object: once the mouse has moved far
// enough, the selection is dragged out of the view to wherever the user
// drops it (another window, another program), as a copy only. The
// selection itself is never removed. A press released without moving
// does nothing.
#pragma once

#include "view/interact/Interaction.h"

class CHyperOleView;

namespace vx::interact {

class CDragOut : public CInteraction {
public:
    CDragOut(CHyperOleView& view, CPoint client);
    Step Move(const Input& in) override;
    Step Release(const Input&) override { return Step::kCancel; }
    std::optional<Qt::CursorShape> Cursor() const override { return Qt::DragCopyCursor; }

private:
    CHyperOleView& ole_;
    CPoint start_;
};

}  // namespace vx::interact
