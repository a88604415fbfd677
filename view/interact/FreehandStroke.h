// A freehand stroke from a left press to its release: each move appends
// the cursor position (client pixels, held inside the usable area). Escape
// cancels; any other key or the right button ends it. A stroke of at least
// two points is closed and thinned (edit/Stroke.h) and becomes one object,
// the one CombineSelection makes for an empty list (one "Insert" step).
#pragma once

#include <vector>

#include "view/interact/Interaction.h"

class CFreeHandView;

namespace vx::interact {

class CFreehandStroke : public CInteraction {
public:
    CFreehandStroke(CFreeHandView& view, CPoint client);

    Step Press(const Input& in) override;
    Step Move(const Input& in) override;
    Step Release(const Input& in) override;
    Step DoubleClick(const Input&) override { return Step::kContinue; }
    Step Key(const QKeyEvent& e) override;
    void Finish() override { End(false); }
    void Cancel() override { End(true); }
    void Paint(QPainter& painter) override;
    std::optional<Qt::CursorShape> Cursor() const override { return Qt::CrossCursor; }

    // The points so far, client pixels.
    const std::vector<CPoint>& points() const { return points_; }

private:
    void Append(CPoint client);
    void End(bool cancelled);

    CFreeHandView& fview_;
    std::vector<CPoint> points_;
};

}  // namespace vx::interact
