// Helpers of the shape and element tests: shapes placed on pages, records
// read back, polylines, and the pixel helpers. Linking it registers the
// shape and element classes before any test runs.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "model/Archive.h"
#include "model/HyperPage.h"
#include "platform/Color.h"
#include "shapes/PolyLineOb.h"
#include "support/Pixels.h"

namespace shapetest {

// Puts `ob` on `page` with a Code and a rectangle, optionally with the
// tool's defaults (snap points, sizes) first.
template <class T>
T* Place(CHyperPage& page, const char* code, const CRect& r, bool defaults = true) {
    auto owned = std::make_unique<T>();
    T* ob = owned.get();
    ob->SetCodeRaw(code);
    page.Insert(std::move(owned));
    if (defaults) ob->ApplyViewDefaults();
    ob->SetRect(r);
    ob->Update(1, 0);
    return ob;
}

// Writes an object's record and reads it into a new object of its class;
// the whole record must be read.
template <class T>
std::unique_ptr<T> RoundTrip(T& ob) {
    CArchive out;
    ob.Serialize(out);
    CArchive in(out.Buffer());
    auto back = std::make_unique<T>();
    back->Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    return back;
}

// The pixel helpers, under the names the shape tests use.
using vxtest::BoundsOf;
using vxtest::Canvas;
using vxtest::Column;
using vxtest::Count;
using vxtest::PaintPage;
using vxtest::Px;
using vxtest::Row;

// A polyline through `pts` (page coordinates) on `page`, named Poly<n>.
inline CPolyLineOb* Poly(CHyperPage& page, const std::vector<CPoint>& pts) {
    auto owned = std::make_unique<CPolyLineOb>();
    CPolyLineOb* ob = owned.get();
    ob->SetCodeRaw("Poly" + std::to_string(page.Count() + 1));
    page.Insert(std::move(owned));
    ob->SetPagePoints(pts);
    return ob;
}

// The polyline's vertices in page coordinates.
inline std::vector<CPoint> PagePoints(CPolyLineOb& ob) {
    std::vector<CPoint> out;
    for (int i = 0; i < ob.PointCount(); ++i) out.push_back(ob.GetPointAt(i));
    return out;
}

using vxtest::kBlack;
using vxtest::kBlue;
using vxtest::kRed;
using vxtest::kWhite;
constexpr COLORREF kShadow = vx::GetSysColor(vx::SysColor::ButtonShadow);

}  // namespace shapetest
