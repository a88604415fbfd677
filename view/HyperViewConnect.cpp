// Connectors in the edit view: where the end markers of a connector are.
// Dragging an end and drawing a new connector are interactions
// (view/interact/ConnectorEndDrag.h, view/interact/CreateDrag.h); both
// work through the connection record (end 0 is the first point of the
// path, end 1 the last) and the connector reroutes itself when updated.
#include <algorithm>
#include <cstdlib>

#include "model/Connection.h"
#include "model/HyperPage.h"
#include "model/ObTracker.h"
#include "view/HyperView.h"

int CHyperView::ConnectorEndAt(CHyperOb& ob, CPoint p) const {
    CConnection* conn = ob.IsConnector() ? ob.GetConnection() : nullptr;
    CPoint e[2];
    if (!conn || !conn->GetEnds(e[0], e[1])) return -1;
    // The end markers keep their pixel size at every zoom.
    const int handle = ob.GetTracker() ? ob.GetTracker()->handleSize : 7;
    const int half = std::max(2, handle * 100 / std::max(1, Zoom()) / 2 + 1);
    for (int k = 0; k < 2; ++k)
        if (std::abs(p.x - e[k].x) <= half && std::abs(p.y - e[k].y) <= half) return k;
    return -1;
}
