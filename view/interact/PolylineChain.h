// A multi-part creation (the Polyline tool): a left press starts the
// chain, every release away from the anchor adds a part from the anchor to
// that point and the part's end becomes the new anchor. A double click or
// Enter ends the chain: the parts become one object (CombineSelection) or,
// when they cannot be merged, stay as they are, one "Insert" step. Escape
// or the right button drops it. The parts belong to the chain until it
// ends and are drawn over the page meanwhile.
#pragma once

#include <memory>
#include <vector>

#include "view/interact/Interaction.h"

class CFreeHandView;
class CHyperOb;

namespace vx::interact {

class CPolylineChain : public CInteraction {
public:
    CPolylineChain(CFreeHandView& view, CPoint client, int tool);
    ~CPolylineChain() override;

    Step Press(const Input& in) override;
    Step Move(const Input& in) override;
    Step Release(const Input& in) override;
    Step DoubleClick(const Input& in) override;
    Step Key(const QKeyEvent& e) override;
    void Finish() override;
    void Cancel() override;
    void Paint(QPainter& painter) override;
    void DrawOnPage(CDC& dc) override;
    std::optional<Qt::CursorShape> Cursor() const override { return Qt::CrossCursor; }

    int tool() const { return tool_; }
    size_t partCount() const { return parts_.size(); }
    // Where the next part starts (page units).
    CPoint anchor() const { return anchor_; }

private:
    // The part from the anchor to `client`, when it is large enough.
    void AddPart(CPoint client);
    // A part's end in page units: inside the usable area, on the grid when
    // snapping.
    CPoint PartPoint(CPoint client) const;
    void Drop();

    CFreeHandView& fview_;
    int tool_;
    std::vector<std::unique_ptr<CHyperOb>> parts_;
    CPoint anchor_;
    CPoint cursor_;
};

}  // namespace vx::interact
