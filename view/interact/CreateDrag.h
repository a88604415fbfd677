// A drawing tool's press: the band sizes the new object (a line or a
// connector runs from the press to the release); a click without a drag
// places one of the class's default size centred on the press. The object
// is added and selected (one "Insert" step) and the tool goes back to
// Select.
#pragma once

#include <memory>

#include "view/interact/TrackDrag.h"

class CHyperOb;

namespace vx::interact {

class CCreateDrag : public CTrackDrag {
public:
    // Null when the tool makes no object (the tool then goes back to
    // Select). Clears the selection first.
    static std::unique_ptr<CCreateDrag> Begin(CHyperView& view, CPoint page, int toolId, bool holdsBatch);
    ~CCreateDrag() override;

    // Moves the far corner to `page` without the cursor (a placement by
    // code rather than by the mouse).
    void MoveTo(CPoint page) { drag_.MoveTo(page); }

protected:
    CCreateDrag(CHyperView& view, CPoint page, const vx::edit::TrackParams& params, std::unique_ptr<CHyperOb> ob);
    void Complete() override;

private:
    // A connector drawn by a drag: end 0 at the press, end 1 at the release.
    static void PlaceConnector(CHyperOb& ob, const CRect& band);

    std::unique_ptr<CHyperOb> creating_;
};

}  // namespace vx::interact
