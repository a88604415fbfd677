/*
 * CSvgDC turns GDI-style drawing calls into SVG text through a vx::svg::Writer. Each drawing
 * method maps logical points to device pixels and returns early on empty geometry or an R2_NOP mix
 * mode. Otherwise it sets the writer's current pen and brush and asks it for a rect, path,
 * polyline, text or image element, which is appended to the writer's body. Fill and Stroke take a
 * lambda that writes the geometry, so one shape can be written in several passes. Finish must come
 * last: it wraps the body in the header, style sheet and definitions.
 */
#include "platform/SvgDC.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <QTransform>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/PainterFigures.h"
#include "platform/QtConv.h"
#include "platform/SvgWriter.h"

// How each drawing call maps onto SVG follows CPainterDC (which draws the
// same calls with a QPainter) and what Qt's SVG generator writes for the
// QPainter calls CPainterDC makes: the comments name them.

// ---- the device context ----

CSvgDC::CSvgDC(int width, int height, int dpi)
    : w_(std::make_unique<vx::svg::Writer>(dpi)), width_(width), height_(height), dpi_(dpi) {
    setPrinting(true);
    setRasterOps(false);
}

CSvgDC::~CSvgDC() = default;

void CSvgDC::SetTitle(std::string_view title) { w_->title = title; }

// Size in millimetres is pixels * 25.4 / dpi, e.g. 960 px at 96 dpi gives 254mm; the view box
// keeps the pixel numbers.
QByteArray CSvgDC::Finish() {
    vx::svg::Writer& w = *w_;
    // A transform group left open by the last rotated element must close before the outer <g>
    // does.
    if (w.inGroup) w.body += "</g>\n";
    w.inGroup = false;
    std::string head;
    head.reserve(4096 + w.defs.size() + w.classOf.size() * 64);
    head += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<svg width=\"";
    vx::svg::Num(head, width_ * 25.4 / dpi_);
    head += "mm\" height=\"";
    vx::svg::Num(head, height_ * 25.4 / dpi_);
    head += "mm\" viewBox=\"0 0 " + std::to_string(width_) + ' ' + std::to_string(height_) +
            "\" xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
            "version=\"1.2\" baseProfile=\"tiny\" xml:space=\"preserve\">\n<title>";
    vx::svg::Escaped(head, vx::ToQString(w.title));
    head += "</title>\n<desc>Written by Vexelwork</desc>\n<defs>\n<style type=\"text/css\"><![CDATA[\n";
    // classOf maps each declaration block to its index. This inverts it so the sheet lists classes
    // in creation order; Class adds to both containers together, so every slot gets filled.
    std::vector<const std::string*> blocks(w.classes.size());
    for (const auto& [block, index] : w.classOf) blocks[size_t(index)] = &block;
    for (size_t i = 0; i < blocks.size(); ++i) head += '.' + w.classes[i] + '{' + *blocks[i] + "}\n";
    head += "]]></style>\n";
    head += w.defs;
    head += "</defs>\n<g fill=\"none\" stroke=\"black\" stroke-width=\"1\" fill-rule=\"evenodd\" "
            "stroke-linecap=\"square\" stroke-linejoin=\"bevel\">\n";
    QByteArray out;
    out.reserve(qsizetype(head.size() + w.body.size() + 16));
    out.append(head.data(), qsizetype(head.size()));
    out.append(w.body.data(), qsizetype(w.body.size()));
    out.append("</g>\n</svg>\n");
    // Swapping with an empty string releases the body's buffer, not just its contents, so a second
    // call would write an empty body.
    std::string().swap(w.body);
    return out;
}

bool CSvgDC::Draws() const { return state().rop2 != R2_NOP; }

// CPainterDC::MakePen.
vx::svg::Pen CSvgDC::MakePen(bool gaps) const {
    const State& s = state();
    const int w = DevicePenWidth();
    const vx::painter::PenLook look =
        vx::painter::PenOf(gaps ? s.bkColor : s.pen.lopnColor, w, s.rop2, gaps, PenIsStyled(), s.pen.lopnStyle);
    Pen pen;
    pen.none = false;
    pen.colour = look.colour.rgb();
    pen.width = w;
    pen.cosmetic = look.thin;
    pen.cap = look.thin ? Qt::FlatCap : Qt::RoundCap;
    pen.join = look.thin ? Qt::MiterJoin : Qt::RoundJoin;
    pen.dash = look.dash;
    return pen;
}

// CPainterDC::MakeBrush.
vx::svg::Brush CSvgDC::MakeBrush(const LOGBRUSH& lb, bool gaps) const {
    const vx::painter::BrushLook look = vx::painter::BrushOf(lb, gaps, state().bkColor, state().rop2);
    return {look.style, look.style == Qt::NoBrush ? 0 : look.colour.rgb()};
}

// CPainterDC::Fill.
template <typename F>
void CSvgDC::Fill(const LOGBRUSH& lb, F&& draw) {
    if (lb.lbStyle != BS_SOLID && lb.lbStyle != BS_HATCHED && lb.lbStyle != BS_HALFTONE) return;
    w_->pen = Pen{};
    if (lb.lbStyle == BS_HATCHED && state().bkMode == OPAQUE) {
        w_->brush = MakeBrush(lb, true);
        draw();
    }
    if (lb.lbStyle == BS_HALFTONE && state().rop2 == R2_COPYPEN) {
        w_->brush = {Qt::SolidPattern, QColor(Qt::black).rgb()};
        draw();
    }
    w_->brush = MakeBrush(lb, false);
    draw();
}

// CPainterDC::Stroke.
template <typename F>
void CSvgDC::Stroke(F&& draw) {
    // A pen of zero device width draws no outline. A styled pen on an opaque background first
    // writes its gaps in the background colour, then the dashes over them.
    if (DevicePenWidth() == 0) return;
    w_->brush = Brush{};
    if (PenIsStyled() && state().bkMode == OPAQUE) {
        w_->pen = MakePen(true);
        draw();
    }
    w_->pen = MakePen(false);
    draw();
}

// QPainter::fillRect: no pen, a solid brush.
void CSvgDC::FillRectF(double x, double y, double w, double h, COLORREF color) {
    w_->pen = Pen{};
    w_->brush = {Qt::SolidPattern, vx::ToQColor(color).rgb()};
    w_->Rect(QRectF(x, y, w, h));
}

namespace {

}  // namespace

// ---- lines ----

void CSvgDC::doLine(CPoint from, CPoint to) {
    CPoint pts[2] = {from, to};
    LPtoDP(pts, 2);
    // A line whose ends meet after mapping writes nothing.
    if (pts[0] == pts[1] || !Draws()) return;
    const QPointF line[2] = {QPointF(pts[0].x, pts[0].y), QPointF(pts[1].x, pts[1].y)};
    Stroke([&] { w_->Polyline(line, 2); });
}

void CSvgDC::doPoly(Poly kind, const CPoint* pts, const int* counts, int polygons) {
    if (!Draws()) return;
    QPainterPath path;
    // Each point is mapped in place. For polygons the path is built as well, with WINDING giving
    // Qt::WindingFill, so Path puts fill-rule:nonzero in the class.
    const std::vector<QPolygon> polys = vx::painter::DevicePolygons(
        pts, counts, polygons, [this](CPoint& d) { LPtoDP(d); }, kind == Poly::Polygon ? &path : nullptr,
        state().polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    // The fill is one path of all polygons, so overlaps follow the fill rule, while outlines are
    // written one polygon at a time.
    if (kind == Poly::Polygon) Fill(state().brush, [&] { w_->Path(path); });
    Stroke([&] {
        for (const QPolygon& device : polys) {
            const QPolygonF poly(device);
            if (kind == Poly::Polygon) {
                // drawPolygon: a closed path; a one-pixel outline gets square
                // caps.
                if (w_->pen.width <= 1) w_->pen.cap = Qt::SquareCap;
                QPainterPath outline(poly.first());
                for (qsizetype i = 1; i < poly.size(); ++i) outline.lineTo(poly[i]);
                outline.closeSubpath();
                w_->Path(outline);
            } else {
                w_->Polyline(poly.constData(), int(poly.size()));
            }
        }
    });
}

// ---- shapes ----

void CSvgDC::doShape(Shape kind, const CRect& r, CPoint a, CPoint b) {
    const CRect d = DeviceRect(r);
    if (d.IsRectEmpty() || !Draws()) return;
    const bool pen = DevicePenWidth() > 0;
    // The outline box is one pixel smaller than the device rect: a 10x10 rect at 0,0 is outlined
    // as 0,0,9,9. With a pen, the fill covers the full 10x10.
    const QRectF box(d.left, d.top, d.Width() - 1, d.Height() - 1);
    const QRectF& strokeBox = box;
    const QRectF fillBox = pen ? QRectF(d.left, d.top, d.Width(), d.Height()) : box;

    // A plain copy-pen rectangle stays a <rect>; other shapes and mix modes use the paths
    // FigurePathsOf builds.
    if (kind == Shape::Rectangle && state().rop2 == R2_COPYPEN) {
        Fill(state().brush, [&] { w_->Rect(fillBox); });
        Stroke([&] { w_->Rect(strokeBox); });
        return;
    }
    const vx::painter::FigurePaths paths = FigurePathsOf(kind, box, pen, a, b);
    if (paths.hasFill) Fill(state().brush, [&] { w_->Path(paths.fill); });
    Stroke([&] { w_->Path(paths.outline); });
}

// ---- fills ----

void CSvgDC::doFillRect(const CRect& r, const LOGBRUSH& brush) {
    const CRect d = DeviceRect(r);
    if (d.IsRectEmpty()) return;
    const QRectF q(d.left, d.top, d.Width(), d.Height());
    // A solid brush fills directly, without the background-mode and halftone passes of Fill.
    if (brush.lbStyle == BS_SOLID) {
        FillRectF(q.x(), q.y(), q.width(), q.height(), brush.lbColor);
        return;
    }
    Fill(brush, [&] { w_->Rect(q); });
}

void CSvgDC::doFrameRect(const CRect& r, const LOGBRUSH& brush) {
    const CRect d = DeviceRect(r);
    if (d.IsRectEmpty()) return;
    // The frame is one logical unit thick in device pixels, at least 1: a scale of -2.4 gives 2.
    const int bx = std::max(1, int(std::lround(std::fabs(ScaleX())))), by = std::max(1, int(std::lround(std::fabs(ScaleY()))));
    QRegion frame(QRect(d.left, d.top, d.Width(), d.Height()));
    // The interior is cut out only when something remains of it; otherwise the whole rect is
    // filled. Each rectangle of the region is filled separately.
    if (d.Width() > 2 * bx && d.Height() > 2 * by) frame -= QRegion(d.left + bx, d.top + by, d.Width() - 2 * bx, d.Height() - 2 * by);
    for (const QRect& part : frame) Fill(brush, [&] { w_->Rect(QRectF(part)); });
}

void CSvgDC::doPatBlt(const CRect& r, uint32_t rop) {
    const CRect d = DeviceRect(r);
    if (d.IsRectEmpty()) return;
    const QRectF q(d.left, d.top, d.Width(), d.Height());
    // Black and white fills ignore the brush. Any other raster code fills with the current brush.
    switch (rop) {
        case BLACKNESS: FillRectF(q.x(), q.y(), q.width(), q.height(), vx::RGB(0, 0, 0)); return;
        case WHITENESS: FillRectF(q.x(), q.y(), q.width(), q.height(), vx::RGB(255, 255, 255)); return;
        case DSTINVERT: return;  // no raster operations on paper
        default: break;
    }
    Fill(state().brush, [&] { w_->Rect(q); });
}

void CSvgDC::doRegion(RgnOp op, const CRgn& rgn, const LOGBRUSH& brush, CSize frame) {
    if (rgn.IsEmpty() || op == RgnOp::Invert) return;
    QRegion area = RegionArea(rgn, op, frame);
    // Draws is checked only for painting; filling and framing go on with any mix mode.
    if (op == RgnOp::Paint && !Draws()) return;
    // Qt's generator does not clip: the region's bounding box is filled.
    const QRectF box(area.boundingRect());
    Fill(brush, [&] { w_->Rect(box); });
}

void CSvgDC::doSetPixel(CPoint p, COLORREF color) {
    LPtoDP(p);
    if (!Draws()) return;
    FillRectF(p.x, p.y, 1, 1, color);
}

void CSvgDC::doSetPixels(const std::vector<CPoint>& points, COLORREF color) {
    // Draws is checked once for the whole set; each point is mapped and written as its own 1x1
    // rect.
    if (points.empty() || !Draws()) return;
    for (CPoint p : points) {
        LPtoDP(p);
        FillRectF(p.x, p.y, 1, 1, color);
    }
}

// ---- text ----

double CSvgDC::doTextWidth(std::string_view text) {
    // The device width is divided by |ScaleX| to give logical units; the 1e-9 floor avoids
    // dividing by zero.
    return w_->fonts.Get(DeviceFont()).Width(text) / std::max(1e-9, std::fabs(ScaleX()));
}

void CSvgDC::doTextMetrics(TEXTMETRIC& tm) {
    tm = w_->fonts.Get(DeviceFont()).TextMetrics(ScaleX(), ScaleY(), state().font);
}

// CPainterDC::doTextOut; QPainter::drawText hands the generator one text
// item per run, at the pen position rounded down to 1/64 pixel.
void CSvgDC::doTextOut(CPoint p, std::string_view text, int underline) {
    // Empty text writes nothing, not even its opaque background.
    if (text.empty()) return;
    LPtoDP(p);
    const State& s = state();
    vx::DeviceFonts::Font& font = w_->fonts.Get(DeviceFont());
    const QFontMetricsF& fm = font.metrics();
    const double w = font.Width(text);
    const QPointF cell = TextCellOrigin(p, w, fm.ascent(), fm.height());
    double x = cell.x(), y = cell.y();

    vx::svg::Writer& wr = *w_;
    wr.transform = QTransform();
    // Escapement is in tenths of a degree, counter-clockwise, and y runs down, so 900 rotates by
    // -90 degrees about the pen point. Place wraps every following element in a group with this
    // transform.
    if (s.font.lfEscapement != 0) {
        wr.transform.translate(p.x, p.y);
        wr.transform.rotate(-s.font.lfEscapement / 10.0);
        wr.transform.translate(-p.x, -p.y);
    }
    // The background is written before the text so the text lies on top, and it is rotated with
    // it.
    if (s.bkMode == OPAQUE) FillRectF(x, y, w, fm.height(), s.bkColor);
    const QRgb colour = vx::ToQColor(s.textColor).rgb();
    const QFont& qfont = font.font();
    vx::svg::Writer::FontInfo& info = wr.Info(font);
    const QPointF at(x, y + fm.ascent());
    // OneRun holds only for undecorated text in a plain family whose simple characters the face
    // has. Other text goes through Qt's own layout and is copied run by run.
    if (wr.OneRun(info, text)) {
        // One run at the pen position (QFixed: truncated to 1/64 pixel).
        wr.TextRun(vx::svg::TruncatedTo64th(at.x()), at.y(), colour, info, text);
    } else {
        const QString str = vx::ToQString(text);
        // Qt lays the text out: its runs and decoration lines as QPainter
        // hands them to an SVG engine.
        const vx::svg::TextItems items = vx::svg::LayOutText(qfont, colour, at, str, dpi_);
        for (const auto& run : items.runs) wr.Text(run.at.x(), run.at.y(), colour, run.font, run.text);
        for (const auto& line : items.lines) {
            const QPen& qp = line.pen;
            wr.brush = Brush{};
            wr.pen = Pen{};
            if (qp.style() != Qt::NoPen) {
                wr.pen.none = false;
                wr.pen.colour = qp.color().rgb();
                // A zero-width Qt pen is a one-pixel hairline.
                wr.pen.width = qp.widthF() == 0 ? 1 : qp.widthF();
                wr.pen.cosmetic = qp.isCosmetic();
                wr.pen.cap = qp.capStyle();
                wr.pen.join = qp.joinStyle();
            }
            wr.Polyline(line.points.constData(), int(line.points.size()));
        }
    }
    // underline is a byte offset into the UTF-8 text; a negative or out-of-range value means no
    // underline. The bar starts after the prefix's width, sits at least one pixel below the
    // baseline and spans one character's advance.
    if (underline >= 0 && size_t(underline) < text.size()) {
        const QString ch = vx::ToQString(text.substr(size_t(underline))).left(1);
        const double ux = x + font.Width(text.substr(0, size_t(underline)));
        const double uy = y + fm.ascent() + std::max(1.0, fm.underlinePos());
        FillRectF(ux, std::floor(uy), fm.horizontalAdvance(ch), std::max(1.0, fm.lineWidth()), s.textColor);
    }
    // Resetting keeps later elements from being written rotated.
    wr.transform = QTransform();
}

// ---- bitmaps and device ----

void CSvgDC::doStretchDIBits(const CRect& dst, const QRect& src, const QImage& image, uint32_t /*rop*/) {
    CPoint pts[2] = {dst.TopLeft(), dst.BottomRight()};
    LPtoDP(pts, 2);
    // Mapping can swap the corners; the rect is normalised and the picture mirrored on each axis
    // that flipped. The raster code is ignored.
    const bool mirrorX = pts[1].x < pts[0].x, mirrorY = pts[1].y < pts[0].y;
    const CRect d = CRect(pts[0].x, pts[0].y, pts[1].x, pts[1].y).Normalized();
    if (d.IsRectEmpty()) return;
    const QImage part = image.copy(src);
    w_->Image(QRectF(d.left, d.top, d.Width(), d.Height()), (mirrorX || mirrorY) ? part.mirrored(mirrorX, mirrorY) : part);
}

int CSvgDC::doGetDeviceCaps(int index) const {
    switch (index) {
        case LOGPIXELSX:
        case LOGPIXELSY: return dpi_;
        case HORZRES: return width_;
        case VERTRES: return height_;
        // Millimetres round to the nearest integer, e.g. 1000 px at 96 dpi gives 264.58, so 265.
        // Indices not listed give 0.
        case HORZSIZE: return int(std::lround(width_ * 25.4 / dpi_));
        case VERTSIZE: return int(std::lround(height_ * 25.4 / dpi_));
        default: return 0;
    }
}
