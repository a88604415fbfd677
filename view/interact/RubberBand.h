// A press on empty page: the band selects every unlocked object that lies
// wholly inside it (with the rest of a locked group left out).
#pragma once

#include "view/interact/TrackDrag.h"

namespace vx::interact {

class CRubberBand : public CTrackDrag {
public:
    CRubberBand(CHyperView& view, CPoint page);

protected:
    void Complete() override;
};

}  // namespace vx::interact
