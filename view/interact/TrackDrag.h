// The drags that follow the tracking rules (edit/Tracking.h): a rectangle
// or a line dragged from its press to its release, snapped and kept in the
// usable area, drawn as a dotted band meanwhile, with auto-scroll near the
// window's edge. The right button and Escape cancel; the left release
// finishes and each kind applies its result (Complete).
//
// A drag begun by a press holds the view's selection batch open, so that
// what the press and the release changed in the selection is reported once.
#pragma once

#include "edit/Tracking.h"
#include "edit/ToolState.h"
#include "view/interact/Interaction.h"

namespace vx::interact {

class CTrackDrag : public CInteraction {
public:
    // `holdsBatch`: the drag ends the selection batch its press opened.
    CTrackDrag(CHyperView& view, vx::edit::DragKind kind, CPoint start, const vx::edit::TrackParams& params,
               bool holdsBatch);

    Step Press(const Input& in) override;
    Step Move(const Input& in) override;
    Step Release(const Input& in) override;
    Step Key(const QKeyEvent& e) override;
    void Finish() final;
    void Cancel() override;
    bool WantsAutoScroll() const override { return true; }
    void Tick() override;
    void Paint(QPainter& painter) override;

    const vx::edit::CDragState& drag() const { return drag_; }

protected:
    // Applies the drag's result (the drag is still active).
    virtual void Complete() = 0;
    // Follows the cursor: page units for every kind but the zoom band.
    virtual void Update(CPoint client);
    // The line end being dragged snaps onto a free snap point near it
    // (the view shows the snap marker there).
    void SnapLineEnd(CRect& r);
    void End();

    vx::edit::CDragState drag_;
    bool holdsBatch_;
    CPoint lastClient_;
    Qt::KeyboardModifiers mods_;
    vx::edit::CAutoScroll autoScroll_;
};

// The corner of `r` that corner handle `h` (0 to 3) moves.
CPoint Corner(const CRect& r, int h);
void SetCorner(CRect& r, int h, CPoint p);

}  // namespace vx::interact
