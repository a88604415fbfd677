/*
 * Holds an element's figure as a list of points and keeps it on the element's rectangle:
 * RecalcHandles fits the points onto the normalised rectangle axis by axis, DrawShape strokes and
 * fills the figure with the element's pen and brush and then draws its texts, and HitTest answers
 * clicks from the figure's outline. Subclasses supply the default points, the figure and the
 * texts; points_ and pointsComplete_ are shared by all of these paths. A script builds a figure by
 * first setting the point count, which marks the figure incomplete, and then setting points;
 * setting the last point completes it and updates the element. Storage, property items and
 * automation members are kept here for all subclasses.
 */
#include "uml/PointModelOb.h"

#include <algorithm>
#include <optional>

#include "model/Archive.h"
#include "model/DumpContext.h"
#include "model/HyperPage.h"
#include "model/PropChoice.h"
#include "model/PropIds.h"
#include "model/PropItems.h"
#include "model/ViewLink.h"
#include "platform/DC.h"
#include "shapes/HyperDrawOb.h"
#include "shapes/ShapePropIds.h"
#include "shapes/SnapPointAuto.h"

VX_IMPLEMENT_ABSTRACT(CPointModelOb, CHyperOb)

namespace P = vx::prop;

const CPointModelOb::Choice CPointModelOb::kAlignChoices[3] = {
    {"0 - Left", kLeft}, {"1 - Center", kCentre}, {"2 - Right", kRight}};

namespace {

// Floor of half a sum, so that moving both ends moves the half exactly.
int64_t FloorHalf(int64_t a, int64_t b) {
    // Example: a = -3, b = 0 gives s = -3 and -((1 + 3) / 2) = -2, the floor of -1.5; a plain s /
    // 2 would give -1.
    const int64_t s = a + b;
    return s >= 0 ? s / 2 : -((1 - s) / 2);
}

// One axis of FitPoints: from [b0, b1] onto [r0, r1].
class CAxisFit {
public:
    // Builds one of two mappings. When both the point span and the target have a width, points are
    // scaled. When either has no width, points are translated so that the span's centre lands on
    // the target's centre, keeping their spread.
    CAxisFit(int32_t b0, int32_t b1, int32_t r0, int32_t r1) : b0_(b0), r0_(r0), w_(int64_t(b1) - b0), target_(int64_t(r1) - r0) {
        if (w_ != 0 && target_ != 0) return;
        shift_ = FloorHalf(r0, r1) - FloorHalf(b0, b1);
        // A move that would push points out of the 32-bit range (stored
        // points may lie anywhere) puts them all on the target's centre;
        // cutting them off at the range would move them again next time.
        if (int64_t(b0) + shift_ < INT32_MIN || int64_t(b1) + shift_ > INT32_MAX) flatTo_ = FloorHalf(r0, r1);
        moves_ = true;
    }
    // Example of the scaled case: span 0..10 onto 0..20 maps v = 5 to 0 + (5 * 20 + 5) / 10 = 10.
    // The span's ends map to r0 and r0 + target, because w_ / 2 added to w_ * target_ stays below
    // one more w_.
    int32_t operator()(int32_t v) const {
        if (flatTo_) return int32_t(*flatTo_);
        if (moves_) return int32_t(v + shift_);
        // Nearest unit; the box's edges land exactly on the target's edges,
        // so fitting again to the same rectangle changes nothing.
        return vx::Saturate32(r0_ + ((int64_t(v) - b0_) * target_ + w_ / 2) / w_);
    }

private:
    int64_t b0_, r0_, w_, target_;
    int64_t shift_ = 0;
    bool moves_ = false;
    std::optional<int64_t> flatTo_;
};

// Winding-rule containment in 64-bit arithmetic (stored points may lie
// anywhere in the 32-bit range).
bool InPolygon(const std::vector<CPoint>& pts, CPoint p) {
    // Fewer than three points enclose nothing. The last point joins back to the first to close the
    // outline.
    if (pts.size() < 3) return false;
    int winding = 0;
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const CPoint a = pts[i], b = pts[(i + 1) % n];
        // The sign of the cross product tells which side of edge a–b the point lies on.
        const int64_t cross = (int64_t(b.x) - a.x) * (int64_t(p.y) - a.y) - (int64_t(p.x) - a.x) * (int64_t(b.y) - a.y);
        // An upward edge crossing the point's row with the point on its left counts +1, and a
        // downward one with the point on its right counts -1. The non-zero winding rule then
        // holds, so a self-overlapping outline still counts as inside.
        if (a.y <= p.y) {
            if (b.y > p.y && cross > 0) ++winding;
        } else if (b.y <= p.y && cross < 0) {
            --winding;
        }
    }
    return winding != 0;
}

}  // namespace

CPointModelOb::CPointModelOb() {
    // The snap points need their owner to place themselves on this element. A new element has a
    // white fill.
    snaps_.setOwner(this);
    SetBackColor(vx::RGB(255, 255, 255));
}

// ---- the point model ----

bool CPointModelOb::SetNumberOfPoints(long count) {
    // A count outside 0..kMaxPoints is refused and changes nothing.
    if (count < 0 || count > kMaxPoints) return false;
    // Any accepted call, even one with the same count, leaves the figure incomplete until the last
    // point is set again. Meanwhile it is neither drawn nor fitted.
    pointsComplete_ = false;
    if (size_t(count) != points_.size()) {
        // Existing points keep their places and added ones start at the origin. Subclasses hear of
        // a count change only when the count actually changes.
        points_.resize(size_t(count), CPoint(0, 0));
        OnPointCountChanged();
    }
    return true;
}

bool CPointModelOb::SetPoint(long index, int32_t x, int32_t y) {
    if (index < 0 || size_t(index) >= points_.size()) return false;
    points_[size_t(index)] = CPoint(x, y);
    // Only the last index completes the figure and triggers an update, so a script that sets
    // points in order sees one layout at the end. Setting earlier points does not update.
    if (size_t(index) + 1 == points_.size()) {
        pointsComplete_ = true;
        Update(1, 0);
    }
    return true;
}

void CPointModelOb::SetPoints(std::vector<CPoint> pts) {
    // Unlike SetNumberOfPoints, this does not call OnPointCountChanged and does not update.
    points_ = std::move(pts);
    pointsComplete_ = true;
}

CRect CPointModelOb::PointBounds() const { return vx::shapes::BoundsOf(points_); }

CRect CPointModelOb::BoxOf(size_t a, size_t b) const {
    // An index past the end gives an empty rectangle, so subclasses can call this before their
    // points are complete. The order of a and b does not matter.
    if (a >= points_.size() || b >= points_.size()) return {};
    return CRect(points_[a].x, points_[a].y, points_[b].x, points_[b].y).Normalized();
}

void CPointModelOb::FitPoints(std::vector<CPoint>& pts, const CRect& from, const CRect& to) {
    // The axes are fitted independently, so a change of aspect ratio stretches the figure.
    const CAxisFit fx(from.left, from.right, to.left, to.right);
    const CAxisFit fy(from.top, from.bottom, to.top, to.bottom);
    for (CPoint& p : pts) {
        p.x = fx(p.x);
        p.y = fy(p.y);
    }
}

void CPointModelOb::RecalcHandles() {
    // A figure a script is still building keeps its points as set.
    if (points_.empty() || !pointsComplete_) return;
    // An inside-out rectangle fits like its normalised self: fitting to the
    // signed sizes would mirror the figure at every update.
    const CRect r = Rect().Normalized();
    const CRect b = PointBounds();
    // Fitting only when the bounds differ keeps a repeated update from moving the points.
    if (r == b) return;
    FitPoints(points_, b, r);
    // Subclasses get the old and new boxes to move anything they keep outside points_.
    OnPointsFitted(b, r);
}

void CPointModelOb::ApplyViewDefaults() {
    // Pen width, pen style and text alignment come from the view's drawing defaults only when a
    // link offers defaults that are enabled. Otherwise the current values stay.
    if (const CDrawDefaults* d = view_ && view_->link() ? view_->link()->DrawDefaults() : nullptr; d && d->enabled) {
        penWidth_ = d->penWidth;
        penStyle_ = d->penStyle;
        alignment_ = d->textAlignment;
    }
    const std::span<const CPoint> model = DefaultPoints();
    // The element is reset to its model figure, and the tracker rectangle is set to the model's
    // bounds. The next RecalcHandles then finds the bounds equal to the rectangle and leaves the
    // points as they are.
    SetPoints(std::vector<CPoint>(model.begin(), model.end()));
    if (!GetTracker()) EnsureTracker();
    GetTracker()->rect = PointBounds();
    GetTracker()->unrotatedRect = GetTracker()->rect;
    snaps_.Rebuild(kDefaultSnapMask);
    CHyperOb::ApplyViewDefaults();
}

// ---- hit testing, repaint area ----

int CPointModelOb::HitTest(int x, int y) {
    const int hit = CHyperOb::HitTest(x, y);
    // Grouped and rotated elements, and hits the base reports in 0..kHitInside-1, keep the base's
    // answer. Only the remaining hits are narrowed to the figure.
    if (groupId() >= 0 || (hit >= 0 && hit < vx::kHitInside) || IsRotated()) return hit;
    // Without a figure the rectangle counts, so the element can still be
    // selected and deleted.
    if (points_.size() < 3 || !pointsComplete_) return hit;
    // A click inside the rectangle but outside the figure falls through to the elements below.
    return HitsFigure(CPoint(x, y)) ? vx::kHitInside : vx::kHitNone;
}

bool CPointModelOb::HitsFigure(CPoint p) const { return InPolygon(points_, p); }

bool CPointModelOb::InPointPolygon(CPoint p, size_t first, size_t last) const {
    if (last >= points_.size() || first > last) return false;
    // The range is inclusive at both ends, and the closing edge runs from `last` back to `first`.
    const std::vector<CPoint> part(points_.begin() + std::ptrdiff_t(first), points_.begin() + std::ptrdiff_t(last) + 1);
    return InPolygon(part, p);
}

CRect CPointModelOb::GetInvalidRect(CDC* dc) {
    CRect r = CHyperOb::GetInvalidRect(dc);
    if (!points_.empty()) {
        CRect b = PointBounds();
        // CRect excludes its right and bottom edges, so one more unit takes in what is drawn on
        // the rightmost and lowest points.
        b.right = vx::AddSat(b.right, 1);
        b.bottom = vx::AddSat(b.bottom, 1);
        r.UnionRect(r, b);
    }
    return r;
}

int CPointModelOb::EffectiveAlignment() const {
    // Any stored value other than left or right draws centred, including values read from a file
    // or set by a script.
    return (alignment_ == kLeft || alignment_ == kRight) ? alignment_ : kCentre;
}

int CPointModelOb::GetEditStyle() const {
    switch (alignment_) {
        case kLeft: return kEditLeft;
        case kRight: return kEditRight;
        default: return kEditCentre;
    }
}

COLORREF CPointModelOb::GetTextColor() const {
    // A text colour of -1 means automatic: white or black, whichever contrasts with the fill.
    if (textColor_ != -1) return textColor_;
    const COLORREF back = GetBackColor();
    const int sum = int(back & 0xFF) + int((back >> 8) & 0xFF) + int((back >> 16) & 0xFF);
    // 383 is about half of the largest sum, 765. Example: a fill of RGB(128, 128, 128) sums to 384
    // and gets black text, while RGB(100, 100, 100) sums to 300 and gets white.
    return sum < 383 ? vx::RGB(255, 255, 255) : vx::RGB(0, 0, 0);
}

// ---- drawing ----

void CPointModelOb::WithFigurePen(CDC& dc, const std::function<void()>& figure) {
    // A style outside the solid to dash-dot-dot range draws solid, and the width is clamped to
    // 0..4096. Values read from a file or set by a script therefore still give a usable pen.
    const int style = (penStyle_ >= PS_SOLID && penStyle_ <= PS_DASHDOTDOT) ? penStyle_ : PS_SOLID;
    const CPen oldPen = dc.SelectObject(CPen(style, std::clamp(penWidth_, 0, 4096), GetForeColor()));
    if (CanFill() && !IsTransparent()) {
        const COLORREF fill = GetBackColor();
        const CBrush oldBrush = dc.SelectObject(CBrush(fill));
        // The background colour also fills the gaps of a styled pen while the background mode is
        // opaque.
        const COLORREF oldBk = dc.SetBkColor(fill);
        figure();
        dc.SetBkColor(oldBk);
        dc.SelectObject(oldBrush);
    } else {
        // Transparent: the outline only, whatever brush the caller left.
        const CBrush oldBrush = dc.SelectObject(CBrush());
        const int oldMode = dc.SetBkMode(TRANSPARENT);
        figure();
        dc.SetBkMode(oldMode);
        dc.SelectObject(oldBrush);
    }
    // The previous objects are restored in the reverse order of selection, pen last.
    dc.SelectObject(oldPen);
}

void CPointModelOb::DrawShape(CDC& dc) {
    // An incomplete figure draws nothing, so a script's half-built points never show.
    if (!pointsComplete_ || points_.empty()) return;
    WithFigurePen(dc, [&] { DrawFigure(dc); });
    // Texts are drawn after the figure and outside the figure's pen and brush, so they lie on top
    // of the fill.
    DrawTexts(dc);
}

void CPointModelOb::DrawPolyline(CDC& dc, size_t a, size_t b) {
    // a == b draws a one-point polyline, while DrawPolygon needs at least two points.
    if (b >= points_.size() || a > b) return;
    dc.Polyline(points_.data() + a, int(b - a + 1));
}

void CPointModelOb::DrawPolygon(CDC& dc, size_t a, size_t b) {
    if (b >= points_.size() || a >= b) return;
    dc.Polygon(points_.data() + a, int(b - a + 1));
}

void CPointModelOb::DrawLine(CDC& dc, size_t a, size_t b) {
    if (a >= points_.size() || b >= points_.size()) return;
    dc.MoveTo(points_[a]);
    dc.LineTo(points_[b]);
}

CRect CPointModelOb::DrawTextBox(CDC& dc, const std::string& text, const CRect& box, bool atTop) {
    // An empty text returns a zero-height block at the box's top and leaves the text's click area
    // as it was.
    if (text.empty()) return CRect(box.left, box.top, box.right, box.top);
    // The box becomes the clickable text area that hit tests read back through textRect(0).
    setTextRect(0, box);
    const LOGFONT lf = GetLogFont(true);
    const CFont oldFont = dc.SelectObject(CFont(lf));
    const COLORREF oldColour = dc.SetTextColor(GetTextColor());
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    CRect block = box;
    const int align = EffectiveAlignment();
    if (lf.lfEscapement == 0) {
        const unsigned fmt = DT_WORDBREAK | DT_NOPREFIX | (align == kRight ? DT_RIGHT : align == kCentre ? DT_CENTER : DT_LEFT);
        CRect measured = box;
        // The measurement uses the same format as the drawing, so the wrapped height and width
        // match what is drawn.
        dc.DrawText(text, measured, fmt | DT_CALCRECT);
        const bool tooWide = measured.Width() > box.Width();
        // The block is the measured text cut to the box. A text that would be cut entirely becomes
        // an empty block at the box's corner and is not drawn.
        if (!block.IntersectRect(measured, box)) block = CRect(box.left, box.top, box.left, box.top);
        const int w = tooWide ? measured.Width() : block.Width(), bh = block.Height();
        int x0 = box.left + 1;
        // Example: box 0..100 and w = 40 give x0 = 0 + 50 + 1 - 20 = 31, so the block spans
        // 31..71. A text wider than its box is always centred, so it stands out equally on both
        // sides.
        if (align == kCentre || tooWide) x0 = box.left + box.Width() / 2 + 1 - w / 2;
        else if (align == kRight) x0 = box.right - w;
        // Unless atTop, the block is centred vertically in the box.
        const int top = atTop ? box.top : box.top + (box.Height() - bh) / 2;
        block = CRect(x0, top, x0 + w, top + bh);
        if (!block.IsRectEmpty()) dc.DrawText(text, block, fmt);
        // The whole name takes clicks, also where it stands out of the box.
        if (tooWide) setTextRect(0, CRect(std::min(box.left, block.left), box.top, std::max(box.right, block.right), box.bottom));
    } else {
        dc.SaveDC();
        // A rotated text is clipped to its box, and the box itself is returned as the block.
        dc.IntersectClipRect(box);
        int x = box.left, y = box.top;
        const CSize extent = dc.GetTextExtent(text);
        const int length = extent.cx, h = extent.cy;
        // Along the text direction a centred or right-aligned text starts so
        // that it ends up centred or at the far edge of the box.
        auto along = [&](int span) {
            if (align == kCentre) return (span - length) / 2;
            if (align == kRight) return span - length - 1;
            return 0;
        };
        // At 900 the text runs upwards from near the bottom edge, and at -900 downwards from near
        // the top. Any other escapement starts at the box's top left corner. Example: a box 100
        // high and a text 40 long, centred, give along = 30.
        if (lf.lfEscapement == 900) {
            x = box.left + (box.Width() - h) / 2 + 1;
            y = box.bottom + 1 - along(box.Height());
        } else if (lf.lfEscapement == -900) {
            x = box.left + (box.Width() + h) / 2 + 1;
            y = box.top + 2 + along(box.Height());
        }
        dc.TextOut(x, y, text);
        dc.RestoreDC(-1);
    }
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColour);
    dc.SelectObject(oldFont);
    return block;
}

// ---- copying, storage, dump ----

void CPointModelOb::CopyFrom(const CHyperOb& other) {
    // Copying onto itself would do nothing but could clear fields through the base copy, so it
    // returns first.
    if (this == &other) return;
    CHyperOb::CopyFrom(other);
    // The point fields are copied only from another point model; from other elements only the
    // base's fields come over.
    if (const auto* o = DynamicDowncast<CPointModelOb>(&other)) {
        penWidth_ = o->penWidth_;
        penStyle_ = o->penStyle_;
        text_ = o->text_;
        textColor_ = o->textColor_;
        alignment_ = o->alignment_;
        textMargin_ = o->textMargin_;
        points_ = o->points_;
        pointsComplete_ = o->pointsComplete_;
    }
}

void CPointModelOb::SerializeTexts(CArchive& ar) {
    // Subclasses with more texts override this (a package stores two strings), and they must read
    // in the same order they write.
    if (ar.IsStoring()) ar.WriteString(text_);
    else text_ = ar.ReadString();
}

void CPointModelOb::Serialize(CArchive& ar) {
    // The field order below is the file format: reading mirrors writing line by line, so any
    // change to one side must be made on the other.
    SerializeBase(ar);
    if (ar.IsStoring()) {
        ar.WriteVersion(0);
        ar.WriteInt32(backColorField());
        ar.WriteInt32(foreColorField());
        int style = 0, width = 0;
        GetPenStyle(style);
        GetPenWidth(width);
        ar.WriteInt32(style);
        ar.WriteInt32(width);
        SerializeTexts(ar);
        ar.WriteInt32(textColor_);
        ar.WriteInt32(alignment_);
        ar.WriteInt32(textMargin_);
        font().Serialize(ar);
        // The count is written as a word and read back with ReadWord before the points.
        ar.WriteWordChecked(int64_t(points_.size()), "an element's point count");
        for (const CPoint& p : points_) {
            ar.WriteInt32(p.x);
            ar.WriteInt32(p.y);
        }
        return;
    }
    ar.ReadVersion(GetClass());
    SetBackColor(ar.ReadInt32());
    SetForeColor(ar.ReadInt32());
    SetPenStyle(ar.ReadInt32());
    SetPenWidth(ar.ReadInt32());
    SerializeTexts(ar);
    textColor_ = ar.ReadInt32();
    alignment_ = ar.ReadInt32();
    textMargin_ = ar.ReadInt32();
    font().Serialize(ar);
    // The points are replaced as read, without OnPointCountChanged.
    points_ = vx::shapes::ReadPoints(ar, ar.ReadWord(), "an element's points");
}

void CPointModelOb::Dump(CDumpContext& dc) const {
    CHyperOb::Dump(dc);
    dc.Field("PenWidth", int64_t(penWidth_));
    dc.Field("PenStyle", int64_t(penStyle_));
    dc.Field("Text", text_);
    dc.Field("TextColor", int64_t(textColor_));
    dc.Field("Alignment", int64_t(alignment_));
    dc.Field("TextMargin", int64_t(textMargin_));
    dc.Field("NumberOfPoints", int64_t(points_.size()));
    dc.Field("PointBounds", PointBounds());
}

// ---- property items ----

std::unique_ptr<CPropOb> CPointModelOb::CreateProperty(int id, bool withChoices) {
    switch (id) {
        // Pen width and pen style are bound directly to the fields, so the items edit them in
        // place.
        case P::kPenWidth: return std::make_unique<CLinePropWidth>(id, &penWidth_, true, 0, 100);
        case P::kPenStyle: {
            auto item = std::make_unique<CLinePropStyle>(id, &penStyle_);
            // Choices are added only when the caller asks for them.
            if (withChoices)
                for (const auto& c : CHyperDrawOb::kPenStyleChoices) item->AddChoice(c.text, c.value);
            return item;
        }
        case P::kText: return std::make_unique<CPropStr>(id, &text_);
        case P::kTextColor: {
            // The colour item opens a dialog, and applyOnChoice is set to 1.
            auto item = std::make_unique<CPropCustColor>(id, &textColor_, CPropOb::kDialogButton);
            item->dialogTitle = P::kTitleColor;
            item->applyOnChoice = 1;
            return item;
        }
        case P::kAlignment: {
            auto item = std::make_unique<CPropCombo>(id, &alignment_);
            if (withChoices)
                for (const auto& c : kAlignChoices) item->AddChoice(c.text, c.value);
            return item;
        }
        // Any other property id is handled by the base.
        default: return CHyperOb::CreateProperty(id, withChoices);
    }
}

void CPointModelOb::AddProperties(CPropList& list, bool withChoices) {
    // The base already offers "AnchorSnaps" for the element's own snap points.
    CHyperOb::AddProperties(list, withChoices);
    // AddProperty may give null, so the pen items are linked only when both were added.
    auto* width = static_cast<CLinePropWidth*>(AddProperty(list, P::kPenWidth, withChoices));
    auto* style = static_cast<CLinePropStyle*>(AddProperty(list, P::kPenStyle, withChoices));
    if (width && style) LinkPenItems(*width, *style);
    for (int id : {P::kText, P::kTextColor, P::kAlignment}) AddProperty(list, id, withChoices);
}

// ---- automation ----

namespace {

using vx::DispArgs;
using vx::DispMethod;
using vx::DispProp;
using vx::Variant;
using T = Variant::Type;
using Ob = CPointModelOb;

template <class G, class S>
vx::DispMember Long(const char* name, int id, G get, S set) {
    // Each setter is followed by Update(1, 0), so a script's change is laid out at once.
    return DispProp<Ob>(
        name, id, T::Long, [get](Ob& o) { return Variant(int32_t(get(o))); },
        [set](Ob& o, const Variant& v) {
            set(o, v.ToLong());
            o.Update(1, 0);
        });
}

vx::DispMember TextMember(int id) {
    // Goes through ScriptText and SetScriptText, so a subclass decides which text scripts see; a
    // package exposes its tab text.
    return DispProp<Ob>(
        "Text", id, T::String, [](Ob& o) { return Variant(o.ScriptText()); },
        [](Ob& o, const Variant& v) {
            o.SetScriptText(v.ToString());
            o.Update(1, 0);
        });
}

std::vector<vx::DispMember> Members() {
    std::vector<vx::DispMember> m = {
        DispProp<Ob>("Type", 1329, T::Long, [](Ob&) { return Variant(int32_t(1)); }),
        Long("PenWidth", 1330, [](Ob& o) { return o.penWidth(); }, [](Ob& o, int32_t v) { o.SetPenWidth(v); }),
        Long("PenStyle", 1331, [](Ob& o) { return o.penStyle(); }, [](Ob& o, int32_t v) { o.SetPenStyle(v); }),
        TextMember(1332),
        Long("TextColor", 1333, [](Ob& o) { return o.textColor(); }, [](Ob& o, int32_t v) { o.setTextColor(v); }),
        Long("Alignment", 1334, [](Ob& o) { return o.alignment(); }, [](Ob& o, int32_t v) { o.setAlignment(v); }),
        Long("TextMargin", 1335, [](Ob& o) { return o.textMargin(); }, [](Ob& o, int32_t v) { o.setTextMargin(v); }),
        DispProp<Ob>(
            "NumberOfPoints", 1336, T::Long, [](Ob& o) { return Variant(int32_t(o.points().size())); },
            [](Ob& o, const Variant& v) {
                // A count the model refuses becomes a script error instead of a silent no-op.
                if (!o.SetNumberOfPoints(v.ToLong()))
                    throw vx::AutomationError("Invalid procedure call or argument: NumberOfPoints");
                o.Update(1, 0);
            }),
        DispMethod<Ob>("SetPoint", 1338, T::Bool, 3,
                       [](Ob& o, DispArgs a) {
                           // SetPoint returns false for a bad index instead of raising an error.
                           // It updates only when the last point is set.
                           return Variant(o.SetPoint(a[0].ToLong(), a[1].ToLong(), a[2].ToLong()));
                       }),
        // The text is the element's value.
        TextMember(vx::DISPID_VALUE),
    };
    // The snap point members take ids 1337 and 1339, between the ones above.
    for (vx::DispMember& s : vx::shapes::SnapPointMembers<Ob>(1337, 1339)) m.push_back(std::move(s));
    return m;
}

}  // namespace

const vx::DispatchTable& CPointModelOb::DispatchTableOf() {
    // Built once on first use and chained to the base table, so members not listed here resolve
    // through CHyperOb.
    static const vx::DispatchTable table(&CHyperOb::DispatchTableOf(), Members());
    return table;
}

const vx::DispatchTable& CPointModelOb::GetDispatchTable() const { return DispatchTableOf(); }
