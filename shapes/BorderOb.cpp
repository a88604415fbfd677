/*
 * Implements the border shape: an upright rectangle drawn with a plain solid outline or one of the
 * 3-D band styles, plus a fill and an L-shaped shadow; a rotated border draws only its outline.
 * DrawShape sets the order of drawing: DrawBorder paints the band and shrinks the working
 * rectangle by it, DrawShadow uses the full rectangle, and the fill and outline use whatever is
 * left. EffectiveStyle turns the style bit set into one style, which both DrawShape and DrawBorder
 * read, and the hidden bit turns off border, fill, shadow and outline together. Storage, copying,
 * the property items and the automation table all read and write the same hiliteColor_ and
 * borderStyle_ fields.
 */
#include "shapes/BorderOb.h"

#include <algorithm>

#include "command/CommandIds.h"
#include "model/Archive.h"
#include "model/DumpContext.h"
#include "model/HyperPage.h"
#include "model/PropChoice.h"
#include "model/PropIds.h"
#include "platform/DC.h"
#include "shapes/RectOb.h"
#include "shapes/ShapePropIds.h"

VX_IMPLEMENT_SERIAL(CBorderOb, CHyperDrawOb, 0)

namespace P = vx::prop;

// The labels are numbered 0 to 3, but "3 - Raised" stores 4, which is the kRaised bit, so picking
// it from the combo sets borderStyle_ to 4.
const std::array<CHyperDrawOb::Choice, 4> CBorderOb::kStyleChoices = {
    {{"0 - Normal", 0}, {"1 - 3D", 1}, {"2 - Sunken", 2}, {"3 - Raised", 4}}};

CBorderOb::CBorderOb() {
    snaps_.setOwner(this);
    // The margin is set one unit wider than the pen. HitTest keeps a hit band of max(innerMargin_,
    // 10) units inside each edge.
    innerMargin_ = penWidth_ + 1;
}

// With a rotation angle this reports no shadow, so DrawShadow draws nothing while the shape is
// turned. With no tracker the border counts as upright.
bool CBorderOb::GetShadowStyle(int& out) const {
    const CObTracker* t = GetTracker();
    if (t && t->rotateAngle != 0.0) return false;
    out = shadowStyle_;
    return true;
}

int CBorderOb::EffectiveStyle() const {
    // A bit set: the 3-D bit wins over sunken, sunken over raised; without
    // any of them the border is normal.
    if (borderStyle_ & kEtched) return kEtched;
    if (borderStyle_ & kSunken) return kSunken;
    if (borderStyle_ & kRaised) return kRaised;
    // Other bits are ignored here: 0x8000 alone gives kNormal, and IsHidden reads that bit
    // separately.
    return kNormal;
}

int CBorderOb::GetToolStringId() const { return vx::tool::kBorder; }

void CBorderOb::RecalcHandles() {
    // SetPenMinSize runs before the base recalculation so that the base handle layout sees its
    // result.
    SetPenMinSize();
    CHyperDrawOb::RecalcHandles();
}

void CBorderOb::ApplyViewDefaults() { ApplyBoxDefaults(snaps_, kDefaultSnapMask); }

int CBorderOb::HitTest(int x, int y) {
    // Only a transparent, ungrouped border is hollow. For the rect (0,0,100,100) with margin 2, m
    // is 10 and the inner rect is (10,10,90,90): (50,50) returns -1 and (5,50) keeps the base hit.
    // Grouped or opaque borders hit over their whole body.
    if (IsRotated()) return CHyperDrawOb::HitTest(x, y);
    const int hit = CHyperOb::HitTest(x, y);
    if (hit != vx::kHitInside || !IsTransparent() || groupId() >= 0) return hit;
    CRect inner = Rect().Normalized();
    const int m = std::max(innerMargin_, 10);
    inner.DeflateRect(m, m);
    return inner.PtInRect(CPoint(x, y)) ? -1 : hit;
}

bool CBorderOb::HollowInteriorAt(CPoint p) {
    if (!IsTransparent() || groupId() >= 0) return false;
    if (IsRotated()) return HitTestTurned(p.x, p.y, false) == vx::kHitInside;
    CRect r = Rect().Normalized();
    // The rectangle grows by one on the right and bottom because PtInRect leaves those edges out,
    // so points on the drawn edge still count as interior.
    r.right += 1;
    r.bottom += 1;
    return r.PtInRect(p);
}

// ---- drawing ----

void CBorderOb::DrawShape(CDC& dc) {
    // The rotated path skips fill, band and shadow and draws the outline only when there is a pen.
    if (IsRotated()) {
        // Neither 3-D styles nor shadows while rotated.
        if (penWidth_ != 0 && !IsHidden()) DrawOutline(dc);
        return;
    }
    CRect r = Rect().Normalized();
    // DrawBorder shrinks r by the band it paints, while u keeps the full rectangle for the shadow
    // and the band geometry.
    const CRect u = r;
    // SaveDC and the RestoreDC at the end put back the pen, brush and background settings that the
    // steps below select.
    dc.SaveDC();
    if (!IsHidden()) {
        DrawBorder(dc, r, u);
        DrawShadow(dc, u);
    }
    // The fill goes into r after DrawBorder has shrunk it, so the fill sits inside the band rather
    // than over it.
    if (!IsTransparent() && !IsHidden()) {
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(GetBackColor());
        dc.FillRect(r, MakeBrush());
    }
    // Only the normal style gets a pen outline; the 3-D styles show their edge through the band
    // DrawBorder painted.
    if (penWidth_ != 0 && !IsHidden() && EffectiveStyle() == kNormal) {
        int width = penWidth_;
        // Below 100 percent zoom a one-unit pen is passed to DrawWidth as 0 rather than 1.
        if (width == 1 && ZoomOf(dc) < 100) width = 0;
        dc.SelectObject(CPen(PS_SOLID, DrawWidth(width), GetForeColor()));
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(r);
    }
    dc.RestoreDC(-1);
}

void CBorderOb::DrawBorder(CDC& dc, CRect& r, const CRect& u) {
    const int style = EffectiveStyle();
    // The normal style leaves r untouched, so the fill covers the full rectangle.
    if (style == kNormal) return;
    const bool printing = dc.IsPrinting();
    const COLORREF band = GetForeColor();
    // A highlight colour of -1 means the system button-face colour.
    const COLORREF light = hiliteColor_ == -1 ? vx::GetSysColor(vx::SysColor::ButtonFace) : hiliteColor_;
    const int w = vx::shapes::BandCount(penWidth_, u);
    // On screen the etched style uses the stock etched edge and takes two units from each side.
    if (style == kEtched && !printing) {
        vx::shapes::DrawEtchedEdge(dc, r);
        r.DeflateRect(2, 2);
        return;
    }
    // When printing, the etched style is built by hand: first trim the right and bottom by one,
    // then draw w-1 rings of band colour.
    if (style == kEtched) {
        r.right -= 1;
        r.bottom -= 1;
    }
    const int n = style == kEtched ? w - 1 : w;
    // Each ring is a one-unit frame followed by a one-unit shrink, so after the loop r has moved
    // in by n units on every side.
    for (int i = 0; i < n; ++i) {
        dc.FrameRect(r, band);
        r.DeflateRect(1, 1);
    }
    if (style == kEtched) {
        // The printed etch ends with one light frame offset one unit down and right from the
        // original rectangle, then takes one more unit from r.
        dc.FrameRect(CRect(u.left + 1, u.top + 1, u.right, u.bottom), light);
        r.DeflateRect(1, 1);
        return;
    }
    dc.SaveDC();
    dc.SelectObject(CPen(PS_SOLID, 1, light));
    CRect v = u;
    // The light lines are drawn over the rings just framed, one per ring moving inward. Sunken
    // lights the bottom and right edges, raised lights the left and top. So with w = 3 and raised,
    // the top-left of the band shows light and the bottom-right keeps the band colour.
    for (int i = 0; i < w; ++i) {
        if (style == kSunken) {
            dc.MoveTo(v.left + 1, v.bottom - 1);
            dc.LineTo(v.right - 1, v.bottom - 1);
            dc.LineTo(v.right - 1, v.top);
        } else {
            dc.MoveTo(v.left, v.bottom - 1);
            dc.LineTo(v.left, v.top);
            dc.LineTo(v.right, v.top);
        }
        v.DeflateRect(1, 1);
    }
    dc.RestoreDC(-1);
}

void CBorderOb::DrawShadow(CDC& dc, const CRect& r) {
    int style = 0;
    // Shadow style 0, or any rotation, draws nothing.
    if (!GetShadowStyle(style) || style == 0) return;
    const int d = kShadowDistance;
    const int L = r.left, T = r.top, R = r.right, B = r.bottom;
    CRect a, b;
    // Each case is a strip d thick along one horizontal edge and a strip d wide along one vertical
    // edge, both shifted by d. Case 1 goes up-left, 3 down-left, 4 up-right, and every other
    // value, 2 included, down-right; in that case a = (L+d, B, R+d, B+d) runs under the bottom
    // edge.
    switch (style) {
        case 1: a = CRect(L - d, T - d, R - d, T); b = CRect(L - d, T - d, L, B - d); break;
        case 3: a = CRect(L - d, B, R - d, B + d); b = CRect(L - d, T + d, L, B + d); break;
        case 4: a = CRect(L + d, T - d, R + d, T); b = CRect(R, T - d, R + d, B - d); break;
        default: a = CRect(L + d, B, R + d, B + d); b = CRect(R, T + d, R + d, B + d); break;
    }
    const COLORREF c = vx::GetSysColor(vx::SysColor::ButtonShadow);
    // Normalizing keeps the strips fillable when the rectangle's corners are reversed.
    dc.FillSolidRect(a.Normalized(), c);
    dc.FillSolidRect(b.Normalized(), c);
}

// ---- copying, storage, dump ----

void CBorderOb::CopyFrom(const CHyperOb& other) {
    // Copying onto itself returns at once. The border fields below are taken only when the source
    // is a border or derives from one; any other source gives just the base fields.
    if (this == &other) return;
    CHyperDrawOb::CopyFrom(other);
    if (const auto* o = DynamicDowncast<CBorderOb>(&other)) {
        hiliteColor_ = o->hiliteColor_;
        borderStyle_ = o->borderStyle_;
        innerMargin_ = o->innerMargin_;
    }
}

void CBorderOb::Serialize(CArchive& ar) {
    SerializeBase(ar);
    // After the base record comes a version-1 block of the draw fields and the two border fields.
    if (ar.IsStoring()) {
        ar.WriteVersion(1);
        ar.WriteInt32(backColorField());
        ar.WriteInt32(foreColorField());
        ar.WriteInt32(penWidth_);
        ar.WriteInt32(penStyle_);
        ar.WriteWordChecked(hatchStyle_, "a border's hatch style");
        ar.WriteWordChecked(shadowStyle_, "a border's shadow style");
        ar.WriteInt32(borderStyle_);
        ar.WriteInt32(hiliteColor_);
        return;
    }
    // Records before version 1 hold no border fields; the stream stays
    // where their tag would begin.
    if (ar.PeekVersion(GetClass()) < 1) return;
    ar.ReadVersion(GetClass());
    // The read order must match the write order above field for field, or every later field is
    // misread.
    SetBackColor(ar.ReadInt32());
    SetForeColor(ar.ReadInt32());
    penWidth_ = ar.ReadInt32();
    penStyle_ = ar.ReadInt32();
    hatchStyle_ = ar.ReadWord();
    shadowStyle_ = ar.ReadWord();
    borderStyle_ = ar.ReadInt32();
    hiliteColor_ = ar.ReadInt32();
}

void CBorderOb::Dump(CDumpContext& dc) const {
    CHyperDrawOb::Dump(dc);
    dc.Field("HiliteColor", int64_t(hiliteColor_));
    dc.Field("BorderStyle", int64_t(borderStyle_));
}

// ---- property items ----

std::unique_ptr<CPropOb> CBorderOb::CreateProperty(int id, bool withChoices) {
    switch (id) {
        case P::kHiliteColor: {
            // The highlight colour is edited through a colour item with a dialog button, and
            // applyOnChoice makes a picked colour apply.
            auto item = std::make_unique<CPropCustColor>(id, &hiliteColor_, CPropOb::kDialogButton);
            item->dialogTitle = P::kTitleColor;
            item->applyOnChoice = 1;
            return item;
        }
        case P::kShapeBorderStyle: {
            auto item = std::make_unique<CPropCombo>(id, &borderStyle_);
            // The combo's choices are filled in only when the caller asks for them.
            if (withChoices)
                for (const auto& c : kStyleChoices) item->AddChoice(c.text, c.value);
            return item;
        }
        default: return CHyperDrawOb::CreateProperty(id, withChoices);
    }
}

void CBorderOb::AddProperties(CPropList& list, bool withChoices) {
    // The base items come first, then the two border items.
    CHyperDrawOb::AddProperties(list, withChoices);
    AddProperty(list, P::kHiliteColor, withChoices);
    AddProperty(list, P::kShapeBorderStyle, withChoices);
}

// ---- automation ----

const vx::DispatchTable& CBorderOb::DispatchTableOf() {
    using vx::Variant;
    // The table is built once, chained to the draw-object table for the inherited members.
    static const vx::DispatchTable table(
        &CHyperDrawOb::DispatchTableOf(),
        {
            vx::DispProp<CBorderOb>(
                "HiliteColor", 1320, Variant::Type::Long, [](CBorderOb& o) { return Variant(o.hiliteColor()); },
                [](CBorderOb& o, const Variant& v) {
                    o.setHiliteColor(v.ToLong());
                    // Each automation setter calls Update(1, 0) after writing, so a change made by
                    // script is recalculated and shown like one made in the editor.
                    o.Update(1, 0);
                }),
            vx::DispProp<CBorderOb>(
                "BorderStyle", -504, Variant::Type::Long, [](CBorderOb& o) { return Variant(o.borderStyle()); },
                [](CBorderOb& o, const Variant& v) {
                    o.setBorderStyle(v.ToLong());
                    o.Update(1, 0);
                }),
        });
    return table;
}

const vx::DispatchTable& CBorderOb::GetDispatchTable() const { return DispatchTableOf(); }
