/*
 * Records drawing as a flat list of Op records: each one names its kind, an index into the shared
 * state list, indices into the point, count, text, region and image stores, and the device
 * rectangle it may touch. CDisplayListDC's do* overrides store their data first, then call Add,
 * then fill in the returned Op. Add appends the current state only when it differs from the last
 * one stored, so a run of calls made in one state shares a single entry. Play walks the ops in
 * order, skips those whose bounds miss the area, and copies a state into the target only when the
 * op's state index changes.
 */
#include "platform/DisplayList.h"

#include <algorithm>
#include <cmath>
#include <limits>

// ---- the recording ----

struct CDisplayList::Op {
    enum Kind : uint8_t { kLine, kPoly, kShape, kFillRect, kFrameRect, kPatBlt, kRegion, kPixel, kPixels, kText, kImage };
    uint8_t kind = kLine;
    uint8_t sub = 0;  // the polyline, figure or region operation
    int32_t underline = -1;
    uint32_t state = 0;
    // Meaning depends on kind: an offset into points for kPoly and kPixels, an index into texts,
    // regions, or images and sources (which share the index) for the others.
    uint32_t data = 0;   // where the call's points, text, region or image are kept
    uint32_t count = 0;  // how many points or polygons
    uint32_t counts = 0; // where a polygon's point counts are kept
    QRect bounds;        // the device pixels the call may touch
    CRect r;
    CPoint a, b;
    LOGBRUSH brush{};
    uint32_t rop = 0;
    CSize frame;
    COLORREF color = 0;
};

struct CDisplayList::Data {
    std::vector<Op> ops;
    std::vector<CDC::State> states;
    std::vector<CPoint> points;
    std::vector<int> counts;
    std::vector<std::string> texts;
    std::vector<CRgn> regions;
    std::vector<QImage> images;
    std::vector<QRect> sources;
};

namespace {

// Device rectangles are kept well inside the int range, so that growing
// them and Qt's rectangle arithmetic cannot overflow.
constexpr int32_t kBoundsLimit = 1 << 29;

// Corners are clamped to ±2^29. An empty or inverted rectangle becomes a 1x1 box at its top-left,
// so the call is still played in the band holding that corner. Otherwise QRect's inclusive corners
// are used: CRect(0,0,10,5) becomes QRect(0,0,10,5), 10 by 5 pixels.
QRect ToBounds(const CRect& r) {
    const auto c = [](int32_t v) { return std::clamp(v, -kBoundsLimit, kBoundsLimit); };
    const int l = c(r.left), t = c(r.top), rt = c(r.right), b = c(r.bottom);
    if (rt <= l || b <= t) return QRect(l, t, 1, 1);
    return QRect(QPoint(l, t), QPoint(rt - 1, b - 1));
}

}  // namespace

// The current position is not compared, and clip rectangles are compared only when both states
// have one.
bool CDisplayList::SameState(const CDC::State& a, const CDC::State& b) {
    return a.mapMode == b.mapMode && a.windowOrg == b.windowOrg && a.viewportOrg == b.viewportOrg &&
           a.windowExt == b.windowExt && a.viewportExt == b.viewportExt && a.pen.lopnStyle == b.pen.lopnStyle &&
           a.pen.lopnWidth == b.pen.lopnWidth && a.pen.lopnColor == b.pen.lopnColor &&
           a.brush.lbStyle == b.brush.lbStyle && a.brush.lbColor == b.brush.lbColor &&
           a.brush.lbHatch == b.brush.lbHatch && a.font == b.font && a.textColor == b.textColor &&
           a.bkColor == b.bkColor && a.bkMode == b.bkMode && a.rop2 == b.rop2 && a.textAlign == b.textAlign &&
           a.polyFillMode == b.polyFillMode && a.arcDirection == b.arcDirection &&
           a.hasClip == b.hasClip && (!a.hasClip || a.clip == b.clip);
}

bool CDisplayList::SameClip(const CDC::State& a, const CDC::State& b) {
    return a.hasClip == b.hasClip && (!a.hasClip || a.clip == b.clip);
}

CDisplayList::CDisplayList() : d_(std::make_unique<Data>()) {}
CDisplayList::~CDisplayList() = default;
CDisplayList::CDisplayList(CDisplayList&&) noexcept = default;
CDisplayList& CDisplayList::operator=(CDisplayList&&) noexcept = default;

// d_ is null in a list that has been moved from; size and Play treat that as empty.
size_t CDisplayList::size() const { return d_ ? d_->ops.size() : 0; }

void CDisplayList::Play(CDC& dc, const QRect& area) const {
    if (!d_) return;
    const Data& d = *d_;
    const CDC::State* applied = nullptr;
    uint32_t appliedIndex = 0;
    for (const Op& op : d.ops) {
        if (!op.bounds.intersects(area)) continue;
        // A state is applied only when the index changes; states recorded non-adjacently get
        // different indices even if equal, so they are applied again.
        if (!applied || op.state != appliedIndex) {
            const CDC::State& st = d.states[op.state];
            const bool clip = !applied || !SameClip(*applied, st);
            dc.s_ = st;
            // The counter is raised on the first applied state and whenever the clip differs, not
            // on other state changes.
            if (clip) ++dc.clipGen_;
            applied = &st;
            appliedIndex = op.state;
        }
        switch (op.kind) {
            case Op::kLine: dc.doLine(op.a, op.b); break;
            case Op::kPoly:
                dc.doPoly(CDC::Poly(op.sub), d.points.data() + op.data, d.counts.data() + op.counts, int(op.count));
                break;
            case Op::kShape: dc.doShape(CDC::Shape(op.sub), op.r, op.a, op.b); break;
            case Op::kFillRect: dc.doFillRect(op.r, op.brush); break;
            case Op::kFrameRect: dc.doFrameRect(op.r, op.brush); break;
            case Op::kPatBlt: dc.doPatBlt(op.r, op.rop); break;
            case Op::kRegion: dc.doRegion(CDC::RgnOp(op.sub), d.regions[op.data], op.brush, op.frame); break;
            case Op::kPixel: dc.doSetPixel(op.a, op.color); break;
            case Op::kPixels: {
                // The stored points are copied out because doSetPixels takes a vector.
                const std::vector<CPoint> points(d.points.begin() + op.data, d.points.begin() + op.data + op.count);
                dc.doSetPixels(points, op.color);
                break;
            }
            case Op::kText: dc.doTextOut(op.a, d.texts[op.data], op.underline); break;
            case Op::kImage: dc.doStretchDIBits(op.r, d.sources[op.data], d.images[op.data], op.rop); break;
        }
    }
}

// ---- the recording device context ----

CDisplayListDC::CDisplayListDC(int width, int height, int dpi)
    : phantom_(phantomPixel_, std::max(1, width), std::max(1, height), 4 * std::max(1, width), QImage::Format_RGB32),
      fonts_(&phantom_) {
    // Same dpi-to-dots-per-metre rounding as MetricsSurface, applied to the zero-pixel image so
    // fonts and device caps see this resolution.
    const int dpm = int(std::lround(dpi / 0.0254));
    phantom_.setDotsPerMeterX(dpm);
    phantom_.setDotsPerMeterY(dpm);
    setPrinting(true);
    setRasterOps(false);
}

CDisplayListDC::~CDisplayListDC() = default;

// list_ is reset to a fresh list because a moved-from list has a null d_, which Add dereferences.
CDisplayList CDisplayListDC::Take() {
    CDisplayList out = std::move(list_);
    list_ = CDisplayList();
    return out;
}

// The returned reference points into ops and is invalidated by the next Add; callers fill it in
// before making another call. Data the op indexes is stored before Add so the offsets taken are
// the current sizes.
CDisplayList::Op& CDisplayListDC::Add(int kind, const CRect& bounds) {
    CDisplayList::Data& d = *list_.d_;
    // Only the last stored state is compared, so returning to an earlier state adds a new entry.
    if (d.states.empty() || !CDisplayList::SameState(d.states.back(), state())) d.states.push_back(state());
    CDisplayList::Op& op = d.ops.emplace_back();
    op.kind = uint8_t(kind);
    op.state = uint32_t(d.states.size() - 1);
    op.bounds = ToBounds(bounds);
    return op;
}

// Normalised after mapping because the mapping may turn a rectangle inside out, for instance when
// the logical y axis points up.
CRect CDisplayListDC::DeviceBox(const CRect& logical, int margin) const {
    CRect r = logical;
    LPtoDP(r);
    r.NormalizeRect();
    r.InflateRect(margin, margin);
    return r;
}

int CDisplayListDC::StrokeMargin() const {
    // Half the pen, its joins and caps, and a pixel of rounding.
    return DevicePenWidth() + 3;
}

void CDisplayListDC::doLine(CPoint from, CPoint to) {
    CDisplayList::Op& op = Add(CDisplayList::Op::kLine, DeviceBox(CRect(from.x, from.y, to.x, to.y), StrokeMargin()));
    op.a = from;
    op.b = to;
}

// The bounds cover every point of every polygon mapped to device pixels, grown by the stroke
// margin; the points themselves are stored in logical units for replay.
void CDisplayListDC::doPoly(Poly kind, const CPoint* pts, const int* counts, int polygons) {
    CDisplayList::Data& d = *list_.d_;
    int total = 0;
    for (int k = 0; k < polygons; ++k) total += counts[k];
    CRect box;
    for (int i = 0; i < total; ++i) {
        CPoint p = pts[i];
        LPtoDP(p);
        if (i == 0) box = CRect(p.x, p.y, p.x, p.y);
        box.left = std::min(box.left, p.x), box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x), box.bottom = std::max(box.bottom, p.y);
    }
    box.InflateRect(StrokeMargin(), StrokeMargin());
    const uint32_t at = uint32_t(d.points.size()), countAt = uint32_t(d.counts.size());
    d.points.insert(d.points.end(), pts, pts + total);
    d.counts.insert(d.counts.end(), counts, counts + polygons);
    CDisplayList::Op& op = Add(CDisplayList::Op::kPoly, box);
    op.sub = uint8_t(kind);
    op.data = at;
    op.counts = countAt;
    op.count = uint32_t(polygons);
}

void CDisplayListDC::doShape(Shape kind, const CRect& r, CPoint a, CPoint b) {
    CDisplayList::Op& op = Add(CDisplayList::Op::kShape, DeviceBox(r, StrokeMargin()));
    op.sub = uint8_t(kind);
    op.r = r;
    op.a = a;
    op.b = b;
}

void CDisplayListDC::doFillRect(const CRect& r, const LOGBRUSH& brush) {
    CDisplayList::Op& op = Add(CDisplayList::Op::kFillRect, DeviceBox(r, 2));
    op.r = r;
    op.brush = brush;
}

void CDisplayListDC::doFrameRect(const CRect& r, const LOGBRUSH& brush) {
    CDisplayList::Op& op = Add(CDisplayList::Op::kFrameRect, DeviceBox(r, 2));
    op.r = r;
    op.brush = brush;
}

void CDisplayListDC::doPatBlt(const CRect& r, uint32_t rop) {
    CDisplayList::Op& op = Add(CDisplayList::Op::kPatBlt, DeviceBox(r, 2));
    op.r = r;
    op.rop = rop;
}

void CDisplayListDC::doRegion(RgnOp kind, const CRgn& rgn, const LOGBRUSH& brush, CSize frame) {
    CDisplayList::Data& d = *list_.d_;
    CRect box;
    rgn.GetRgnBox(box);
    // The region's box is used as it stands, without logical-to-device mapping, grown by the frame
    // size and two pixels.
    box.InflateRect(std::abs(frame.cx) + 2, std::abs(frame.cy) + 2);
    const uint32_t at = uint32_t(d.regions.size());
    d.regions.push_back(rgn);
    CDisplayList::Op& op = Add(CDisplayList::Op::kRegion, box);
    op.sub = uint8_t(kind);
    op.data = at;
    op.brush = brush;
    op.frame = frame;
}

void CDisplayListDC::doSetPixel(CPoint p, COLORREF color) {
    CDisplayList::Op& op = Add(CDisplayList::Op::kPixel, DeviceBox(CRect(p.x, p.y, p.x, p.y), 2));
    op.a = p;
    op.color = color;
}

void CDisplayListDC::doSetPixels(const std::vector<CPoint>& points, COLORREF color) {
    // An empty call records nothing.
    if (points.empty()) return;
    CDisplayList::Data& d = *list_.d_;
    CRect box;
    for (size_t i = 0; i < points.size(); ++i) {
        CPoint p = points[i];
        LPtoDP(p);
        if (i == 0) box = CRect(p.x, p.y, p.x, p.y);
        box.left = std::min(box.left, p.x), box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x), box.bottom = std::max(box.bottom, p.y);
    }
    box.InflateRect(2, 2);
    const uint32_t at = uint32_t(d.points.size());
    d.points.insert(d.points.end(), points.begin(), points.end());
    CDisplayList::Op& op = Add(CDisplayList::Op::kPixels, box);
    op.data = at;
    op.count = uint32_t(points.size());
    op.color = color;
}

void CDisplayListDC::doTextOut(CPoint p, std::string_view text, int underline) {
    if (text.empty()) return;
    CDisplayList::Data& d = *list_.d_;
    // Wherever its alignment and turn put the text, and however far its
    // glyphs reach past their advance, it stays within its width and a few
    // line heights of the reference point.
    vx::DeviceFonts::Font& font = fonts_.Get(DeviceFont());
    // Worked through: a text 200 pixels wide in a font 20 pixels high gives 200 + 60 + 4 = 264, so
    // the box reaches 264 pixels on every side of the mapped reference point.
    const double reach = font.Width(text) + 3 * font.measures().height + 4;
    // Capped before the int conversion so a very long text cannot overflow; ToBounds then clamps
    // the grown box.
    const int grow = reach < kBoundsLimit ? int(std::ceil(reach)) : kBoundsLimit;
    CPoint c = p;
    LPtoDP(c);
    CRect box(c.x, c.y, c.x, c.y);
    box.InflateRect(grow, grow);
    const uint32_t at = uint32_t(d.texts.size());
    d.texts.emplace_back(text);
    CDisplayList::Op& op = Add(CDisplayList::Op::kText, box);
    op.a = p;
    op.data = at;
    op.underline = underline;
}

double CDisplayListDC::doTextWidth(std::string_view text) {
    // The cached width is in device pixels; dividing by the horizontal scale gives logical units,
    // e.g. 120 pixels at scale 2 gives 60.
    return fonts_.Get(DeviceFont()).Width(text) / std::max(1e-9, std::fabs(ScaleX()));
}

// Metrics come from the same cached device font as the widths, scaled to logical units with the
// logical LOGFONT's weight, italic, underline and strike-out.
void CDisplayListDC::doTextMetrics(TEXTMETRIC& tm) { tm = fonts_.Get(DeviceFont()).TextMetrics(ScaleX(), ScaleY(), state().font); }

void CDisplayListDC::doStretchDIBits(const CRect& dst, const QRect& src, const QImage& image, uint32_t rop) {
    CDisplayList::Data& d = *list_.d_;
    const uint32_t at = uint32_t(d.images.size());
    d.images.push_back(image);
    d.sources.push_back(src);
    CDisplayList::Op& op = Add(CDisplayList::Op::kImage, DeviceBox(dst, 2));
    op.r = dst;
    op.rop = rop;
    op.data = at;
}

// Resolution, size in pixels and size in millimetres come from the phantom image; any other index
// answers 0.
int CDisplayListDC::doGetDeviceCaps(int index) const {
    switch (index) {
        case LOGPIXELSX: return phantom_.logicalDpiX();
        case LOGPIXELSY: return phantom_.logicalDpiY();
        case HORZRES: return phantom_.width();
        case VERTRES: return phantom_.height();
        case HORZSIZE: return phantom_.widthMM();
        case VERTSIZE: return phantom_.heightMM();
        default: return 0;
    }
}
