/*
 * Implements a UML class box: a four-point rectangle cut by two horizontal dividers into name,
 * attributes and operations bands. LayOut measures the texts with the box's font, caching the
 * widest word and the wrapped heights under a key built from texts, font and format. It then
 * widens the box to fit the widest word, lets LayoutFor grow it downward in whole kGrowStep steps,
 * and places the dividers from the result. Update runs this layout after edits but not while
 * loading, so stored dividers survive a load. Drawing, copying, storage and the property rows all
 * read the same dividers_ and the two CClassDefinition texts, and CPropClass edits a definition
 * through one shared editor callback.
 */
#include "uml/ClassOb.h"

#include <algorithm>
#include <optional>

#include "command/CommandIds.h"
#include "model/Archive.h"
#include "model/DumpContext.h"
#include "model/HyperPage.h"
#include "platform/DC.h"
#include "platform/IntMath.h"
#include "platform/PainterDC.h"
#include "shapes/ShapePropIds.h"
#include "shapes/TextMeasure.h"
#include "uml/UmlPropIds.h"

VX_IMPLEMENT_SERIAL(CClassOb, CPointModelOb, 0)

const CClassInfo CClassDefinition::classInfo = {"CClassDefinition", 0, &CObject::classInfo, nullptr};
const CClassInfo CPropClass::classInfo = {"CPropClass", 0, &CPropStr::classInfo, nullptr};

namespace P = vx::prop;

// ---- definition texts ----

size_t CClassDefinition::LineCount() const { return size_t(std::count(text.begin(), text.end(), '\n')) + 1; }

// The stored form is a version number followed by the text, and loading reads them in that same
// order.
void CClassDefinition::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteVersion(0);
        ar.WriteString(text);
        return;
    }
    ar.ReadVersion(GetClass());
    text = ar.ReadString();
}

// ---- the class box ----

const CPoint CClassOb::kDefaultPoints[4] = {{0, 0}, {80, 0}, {80, 80}, {0, 80}};
// Each pair is one divider's left and right end; they split the 80-high default box into bands of
// 30, 30 and 20.
const CPoint CClassOb::kDefaultDividers[4] = {{0, 30}, {80, 30}, {0, 60}, {80, 60}};

CClassOb::CClassOb() = default;

int CClassOb::GetToolStringId() const { return vx::tool::kClass; }

// Any kind other than kAttributes or kOperations gives null, so callers must check.
CClassDefinition* CClassOb::Definition(int kind) {
    if (kind == kAttributes) return &attributes_;
    if (kind == kOperations) return &operations_;
    return nullptr;
}

void CClassOb::ApplyViewDefaults() {
    std::copy(std::begin(kDefaultDividers), std::end(kDefaultDividers), dividers_.begin());
    CPointModelOb::ApplyViewDefaults();
}

// The dividers are mapped from the old rectangle to the new with the same FitPoints mapping as the
// corners, so they keep their relative place in the box; the vector is only a carrier for
// FitPoints.
void CClassOb::OnPointsFitted(const CRect& from, const CRect& to) {
    std::vector<CPoint> d(dividers_.begin(), dividers_.end());
    FitPoints(d, from, to);
    std::copy(d.begin(), d.end(), dividers_.begin());
}

// The dividers are value-initialised here, and LayOut sets them again from the box.
void CClassOb::OnPointCountChanged() { dividers_ = {}; }

// The margin is clamped to 0..40 and halved, so the inset lies in 0..20; a margin of 13 gives 6.
int CClassOb::NameInset() const { return std::clamp(textMargin(), 0, 40) / 2; }

// Sums are formed in 64 bits and saturated to 32 only when stored, so huge heights cannot
// overflow. Example: top 0, bottom 80, inset 5, heights 20/25/25 give nameTop 5, divider1
// 5+20+5=30, divider2 55, end 80; missing is then exactly one kGrowStep, so the box grows one
// step.
CClassOb::Layout CClassOb::LayoutFor(const CRect& box, int inset, const Heights& h, int maxBottom) {
    Layout l;
    const int64_t height = std::max<int64_t>(int64_t(box.bottom) - box.top, 0);
    const int64_t nameTop = box.top + std::min<int64_t>(std::max(inset, 0), height);
    const int64_t nameHeight = std::clamp<int64_t>(h.name, 0, height);
    // Without a name the first divider sits one inset below the top, with no name band at all.
    const int64_t d1 = h.name > 0 ? nameTop + nameHeight + std::max(inset, 0) : int64_t(box.top) + std::max(inset, 0);
    const int64_t d2 = d1 + std::max(h.attributes, 0);
    const int64_t end = d2 + std::max(h.operations, 0);
    l.nameTop = vx::Saturate32(nameTop);
    l.nameHeight = int(nameHeight);
    l.divider1 = vx::Saturate32(d1);
    l.divider2 = vx::Saturate32(d2);
    l.end = vx::Saturate32(end);
    // The box grows in whole steps until the operations end a step above
    // its bottom; it stops at the largest bottom a rectangle can store.
    const int64_t missing = end + kGrowStep - box.bottom;
    if (missing > 0 && box.bottom >= INT16_MIN) {
        // This rounds up to whole steps: with a step of s, a missing amount from 1 to s gives s,
        // and s+1 gives 2s.
        int64_t growth = (missing + kGrowStep - 1) / kGrowStep * kGrowStep;
        const int64_t room = int64_t(maxBottom) - box.bottom;
        // A growth that does not fit below maxBottom is cut to the whole steps that do fit, or to
        // zero when there is no room; with a step of 10, a room of 25 allows 20.
        if (growth > room) growth = room > 0 ? room / kGrowStep * kGrowStep : 0;
        l.growth = int(growth);
    }
    return l;
}

namespace {

// Measuring and drawing share this format, so the measured heights match what DrawText later
// wraps.
unsigned TextFormat(int align) { return DT_WORDBREAK | DT_NOPREFIX | vx::shapes::AlignFormat(align); }

// Height of `text` wrapped at `width` on the font selected in `dc`; an
// empty text is one line high.
int WrappedHeight(CDC& dc, const std::string& text, int width, unsigned fmt) {
    // A width of at least 1 still gives DrawText a rectangle to wrap in, and DT_CALCRECT makes it
    // measure and return the height without drawing.
    CRect r(0, 0, std::max(width, 1), 0);
    return dc.DrawText(text.empty() ? std::string_view(" ") : std::string_view(text), r, fmt | DT_CALCRECT);
}

}  // namespace

// Each of the three texts is split on spaces, tabs and line breaks and every word is measured
// alone; text that is only whitespace adds nothing, so three empty texts give 0.
int CClassOb::WidestWord(CDC& dc) const {
    int widest = 0;
    for (const std::string* t : {&text_, &attributes_.text, &operations_.text}) {
        size_t at = 0;
        while (at < t->size()) {
            const size_t start = t->find_first_not_of(" \t\r\n", at);
            if (start == std::string::npos) break;
            size_t stop = t->find_first_of(" \t\r\n", start);
            if (stop == std::string::npos) stop = t->size();
            widest = std::max(widest, int(dc.GetTextExtent(std::string_view(*t).substr(start, stop - start)).cx));
            at = stop;
        }
    }
    return widest;
}

// The name wraps across the full width, but the compartments use the width less kTextInset on each
// side, as DrawDefinition does. A name that stays 0 tells LayoutFor there is no name band.
CClassOb::Heights CClassOb::Measure(CDC& dc, int width) const {
    const unsigned fmt = TextFormat(EffectiveAlignment());
    Heights h;
    if (!text_.empty()) h.name = WrappedHeight(dc, text_, width, fmt);
    const int inner = width - 2 * kTextInset;
    h.attributes = WrappedHeight(dc, attributes_.text, inner, fmt) + kCompartmentPadding;
    h.operations = WrappedHeight(dc, operations_.text, inner, fmt) + kCompartmentPadding;
    return h;
}

// The key changes when any text, the font or the format changes, so cached measurements are reused
// only while all three are unchanged; text sizes are mixed in beside their hashes.
uint64_t CClassOb::MeasureKey(const LOGFONT& lf, unsigned fmt) const {
    // Mixes each part in (splitmix64's finaliser): the texts, the font and
    // the format the measuring depends on.
    uint64_t h = 0x9e3779b97f4a7c15ULL;
    const auto mix = [&h](uint64_t v) {
        h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ULL;
        h = (h ^ (h >> 27)) * 0x94d049bb133111ebULL;
        h ^= h >> 31;
    };
    const std::hash<std::string_view> text;
    for (const std::string* t : {&text_, &attributes_.text, &operations_.text}) {
        mix(text(*t));
        mix(t->size());
    }
    mix(text(lf.lfFaceName));
    for (const int32_t v : {lf.lfHeight, lf.lfWidth, lf.lfEscapement, lf.lfOrientation, lf.lfWeight})
        mix(uint32_t(v));
    // The eight one-byte font fields are packed one byte each into a single 64-bit value and mixed
    // together.
    mix(uint64_t(lf.lfItalic) | uint64_t(lf.lfUnderline) << 8 | uint64_t(lf.lfStrikeOut) << 16 |
        uint64_t(lf.lfCharSet) << 24 | uint64_t(lf.lfOutPrecision) << 32 | uint64_t(lf.lfClipPrecision) << 40 |
        uint64_t(lf.lfQuality) << 48 | uint64_t(lf.lfPitchAndFamily) << 56);
    mix(fmt);
    return h;
}

// This fills lf as a side effect. It gives false for incomplete boxes, boxes with fewer than four
// points, or a rotated font, and DrawTexts shows a rotated name alone with no compartments.
bool CClassOb::CanLayOut(LOGFONT& lf) const {
    if (!pointsComplete_ || points_.size() < 4) return false;
    lf = GetLogFont(true);
    return lf.lfEscapement == 0;
}

// This is true only when the cached key matches the current inputs and the heights were measured
// at the current box width. A width of -1, set by MeasureWidest, means the heights are not yet
// measured.
bool CClassOb::IsMeasured() const {
    LOGFONT lf;
    return CanLayOut(lf) && measured_ && measured_->key == MeasureKey(lf, TextFormat(EffectiveAlignment())) &&
           measured_->width == BoxOf(0, 2).Width();
}

// A layout's measuring context, set up on first need (the given context or
// the shared measuring surface, with the box's font) and put back after.
class CClassOb::MeasuringDC {
public:
    MeasuringDC(CDC* given, const LOGFONT& lf) : given_(given), lf_(lf) {}
    MeasuringDC(const MeasuringDC&) = delete;
    MeasuringDC& operator=(const MeasuringDC&) = delete;
    // RestoreDC runs only if operator() was called, pairing the single SaveDC it made.
    ~MeasuringDC() {
        if (dc_) dc_->RestoreDC(-1);
    }
    CDC& operator()() {
        if (!dc_) {
            // With no given context, a painter on the shared measuring surface is built in own_
            // and lives as long as this object.
            dc_ = given_ ? given_ : &own_.emplace(&vx::shapes::MeasureSurface());
            // Saving before selecting the font lets the destructor's RestoreDC(-1) put back the
            // caller's font.
            dc_->SaveDC();
            dc_->SelectObject(CFont(lf_));
        }
        return *dc_;
    }

private:
    CDC* given_;
    LOGFONT lf_;
    std::optional<CPainterDC> own_;
    CDC* dc_ = nullptr;
};

// Only a key change calls measuring(), so an unchanged box sets up no context. The new entry's
// width of -1 forces MeasureHeights to run.
void CClassOb::MeasureWidest(uint64_t key, MeasuringDC& measuring) {
    if (!measured_ || measured_->key != key) measured_ = Measured{key, -1, WidestWord(measuring()), {}};
}

// Precondition: measured_ is set, which MeasureWidest ensures. A widest word of 50 needs 52 plus
// twice kTextInset.
int64_t CClassOb::NeededWidth() const { return int64_t(measured_->widest) + 2 * kTextInset + 2; }

// Precondition: measured_ is set. Heights are measured again only when the width differs from the
// one they were taken at.
void CClassOb::MeasureHeights(int width, MeasuringDC& measuring) {
    if (measured_->width == width) return;
    measured_->heights = Measure(measuring(), width);
    measured_->width = width;
}

// Fills the cache ahead of an edit without moving any point. It does nothing for an unnamed box,
// when text cannot be measured, when no layout is possible, or when the cache is current.
void CClassOb::PrepareForEdit() {
    LOGFONT lf;
    if (text_.empty() || !vx::shapes::CanMeasureText() || !CanLayOut(lf) || IsMeasured()) return;
    MeasuringDC measuring(nullptr, lf);
    MeasureWidest(MeasureKey(lf, TextFormat(EffectiveAlignment())), measuring);
    // A box its widest word will widen is measured once widened.
    const int width = BoxOf(0, 2).Width();
    if (NeededWidth() <= width) MeasureHeights(width, measuring);
}

// The order matters: widen first, measure the heights at the final width, grow downward, then set
// the rectangle and dividers. It returns false without touching the box when CanLayOut fails.
bool CClassOb::LayOut(CDC* given) {
    LOGFONT lf;
    if (!CanLayOut(lf)) return false;
    // The measuring context is set up only when something must be measured.
    MeasuringDC measuring(given, lf);
    MeasureWidest(MeasureKey(lf, TextFormat(EffectiveAlignment())), measuring);
    // A word wider than the box widens it (to the right, in whole steps),
    // so that no name is cut at the border.
    CRect box = BoxOf(0, 2);
    const int64_t need = NeededWidth();
    if (need > box.Width()) {
        // Example: a need of 95 on an 80-wide box widens it by 15 rounded up to a whole kGrowStep.
        const int64_t grow = (need - box.Width() + kGrowStep - 1) / kGrowStep * kGrowStep;
        // Points may run right to left, so this picks whichever pair of corners is on the right.
        const bool rightIsOne = points_[1].x >= points_[0].x;
        // Widening stops at INT16_MAX, or at the current right edge when that is already past it,
        // so the box is never pulled left here.
        const int32_t limit = std::max<int32_t>(box.right, INT16_MAX);
        for (size_t i : {rightIsOne ? size_t(1) : size_t(0), rightIsOne ? size_t(2) : size_t(3)})
            points_[i].x = int32_t(std::min<int64_t>(int64_t(points_[i].x) + grow, limit));
        box = BoxOf(0, 2);
    }
    MeasureHeights(box.Width(), measuring);
    // The bottom limit is INT16_MAX, the same bound that widening uses.
    const Layout l = LayoutFor(box, NameInset(), measured_->heights, INT16_MAX);
    if (l.growth > 0) {
        // The two bottom corners move down.
        const size_t a = points_[2].y >= points_[1].y ? 2 : 1, b = a == 2 ? 3 : 0;
        points_[a].y = vx::AddSat(points_[a].y, l.growth);
        points_[b].y = points_[a].y;
        box = BoxOf(0, 2);
    }
    // The rectangle is set only when it differs from the point bounds.
    if (PointBounds() != Rect().Normalized()) SetRect(PointBounds());
    dividers_ = {CPoint(box.left, l.divider1), CPoint(box.right, l.divider1), CPoint(box.left, l.divider2),
                 CPoint(box.right, l.divider2)};
    return true;
}

void CClassOb::Update(int recalc, int hint) {
    // Loading keeps what the file stores; the layout follows the next edit.
    // A box without a name keeps its dividers where they are.
    if (recalc && !text_.empty() && vx::shapes::CanMeasureText() && !(GetView() && GetView()->loading)) {
        // The points follow the rectangle first; then the box is laid out
        // and the rectangle follows the points.
        RecalcHandles();
        LayOut(nullptr);
    }
    CPointModelOb::Update(recalc, hint);
}

// An incomplete box draws nothing, and the texts are drawn only when at least one is non-empty.
void CClassOb::DrawShape(CDC& dc) {
    if (!pointsComplete_ || points_.size() < 4) return;
    WithFigurePen(dc, [&] { DrawFigure(dc); });
    if (!text_.empty() || !attributes_.text.empty() || !operations_.text.empty()) DrawTexts(dc);
}

void CClassOb::DrawFigure(CDC& dc) {
    dc.Rectangle(BoxOf(0, 2));
    for (size_t i = 0; i < 4; i += 2) {
        dc.MoveTo(dividers_[i]);
        dc.LineTo(dividers_[i + 1]);
    }
}

// A compartment with no text or an empty band draws nothing. The SaveDC/RestoreDC pair undoes the
// clip, font, colour and background mode for later drawing, and the text is inset on every side
// but the bottom.
void CClassOb::DrawDefinition(CDC& dc, const CClassDefinition& d, const CRect& r) {
    if (d.text.empty() || r.IsRectEmpty()) return;
    dc.SaveDC();
    // Each compartment's text stays in its own band.
    dc.IntersectClipRect(r);
    dc.SelectObject(CFont(GetLogFont(true)));
    dc.SetTextColor(GetTextColor());
    dc.SetBkMode(TRANSPARENT);
    CRect box(r.left + kTextInset, r.top + kTextInset, r.right - kTextInset, r.bottom);
    dc.DrawText(d.text, box, TextFormat(EffectiveAlignment()));
    dc.RestoreDC(-1);
}

void CClassOb::DrawTexts(CDC& dc) {
    const CRect box = BoxOf(0, 2);
    // This is the same horizontal test as CanLayOut.
    const bool horizontal = GetLogFont(true).lfEscapement == 0;
    if (!text_.empty()) {
        // The name at the top of the box; fonts that are not horizontal
        // show the name alone, centred.
        if (horizontal) DrawTextBox(dc, text_, CRect(box.left, box.top + NameInset(), box.right, box.bottom), true);
        else DrawTextBox(dc, text_, box);
    }
    if (!horizontal) return;
    // Clamping keeps the bands inside the box and never inverted, even when stored dividers
    // disagree. With a box of 0..80 and dividers at 30 and 20, both come out as 30: the attributes
    // band is empty and the operations band runs from 30 to 80.
    const int d1 = std::clamp(dividers_[0].y, box.top, box.bottom);
    const int d2 = std::clamp(dividers_[2].y, d1, box.bottom);
    DrawDefinition(dc, attributes_, CRect(box.left, d1, box.right, d2));
    DrawDefinition(dc, operations_, CRect(box.left, d2, box.right, box.bottom));
}

// ---- copying, storage, dump ----

void CClassOb::CopyFrom(const CHyperOb& other) {
    if (this == &other) return;
    CPointModelOb::CopyFrom(other);
    // For a source that is not a class box, only the base fields are copied, and this box keeps
    // its own dividers and texts.
    if (const auto* o = DynamicDowncast<CClassOb>(&other)) {
        dividers_ = o->dividers_;
        attributes_.text = o->attributes_.text;
        operations_.text = o->operations_.text;
        // Stands for the same texts (the key says which).
        measured_ = o->measured_;
    }
}

// The order is the base class, then four dividers as x,y int32 pairs, then attributes, then
// operations; loading must read back in exactly this order.
void CClassOb::Serialize(CArchive& ar) {
    CPointModelOb::Serialize(ar);
    if (ar.IsStoring()) {
        for (const CPoint& p : dividers_) {
            ar.WriteInt32(p.x);
            ar.WriteInt32(p.y);
        }
    } else {
        for (CPoint& p : dividers_) {
            p.x = ar.ReadInt32();
            p.y = ar.ReadInt32();
        }
    }
    attributes_.Serialize(ar);
    operations_.Serialize(ar);
}

// Each divider is dumped as a rectangle spanning its two ends.
void CClassOb::Dump(CDumpContext& dc) const {
    CPointModelOb::Dump(dc);
    dc.Field("Divider1", CRect(dividers_[0].x, dividers_[0].y, dividers_[1].x, dividers_[1].y));
    dc.Field("Divider2", CRect(dividers_[2].x, dividers_[2].y, dividers_[3].x, dividers_[3].y));
    dc.Field("Attributes", attributes_.text);
    dc.Field("Operations", operations_.text);
}

// ---- property items ----

namespace {

std::unique_ptr<CPropOb> OnDesignTab(std::unique_ptr<CPropOb> item) {
    item->mark = 1;
    return item;
}

}  // namespace

// Only the three class ids are handled here; other ids, with withChoices, go to the base class.
std::unique_ptr<CPropOb> CClassOb::CreateProperty(int id, bool withChoices) {
    switch (id) {
        // The class rows show on the application sheet's "Design" tab.
        case P::kClassName: return OnDesignTab(std::make_unique<CPropStr>(id, &text_));
        case P::kClassAttribute: return OnDesignTab(std::make_unique<CPropClass>(id, kAttributes, &attributes_));
        case P::kClassOperation: return OnDesignTab(std::make_unique<CPropClass>(id, kOperations, &operations_));
        default: return CPointModelOb::CreateProperty(id, withChoices);
    }
}

// Base rows come first, then name, attributes and operations in that order.
void CClassOb::AddProperties(CPropList& list, bool withChoices) {
    CPointModelOb::AddProperties(list, withChoices);
    for (int id : {P::kClassName, P::kClassAttribute, P::kClassOperation}) AddProperty(list, id, withChoices);
}

// ---- the definition item ----

CPropClass::CPropClass(int nameId, int kind, CClassDefinition* member)
    : CPropStr(nameId, member ? &member->text : nullptr, 0, kDialogButton, kClassDefinition), definitionKind(kind) {
    dialogTitle = P::kTextClass;
}

// For example, "id: int\nname: string" shows as "id: int ...", while a single-line text shows
// whole; this always succeeds.
bool CPropClass::GetValueText(std::string& out) const {
    // The first line stands for the whole text in the row.
    const size_t lf = value_.find('\n');
    out = lf == std::string::npos ? value_ : value_.substr(0, lf) + " ...";
    return true;
}

// Edits a copy, so a declined or failed dialog leaves value_ untouched; with no editor installed
// it returns false at once.
bool CPropClass::OpenDialog() {
    const Editor& run = editor();
    if (!run) return false;
    std::string text = value_;
    if (!run(text, definitionKind)) return false;
    value_ = text;
    return true;
}

// One editor, a function-local static, is shared by every CPropClass. It stays empty until
// assigned through the returned reference, and until then OpenDialog returns false.
CPropClass::Editor& CPropClass::editor() {
    static Editor e;
    return e;
}
