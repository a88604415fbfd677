// Edit-points mode: a vertex of the selected polyline dragged to a new
// place (ends dropped on each other close it), with the band of its two
// segments drawn meanwhile. The point snaps to the grid (Alt: not) or,
// without snapping, lines up with a neighbour close by. One "Edit Points"
// step, and only when the point moved.
#pragma once

#include <memory>

#include "edit/Selection.h"
#include "edit/Tracking.h"
#include "model/PointEditing.h"
#include "view/interact/Interaction.h"

namespace vx::interact {

class CVertexDrag : public CInteraction {
public:
    // A press in edit-points mode. False: nothing of the selected object
    // was hit, the mode has ended and the press is handled as usual. True:
    // the press was taken; `drag` is the vertex drag it began, if any (a
    // Control-press deletes a vertex, a press on a segment inserts one).
    static bool Press(CHyperView& view, CPoint client, bool control, std::unique_ptr<CInteraction>& drag);

    Step Press(const Input& in) override;
    Step Move(const Input& in) override;
    Step Release(const Input& in) override;
    Step DoubleClick(const Input&) override { return Step::kContinue; }
    // Escape cancels; other keys wait until the drag ends.
    Step Key(const QKeyEvent& e) override;
    void Finish() override;
    void Cancel() override;
    bool WantsAutoScroll() const override { return true; }
    void Tick() override;
    void Paint(QPainter& painter) override;

private:
    CVertexDrag(CHyperView& view, CHyperOb& ob, const CPointEditing::Grab& grab, CPoint client);
    // The cursor point after clamping to the window and snapping.
    CPoint Adjust(CPoint client) const;
    void Update(CPoint client, bool redraw);

    vx::edit::CObjectRef object_;
    CPointEditing::Grab grab_;  // page units
    CPoint point_;              // the dragged point, client pixels
    bool moved_ = false;        // the point left its start
    CPoint lastClient_;
    Qt::KeyboardModifiers mods_;
    vx::edit::CAutoScroll autoScroll_;
};

}  // namespace vx::interact
