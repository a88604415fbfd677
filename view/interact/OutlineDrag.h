// The outline of a multi-selection or a group dragged as one: a move of
// every selected object, or (by a handle of a whole group's outline) a
// resize of the group. With Control the selection is duplicated instead.
#pragma once

#include "view/interact/TrackDrag.h"

namespace vx::interact {

class COutlineDrag : public CTrackDrag {
public:
    COutlineDrag(CHyperView& view, CPoint page, const vx::edit::TrackParams& params, bool control, bool holdsBatch);

protected:
    void Complete() override;

private:
    bool control_;
};

// A press on the text of a member of a selected group: a click (no drag)
// opens the in-place editor on that member; a drag moves the group.
class CGroupTextClick : public COutlineDrag {
public:
    CGroupTextClick(CHyperView& view, CPoint page, const vx::edit::TrackParams& params, bool holdsBatch);

protected:
    void Complete() override;
};

}  // namespace vx::interact
