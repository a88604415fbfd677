// The generated big design the window and export benchmarks share: `n`
// objects in cells of ten (UML classes, labelled boxes, borders with an
// orthogonal connector between them, ellipses and lines).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/Connection.h"
#include "model/HyperPage.h"
#include "model/HyperViewOb.h"
#include "model/SnapList.h"
#include "samples/SampleShapes.h"
#include "shapes/BorderOb.h"
#include "shapes/CircleOb.h"
#include "shapes/ConnectOb.h"
#include "shapes/LineOb.h"
#include "shapes/RectOb.h"
#include "uml/ClassOb.h"

namespace vxbench {

// Each cell of the page grid (kCell units square) holds ten objects.
inline constexpr int kCell = 200, kPerCell = 10;

namespace detail {

// Sets the page's loading flag for a scope: lines and connectors made
// meanwhile do not snap their ends by walking the page.
struct Loading {
    explicit Loading(CHyperPage& p) : page(p) { page.loading = true; }
    ~Loading() { page.loading = false; }
    CHyperPage& page;
};

// vxsample::Join<CConnectOb> offered only the snap points of `a` and `b`:
// a connector from snap point `i` of `a` to snap point `j` of `b`, both
// ends attached, routed round the objects placed so far.
inline CConnectOb* JoinOnly(CHyperPage& page, const std::string& code, CHyperOb& a, size_t i, CHyperOb& b,
                            size_t j) {
    CPoint pa = vxsample::SnapPointOf(a, i), pb = vxsample::SnapPointOf(b, j);
    CConnectOb* c = nullptr;
    {
        const Loading loading(page);
        auto owned = std::make_unique<CConnectOb>();
        c = owned.get();
        c->SetCodeRaw(code);
        page.Insert(std::move(owned), 0);
        c->ApplyViewDefaults();
        c->SetPagePoints({pa, pb});
        const std::vector<CConnection::Candidate> ends = {{&a, a.GetSnapList(false)}, {&b, b.GetSnapList(false)}};
        c->GetConnection()->SnapEnd(0, pa, false, ends);
        c->GetConnection()->SnapEnd(1, pb, false, ends);
        c->SetText("");
        c->Update(1, 0);
    }
    // What the connector's Update does once its ends are attached.
    c->Reroute(c->SnapPointOf(0));
    const Loading loading(page);
    c->Update(1, 0);
    return c;
}

}  // namespace detail

// Fills `page` with `n` objects, in cells of ten: a class, two labelled
// boxes, two borders with an orthogonal connector between them, two
// ellipses, a line and a second class. The page is sized to hold them.
//
// With `asRead` each line and connector is made while the page's loading
// flag is set, as a read design's are, and a connector snaps to the points
// of its two borders only (then routes as usual): the page is never walked
// for snap points, so 50,000 objects take seconds instead of minutes. The
// design is the same, pixel for pixel (checked for 1,000 and 10,000).
inline void MakeDesign(CHyperPage& page, int n, bool asRead = false) {
    using vxsample::Add;
    const int cells = (n + kPerCell - 1) / kPerCell;
    int columns = 1;
    while (columns * columns < cells) ++columns;
    page.pageObject()->scrollWidth = columns * kCell + 40;
    page.pageObject()->scrollHeight = columns * kCell + 40;
    page.gridFlags = 0;
    int made = 0;
    for (int c = 0; c < cells; ++c) {
        const int x = 20 + (c % columns) * kCell, y = 20 + (c / columns) * kCell;
        const std::string s = std::to_string(c + 1);
        auto more = [&] { return made++ < n; };
        if (more()) {
            CClassOb* k = Add<CClassOb>(page, "Class" + s, CRect(x, y, x + 80, y + 90));
            k->SetText("Class" + s);
            k->attributes().text = "- id : int\n- name : String";
            k->operations().text = "+ open()\n+ close()";
            k->Update(1, 0);
        }
        if (more()) Add<CRectOb>(page, "Box" + s, CRect(x + 100, y, x + 180, y + 30))->SetText("Box " + s);
        if (more()) Add<CRectOb>(page, "Note" + s, CRect(x + 100, y + 40, x + 180, y + 70))->SetText("Note " + s);
        CBorderOb* a = nullptr;
        CBorderOb* b = nullptr;
        if (more()) a = Add<CBorderOb>(page, "BorderA" + s, CRect(x, y + 110, x + 40, y + 140));
        if (more()) b = Add<CBorderOb>(page, "BorderB" + s, CRect(x + 140, y + 150, x + 180, y + 180));
        if (a && b && more()) {
            if (asRead) detail::JoinOnly(page, "Connector" + s, *a, 1, *b, 3);
            else vxsample::Join<CConnectOb>(page, "Connector" + s, *a, 1, *b, 3);
        }
        if (more()) Add<CCircleOb>(page, "Ellipse" + s, CRect(x + 60, y + 100, x + 120, y + 140));
        if (more()) Add<CCircleOb>(page, "Circle" + s, CRect(x + 50, y + 150, x + 80, y + 180));
        if (more()) {
            std::optional<detail::Loading> loading;
            if (asRead) loading.emplace(page);
            CLineOb* l = Add<CLineOb>(page, "Line" + s, CRect(x + 90, y + 80, x + 190, y + 80));
            l->SetPagePoints({CPoint(x + 90, y + 80), CPoint(x + 190, y + 95)});
        }
        if (more()) {
            CClassOb* k = Add<CClassOb>(page, "Other" + s, CRect(x + 130, y + 100, x + 195, y + 145));
            k->SetText("Other" + s);
            k->Update(1, 0);
        }
    }
}

}  // namespace vxbench
