/*
 * Holds what line-like drawn objects share: which ends carry arrowheads, the head height and
 * style, and a colour taken from the attached connection. Heads are drawn from two computed base
 * corners, and the invalid rectangle grows by the head size so heads reaching past the object's
 * rectangle are repainted. The settings are also exposed as property editors and, for two of them,
 * as scripting properties. The attached colour is a cache that keeps its value until
 * RefreshAttachColour reads it again.
 */
#include "shapes/1DOb.h"

#include <algorithm>
#include <cmath>

#include "model/Connection.h"
#include "model/DumpContext.h"
#include "model/HyperPage.h"
#include "model/PropChoice.h"
#include "platform/DC.h"
#include "platform/IntMath.h"
#include "shapes/ShapePropIds.h"

VX_IMPLEMENT_SERIAL(C1DOb, CHyperDrawOb, 0)

namespace P = vx::prop;

const std::array<CHyperDrawOb::Choice, 4> C1DOb::kArrowheadChoices = {
    {{"0 - { ----- } None", 0}, {"1 - { ----> }", 1}, {"2 - { <---- }", 2}, {"3 - { <---> } Both", 3}}};

const std::array<CHyperDrawOb::Choice, 3> C1DOb::kArrowheadStyleChoices = {{{"Fill", 0}, {"Outline", 1}, {"Open", 2}}};

// The object's own colour wins, then the colour cached from the attached connection, then the
// system button text colour; -1 means unset at each level.
COLORREF C1DOb::GetForeColor() const {
    if (foreColorField() != -1) return foreColorField();
    if (attachColour_ != -1) return attachColour_;
    return vx::GetSysColor(vx::SysColor::ButtonText);
}

// Out-of-range values draw as 0, no heads.
int C1DOb::EffectiveArrowhead() const { return (arrowhead_ >= 0 && arrowhead_ <= 3) ? arrowhead_ : 0; }

int C1DOb::EffectiveArrowheadStyle() const {
    return (arrowheadStyle_ >= kArrowFill && arrowheadStyle_ <= kArrowOpen) ? arrowheadStyle_ : kArrowFill;
}

void C1DOb::RefreshAttachColour() {
    CConnection* c = GetConnection();
    attachColour_ = c ? c->AttachedColour() : -1;
}

// Example: tail (0,0), tip (100,0), height 10 give g 0.1, q (90,0), u 0 and v 10, so c1 is (100 +
// 10·cos(-150°), 10·sin(-150°)), truncated to (91,-5), and c2 is (91,5). Height -1 sizes the head
// at a fifth of the line's length; a zero-length line with height -1 puts both corners on the tip.
void C1DOb::ArrowheadCorners(CPoint tail, CPoint tip, int height, CPoint& c1, CPoint& c2) {
    const double px = tip.x, py = tip.y;
    const double len = std::hypot(px - tail.x, py - tail.y);
    double u = 0.0, v = 0.0;
    if (height != -1 && len == 0.0) {
        // No direction: the head points along +x.
        v = std::abs(double(height));
    } else {
        const double g = height == -1 ? 0.2 : double(height) / len;
        const double qx = (1 - g) * px + g * tail.x, qy = (1 - g) * py + g * tail.y;
        const double dx = px - qx, dy = py - qy;
        u = (dx == 0.0 && dy == 0.0) ? 0.0 : std::atan2(dy, dx);
        v = std::hypot(dx, dy);
    }
    // 2.618 radians is 150 degrees: an equilateral head of side v.
    c1 = CPoint(vx::TruncInt(px + v * std::cos(u - 2.618)), vx::TruncInt(py + v * std::sin(u - 2.618)));
    c2 = CPoint(vx::TruncInt(px + v * std::cos(u + 2.618)), vx::TruncInt(py + v * std::sin(u + 2.618)));
}

void C1DOb::DrawArrowhead(CDC& dc, CPoint tail, CPoint tip, int height, int style) {
    CPoint c1, c2;
    ArrowheadCorners(tail, tip, height, c1, c2);
    const LOGPEN cur = dc.GetCurrentPen().logPen();
    // A solid pen of the current width and colour, so heads on a dashed line are drawn solid,
    // while a null pen stays null.
    const CPen solid(cur.lopnStyle == PS_NULL ? PS_NULL : PS_SOLID, cur.lopnWidth.x, cur.lopnColor);
    const CPen old = dc.SelectObject(solid);
    if (style == kArrowOpen) {
        dc.MoveTo(tip);
        dc.LineTo(c1);
        dc.MoveTo(tip);
        dc.LineTo(c2);
    } else {
        // The tip is repeated to close the triangle.
        const CPoint pts[4] = {tip, c1, c2, tip};
        dc.Polygon(pts, 4);
    }
    dc.SelectObject(old);
}

CRect C1DOb::GetInvalidRect(CDC* dc) {
    CRect r = CHyperDrawOb::GetInvalidRect(dc);
    if (arrowhead_ == 0) return r;
    int64_t grow = arrowheadHeight_;
    if (arrowheadHeight_ == -1) {
        // A head a fifth of the line's length.
        const CRect& rect = Rect();
        // Matches the fifth used by ArrowheadCorners, with +1 covering the truncation; a 300 by
        // 400 rectangle has diagonal 500 and grows by 101.
        grow = int64_t(std::hypot(double(rect.Width()), double(rect.Height())) / 5) + 1;
    }
    const CObTracker* t = GetTracker();
    if (t && t->style != 0) grow -= 8;
    // Keeps the growth at least 1 after the tracker reduction and no more than INT16_MAX.
    grow = std::clamp<int64_t>(grow, 1, INT16_MAX);
    r.InflateRect(int32_t(grow), int32_t(grow));
    return r;
}

void C1DOb::CopyFrom(const CHyperOb& other) {
    // A self-copy returns early; a source that is not a C1DOb copies only the base fields and
    // leaves these unchanged.
    if (this == &other) return;
    CHyperDrawOb::CopyFrom(other);
    if (const auto* o = DynamicDowncast<C1DOb>(&other)) {
        arrowhead_ = o->arrowhead_;
        arrowheadHeight_ = o->arrowheadHeight_;
        attachColour_ = o->attachColour_;
        arrowheadStyle_ = o->arrowheadStyle_;
    }
}

void C1DOb::ApplyViewDefaults() {
    // Only the arrowhead choice comes from the view's drawing defaults, and only when they are
    // enabled; the base class then applies its own.
    if (const CDrawDefaults* d = view_ && view_->link() ? view_->link()->DrawDefaults() : nullptr; d && d->enabled)
        arrowhead_ = d->arrowhead;
    CHyperDrawOb::ApplyViewDefaults();
}

std::unique_ptr<CPropOb> C1DOb::CreateProperty(int id, bool withChoices) {
    switch (id) {
        case P::kArrowhead: {
            auto item = std::make_unique<CPropCombo>(id, &arrowhead_);
            if (withChoices)
                for (const auto& c : kArrowheadChoices) item->AddChoice(c.text, c.value);
            return item;
        }
        case P::kArrowheadHeight:
            // The head height editor is limited to 2..32.
            return std::make_unique<CPropInt>(id, &arrowheadHeight_, true, 2, 32);
        case P::kArrowheadStyle: {
            auto item = std::make_unique<CPropCombo>(id, &arrowheadStyle_);
            if (withChoices)
                for (const auto& c : kArrowheadStyleChoices) item->AddChoice(c.text, c.value);
            return item;
        }
        default:
            return CHyperDrawOb::CreateProperty(id, withChoices);
    }
}

void C1DOb::AddProperties(CPropList& list, bool withChoices) {
    CHyperDrawOb::AddProperties(list, withChoices);
    AddProperty(list, P::kArrowhead, withChoices);
    AddProperty(list, P::kArrowheadHeight, withChoices);
    AddProperty(list, P::kArrowheadStyle, withChoices);
}

namespace {

using vx::DispProp;
using vx::Variant;
using T = Variant::Type;

vx::DispMember Field(const char* name, int id, int32_t (C1DOb::*get)() const, void (C1DOb::*set)(int32_t)) {
    return DispProp<C1DOb>(
        name, id, T::Long, [get](C1DOb& o) { return Variant((o.*get)()); },
        [set](C1DOb& o, const Variant& v) {
            (o.*set)(v.ToLong());
            // A script's write lays the object out again at once.
            o.Update(1, 0);
        });
}

}  // namespace

const vx::DispatchTable& C1DOb::DispatchTableOf() {
    // Chains to the base table, so scripts reach the base properties too; the arrowhead style and
    // the attached colour are not exposed here.
    static const vx::DispatchTable table(&CHyperDrawOb::DispatchTableOf(),
                                         {
                                             Field("Arrowhead", 1329, &C1DOb::arrowhead, &C1DOb::setArrowhead),
                                             Field("ArrowheadHeight", 1330, &C1DOb::arrowheadHeight,
                                                   &C1DOb::setArrowheadHeight),
                                         });
    return table;
}

const vx::DispatchTable& C1DOb::GetDispatchTable() const { return DispatchTableOf(); }

void C1DOb::Dump(CDumpContext& dc) const {
    CHyperDrawOb::Dump(dc);
    dc.Field("Arrowhead", int64_t(arrowhead_));
    dc.Field("ArrowheadHeight", int64_t(arrowheadHeight_));
    dc.Field("AttachColour", int64_t(attachColour_));
    dc.Field("ArrowheadStyle", int64_t(arrowheadStyle_));
}
