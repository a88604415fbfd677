// The edit view with no interaction running: the cursor says what a press
// would do (a cross for a drawing tool, the move cursor over the selection,
// a size cursor over a handle of the single selection, the vertex cursors
// in edit-points mode) and, with View Snap Points on, the snap point under
// the cursor is marked. A press is not its business: the view chooses the
// interaction it starts.
#pragma once

#include "view/interact/Interaction.h"

namespace vx::interact {

class CIdle : public CInteraction {
public:
    using CInteraction::CInteraction;
    Step Move(const Input& in) override;

private:
    // A cross for a drawing tool, the move cursor over the selection, a
    // size cursor over a handle of the single selection.
    Qt::CursorShape HoverCursor(CPoint page) const;
    // On a running page: the snap cursor where an object offers one.
    Qt::CursorShape RunCursor(CPoint page) const;
};

}  // namespace vx::interact
