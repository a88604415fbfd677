/*
 * Keeps the drawing state of a device context and does its arithmetic: logical-to-device mapping
 * with rounding and saturation to 32 bits, pen and font scaling, text alignment, region helpers
 * and clipping kept in device units. Each public drawing call checks its arguments and then hands
 * the work to a virtual do... hook, which draws nothing in this class. SaveDC and RestoreDC copy
 * the whole State on a stack, and every clipping change bumps clipGen_ so that backends can tell a
 * cached clip has gone stale. The text measures and device caps here describe a null device of 96
 * dots per inch and 1000 by 1000 pixels.
 */
#include "platform/DC.h"

#include <QPolygon>
#include <cmath>
#include <cstdlib>

namespace {

using vx::Saturate32;

// round(v * num / den) with halves away from zero, in 64 bits. v is the
// difference of two 32-bit values and num a 32-bit value, so the product
// cannot overflow.
int64_t ScaleWide(int64_t v, int64_t num, int64_t den) {
    // A zero denominator leaves the value unscaled rather than dividing by zero.
    if (den == 0) return v;
    int64_t p = v * num;
    // A negative extent flips the sign of the product, so the rounding below only ever divides by
    // a positive den.
    if (den < 0) p = -p, den = -den;
    // Halves round away from zero: v=3, num=1, den=2 gives (3+1)/2 = 2, and v=-3 gives -((3+1)/2)
    // = -2.
    return p >= 0 ? (p + den / 2) / den : -((-p + den / 2) / den);
}

// Same rounding as ScaleWide, with the result clamped to the 32-bit range by Saturate32.
int32_t Scale(int64_t v, int64_t num, int64_t den) { return Saturate32(ScaleWide(v, num, den)); }

// The measuring height of a font: its height within the drawing range, 16
// for the automatic height.
int MeasureHeight(const LOGFONT& lf) {
    // A zero height after the conversion means the automatic size, measured as 16.
    const int h = std::abs(vx::DrawingFontSize(lf.lfHeight));
    return h ? h : 16;
}

int RegionType(const QRegion& r) {
    // Empty is NULLREGION; a region made of exactly one rectangle is SIMPLEREGION, anything else
    // COMPLEXREGION.
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Number of characters (code points) of UTF-8 text.
int CodePoints(std::string_view s) {
    // Counts every byte except UTF-8 continuation bytes (10xxxxxx), so "é" (two bytes) counts as
    // 1.
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

// ---- CRgn ----

QRect CRgn::RectOf(const CRect& rc) {
    // Normalising first lets reversed rectangles work, and the exclusive right and bottom edges
    // become QRect's width and height.
    const CRect n = rc.Normalized();
    if (n.IsRectEmpty()) return QRect();
    return QRect(n.left, n.top, n.Width(), n.Height());
}

void CRgn::CreatePolygonRgn(const CPoint* pts, int count, int fillMode) {
    QPolygon poly;
    for (int i = 0; i < count; ++i) poly << QPoint(pts[i].x, pts[i].y);
    // Fewer than three points make an empty region; every fill mode other than WINDING is treated
    // as even-odd.
    r_ = count >= 3 ? QRegion(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill) : QRegion();
}

void CRgn::CreateEllipticRgnIndirect(const CRect& rc) { r_ = QRegion(RectOf(rc), QRegion::Ellipse); }

// An unknown mode returns RGN_ERROR and leaves r_ as it was.
int CRgn::CombineRgn(const CRgn& a, const CRgn& b, int mode) {
    switch (mode) {
        case RGN_AND: r_ = a.r_.intersected(b.r_); break;
        case RGN_OR: r_ = a.r_.united(b.r_); break;
        case RGN_XOR: r_ = a.r_.xored(b.r_); break;
        case RGN_DIFF: r_ = a.r_.subtracted(b.r_); break;
        case RGN_COPY: r_ = a.r_; break;
        default: return RGN_ERROR;
    }
    return Type();
}

int CRgn::GetRgnBox(CRect& out) const {
    const QRect b = r_.boundingRect();
    // QRect's right() and bottom() are inclusive, hence the +1 to get the exclusive edges of a
    // CRect.
    out = r_.isEmpty() ? CRect() : CRect(b.left(), b.top(), b.right() + 1, b.bottom() + 1);
    return Type();
}

int CRgn::Type() const { return RegionType(r_); }

// ---- CDC ----

CDC::CDC() { s_.font = vx::DefaultLogFont(); }

CDC::~CDC() = default;

int CDC::SetMapMode(int mode) {
    const int old = s_.mapMode;
    // Any other mode is refused with 0 and changes nothing; the origins are kept.
    if (mode != MM_TEXT && mode != MM_ANISOTROPIC) return 0;
    s_.mapMode = mode;
    if (mode == MM_TEXT) {
        // MM_TEXT always maps one to one, so both extents go back to 1.
        s_.windowExt = {1, 1};
        s_.viewportExt = {1, 1};
    }
    return old;
}

CPoint CDC::SetWindowOrg(int x, int y) {
    const CPoint old = s_.windowOrg;
    s_.windowOrg = {x, y};
    return old;
}

CPoint CDC::OffsetWindowOrg(int dx, int dy) {
    // The sum is taken in 64 bits and then clamped, so a large offset stops at the int range
    // instead of wrapping.
    return SetWindowOrg(Saturate32(int64_t(s_.windowOrg.x) + dx), Saturate32(int64_t(s_.windowOrg.y) + dy));
}

CPoint CDC::SetViewportOrg(int x, int y) {
    const CPoint old = s_.viewportOrg;
    s_.viewportOrg = {x, y};
    return old;
}

CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    return SetViewportOrg(Saturate32(int64_t(s_.viewportOrg.x) + dx), Saturate32(int64_t(s_.viewportOrg.y) + dy));
}

CSize CDC::SetWindowExt(int cx, int cy) {
    const CSize old = s_.windowExt;
    // The old extent is returned even when the new one is ignored, that is outside MM_ANISOTROPIC
    // or when either part is zero.
    if (s_.mapMode == MM_ANISOTROPIC && cx != 0 && cy != 0) s_.windowExt = {cx, cy};
    return old;
}

CSize CDC::SetViewportExt(int cx, int cy) {
    const CSize old = s_.viewportExt;
    if (s_.mapMode == MM_ANISOTROPIC && cx != 0 && cy != 0) s_.viewportExt = {cx, cy};
    return old;
}

void CDC::LPtoDP(CPoint* pts, int count) const {
    for (int i = 0; i < count; ++i) {
        CPoint& p = pts[i];
        // The origin is added before the result is brought into range.
        p.x = Saturate32(ScaleWide(int64_t(p.x) - s_.windowOrg.x, s_.viewportExt.cx, s_.windowExt.cx) + s_.viewportOrg.x);
        p.y = Saturate32(ScaleWide(int64_t(p.y) - s_.windowOrg.y, s_.viewportExt.cy, s_.windowExt.cy) + s_.viewportOrg.y);
    }
}

void CDC::LPtoDP(CRect& r) const {
    CPoint pts[2] = {r.TopLeft(), r.BottomRight()};
    LPtoDP(pts, 2);
    // The corners are mapped separately and not normalised, so a negative extent can leave left
    // greater than right.
    r = CRect(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
}

void CDC::LPtoDP(CSize& s) const {
    s.cx = Scale(s.cx, s_.viewportExt.cx, s_.windowExt.cx);
    s.cy = Scale(s.cy, s_.viewportExt.cy, s_.windowExt.cy);
}

// The inverse of LPtoDP. With the 2:1 example there, device 12 gives 103.5, which rounds to 104
// and maps back to 13, so round trips can be off by one.
void CDC::DPtoLP(CPoint* pts, int count) const {
    for (int i = 0; i < count; ++i) {
        CPoint& p = pts[i];
        p.x = Saturate32(ScaleWide(int64_t(p.x) - s_.viewportOrg.x, s_.windowExt.cx, s_.viewportExt.cx) + s_.windowOrg.x);
        p.y = Saturate32(ScaleWide(int64_t(p.y) - s_.viewportOrg.y, s_.windowExt.cy, s_.viewportExt.cy) + s_.windowOrg.y);
    }
}

void CDC::DPtoLP(CRect& r) const {
    CPoint pts[2] = {r.TopLeft(), r.BottomRight()};
    DPtoLP(pts, 2);
    r = CRect(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
}

void CDC::DPtoLP(CSize& s) const {
    s.cx = Scale(s.cx, s_.windowExt.cx, s_.viewportExt.cx);
    s.cy = Scale(s.cy, s_.windowExt.cy, s_.viewportExt.cy);
}

// The window extent is never zero, since it starts at 1 and the setters refuse zero.
double CDC::ScaleX() const { return double(s_.viewportExt.cx) / double(s_.windowExt.cx); }
double CDC::ScaleY() const { return double(s_.viewportExt.cy) / double(s_.windowExt.cy); }

// ---- objects and attributes ----

CPen CDC::SelectObject(const CPen& pen) {
    // Only the logical descriptions are held in the state; the previous one is returned as a new
    // object.
    CPen old(s_.pen);
    s_.pen = pen.logPen();
    return old;
}

CBrush CDC::SelectObject(const CBrush& brush) {
    CBrush old(s_.brush);
    s_.brush = brush.logBrush();
    return old;
}

CFont CDC::SelectObject(const CFont& font) {
    CFont old(s_.font);
    s_.font = font.logFont();
    return old;
}

// Indices outside the listed stock objects are ignored.
void CDC::SelectStockObject(int index) {
    switch (index) {
        case WHITE_BRUSH: s_.brush = {BS_SOLID, vx::RGB(255, 255, 255), 0}; break;
        case LTGRAY_BRUSH: s_.brush = {BS_SOLID, vx::RGB(192, 192, 192), 0}; break;
        case GRAY_BRUSH: s_.brush = {BS_SOLID, vx::RGB(128, 128, 128), 0}; break;
        case DKGRAY_BRUSH: s_.brush = {BS_SOLID, vx::RGB(64, 64, 64), 0}; break;
        case BLACK_BRUSH: s_.brush = {BS_SOLID, vx::RGB(0, 0, 0), 0}; break;
        case NULL_BRUSH: s_.brush = {BS_NULL, 0, 0}; break;
        case WHITE_PEN: s_.pen = {PS_SOLID, {0, 0}, vx::RGB(255, 255, 255)}; break;
        case BLACK_PEN: s_.pen = {PS_SOLID, {0, 0}, vx::RGB(0, 0, 0)}; break;
        case NULL_PEN: s_.pen = {PS_NULL, {0, 0}, 0}; break;
        default: break;
    }
}

COLORREF CDC::SetTextColor(COLORREF c) { return std::exchange(s_.textColor, c); }
COLORREF CDC::SetBkColor(COLORREF c) { return std::exchange(s_.bkColor, c); }

int CDC::SetBkMode(int mode) {
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return std::exchange(s_.bkMode, mode);
}

int CDC::SetROP2(int rop) {
    // Modes outside R2_BLACK..R2_WHITE are refused with 0.
    if (rop < R2_BLACK || rop > R2_WHITE) return 0;
    return std::exchange(s_.rop2, rop);
}

unsigned CDC::SetTextAlign(unsigned align) { return std::exchange(s_.textAlign, align); }

int CDC::SetPolyFillMode(int mode) {
    if (mode != ALTERNATE && mode != WINDING) return 0;
    return std::exchange(s_.polyFillMode, mode);
}

int CDC::SetArcDirection(int dir) {
    if (dir != AD_COUNTERCLOCKWISE && dir != AD_CLOCKWISE) return 0;
    return std::exchange(s_.arcDirection, dir);
}

int CDC::SaveDC() {
    // The returned level equals the stack depth after the push: 1 for the first save.
    saved_.push_back(s_);
    return int(saved_.size());
}

bool CDC::RestoreDC(int level) {
    const int n = int(saved_.size());
    // Positive levels count from 1 and negative ones from the top (-1 is the last). Example: three
    // saves and level 2 give idx 1, so saved_[1] is restored and only saved_[0] is kept.
    const int idx = level < 0 ? n + level : level - 1;
    if (idx < 0 || idx >= n) return false;
    s_ = saved_[size_t(idx)];
    saved_.resize(size_t(idx));
    // The restored clip may differ from the current one, so the generation moves on and the hook
    // can resync.
    ++clipGen_;
    doStateRestored();
    return true;
}

int CDC::DevicePenWidth() const {
    if (s_.pen.lopnStyle == PS_NULL) return 0;
    const int w = s_.pen.lopnWidth.x;
    // A width of zero or less is a one-pixel pen at any scale.
    if (w <= 0) return 1;
    // Scaled by the horizontal factor only, and never below one pixel: width 3 at scale 0.25 gives
    // lround(0.75) = 1.
    return std::max(1, int(std::lround(w * std::fabs(ScaleX()))));
}

CRect CDC::DeviceRect(const CRect& r) const {
    CRect d = r;
    LPtoDP(d);
    // Normalising after the mapping undoes the corner swap that a negative extent causes.
    d.NormalizeRect();
    return d;
}

QPointF CDC::TextCellOrigin(CPoint p, double width, double ascent, double height) const {
    double x = p.x, y = p.y;
    // TA_CENTER is matched on all its bits before TA_RIGHT is tested, because in the original
    // API's values TA_CENTER includes TA_RIGHT's bit; TA_BASELINE and TA_BOTTOM are handled the
    // same way below.
    if ((s_.textAlign & TA_CENTER) == TA_CENTER) x -= width / 2;
    else if (s_.textAlign & TA_RIGHT) x -= width;
    if ((s_.textAlign & TA_BASELINE) == TA_BASELINE) y -= ascent;
    else if (s_.textAlign & TA_BOTTOM) y -= height;
    return {x, y};
}

QRegion CDC::RegionArea(const CRgn& rgn, RgnOp op, CSize frame) {
    QRegion area = rgn.region();
    if (op == RgnOp::Frame) {
        QRegion inner = area;
        // The inner part keeps only the points that stay inside when shifted by the frame size in
        // all four directions; removing it leaves a band frame.cx wide at the left and right edges
        // and frame.cy at the top and bottom.
        inner &= area.translated(frame.cx, 0);
        inner &= area.translated(-frame.cx, 0);
        inner &= area.translated(0, frame.cy);
        inner &= area.translated(0, -frame.cy);
        area -= inner;
    }
    return area;
}

vx::painter::FigurePaths CDC::FigurePathsOf(Shape kind, const QRectF& box, bool pen, CPoint a, CPoint b) const {
    // The round-rect corner is a size, so it scales without the origins, while the radial points
    // map as points.
    CSize corner(a.x, a.y);
    LPtoDP(corner);
    CPoint radials[2] = {a, b};
    LPtoDP(radials, 2);
    // Any ROP2 other than R2_COPYPEN is passed as a flag, and the arc direction goes through as
    // true for clockwise.
    return vx::painter::ShapePaths(vx::painter::Figure(int(kind)), box, pen, s_.rop2 != R2_COPYPEN, DevicePenWidth(),
                                   corner, radials[0], radials[1], s_.arcDirection != AD_COUNTERCLOCKWISE);
}

bool CDC::PenIsStyled() const {
    // Only PS_DASH to PS_DASHDOTDOT at one device pixel count as styled.
    return s_.pen.lopnStyle >= PS_DASH && s_.pen.lopnStyle <= PS_DASHDOTDOT && DevicePenWidth() == 1;
}

LOGFONT CDC::DeviceFont() const {
    LOGFONT lf = s_.font;
    auto scale = [](int32_t v, double f) {
        v = vx::DrawingFontSize(v);
        // Zero, the automatic size, stays zero.
        if (v == 0) return 0;
        // In doubles: a large scale must not overflow before the clamp.
        const double d = std::clamp(std::round(v * f), -double(vx::kMaxDeviceFontSize), double(vx::kMaxDeviceFontSize));
        const int r = vx::DeviceFontSize(int64_t(d));
        // A non-zero size that rounds to zero becomes 1 or -1 with its sign kept, so the font
        // never falls back to the automatic size.
        return r != 0 ? r : (v < 0 ? -1 : 1);
    };
    lf.lfHeight = scale(lf.lfHeight, std::fabs(ScaleY()));
    lf.lfWidth = scale(lf.lfWidth, std::fabs(ScaleX()));
    return lf;
}

// ---- clipping ----

int CDC::SetClip(const QRegion& r) {
    // The region replaces any earlier clip, and the generation moves on.
    s_.clip = r;
    s_.hasClip = true;
    ++clipGen_;
    return RegionType(r);
}

namespace {
// A logical rectangle becomes device units; an empty or reversed-to-empty rectangle gives an empty
// region.
QRegion DeviceRegion(const CDC& dc, const CRect& logical) {
    CRect d = logical;
    dc.LPtoDP(d);
    return QRegion(CRgn::RectOf(d));
}
}  // namespace

int CDC::IntersectClipRect(int l, int t, int r, int b) {
    const QRegion rect = DeviceRegion(*this, CRect(l, t, r, b));
    // Without a clip, the rectangle itself becomes the clip.
    return SetClip(s_.hasClip ? s_.clip.intersected(rect) : rect);
}

int CDC::ExcludeClipRect(int l, int t, int r, int b) {
    const QRegion rect = DeviceRegion(*this, CRect(l, t, r, b));
    const QRegion base = s_.hasClip ? s_.clip
                                    : QRegion(0, 0, doGetDeviceCaps(HORZRES), doGetDeviceCaps(VERTRES));
    return SetClip(base.subtracted(rect));
}

int CDC::SelectClipRgn(const CRgn* rgn) {
    // A null region removes the clip and always reports SIMPLEREGION.
    if (!rgn) {
        s_.hasClip = false;
        s_.clip = QRegion();
        ++clipGen_;
        return SIMPLEREGION;
    }
    return SetClip(rgn->region());
}

int CDC::SelectClipRgn(const CRgn& rgn, int mode) {
    // Any other mode combines with the current clip or the whole surface; an invalid mode returns
    // RGN_ERROR and leaves the clip unchanged.
    if (mode == RGN_COPY) return SetClip(rgn.region());
    const QRegion cur = s_.hasClip ? s_.clip : QRegion(0, 0, doGetDeviceCaps(HORZRES), doGetDeviceCaps(VERTRES));
    CRgn a(cur), out;
    if (out.CombineRgn(a, rgn, mode) == RGN_ERROR) return RGN_ERROR;
    return SetClip(out.region());
}

int CDC::GetClipBox(CRect& out) const {
    QRegion vis = s_.hasClip ? s_.clip : QRegion(0, 0, doGetDeviceCaps(HORZRES), doGetDeviceCaps(VERTRES));
    const QRect b = vis.boundingRect();
    if (vis.isEmpty()) {
        out.SetRectEmpty();
        return NULLREGION;
    }
    // The device box is made exclusive, then mapped to logical units and normalised.
    out = CRect(b.left(), b.top(), b.right() + 1, b.bottom() + 1);
    DPtoLP(out);
    out.NormalizeRect();
    return RegionType(vis);
}

bool CDC::PtVisible(int x, int y) const {
    CPoint p(x, y);
    LPtoDP(p);
    if (s_.hasClip) return s_.clip.contains(QPoint(p.x, p.y));
    // Without a clip, the point must lie on the surface from the device caps.
    return p.x >= 0 && p.y >= 0 && p.x < doGetDeviceCaps(HORZRES) && p.y < doGetDeviceCaps(VERTRES);
}

bool CDC::RectVisible(const CRect& r) const {
    const QRegion d = DeviceRegion(*this, r);
    if (s_.hasClip) return s_.clip.intersects(d);
    return d.intersects(QRect(0, 0, doGetDeviceCaps(HORZRES), doGetDeviceCaps(VERTRES)));
}

// ---- lines and shapes ----

CPoint CDC::MoveTo(int x, int y) { return std::exchange(s_.pos, CPoint(x, y)); }

bool CDC::LineTo(int x, int y) {
    const CPoint from = s_.pos;
    // The position moves before the hook runs, so a backend sees the old position as `from` and
    // the new one in state().
    s_.pos = {x, y};
    doLine(from, s_.pos);
    return true;
}

bool CDC::Polyline(const CPoint* pts, int count) {
    // A null array or fewer than two points draws nothing and returns false.
    if (!pts || count < 2) return false;
    doPoly(Poly::Polyline, pts, &count, 1);
    return true;
}

bool CDC::Polygon(const CPoint* pts, int count) {
    if (!pts || count < 2) return false;
    doPoly(Poly::Polygon, pts, &count, 1);
    return true;
}

bool CDC::PolyPolygon(const CPoint* pts, const int* counts, int polygons) {
    if (!pts || !counts || polygons <= 0) return false;
    // A single polygon with fewer than two points refuses the whole call.
    for (int i = 0; i < polygons; ++i)
        if (counts[i] < 2) return false;
    doPoly(Poly::Polygon, pts, counts, polygons);
    return true;
}

void CDC::ShapeCall(Shape kind, const CRect& r, CPoint a, CPoint b) { doShape(kind, r, a, b); }

bool CDC::Rectangle(const CRect& r) {
    ShapeCall(Shape::Rectangle, r, {}, {});
    return true;
}

bool CDC::RoundRect(const CRect& r, CPoint corner) {
    ShapeCall(Shape::RoundRect, r, corner, {});
    return true;
}

bool CDC::Ellipse(const CRect& r) {
    ShapeCall(Shape::Ellipse, r, {}, {});
    return true;
}

bool CDC::Arc(const CRect& r, CPoint start, CPoint end) {
    ShapeCall(Shape::Arc, r, start, end);
    return true;
}

bool CDC::Chord(const CRect& r, CPoint start, CPoint end) {
    ShapeCall(Shape::Chord, r, start, end);
    return true;
}

bool CDC::Pie(const CRect& r, CPoint start, CPoint end) {
    ShapeCall(Shape::Pie, r, start, end);
    return true;
}

// ---- fills ----

void CDC::FillRect(const CRect& r, const CBrush& brush) { doFillRect(r, brush.logBrush()); }

void CDC::FillSolidRect(const CRect& r, COLORREF color) { doFillRect(r, LOGBRUSH{BS_SOLID, color, 0}); }

void CDC::FrameRect(const CRect& r, const CBrush& brush) {
    // An empty rectangle draws nothing.
    if (r.Normalized().IsRectEmpty()) return;
    doFrameRect(r.Normalized(), brush.logBrush());
}

void CDC::doFrameRect(const CRect& r, const LOGBRUSH& b) {
    // The left and right strips run between the top and bottom strips, so no pixel is filled
    // twice: r(0,0,10,5) gives rows 0 and 4 and columns 0 and 9 over rows 1..3.
    doFillRect(CRect(r.left, r.top, r.right, r.top + 1), b);
    doFillRect(CRect(r.left, r.bottom - 1, r.right, r.bottom), b);
    doFillRect(CRect(r.left, r.top + 1, r.left + 1, r.bottom - 1), b);
    doFillRect(CRect(r.right - 1, r.top + 1, r.right, r.bottom - 1), b);
}

void CDC::InvertRect(const CRect& r) { doPatBlt(r.Normalized(), DSTINVERT); }

void CDC::Draw3dRect(const CRect& r, COLORREF topLeft, COLORREF bottomRight) {
    const CRect n = r.Normalized();
    const int x = n.left, y = n.top, cx = n.Width(), cy = n.Height();
    // The top and left edges stop one pixel short, so the bottom-right colour takes the top-right
    // and bottom-left corners: for x=0 and cx=10 the top strip covers x 0..8 and the right column
    // x=9 over the full height.
    FillSolidRect(CRect(x, y, x + cx - 1, y + 1), topLeft);
    FillSolidRect(CRect(x, y, x + 1, y + cy - 1), topLeft);
    FillSolidRect(CRect(x + cx - 1, y, x + cx, y + cy), bottomRight);
    FillSolidRect(CRect(x, y + cy - 1, x + cx, y + cy), bottomRight);
}

bool CDC::PatBlt(int x, int y, int w, int h, uint32_t rop) {
    switch (rop) {
        case PATCOPY:
        case PATINVERT:
        case DSTINVERT:
        case BLACKNESS:
        case WHITENESS: break;
        // Any other raster operation is refused and nothing is drawn.
        default: return false;
    }
    // The far edges are summed in 64 bits and clamped; normalising lets a negative width or height
    // extend left or up.
    doPatBlt(CRect(x, y, Saturate32(int64_t(x) + w), Saturate32(int64_t(y) + h)).Normalized(), rop);
    return true;
}

bool CDC::FillRgn(const CRgn& rgn, const CBrush& brush) {
    doRegion(RgnOp::Fill, rgn, brush.logBrush(), {});
    return true;
}

bool CDC::PaintRgn(const CRgn& rgn) {
    doRegion(RgnOp::Paint, rgn, s_.brush, {});
    return true;
}

bool CDC::InvertRgn(const CRgn& rgn) {
    doRegion(RgnOp::Invert, rgn, s_.brush, {});
    return true;
}

bool CDC::FrameRgn(const CRgn& rgn, const CBrush& brush, int w, int h) {
    // A zero or negative frame size is refused.
    if (w <= 0 || h <= 0) return false;
    doRegion(RgnOp::Frame, rgn, brush.logBrush(), {w, h});
    return true;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
    doSetPixel({x, y}, color);
    // The requested colour is returned, not the one the backend actually drew.
    return color;
}

// ---- text ----

double CDC::doTextWidth(std::string_view text) {
    const int h = MeasureHeight(s_.font);
    // The null device measures every character at half the height, at least 1: "abc" at height 16
    // gives 24.
    return CodePoints(text) * std::max(1, h / 2);
}

void CDC::doTextMetrics(TEXTMETRIC& tm) {
    const int h = MeasureHeight(s_.font);
    tm = TEXTMETRIC{};
    tm.tmHeight = h;
    // With h=16 the ascent is 12 and the descent 4.
    tm.tmAscent = h * 4 / 5;
    tm.tmDescent = h - tm.tmAscent;
    tm.tmAveCharWidth = std::max(1, h / 2);
    tm.tmMaxCharWidth = h;
    tm.tmWeight = s_.font.lfWeight ? s_.font.lfWeight : vx::FW_NORMAL;
    tm.tmItalic = s_.font.lfItalic;
    tm.tmUnderlined = s_.font.lfUnderline;
    tm.tmStruckOut = s_.font.lfStrikeOut;
}

bool CDC::TextOut(int x, int y, std::string_view text) {
    doTextOut({x, y}, text, -1);
    return true;
}

CSize CDC::GetTextExtent(std::string_view text) {
    TEXTMETRIC tm;
    doTextMetrics(tm);
    // The 1e-9 keeps a width that lies a rounding error above a whole number from gaining an extra
    // unit.
    return {int(std::ceil(doTextWidth(text) - 1e-9)), tm.tmHeight};
}

bool CDC::GetTextMetrics(TEXTMETRIC& tm) {
    doTextMetrics(tm);
    return true;
}

int CDC::StretchDIBits(int x, int y, int w, int h, int xs, int ys, int ws, int hs, const QImage& image, uint32_t rop) {
    if (image.isNull() || w == 0 || h == 0 || ws <= 0 || hs <= 0) return 0;
    if (rop != SRCCOPY && rop != SRCINVERT) return 0;
    // The source must overlap the image to draw, but the hook still gets the unclipped source
    // rectangle; the return value is the source height.
    const QRect src = QRect(xs, ys, ws, hs).intersected(image.rect());
    if (src.isEmpty()) return 0;
    doStretchDIBits(CRect(x, y, Saturate32(int64_t(x) + w), Saturate32(int64_t(y) + h)), QRect(xs, ys, ws, hs), image, rop);
    return hs;
}

int CDC::GetDeviceCaps(int index) const { return doGetDeviceCaps(index); }

int CDC::doGetDeviceCaps(int index) const {
    switch (index) {
        case LOGPIXELSX:
        // The null device: 96 dots per inch, 1000 by 1000 pixels, and 1000*25.4/96 = 264.58,
        // rounded to 265 millimetres.
        case LOGPIXELSY: return 96;
        case HORZRES:
        case VERTRES: return 1000;
        case HORZSIZE:
        case VERTSIZE: return int(std::lround(1000 * 25.4 / 96));
        default: return 0;
    }
}
