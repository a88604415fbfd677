/*
 * Text block shape built on CBorderOb that word-wraps its text inside the border box and grows the
 * block downward to fit it. Update measures the text on a separate measuring surface at 100 % and
 * raises the bottom edge. DrawShape draws the border first, then the text, and records two
 * rectangles through setTextRect: slot 1 is the text box and slot 0 is the area the text actually
 * covers. The orientation lives in the font's escapement. Any text with a non-zero escapement,
 * whether it comes from rotating the block or from an orientation code, is drawn by DrawOneLine as
 * a single run turned about the block's centre. The remaining members handle storage, property
 * items and the automation table.
 */
#include "shapes/TextOb.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <optional>

#include "command/CommandIds.h"
#include "model/Archive.h"
#include "model/DumpContext.h"
#include "model/HyperPage.h"
#include "model/PropChoice.h"
#include "model/PropIds.h"
#include "model/ViewLink.h"
#include "platform/Fonts.h"
#include "platform/IntMath.h"
#include "platform/PainterDC.h"
#include "shapes/ShapePropIds.h"
#include "shapes/TextMeasure.h"

VX_IMPLEMENT_SERIAL(CTextOb, CBorderOb, 0)

namespace P = vx::prop;

const std::array<CHyperDrawOb::Choice, 3> CTextOb::kAlignChoices = {
    {{"0 - Left", kLeft}, {"1 - Center", kCentre}, {"2 - Right", kRight}}};
const std::array<CHyperDrawOb::Choice, 3> CTextOb::kOrientationChoices = {
    {{"0 - Horizontal", kHorizontal},
     {"1 - Vertical Up", kVerticalUp},
     {"2 - Vertical Down", kVerticalDown}}};
// The value is the stored border-style code, so the fourth entry is labelled 3 but stores 4.
const std::array<CHyperDrawOb::Choice, 5> CTextOb::kTextStyleChoices = {{{"0 - Normal", 0},
                                                                         {"1 - 3D", 1},
                                                                         {"2 - Sunken", 2},
                                                                         {"3 - Raised", 4},
                                                                         {"4 - Disable", kHidden}}};

using vx::shapes::AlignFormat;
using vx::shapes::CanMeasureText;
using vx::shapes::MeasureSurface;

CTextOb::CTextOb() {
    // penWidth_ is set first so the margin derives from it: with no border line the text sits one
    // unit inside the block.
    penWidth_ = 0;
    innerMargin_ = penWidth_ + 1;
}

// Only lfEscapement is written here; GetLogFont(true) and Serialize copy it into lfOrientation.
void CTextOb::setOrientation(int32_t e) {
    font().logFont().lfEscapement = e;
}

// Any stored code other than the three draws centred; for example, a stored 1 draws as kCentre.
int CTextOb::EffectiveAlignment() const {
    return (alignment_ == kLeft || alignment_ == kRight || alignment_ == kCentre) ? alignment_
                                                                                  : kCentre;
}

// Unknown codes have already become kCentre, so they map to 1 like centre.
int CTextOb::GetEditStyle() const {
    switch (EffectiveAlignment()) {
        case kLeft:
            return 0;
        case kRight:
            return 2;
        default:
            return 1;
    }
}

int CTextOb::GetToolStringId() const {
    return vx::tool::kText;
}

int CTextOb::HitTest(int x, int y) {
    // Text is drawn all over a block, transparent or not: a turned block is
    // hit anywhere inside its outline.
    return HitTestTurned(x, y, false);
}

// scalable_ is refreshed on every DrawShape, so this reflects the font as of the last draw. Text
// containing any CR or LF is never rotatable.
bool CTextOb::CanRotate() const {
    return text_.find_first_of("\r\n") == std::string::npos && scalable_ != 0 && dfltCanRot();
}

// With `resolved` false the stored record comes back untouched. Otherwise the escapement is
// cleared before ResolveFont, so that a record holding only an escapement is still treated as
// automatic. It is then restored into both escapement and orientation.
LOGFONT CTextOb::GetLogFont(bool resolved) const {
    LOGFONT own = font().logFont();
    if (!resolved) return own;
    // A record holding only an escapement is still automatic.
    const int32_t escapement = own.lfEscapement;
    own.lfEscapement = 0;
    own.lfOrientation = 0;
    LOGFONT lf = ResolveFont(own);
    lf.lfEscapement = escapement;
    lf.lfOrientation = escapement;
    return lf;
}

CRect CTextOb::TextBox() const {
    CRect b = GetTracker() ? GetTracker()->rect.Normalized() : CRect(0, 0, 100, 20);
    // The margin is penWidth_ + 1, clamped to 0..INT16_MAX so that negative or huge stored widths
    // cannot overflow. With pen width 0 the default 100×20 box becomes (1, 1, 99, 19).
    const int m = int(std::clamp<int64_t>(int64_t(penWidth_) + 1, 0, INT16_MAX));
    b.DeflateRect(m, m);
    return b;
}

int CTextOb::MeasureTextHeight(CDC& dc, int width) const {
    LOGFONT lf = GetLogFont(true);
    lf.lfEscapement = lf.lfOrientation = 0;
    dc.SaveDC();
    dc.SelectObject(CFont(lf));
    // The text is measured upright, with the width forced to at least 1. SaveDC/RestoreDC(-1) puts
    // the caller's font back, and the return value is the wrapped height.
    CRect r(0, 0, std::max(1, width), 0);
    const int h = dc.DrawText(
        text_, r, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT | AlignFormat(EffectiveAlignment()));
    dc.RestoreDC(-1);
    return h;
}

void CTextOb::Update(int /*recalc*/, int hint) {
    if (!GetTracker()) EnsureTracker();
    // Growth only happens for non-empty, ungrouped, unrotated text when measuring is possible. For
    // example, with box.top 1, a text height of 32 and pw 1, the bottom becomes 34, so a block
    // whose bottom was 20 grows to 34.
    if (!text_.empty() && groupId() < 0 && !IsRotated() && CanMeasureText()) {
        CPainterDC dc(&MeasureSurface());
        const CRect box = TextBox();
        const int pw = int(std::clamp<int64_t>(int64_t(penWidth_) + 1, 0, INT16_MAX));
        const int64_t bottom = int64_t(box.top) + MeasureTextHeight(dc, box.Width()) + pw;
        CRect r = Rect();
        // The block grows; it never shrinks.
        if (r.bottom < bottom) {
            // The sum is computed in 64 bits and saturated, so a huge text height cannot wrap the
            // edge around.
            r.bottom = vx::Saturate32(bottom);
            SetRect(r);
        }
    }
    // The base is always called with recalc 1, whatever was passed in.
    CBorderOb::Update(1, hint);
}

// ---- drawing ----

void CTextOb::DrawShape(CDC& dc) {
    CBorderOb::DrawShape(dc);
    const CRect b = TextBox();
    // Slot 1 is recorded even for empty text, before the early return.
    setTextRect(1, b);
    if (text_.empty()) return;

    LOGFONT lf = GetLogFont(true);
    scalable_ = vx::IsScalableFont(lf) ? 1 : 0;
    if (scalable_ && IsRotated()) {
        // The escapement turns counterclockwise, the rotation clockwise.
        lf.lfEscapement = lf.lfOrientation = vx::TruncInt(RotateAngle() * -10.0);
    }
    dc.SaveDC();
    dc.SetTextColor(GetForeColor());
    dc.SetBkMode(TRANSPARENT);
    if (lf.lfEscapement == 0) {
        dc.SelectObject(CFont(lf));
        // Lines break where they do at 100 %, where the block was sized, so
        // that no zoom wraps a line more and cuts the last one off.
        std::optional<CPainterDC> measure;
        if (CanMeasureText()) {
            measure.emplace(&MeasureSurface());
            measure->SelectObject(CFont(lf));
            // The callback makes line breaking use widths from the measuring surface at 100 %, not
            // from the zoomed DC.
            dc.SetLayoutWidths([&measure](std::string_view t) { return double(measure->GetTextExtent(t).cx); });
        }
        // Reset is declared after `measure`, so it is destroyed first: the callback is cleared
        // before the measuring DC it captures goes away.
        struct Reset {
            CDC& dc;
            ~Reset() { dc.SetLayoutWidths(nullptr); }
        } reset{dc};
        const int align = EffectiveAlignment();
        const unsigned fmt = DT_WORDBREAK | DT_NOPREFIX | AlignFormat(align);
        CRect t = b;
        dc.DrawText(text_, t, fmt | DT_CALCRECT);
        CRect m;
        // The measured rectangle is clipped to the box. With no overlap, an empty rectangle at the
        // box's top-left corner stands in for it.
        if (!m.IntersectRect(t, b)) m = CRect(b.left, b.top, b.left, b.top);
        // The text is centred vertically and then shifted by the free width. For example, a box 98
        // wide with text 40 wide gives free = 58: right alignment moves the text by 58 and centre
        // alignment by 29.
        m.OffsetRect(0, (b.Height() - m.Height()) / 2);
        const int free = b.Width() - m.Width();
        if (align == kRight)
            m.OffsetRect(free, 0);
        else if (align == kCentre)
            m.OffsetRect(free / 2, 0);
        setTextRect(0, m);
        dc.DrawText(text_, m, fmt);
    } else {
        // A non-zero escapement comes either from the rotation above or from an orientation code.
        DrawOneLine(dc, lf);
    }
    dc.RestoreDC(-1);
    // The font's escapement stays what it was; only the drawing font turned.
}

void CTextOb::DrawOneLine(CDC& dc, LOGFONT lf) {
    // Measured upright, drawn turned.
    LOGFONT upright = lf;
    upright.lfEscapement = upright.lfOrientation = 0;
    dc.SelectObject(CFont(upright));
    std::string line = text_;
    // Line breaks become spaces, so the whole text is drawn as one run.
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    const CSize ext = dc.GetTextExtent(line);
    const CRect u = GetTracker()->unrotatedRect.Normalized();
    const double cx = u.left + u.Width() / 2.0, cy = u.top + u.Height() / 2.0;
    // The run goes along the block's width when it turns with the block,
    // along its height when written vertically in an upright block.
    const bool vertical = !IsRotated() && std::abs(lf.lfEscapement) == kVerticalUp;
    // The text's width is capped by the available room. For example, with room 100 and text 40,
    // the run starts at -50 for left, -20 for centre and 10 for right, measured from the centre.
    const double room = vertical ? u.Height() : u.Width();
    const double w = std::min<double>(ext.cx, room);
    double lx = -w / 2;
    const int align = EffectiveAlignment();
    if (align == kLeft)
        lx = -room / 2;
    else if (align == kRight)
        lx = room / 2 - w;
    const double ly = -ext.cy / 2.0;
    // The reference point (the top-left corner of the text cell) in the
    // text's own frame, turned clockwise on the page by -escapement / 10.
    const double phi = -lf.lfEscapement / 10.0 * M_PI / 180.0;
    const double c = std::cos(phi), s = std::sin(phi);
    // Each offset is turned by phi and rounded to nearest via floor(v + 0.5). With an escapement
    // of 900, phi is -90° and (x, y) maps to (cx + y, cy - x).
    auto turn = [&](double x, double y) {
        return CPoint(vx::FloorInt(cx + x * c - y * s + 0.5),
                      vx::FloorInt(cy + x * s + y * c + 0.5));
    };
    const CPoint p = turn(lx, ly);
    const CPoint corners[4] = {p, turn(lx + ext.cx, ly), turn(lx + ext.cx, ly + ext.cy),
                               turn(lx, ly + ext.cy)};
    // The corners use the full extent, not the capped width, so the recorded slot-0 box is the
    // bounding box of the whole turned text cell.
    CRect box(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
    for (const CPoint& q : corners) {
        box.left = std::min(box.left, q.x), box.top = std::min(box.top, q.y);
        box.right = std::max(box.right, q.x), box.bottom = std::max(box.bottom, q.y);
    }
    setTextRect(0, box);
    dc.SelectObject(CFont(lf));
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    // The font with the escapement is selected only now, so the platform turns the run about p.
    dc.TextOut(p.x, p.y, line);
}

void CTextOb::ApplyViewDefaults() {
    if (!GetTracker()) EnsureTracker();
    const CDrawDefaults* d = view_ && view_->link() ? view_->link()->DrawDefaults() : nullptr;
    // View defaults apply only when the view's link supplies enabled draw defaults; otherwise the
    // current fields stay.
    if (d && d->enabled) {
        alignment_ = d->textAlignment;
        // The view's pen width does not apply: a new text block has no
        // border line.
        penWidth_ = 0;
        penStyle_ = d->penStyle;
        hatchStyle_ = d->hatchStyle;
        shadowStyle_ = d->shadowStyle;
    }
    snaps_.Rebuild(kDefaultSnapMask);
    // Both rectangles are reset to the 100×20 size that TextBox also falls back on. RecalcHandles
    // runs last, after the base defaults have been applied.
    GetTracker()->rect = CRect(0, 0, 100, 20);
    GetTracker()->unrotatedRect = CRect(0, 0, 100, 20);
    CHyperOb::ApplyViewDefaults();
    RecalcHandles();
}

// ---- copying, storage, dump ----

void CTextOb::CopyFrom(const CHyperOb& other) {
    if (this == &other) return;
    CBorderOb::CopyFrom(other);
    // Text, alignment and scalable_ are copied only from another CTextOb; any other source
    // supplies the base fields alone.
    if (const auto* o = DynamicDowncast<CTextOb>(&other)) {
        text_ = o->text_;
        alignment_ = o->alignment_;
        scalable_ = o->scalable_;
    }
}

void CTextOb::Serialize(CArchive& ar) {
    CBorderOb::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteVersion(1);
        ar.WriteString(text_);
        ar.WriteInt32(alignment_);
        font().Serialize(ar);
        ar.WriteInt32(font().logFont().lfEscapement);
        return;
    }
    // Records of version 0 or earlier carry the fore and back colours between the alignment and
    // the font.
    const int version = ar.ReadVersion(GetClass());
    text_ = ar.ReadString();
    alignment_ = ar.ReadInt32();
    if (version <= 0) {
        // Older records keep their own copy of the colours.
        SetForeColor(ar.ReadInt32());
        SetBackColor(ar.ReadInt32());
    }
    font().Serialize(ar);
    // The separately stored escapement overrides whatever the font record held, and it is written
    // into both fields.
    const int32_t escapement = ar.ReadInt32();
    font().logFont().lfEscapement = escapement;
    font().logFont().lfOrientation = escapement;
}

void CTextOb::Dump(CDumpContext& dc) const {
    CBorderOb::Dump(dc);
    dc.Field("Text", text_);
    dc.Field("Alignment", int64_t(alignment_));
    dc.Field("Orientation", int64_t(orientation()));
}

// ---- property items ----

namespace {

template <size_t N>
std::unique_ptr<CPropOb> Choices(int id, int32_t* member,
                                 const std::array<CHyperDrawOb::Choice, N>& list, bool with) {
    // Choices are added only when `with` is set; the combo is always bound to `member`.
    auto item = std::make_unique<CPropCombo>(id, member);
    if (with)
        for (const auto& c : list) item->AddChoice(c.text, c.value);
    return item;
}

}  // namespace

std::unique_ptr<CPropOb> CTextOb::CreateProperty(int id, bool withChoices) {
    switch (id) {
        case P::kText:
            return std::make_unique<CPropStr>(id, &text_);
        case P::kAlignment:
            return Choices(id, &alignment_, kAlignChoices, withChoices);
        case P::kShapeBorderStyle:
            return Choices(id, &borderStyle_, kTextStyleChoices, withChoices);
        case P::kOrientation:
            // The Orientation property edits the font's escapement in place.
            return Choices(id, &font().logFont().lfEscapement, kOrientationChoices, withChoices);
        default:
            return CBorderOb::CreateProperty(id, withChoices);
    }
}

void CTextOb::AddProperties(CPropList& list, bool withChoices) {
    CBorderOb::AddProperties(list, withChoices);
    // Without border and fill a transparent block has no fill colour to set.
    if (IsHidden() && backColorField() == -1) list.Remove(P::kBackColor);
    AddProperty(list, P::kText, withChoices);
    AddProperty(list, P::kAlignment, withChoices);
}

// ---- automation ----

const vx::DispatchTable& CTextOb::DispatchTableOf() {
    using vx::Variant;
    // Every setter calls Update(1, 0), so a change made through automation regrows the block right
    // away.
    auto text = [](const char* name, int id) {
        return vx::DispProp<CTextOb>(
            name, id, Variant::Type::String, [](CTextOb& o) { return Variant(o.text()); },
            [](CTextOb& o, const Variant& v) {
                o.SetText(v.ToString());
                o.Update(1, 0);
            });
    };
    // The table is built once and chained to CBorderOb's table. The text property is registered
    // twice, by name and as the value.
    static const vx::DispatchTable table(
        &CBorderOb::DispatchTableOf(), {
                                           text("Text", 1329),
                                           vx::DispProp<CTextOb>(
                                               "Alignment", 1330, Variant::Type::Long,
                                               [](CTextOb& o) { return Variant(o.alignment()); },
                                               [](CTextOb& o, const Variant& v) {
                                                   o.setAlignment(v.ToLong());
                                                   o.Update(1, 0);
                                               }),
                                           vx::DispProp<CTextOb>(
                                               "Orientation", 1331, Variant::Type::Long,
                                               [](CTextOb& o) { return Variant(o.orientation()); },
                                               [](CTextOb& o, const Variant& v) {
                                                   o.setOrientation(v.ToLong());
                                                   o.Update(1, 0);
                                               }),
                                           // Text is the object's value.
                                           text("Text", vx::DISPID_VALUE),
                                       });
    return table;
}

const vx::DispatchTable& CTextOb::GetDispatchTable() const {
    return DispatchTableOf();
}
