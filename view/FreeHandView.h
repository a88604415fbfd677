// The edit view that draws polylines: freehand strokes (the "Freehand"
// command's mode or the freehand tool) and the multi-part tools, whose
// parts (straight lines, one after another from where the last ended) are
// merged into one object by CombineSelection when the chain ends. Both are
// interactions (view/interact/FreehandStroke.h, PolylineChain.h) that this
// view chooses before the edit view's press rules.
#pragma once

#include <memory>
#include <vector>

#include "view/HyperView.h"

namespace vx::interact {
class CPolylineChain;
}

class CFreeHandView : public CHyperView {
    Q_OBJECT
  public:
    explicit CFreeHandView(QWidget* parent = nullptr);
    ~CFreeHandView() override;

    // ---- freehand ----
    bool freehandMode() const { return freehandMode_; }
    void SetFreehandMode(bool on);
    bool IsDrawingStroke() const;
    // The stroke being drawn, in device pixels.
    const std::vector<CPoint>& stroke() const;
    double m_closingDistance = 10.0;
    // A client point held inside the usable area (device pixels).
    CPoint LimitToUsable(CPoint client) const;

    // ---- multi-part creation ----
    // Non-zero while a multi-part creation runs: the number of parts + 1.
    int CreatingStep() const;
    // Where the next part starts (page units).
    CPoint CreateAnchor() const;
    size_t partCount() const;
    // Ends the chain: the parts become one object (or stay lines when
    // CombineSelection cannot merge them), one "Insert" step.
    void FinishParts();
    // Drops the parts drawn so far.
    void CancelParts();

    bool DrawsOnNextPress() const override { return freehandMode_; }
    // A pen while freehand mode or the Freehand tool is on.
    QCursor DrawingCursor() const override;
    // The pen-shaped cursor of freehand drawing (its tip is the hot spot).
    static const QCursor& PenCursor();

  protected:
    std::unique_ptr<vx::interact::CInteraction> ChooseInteraction(const vx::interact::Input& in) override;

  private:
    // A left press draws a stroke.
    bool StartsStroke() const;
    vx::interact::CPolylineChain* chain() const;

    bool freehandMode_ = false;
};
