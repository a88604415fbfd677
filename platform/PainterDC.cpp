/*
 * Carries out the base CDC's drawing calls on a QPainter, in device pixels with the painter's
 * transform reset. A drawing call maps its logical coordinates with LPtoDP or DeviceRect and
 * brings the painter's clip up to date with SyncClip. Most calls then pick a composition mode for
 * the state's ROP2 with BeginRop2. Fill and Stroke set the brush or pen and replay a draw lambda
 * once per pass, and EndRop2 puts SourceOver back. Pen and brush looks come from the shared
 * vx::painter helpers. A borrowed painter is saved in its constructor and restored in the
 * destructor; an owned one is ended.
 */
#include "platform/PainterDC.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/PainterFigures.h"
#include "platform/QtConv.h"

namespace {

// Built from width and height, so the QRect covers the same Width() by Height() pixels from the
// CRect's top-left corner.
QRect ToQ(const CRect& d) { return QRect(d.left, d.top, d.Width(), d.Height()); }

}  // namespace

CPainterDC::CPainterDC(QPaintDevice* device)
    : own_(std::make_unique<QPainter>(device)), p_(own_.get()), device_(device), fonts_(device) {
    Init();
}

CPainterDC::CPainterDC(QPainter* painter) : p_(painter), device_(painter->device()), fonts_(device_) {
    // Saves the caller's state first, so the destructor's restore undoes everything Init and the
    // drawing calls change: transform, hints, clip and composition mode.
    p_->save();
    Init();
}

CPainterDC::~CPainterDC() {
    // An owned painter is ended only while still active; a QPainter that could not begin on its
    // device is inactive.
    if (own_) {
        if (own_->isActive()) own_->end();
    }
    else p_->restore();
}

void CPainterDC::Init() {
    const QPaintEngine* engine = p_->paintEngine();
    // A painter without a paint engine is treated as a raster one.
    const auto type = engine ? engine->type() : QPaintEngine::Raster;
    // PDF, SVG and macOS printer engines count as printing; anything else starts as screen output,
    // which SetPrinting can change later.
    const bool printing = type == QPaintEngine::Pdf || type == QPaintEngine::SVG || type == QPaintEngine::MacPrinter;
    SetPrinting(printing);
    // Coordinates all arrive in device pixels, and a borrowed painter's own transform must not
    // move them.
    p_->resetTransform();
    // Aliasing is off so one-pixel lines, hatches and pixels cover whole device pixels; only text
    // keeps its smoothing.
    p_->setRenderHint(QPainter::Antialiasing, false);
    p_->setRenderHint(QPainter::TextAntialiasing, true);
    p_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p_->setBackgroundMode(Qt::TransparentMode);
    // Hatch tiles start at the device origin, so neighbouring fills continue the same pattern.
    p_->setBrushOrigin(0, 0);
    // A borrowed painter's clip becomes a base that every later clip is intersected with, so
    // drawing never spills outside it.
    baseClip_ = p_->hasClipping() ? std::optional<QRegion>(p_->clipRegion()) : std::nullopt;
}

void CPainterDC::SetPrinting(bool printing) {
    setPrinting(printing);
    const QPaintEngine* engine = p_->paintEngine();
    // Raster operations are enabled only when the engine supports them and the output is not
    // printing; otherwise BeginRop2 falls back to copying.
    setRasterOps(engine && engine->hasFeature(QPaintEngine::RasterOpModes) && !printing);
}

void CPainterDC::SyncClip() {
    // Skips the work while clipGeneration() still returns the value last applied; clipSeen_ starts
    // at ~0u.
    if (clipSeen_ == clipGeneration()) return;
    clipSeen_ = clipGeneration();
    const State& s = state();
    // The state's clip is intersected with the base clip; with no state clip the base clip alone
    // is put back, and with neither clipping is switched off.
    if (s.hasClip) p_->setClipRegion(baseClip_ ? s.clip.intersected(*baseClip_) : s.clip);
    else if (baseClip_) p_->setClipRegion(*baseClip_);
    else p_->setClipping(false);
}

bool CPainterDC::BeginRop2(QColor* color) {
    int rop = state().rop2;
    // Without raster operations, every operation except R2_NOP draws as a plain copy. For example,
    // an R2_XORPEN line on a PDF engine copies the pen colour.
    if (!HasRasterOps() && rop != R2_NOP) rop = R2_COPYPEN;
    switch (rop) {
        // R2_NOP sets no mode, so callers return here without calling EndRop2.
        case R2_NOP: return false;
        case R2_NOT: p_->setCompositionMode(QPainter::RasterOp_NotDestination); break;
        case R2_XORPEN: p_->setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
        case R2_NOTXORPEN: p_->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination); break;
        // Black and white draw as an ordinary copy with the colour forced. Callers that pass no
        // colour get the same colours from the pen and brush helpers.
        case R2_BLACK:
            if (color) *color = Qt::black;
            p_->setCompositionMode(QPainter::CompositionMode_SourceOver);
            break;
        case R2_WHITE:
            if (color) *color = Qt::white;
            p_->setCompositionMode(QPainter::CompositionMode_SourceOver);
            break;
        // R2_COPYPEN and every operation not listed draw as SourceOver.
        default: p_->setCompositionMode(QPainter::CompositionMode_SourceOver); break;
    }
    return true;
}

// Restores the default mode so later fills and text do not inherit a raster operation.
void CPainterDC::EndRop2() { p_->setCompositionMode(QPainter::CompositionMode_SourceOver); }

QPen CPainterDC::MakePen(bool gaps) const {
    const State& s = state();
    const int w = DevicePenWidth();
    const vx::painter::PenLook look =
        vx::painter::PenOf(gaps ? s.bkColor : s.pen.lopnColor, w, s.rop2, gaps, PenIsStyled(), s.pen.lopnStyle);
    // The width is the device width as given. PenOf's width is clamped to at least 1, but the QPen
    // gets the unclamped value.
    QPen pen(look.colour, w);
    // Thin pens are cosmetic, so they stay one device pixel wide. Flat caps and mitres keep ends
    // and corners from growing, and only these pens get dashes.
    if (look.thin) {
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        if (!look.dash.isEmpty()) pen.setDashPattern(look.dash);
    } else {
        // Wider pens round their ends and corners and draw solid.
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

QBrush CPainterDC::MakeBrush(const LOGBRUSH& lb, bool gaps) const {
    const vx::painter::BrushLook look = vx::painter::BrushOf(lb, gaps, state().bkColor, state().rop2);
    // A NoBrush look, from any style BrushOf does not handle, becomes an empty brush rather than a
    // coloured one.
    return look.style == Qt::NoBrush ? QBrush(Qt::NoBrush) : QBrush(look.colour, look.style);
}

// Pattern brushes leave their gaps alone; in OPAQUE mode the gaps take the
// background colour first.
template <typename F>
void CPainterDC::Fill(const LOGBRUSH& lb, F&& draw) {
    // Only solid, hatched and halftone brushes paint; hollow and other styles leave the figure
    // unfilled.
    if (lb.lbStyle != BS_SOLID && lb.lbStyle != BS_HATCHED && lb.lbStyle != BS_HALFTONE) return;
    // Clearing the pen makes each draw() pass fill only; outlines come from Stroke.
    p_->setPen(Qt::NoPen);
    // An opaque hatch first paints the whole figure in the background colour, so the hatch's gaps
    // are covered.
    if (lb.lbStyle == BS_HATCHED && state().bkMode == OPAQUE) {
        p_->setBrush(MakeBrush(lb, true));
        draw();
    }
    // A halftone under copy gets black underneath, then BrushOf's white Dense4Pattern on top,
    // giving a black-and-white dither.
    if (lb.lbStyle == BS_HALFTONE && state().rop2 == R2_COPYPEN) {
        p_->setBrush(QBrush(Qt::black));
        draw();
    }
    p_->setBrush(MakeBrush(lb, false));
    draw();
}

template <typename F>
void CPainterDC::Stroke(F&& draw) {
    // A device pen width of zero draws no outline at all.
    if (DevicePenWidth() == 0) return;
    p_->setBrush(Qt::NoBrush);
    // A styled pen in OPAQUE mode first draws its whole length solid in the background colour
    // (PenOf never dashes the gaps pen), then the dashed pen on top.
    if (PenIsStyled() && state().bkMode == OPAQUE) {
        p_->setPen(MakePen(true));
        draw();
    }
    p_->setPen(MakePen(false));
    draw();
}

// ---- lines ----

void CPainterDC::doLine(CPoint from, CPoint to) {
    CPoint pts[2] = {from, to};
    LPtoDP(pts, 2);
    // A line whose two ends map to the same device pixel draws nothing.
    if (pts[0] == pts[1]) return;
    SyncClip();
    if (!BeginRop2(nullptr)) return;
    const QPoint a(pts[0].x, pts[0].y), b(pts[1].x, pts[1].y);
    Stroke([&] { p_->drawLine(a, b); });
    EndRop2();
}

void CPainterDC::doPoly(Poly kind, const CPoint* pts, const int* counts, int polygons) {
    SyncClip();
    if (!BeginRop2(nullptr)) return;
    QPainterPath path;
    // Points are mapped one by one. For polygons the same pass builds a closed path with the
    // state's fill rule, which Fill draws.
    const std::vector<QPolygon> polys = vx::painter::DevicePolygons(
        pts, counts, polygons, [this](CPoint& d) { LPtoDP(d); }, kind == Poly::Polygon ? &path : nullptr,
        state().polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    if (kind == Poly::Polygon) Fill(state().brush, [&] { p_->drawPath(path); });
    // Integer polylines: the cosmetic stroke leaves out the last point and
    // keeps the dash pattern running across corners.
    Stroke([&] {
        for (const QPolygon& poly : polys) {
            if (kind == Poly::Polygon) {
                // A closed outline has no ends: square caps keep every
                // corner pixel.
                QPen pen = p_->pen();
                // Only pens one pixel wide or thinner get square caps; wider pens keep the round
                // caps MakePen gave them.
                if (pen.widthF() <= 1) pen.setCapStyle(Qt::SquareCap);
                p_->setPen(pen);
                p_->drawPolygon(poly);
            } else {
                p_->drawPolyline(poly);
            }
        }
    });
    EndRop2();
}

// ---- shapes ----

void CPainterDC::doShape(Shape kind, const CRect& r, CPoint a, CPoint b) {
    const CRect d = DeviceRect(r);
    if (d.IsRectEmpty()) return;
    SyncClip();
    if (!BeginRop2(nullptr)) return;
    const bool pen = DevicePenWidth() > 0;
    // The figure runs through the centres of the outermost pixels, so the
    // right and bottom edges stay outside; without a pen the fill is one
    // pixel smaller still.
    const QRectF box(d.left, d.top, d.Width() - 1, d.Height() - 1);
    const QRectF& strokeBox = box;
    const QRectF fillBox = pen ? QRectF(d.left, d.top, d.Width(), d.Height()) : box;

    // Only plain rectangles drawn under copy use drawRect directly. Other shapes, and rectangles
    // under other ROP2s, use the fill and outline paths from FigurePathsOf.
    if (kind == Shape::Rectangle && state().rop2 == R2_COPYPEN) {
        Fill(state().brush, [&] { p_->drawRect(fillBox); });
        Stroke([&] { p_->drawRect(strokeBox); });
        EndRop2();
        return;
    }

    const vx::painter::FigurePaths paths = FigurePathsOf(kind, box, pen, a, b);
    if (paths.hasFill) Fill(state().brush, [&] { p_->drawPath(paths.fill); });
    Stroke([&] { p_->drawPath(paths.outline); });
    EndRop2();
}

// ---- fills ----

void CPainterDC::doFillRect(const CRect& r, const LOGBRUSH& brush) {
    const CRect d = DeviceRect(r);
    if (d.IsRectEmpty()) return;
    SyncClip();
    // FillRect ignores the ROP2 and always copies.
    p_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRect q = ToQ(d);
    // A solid brush takes fillRect with no pen or brush set-up; other styles go through Fill for
    // hatch gaps and halftone.
    if (brush.lbStyle == BS_SOLID) {
        p_->fillRect(q, vx::ToQColor(brush.lbColor));
        return;
    }
    Fill(brush, [&] { p_->drawRect(q); });
}

void CPainterDC::doFrameRect(const CRect& r, const LOGBRUSH& brush) {
    const CRect d = DeviceRect(r);
    if (d.IsRectEmpty()) return;
    // One logical unit wide, but never thinner than a pixel.
    const int bx = std::max(1, int(std::lround(std::fabs(ScaleX())))), by = std::max(1, int(std::lround(std::fabs(ScaleY()))));
    SyncClip();
    p_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    QRegion frame(ToQ(d));
    // When the rectangle is no wider or taller than two borders, no hole is cut and it is filled
    // solid.
    if (d.Width() > 2 * bx && d.Height() > 2 * by) frame -= QRegion(d.left + bx, d.top + by, d.Width() - 2 * bx, d.Height() - 2 * by);
    // A QRegion iterates as non-overlapping rectangles, so each band of the frame is filled once.
    for (const QRect& part : frame) Fill(brush, [&] { p_->drawRect(part); });
}

void CPainterDC::doPatBlt(const CRect& r, uint32_t rop) {
    const CRect d = DeviceRect(r);
    if (d.IsRectEmpty()) return;
    SyncClip();
    const QRect q = ToQ(d);
    switch (rop) {
        // BLACKNESS and WHITENESS ignore both the brush and the ROP2.
        case BLACKNESS: p_->fillRect(q, Qt::black); return;
        case WHITENESS: p_->fillRect(q, Qt::white); return;
        case DSTINVERT:
            // Without raster operations the inversion cannot be shown, so nothing is drawn.
            if (!HasRasterOps()) return;
            p_->setCompositionMode(QPainter::RasterOp_NotDestination);
            p_->fillRect(q, Qt::black);
            EndRop2();
            return;
        case PATINVERT:
            // PATINVERT XORs the current brush into the destination; without raster operations it
            // falls through to a plain brush fill.
            if (HasRasterOps()) {
                p_->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
                p_->setPen(Qt::NoPen);
                p_->setBrush(MakeBrush(state().brush, false));
                p_->drawRect(q);
                EndRop2();
                return;
            }
            break;
        default: break;
    }
    // Every other rop code paints the current brush as a copy.
    p_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    Fill(state().brush, [&] { p_->drawRect(q); });
}

void CPainterDC::doRegion(RgnOp op, const CRgn& rgn, const LOGBRUSH& brush, CSize frame) {
    if (rgn.IsEmpty()) return;
    QRegion area = RegionArea(rgn, op, frame);
    SyncClip();
    // The region's clip lives inside its own save and restore, so it does not leak into later
    // calls. The fill covers the bounding box, and the clip cuts it to the region's shape.
    p_->save();
    const State& s = state();
    QRegion clip = area;
    // setClipRegion replaces whatever SyncClip set, so the state's clip and the base clip are
    // intersected again here.
    if (s.hasClip) clip &= s.clip;
    if (baseClip_) clip &= *baseClip_;
    p_->setClipRegion(clip);
    const QRect box = area.boundingRect();
    if (op == RgnOp::Invert) {
        if (HasRasterOps()) {
            p_->setCompositionMode(QPainter::RasterOp_NotDestination);
            p_->fillRect(box, Qt::black);
        }
    } else {
        // Only Paint takes the ROP2; the other operations copy. An R2_NOP paint must undo the save
        // before returning.
        if (op == RgnOp::Paint && !BeginRop2(nullptr)) {
            p_->restore();
            return;
        }
        if (op != RgnOp::Paint) p_->setCompositionMode(QPainter::CompositionMode_SourceOver);
        Fill(brush, [&] { p_->drawRect(box); });
    }
    p_->restore();
}

void CPainterDC::doSetPixel(CPoint p, COLORREF color) {
    LPtoDP(p);
    SyncClip();
    QColor c = vx::ToQColor(color);
    // BeginRop2 may replace c with black or white.
    if (!BeginRop2(&c)) return;
    // A 1 by 1 fillRect covers exactly one device pixel, whatever the pen.
    p_->fillRect(QRect(p.x, p.y, 1, 1), c);
    EndRop2();
}

void CPainterDC::doSetPixels(const std::vector<CPoint>& points, COLORREF color) {
    // One clip and raster-operation set-up for all of them.
    if (points.empty()) return;
    SyncClip();
    QColor c = vx::ToQColor(color);
    if (!BeginRop2(&c)) return;
    for (CPoint p : points) {
        // Each point is mapped separately, after the single clip and mode set-up.
        LPtoDP(p);
        p_->fillRect(QRect(p.x, p.y, 1, 1), c);
    }
    EndRop2();
}

// ---- text ----

vx::DeviceFonts::Font& CPainterDC::CurrentFont() { return fonts_.Get(DeviceFont()); }

void CPainterDC::doTextOut(CPoint p, std::string_view text, int underline) {
    if (text.empty()) return;
    LPtoDP(p);
    SyncClip();
    const State& s = state();
    vx::DeviceFonts::Font& font = CurrentFont();
    const QFontMetricsF& fm = font.metrics();
    const double w = font.Width(text);
    // Reference point to the top-left corner of the text cell.
    const QPointF cell = TextCellOrigin(p, w, fm.ascent(), fm.height());
    double x = cell.x(), y = cell.y();

    // Only a turned text needs the painter's state back: every other call
    // sets the pen, brush and mode it draws with. (On paper each save and
    // restore writes the whole state again.)
    const bool turned = s.font.lfEscapement != 0;
    // lfEscapement is in tenths of a degree, counter-clockwise, and Qt's rotate turns clockwise on
    // screen, hence the minus. For example, 900 rotates by -90 about the reference point p.
    if (turned) {
        p_->save();
        p_->translate(p.x, p.y);
        p_->rotate(-s.font.lfEscapement / 10.0);
        p_->translate(-p.x, -p.y);
    }
    p_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Opaque text first paints its whole cell in the background colour: width w, full font height.
    if (s.bkMode == OPAQUE) p_->fillRect(QRectF(x, y, w, fm.height()), vx::ToQColor(s.bkColor));
    p_->setFont(font.font());
    p_->setPen(vx::ToQColor(s.textColor));
    // drawText takes the baseline, so the ascent is added to the cell's top.
    p_->drawText(QPointF(x, y + fm.ascent()), vx::ToQString(text));
    // underline is a byte index into text; a negative index, or one at or past the end, draws no
    // mark.
    if (underline >= 0 && size_t(underline) < text.size()) {
        const std::string_view rest = text.substr(size_t(underline));
        // The mark is as wide as the first character from that byte on.
        const QString ch = vx::ToQString(rest).left(1);
        const double ux = x + font.Width(text.substr(0, size_t(underline)));
        // The mark sits at least one pixel below the baseline and is at least one pixel thick. Its
        // top is floored to a whole pixel.
        const double uy = y + fm.ascent() + std::max(1.0, fm.underlinePos());
        p_->fillRect(QRectF(ux, std::floor(uy), fm.horizontalAdvance(ch), std::max(1.0, fm.lineWidth())), vx::ToQColor(s.textColor));
    }
    if (turned) p_->restore();
}

double CPainterDC::doTextWidth(std::string_view text) {
    // Converts the device width back to logical units. A 50-pixel string at ScaleX 2 measures 25;
    // the 1e-9 floor keeps a zero scale from dividing by zero.
    return CurrentFont().Width(text) / std::max(1e-9, std::fabs(ScaleX()));
}

void CPainterDC::doTextMetrics(TEXTMETRIC& tm) {
    tm = CurrentFont().TextMetrics(ScaleX(), ScaleY(), state().font);
}

// ---- bitmaps and device ----

void CPainterDC::doStretchDIBits(const CRect& dst, const QRect& src, const QImage& image, uint32_t rop) {
    CPoint pts[2] = {dst.TopLeft(), dst.BottomRight()};
    LPtoDP(pts, 2);
    // When the mapped corners cross, for instance under a flipped y axis, the image is drawn
    // mirrored on that axis into the normalised rectangle.
    const bool mirrorX = pts[1].x < pts[0].x, mirrorY = pts[1].y < pts[0].y;
    const CRect d = CRect(pts[0].x, pts[0].y, pts[1].x, pts[1].y).Normalized();
    if (d.IsRectEmpty()) return;
    SyncClip();
    // The save and restore return the composition mode to what it was.
    p_->save();
    // SRCINVERT XORs where raster operations exist; every other rop, and SRCINVERT elsewhere,
    // copies.
    if (rop == SRCINVERT && HasRasterOps()) p_->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    else p_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The source part is cut out first, and drawImage scales it to the destination rectangle.
    const QImage part = image.copy(src);
    p_->drawImage(ToQ(d), (mirrorX || mirrorY) ? part.mirrored(mirrorX, mirrorY) : part);
    p_->restore();
}

int CPainterDC::doGetDeviceCaps(int index) const {
    // Without a device, the base class answers.
    if (!device_) return CDC::doGetDeviceCaps(index);
    switch (index) {
        case LOGPIXELSX: return device_->logicalDpiX();
        case LOGPIXELSY: return device_->logicalDpiY();
        case HORZRES: return device_->width();
        case VERTRES: return device_->height();
        case HORZSIZE: return device_->widthMM();
        case VERTSIZE: return device_->heightMM();
        // Any other index gives 0.
        default: return 0;
    }
}
