// An end of the selected connector dragged onto (or off) a snap point. A
// straight line from end 0 to end 1 stands in for the path meanwhile and
// snaps like any line end; on release the end is detached, put where it
// was dropped and the connector reroutes ("Snap/Unsnap").
#pragma once

#include "edit/Selection.h"
#include "view/interact/TrackDrag.h"

class CHyperOb;

namespace vx::interact {

class CConnectorEndDrag : public CTrackDrag {
public:
    CConnectorEndDrag(CHyperView& view, CHyperOb& connector, int end, CPoint page, bool holdsBatch);

protected:
    void Complete() override;

private:
    vx::edit::CObjectRef object_;
    int end_;
};

}  // namespace vx::interact
