/*
 * Draws a frame: an optionally filled rectangle with a border in one of several styles and an
 * optional caption that breaks the top edge at the chosen alignment. DrawShape fills and measures
 * the caption, storing its height in captionHeight_, and hands DrawBorder an inner rectangle to
 * shrink ring by ring plus a fixed one for bevel lines. HitTest later reads that stored height to
 * treat a transparent frame as hollow. The style and alignment fields are clamped to known values
 * wherever they are used, and the rest of the file covers copying, storage, property items and
 * automation.
 */
#include "shapes/RectOb.h"

#include <algorithm>

#include "command/CommandIds.h"
#include "model/Archive.h"
#include "model/DumpContext.h"
#include "model/HyperPage.h"
#include "model/PropChoice.h"
#include "model/PropIds.h"
#include "platform/DC.h"
#include "shapes/HyperDrawOb.h"
#include "shapes/ShapePropIds.h"

VX_IMPLEMENT_SERIAL(CRectOb, CHyperOb, 0)

namespace P = vx::prop;

const std::array<CRectOb::Choice, 4> CRectOb::kStyleChoices = {
    {{"0 - Normal", 0}, {"1 - 3D", 1}, {"2 - Sunken", 2}, {"3 - Raised", 3}}};
// The stored values are 0, 6 and 2, not the list positions.
const std::array<CRectOb::Choice, 3> CRectOb::kAlignChoices = {{{"0 - Left", 0}, {"1 - Center", 6}, {"2 - Right", 2}}};

namespace vx::shapes {

void DrawEtchedEdge(CDC& dc, const CRect& rIn) {
    // Rectangles smaller than 2 in either direction get no edge. The outer ring is shadow at top
    // and left and light at bottom and right; the inner ring, when there is room, has the colours
    // swapped.
    const CRect r = rIn.Normalized();
    if (r.Width() < 2 || r.Height() < 2) return;
    const COLORREF shadow = vx::GetSysColor(vx::SysColor::ButtonShadow);
    const COLORREF light = vx::GetSysColor(vx::SysColor::ButtonHighlight);
    auto edge = [&dc](const CRect& e, COLORREF topLeft, COLORREF bottomRight) {
        dc.FillSolidRect(CRect(e.left, e.top, e.right - 1, e.top + 1), topLeft);
        dc.FillSolidRect(CRect(e.left, e.top, e.left + 1, e.bottom - 1), topLeft);
        dc.FillSolidRect(CRect(e.left, e.bottom - 1, e.right, e.bottom), bottomRight);
        dc.FillSolidRect(CRect(e.right - 1, e.top, e.right, e.bottom), bottomRight);
    };
    edge(r, shadow, light);
    CRect inner = r;
    inner.DeflateRect(1, 1);
    if (inner.Width() >= 2 && inner.Height() >= 2) edge(inner, light, shadow);
}

int BandCount(int count, const CRect& r) {
    // Clamps the band count from 0 to half the longer side plus one. Example: a 100 by 50
    // rectangle allows 51, so 200 becomes 51 and -3 becomes 0.
    const int most = std::max(std::abs(r.Width()), std::abs(r.Height())) / 2 + 1;
    return std::clamp(count, 0, most);
}

}  // namespace vx::shapes

CRectOb::CRectOb() = default;

// Values outside kNormal to kRaised draw as kEtched.
int CRectOb::EffectiveStyle() const { return (borderStyle_ >= kNormal && borderStyle_ <= kRaised) ? borderStyle_ : kEtched; }

// Unknown alignments count as left.
int CRectOb::EffectiveAlignment() const {
    return (alignment_ == kLeft || alignment_ == kCentre || alignment_ == kRight) ? alignment_ : kLeft;
}

int CRectOb::GetEditStyle() const {
    switch (EffectiveAlignment()) {
        case kCentre: return 1;
        case kRight: return 2;
        default: return 0;
    }
}

int CRectOb::GetToolStringId() const { return vx::tool::kFrame; }

void CRectOb::RecalcHandles() {
    if (CObTracker* t = GetTracker()) {
        // The minimum size is twice the border width plus one, in 64 bits and clamped from 1 to
        // INT16_MAX. Width 3 gives 7, and a negative width gives 1.
        const int m = int(std::clamp<int64_t>(2 * int64_t(borderWidth_) + 1, 1, INT16_MAX));
        t->minSize = CSize(m, m);
    }
}

void CRectOb::ApplyViewDefaults() {
    if (!GetTracker()) EnsureTracker();
    // A new frame is 100 by 50. The minimum size is set after the base defaults.
    GetTracker()->rect = CRect(0, 0, 100, 50);
    GetTracker()->unrotatedRect = CRect(0, 0, 100, 50);
    CHyperOb::ApplyViewDefaults();
    RecalcHandles();
}

int CRectOb::HitTest(int x, int y) {
    const int hit = CHyperOb::HitTest(x, y);
    // A transparent frame hits inside only on its edge band, which is the caption height wide but
    // at least 10. Example: (0, 0, 100, 50) with caption 10 misses at (50, 25) with -1.
    if (hit != vx::kHitInside || !IsTransparent()) return hit;
    CRect inner = Rect().Normalized();
    const int m = std::max(captionHeight_, 10);
    inner.DeflateRect(m, m);
    return inner.PtInRect(CPoint(x, y)) ? -1 : hit;
}

bool CRectOb::HollowInteriorAt(CPoint p) {
    if (!IsTransparent() || IsRotated()) return false;
    CRect r = Rect().Normalized();
    // Widened by one at right and bottom because PtInRect excludes those edges.
    r.right += 1;
    r.bottom += 1;
    return r.PtInRect(p);
}

// ---- drawing ----

void CRectOb::DrawShape(CDC& dc) {
    const CRect r = Rect().Normalized();
    const COLORREF fill = GetBackColor();
    dc.SaveDC();
    if (!IsTransparent()) dc.FillSolidRect(r, fill);
    // captionHeight_ is border width plus one without text, or the text height with text, and
    // HitTest sees the value from the last draw.
    captionHeight_ = borderWidth_ + 1;
    int tw = 0, th = 0;
    if (!text_.empty()) {
        dc.SelectObject(CFont(GetLogFont(true)));
        const CSize ext = dc.GetTextExtent(text_);
        tw = ext.cx;
        th = ext.cy;
        captionHeight_ = th;
    }
    CRect b = r;
    // The border starts three eighths of the text height down so the top line runs through the
    // caption; e.g. height 16 moves it 6.
    b.top += th * 3 / 8;
    const CRect u = b;
    DrawBorder(dc, b, u);
    if (!text_.empty()) {
        const int left = r.left + 7, right = r.right - 7;
        const int align = EffectiveAlignment();
        int x0 = left;
        // The caption keeps 7 pixels from each side, and right alignment leaves 4 more.
        if (align == kRight) x0 = right - tw - 4;
        else if (align == kCentre) x0 = left + ((right - left) - tw) / 2 - 2;
        CRect caption(x0 + 2, r.top - 2, x0 + tw + 4, r.top + th - 2);
        CRect clipped;
        // The caption is clipped to the span between the margins, and nothing is drawn when that
        // leaves it empty.
        if (clipped.IntersectRect(caption, CRect(left + 2, r.top - 2, right, r.top - 2 + th))) {
            setTextRect(0, clipped);
            // Erases the border line behind the text, also on a transparent
            // frame.
            dc.FillSolidRect(clipped, fill);
            dc.SetTextColor(GetForeColor());
            dc.SetBkMode(TRANSPARENT);
            const unsigned fmt = (align == kRight ? DT_RIGHT : align == kCentre ? DT_CENTER : DT_LEFT) | DT_SINGLELINE |
                                 DT_NOPREFIX | DT_NOCLIP;
            dc.DrawText(text_, clipped, fmt);
        }
    }
    dc.RestoreDC(-1);
}

// b shrinks as rings are drawn and is left as the inner area; u stays fixed for the bevel lines.
// Colours of -1 fall back to the system button colours.
void CRectOb::DrawBorder(CDC& dc, CRect& b, const CRect& u) {
    const int style = EffectiveStyle();
    const bool printing = dc.IsPrinting();
    const COLORREF band = borderColor_ == -1 ? vx::GetSysColor(vx::SysColor::ButtonShadow) : borderColor_;
    const COLORREF light = hiliteColor_ == -1 ? vx::GetSysColor(vx::SysColor::ButtonHighlight) : hiliteColor_;
    const COLORREF fill = GetBackColor();
    const int w = vx::shapes::BandCount(borderWidth_, u);
    // On screen the etched style uses DrawEtchedEdge with a two-pixel inset. When printing it
    // draws bands and a light frame instead.
    if (style == kEtched && !printing) {
        vx::shapes::DrawEtchedEdge(dc, b);
        b.DeflateRect(2, 2);
        return;
    }
    if (style == kEtched) {
        b.right -= 1;
        b.bottom -= 1;
    }
    if (style != kNormal) {
        // Each style except normal draws w rings in the band colour, one fewer for etched.
        const int n = style == kEtched ? w - 1 : w;
        for (int i = 0; i < n; ++i) {
            dc.FrameRect(b, band);
            b.DeflateRect(1, 1);
        }
    }
    dc.SaveDC();
    if (style == kNormal) {
        int width = borderWidth_;
        // The normal style strokes one hollow rectangle with a pen of the border width, clamped
        // from 0 to 4096. Width 1 below 100% zoom becomes 0.
        if (width == 1 && CHyperDrawOb::ZoomOf(dc) < 100) width = 0;
        dc.SelectObject(CPen(PS_SOLID, std::clamp(width, 0, 4096), band));
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(b);
    } else if (style == kEtched) {
        dc.FrameRect(CRect(u.left + 1, u.top + 1, u.right, u.bottom), light);
    } else if (style == kSunken) {
        dc.SelectObject(CPen(PS_SOLID, 1, light));
        // Sunken draws light lines along the bottom and right of each ring. With more than one
        // ring, the innermost gets black top and left and fill-coloured bottom and right.
        for (int j = 0; j < w; ++j) {
            dc.MoveTo(u.left + j + 1, u.bottom - j - 1);
            dc.LineTo(u.right - j - 1, u.bottom - j - 1);
            dc.LineTo(u.right - j - 1, u.top + j);
        }
        if (w > 1) {
            const int j = w - 1;
            dc.SelectObject(CPen(PS_SOLID, 1, vx::RGB(0, 0, 0)));
            dc.MoveTo(u.left + j, u.bottom - j - 2);
            dc.LineTo(u.left + j, u.top + j);
            dc.LineTo(u.right - j - 1, u.top + j);
            dc.SelectObject(CPen(PS_SOLID, 1, fill));
            dc.MoveTo(u.left + j + 1, u.bottom - j - 1);
            dc.LineTo(u.right - j - 1, u.bottom - j - 1);
            dc.LineTo(u.right - j - 1, u.top + j);
        }
    } else {
        // The remaining style (raised) lights each ring's top and left. With more than one ring,
        // the outermost bottom and right go black and the innermost top and left take the fill
        // colour.
        dc.SelectObject(CPen(PS_SOLID, 1, light));
        for (int k = 0; k < w; ++k) {
            dc.MoveTo(u.left + k, u.bottom - k - 2);
            dc.LineTo(u.left + k, u.top + k);
            dc.LineTo(u.right - k - 1, u.top + k);
        }
        if (w > 1) {
            const int k = w - 1;
            dc.SelectObject(CPen(PS_SOLID, 1, vx::RGB(0, 0, 0)));
            dc.MoveTo(u.left, u.bottom - 1);
            dc.LineTo(u.right - 1, u.bottom - 1);
            dc.LineTo(u.right - 1, u.top - 1);
            dc.SelectObject(CPen(PS_SOLID, 1, fill));
            dc.MoveTo(u.left + k, u.bottom - k - 2);
            dc.LineTo(u.left + k, u.top + k);
            dc.LineTo(u.right - k - 1, u.top + k);
        }
    }
    dc.RestoreDC(-1);
}

// ---- copying, storage, dump ----

void CRectOb::CopyFrom(const CHyperOb& other) {
    if (this == &other) return;
    CHyperOb::CopyFrom(other);
    // Frame fields are copied only from another CRectOb.
    if (const auto* o = DynamicDowncast<CRectOb>(&other)) {
        borderColor_ = o->borderColor_;
        borderWidth_ = o->borderWidth_;
        hiliteColor_ = o->hiliteColor_;
        borderStyle_ = o->borderStyle_;
        text_ = o->text_;
        alignment_ = o->alignment_;
        captionHeight_ = o->captionHeight_;
    }
}

void CRectOb::Serialize(CArchive& ar) {
    SerializeBase(ar);
    if (ar.IsStoring()) {
        // Fields are written in a fixed order, with the font between the foreground and highlight
        // colours, and the reader must follow it.
        ar.WriteVersion(0);
        ar.WriteInt32(backColorField());
        ar.WriteInt32(borderColor_);
        ar.WriteInt32(borderWidth_);
        ar.WriteInt32(borderStyle_);
        ar.WriteString(text_);
        ar.WriteInt32(alignment_);
        ar.WriteInt32(foreColorField());
        font().Serialize(ar);
        ar.WriteInt32(hiliteColor_);
        return;
    }
    const int version = ar.ReadVersion(GetClass());
    SetBackColor(ar.ReadInt32());
    borderColor_ = ar.ReadInt32();
    borderWidth_ = ar.ReadInt32();
    borderStyle_ = ar.ReadInt32();
    text_ = ar.ReadString();
    alignment_ = ar.ReadInt32();
    SetForeColor(ar.ReadInt32());
    font().Serialize(ar);
    // Records with a version of 0 or more always hold the highlight colour; otherwise it is read
    // only if marker 2 is present.
    if (version >= 0 || ar.ReadMarker(CArchive::kMarker2)) hiliteColor_ = ar.ReadInt32();
}

void CRectOb::Dump(CDumpContext& dc) const {
    CHyperOb::Dump(dc);
    dc.Field("BorderColor", int64_t(borderColor_));
    dc.Field("BorderWidth", int64_t(borderWidth_));
    dc.Field("HiliteColor", int64_t(hiliteColor_));
    dc.Field("BorderStyle", int64_t(borderStyle_));
    dc.Field("Text", text_);
    dc.Field("Alignment", int64_t(alignment_));
}

// ---- property items ----

namespace {

std::unique_ptr<CPropOb> ColourItem(int id, COLORREF* member) {
    // Opens as a dialog button and applies when a choice is made.
    auto item = std::make_unique<CPropCustColor>(id, member, CPropOb::kDialogButton);
    item->dialogTitle = P::kTitleColor;
    item->applyOnChoice = 1;
    return item;
}

template <size_t N>
std::unique_ptr<CPropOb> Choices(int id, int32_t* member, const std::array<CRectOb::Choice, N>& list, bool with) {
    auto item = std::make_unique<CPropCombo>(id, member);
    // The combo lists its entries only when choices are requested.
    if (with)
        for (const auto& c : list) item->AddChoice(c.text, c.value);
    return item;
}

}  // namespace

std::unique_ptr<CPropOb> CRectOb::CreateProperty(int id, bool withChoices) {
    switch (id) {
        case P::kBorderColor: return ColourItem(id, &borderColor_);
        case P::kHiliteColor: return ColourItem(id, &hiliteColor_);
        case P::kShapeBorderStyle: return Choices(id, &borderStyle_, kStyleChoices, withChoices);
        case P::kBorderWidth: {
            // The border width is limited to half the frame width minus one, at least 0; width 100
            // allows 49.
            const int most = std::max(0, (Rect().Normalized().Width() - 1) / 2);
            return std::make_unique<CPropInt>(id, &borderWidth_, true, 0, most);
        }
        case P::kText: return std::make_unique<CPropStr>(id, &text_, kMaxText);
        case P::kAlignment: return Choices(id, &alignment_, kAlignChoices, withChoices);
        default: return CHyperOb::CreateProperty(id, withChoices);
    }
}

void CRectOb::AddProperties(CPropList& list, bool withChoices) {
    CHyperOb::AddProperties(list, withChoices);
    // The frame items follow the base items in this order.
    for (int id : {P::kBorderColor, P::kHiliteColor, P::kShapeBorderStyle, P::kBorderWidth, P::kText, P::kAlignment})
        AddProperty(list, id, withChoices);
}

// ---- automation ----

namespace {

using vx::DispProp;
using vx::Variant;
using T = Variant::Type;

template <class G, class S>
vx::DispMember Long(const char* name, int id, G get, S set) {
    return DispProp<CRectOb>(
        name, id, T::Long, [get](CRectOb& o) { return Variant(int32_t(get(o))); },
        [set](CRectOb& o, const Variant& v) {
            set(o, v.ToLong());
            // Each write goes through the setter and then updates the object.
            o.Update(1, 0);
        });
}

vx::DispMember TextMember(const char* name, int id) {
    return DispProp<CRectOb>(
        name, id, T::String, [](CRectOb& o) { return Variant(o.text()); },
        [](CRectOb& o, const Variant& v) {
            o.SetText(v.ToString());
            o.Update(1, 0);
        });
}

}  // namespace

const vx::DispatchTable& CRectOb::DispatchTableOf() {
    // Text appears twice: by name and as the default value.
    static const vx::DispatchTable table(
        &CHyperOb::DispatchTableOf(),
        {
            Long("HiliteColor", 1329, [](CRectOb& o) { return o.hiliteColor(); },
                 [](CRectOb& o, int32_t v) { o.setHiliteColor(v); }),
            Long("BorderStyle", -504, [](CRectOb& o) { return o.borderStyle(); },
                 [](CRectOb& o, int32_t v) { o.setBorderStyle(v); }),
            TextMember("Text", 1331),
            // The caption colour, which scripts know as the border colour.
            Long("BorderColor", 1332, [](CRectOb& o) { return o.foreColorField(); },
                 [](CRectOb& o, int32_t v) { o.SetForeColor(v); }),
            Long("Alignment", 1333, [](CRectOb& o) { return o.alignment(); },
                 [](CRectOb& o, int32_t v) { o.setAlignment(v); }),
            Long("BorderWidth", 1335, [](CRectOb& o) { return o.borderWidth(); },
                 [](CRectOb& o, int32_t v) { o.setBorderWidth(v); }),
            // Text is the object's value.
            TextMember("Text", vx::DISPID_VALUE),
        });
    return table;
}

const vx::DispatchTable& CRectOb::GetDispatchTable() const { return DispatchTableOf(); }
