/*
 * Writes the same drawing calls as a one-page PDF. Each call appends operators to the content
 * string out_, and Finish wraps it with the page, pages tree, catalog, info, font, image and
 * pattern objects through vx::pdf::Document. Coordinates stay in device pixels; one cm at the
 * start of the stream maps them to points with y flipped. The mirror g_ remembers the last fill,
 * stroke, width, cap, join and dash written so that repeats are skipped, and Save and Restore keep
 * it in step with q and Q. The clip is one extra saved level opened by SyncClip. Finish closes
 * that level and hands out_ to the document, so drawing belongs before it.
 */
#include "platform/PdfDC.h"

#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/PainterFigures.h"
#include "platform/PdfFonts.h"
#include "platform/PdfWriter.h"
#include "platform/QtConv.h"

// How each drawing call maps onto PDF follows CPainterDC, which draws the
// same calls with a QPainter: the comments name the painter calls.

using vx::pdf::Int;
using vx::pdf::Num;

namespace {


// Writes the three components as fractions of 255 separated by spaces, the operand form of rg and
// RG; a component of 255 writes 1.
void Colour(std::string& out, QRgb c) {
    // Components in thousandths: as exact as the eye needs, and short.
    Num(out, qRed(c) / 255.0);
    out += ' ';
    Num(out, qGreen(c) / 255.0);
    out += ' ';
    Num(out, qBlue(c) / 255.0);
}

}  // namespace

namespace {

// A page side of at least one point (a side of no size, or not a number,
// would give a page readers refuse) and within what the numbers hold.
double PageSide(double points) { return std::isfinite(points) ? std::clamp(points, 1.0, 1e7) : 1.0; }

}  // namespace

CPdfDC::CPdfDC(QSizeF points, int dpi)
    : points_(PageSide(points.width()), PageSide(points.height())),
      dpi_(std::max(1, dpi)),
      width_(int(std::clamp(std::lround(points_.width() * dpi_ / 72.0), 1L, 1L << 30))),
      height_(int(std::clamp(std::lround(points_.height() * dpi_ / 72.0), 1L, 1L << 30))),
      surface_(vx::MetricsSurface(dpi_)),
      fonts_(&surface_),
      doc_(std::make_unique<vx::pdf::Document>()),
      fontSet_(std::make_unique<vx::pdf::FontSet>()) {
    setPrinting(true);
    setRasterOps(false);
    // Taking the current generation makes the initial state open no clip level.
    clipSeen_ = clipGeneration();
    out_.reserve(1 << 20);
    // Device pixels, y down, to points, y up.
    char cm[96];
    // Example: at 72 dpi on a 792-point page this writes 1 0 0 -1 0 792 cm, so pixel (0,0) lands
    // at the page's top-left corner.
    std::snprintf(cm, sizeof cm, "%.9g 0 0 %.9g 0 %.9g cm\n", 72.0 / dpi_, -72.0 / dpi_, points_.height());
    out_ += cm;
}

CPdfDC::~CPdfDC() = default;

void CPdfDC::SetCreator(std::string_view creator) { creator_ = creator; }

QByteArray CPdfDC::Finish() {
    // The clip's saved level is closed so that q and Q balance in the stream.
    if (clipOpen_) out_ += "Q\n";
    clipOpen_ = false;
    vx::pdf::Document& doc = *doc_;
    // Object numbers are reserved up front, so each dictionary can refer to objects written after
    // it.
    const int catalog = doc.Reserve(), pages = doc.Reserve(), page = doc.Reserve(), contents = doc.Reserve(),
              info = doc.Reserve();
    doc.Stream(contents, "", out_, true);
    // Swapping with an empty string frees the stream's memory, not only its contents.
    std::string().swap(out_);

    std::string resources = "<</ProcSet[/PDF/Text/ImageC]";
    const std::string fonts = fontSet_->Write(doc);
    if (!fonts.empty()) resources += "/Font<<" + fonts + ">>";
    if (!imageList_.empty()) {
        resources += "/XObject<<";
        for (const auto& [name, id] : imageList_) {
            resources += '/' + name + ' ';
            Int(resources, id);
            resources += " 0 R";
        }
        resources += ">>";
    }
    if (!patterns_.empty()) {
        // The patterns carry no colour of their own: the /PCS space over DeviceRGB lets each scn
        // give a colour with the pattern. Names are /P plus the Qt brush style number.
        resources += "/ColorSpace<</PCS[/Pattern/DeviceRGB]>>/Pattern<<";
        for (const auto& [style, id] : patterns_) {
            resources += "/P";
            Int(resources, style);
            resources += ' ';
            Int(resources, id);
            resources += " 0 R";
        }
        resources += ">>";
    }
    resources += ">>";

    std::string p = "<</Type/Page/Parent ";
    Int(p, pages);
    p += " 0 R/MediaBox[0 0 ";
    Num(p, points_.width());
    p += ' ';
    Num(p, points_.height());
    p += "]/Resources" + resources + "/Contents ";
    Int(p, contents);
    p += " 0 R>>";
    doc.Object(page, p);
    std::string list = "<</Type/Pages/Count 1/Kids[";
    Int(list, page);
    list += " 0 R]>>";
    doc.Object(pages, list);
    std::string root = "<</Type/Catalog/Pages ";
    Int(root, pages);
    root += " 0 R>>";
    doc.Object(catalog, root);
    std::string i = "<</Creator";
    vx::pdf::TextString(i, vx::ToQString(creator_).toStdU16String());
    i += "/Producer";
    vx::pdf::TextString(i, u"Vexelwork");
    i += ">>";
    doc.Object(info, i);
    return doc.Finish(catalog, info);
}

// ---- the content stream's state ----

void CPdfDC::Point(double x, double y) {
    // Each number is followed by a space, ready as an operand of the next operator.
    Num(out_, x);
    out_ += ' ';
    Num(out_, y);
    out_ += ' ';
}

void CPdfDC::Save() {
    out_ += "q\n";
    // g_ is pushed so that Restore can put back the mirror that matches the state Q brings back.
    saved_.push_back(g_);
}

void CPdfDC::Restore() {
    out_ += "Q\n";
    if (!saved_.empty()) {
        g_ = saved_.back();
        saved_.pop_back();
    } else {
        // A Restore with nothing saved resets the mirror to a default Graphics.
        g_ = Graphics{};
    }
}

// CPainterDC::SyncClip: the clipping is one saved level of the stream.
void CPdfDC::SyncClip() {
    if (clipSeen_ == clipGeneration()) return;
    clipSeen_ = clipGeneration();
    // Closing the old clip level also restores g_, since colours set inside it are dropped by Q.
    if (clipOpen_) Restore();
    clipOpen_ = false;
    const State& s = state();
    if (!s.hasClip) return;
    Save();
    clipOpen_ = true;
    // An empty clip region clips to a zero rectangle, so nothing is drawn until the clip changes.
    if (s.clip.isEmpty()) {
        out_ += "0 0 0 0 re";
    } else {
        // Each band of the region becomes a re subpath; W n then clips to their union and paints
        // nothing.
        for (const QRect& r : s.clip) {
            Point(r.x(), r.y());
            Point(r.width(), r.height());
            out_ += "re ";
        }
    }
    out_ += "W n\n";
}

// CPainterDC::MakePen.
CPdfDC::Pen CPdfDC::MakePen(bool gaps) const {
    const State& s = state();
    const vx::painter::PenLook look = vx::painter::PenOf(gaps ? s.bkColor : s.pen.lopnColor, DevicePenWidth(), s.rop2,
                                                         gaps, PenIsStyled(), s.pen.lopnStyle);
    Pen pen;
    pen.colour = look.colour.rgb();
    pen.width = look.width;
    // PDF's numbers: flat caps and mitred joins are 0, round ones 1.
    pen.cap = look.thin ? 0 : 1;
    pen.join = look.thin ? 0 : 1;
    // PenOf dashes only thin pens, whose width here is 1, so the lengths stay in pixels:
    // PS_DASHDOT writes [9 6 3 6] 0.
    if (!look.dash.isEmpty()) {
        std::string dash(1, '[');
        for (qsizetype i = 0; i < look.dash.size(); ++i) {
            if (i) dash += ' ';
            Num(dash, look.dash[i] * pen.width);
        }
        dash += "] 0";
        pen.dash = std::move(dash);
    }
    return pen;
}

// CPainterDC::MakeBrush.
CPdfDC::Brush CPdfDC::MakeBrush(const LOGBRUSH& lb, bool gaps) const {
    const vx::painter::BrushLook look = vx::painter::BrushOf(lb, gaps, state().bkColor, state().rop2);
    return {look.style, look.style == Qt::NoBrush ? 0 : look.colour.rgb()};
}

void CPdfDC::SetFillColour(QRgb colour) {
    // Only the RGB bits form the key, since rg has no alpha.
    const int64_t key = int64_t(colour & 0xFFFFFF);
    // A pattern being current forces the rg even for an equal colour, and rg switches the fill
    // back to DeviceRGB.
    if (g_.fill == key && g_.pattern < 0) return;
    g_.fill = key;
    g_.pattern = -1;
    Colour(out_, colour);
    out_ += " rg\n";
}

void CPdfDC::SetFill(const Brush& brush) {
    if (brush.style == Qt::SolidPattern) {
        SetFillColour(brush.colour);
        return;
    }
    // A pattern fill is keyed on style and colour together; a change in either writes cs and scn
    // again.
    const int style = int(brush.style);
    const int64_t key = int64_t(brush.colour & 0xFFFFFF);
    if (g_.pattern == style && g_.fill == key) return;
    // Creates the pattern object the first time this style is used.
    Pattern(brush.style);
    g_.pattern = style;
    g_.fill = key;
    out_ += "/PCS cs ";
    Colour(out_, brush.colour);
    out_ += " /P";
    Int(out_, style);
    out_ += " scn\n";
}

void CPdfDC::SetStroke(const Pen& pen) {
    const int64_t key = int64_t(pen.colour & 0xFFFFFF);
    if (g_.stroke != key) {
        g_.stroke = key;
        Colour(out_, pen.colour);
        out_ += " RG\n";
    }
    if (g_.width != pen.width) {
        g_.width = pen.width;
        Num(out_, pen.width);
        out_ += " w\n";
    }
    if (g_.cap != pen.cap) {
        g_.cap = pen.cap;
        Int(out_, pen.cap);
        out_ += " J\n";
    }
    if (g_.join != pen.join) {
        // Qt's miter limit is twice the pen width.
        if (g_.join < 0) out_ += "2 M\n";
        g_.join = pen.join;
        Int(out_, pen.join);
        out_ += " j\n";
    }
    if (g_.dash != pen.dash) {
        g_.dash = pen.dash;
        // An empty dash string writes [] 0, the solid pattern.
        out_ += pen.dash.empty() ? std::string_view("[] 0") : std::string_view(pen.dash);
        out_ += " d\n";
    }
}

namespace {

// The tile of a Qt pattern brush as a PDF content stream. Hatches are
// lines one pixel wide, as Qt's writer draws them (and a reader smooths
// them): across the middle of the tile, or diagonally through the middles
// of its edges. Other patterns
// are the raster tile's pixels as a one-bit image mask.
std::string PatternTile(Qt::BrushStyle style) {
    // Tile coordinates are pixels with y down, as on the page; each line overshoots the 0 to 8
    // tile so that neighbouring tiles meet without a gap.
    const char* horizontal = "-1 4 m 9 4 l\n";
    const char* vertical = "4 -1 m 4 9 l\n";
    // Each diagonal takes two segments, so the line wraps across the tile's edges and continues in
    // the next tile.
    const char* down = "-5 -1 m 5 9 l 3 -1 m 13 9 l\n";
    const char* up = "-1 5 m 5 -1 l 3 9 m 13 -1 l\n";
    std::string lines;
    switch (style) {
        case Qt::HorPattern: lines = horizontal; break;
        case Qt::VerPattern: lines = vertical; break;
        case Qt::CrossPattern: lines = std::string(horizontal) + vertical; break;
        case Qt::FDiagPattern: lines = down; break;
        case Qt::BDiagPattern: lines = up; break;
        case Qt::DiagCrossPattern: lines = std::string(down) + up; break;
        default: break;
    }
    // One-pixel lines with butt caps, stroked once.
    if (!lines.empty()) return "1 w 0 J\n" + lines + "S\n";
    const QRegion region = vx::painter::PatternRegion(style);
    uint8_t rows[8] = {};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (region.contains(QPoint(x, y))) rows[y] |= uint8_t(0x80 >> x);
    // The matrix maps the image's unit square onto the tile with its first row at tile y 0, the
    // top of the tile as in the raster version.
    std::string tile = "q 8 0 0 -8 0 8 cm\nBI /W 8 /H 8 /IM true /BPC 1 /D [1 0] ID\n";
    // The eight raw row bytes follow ID directly.
    tile.append(reinterpret_cast<const char*>(rows), 8);
    tile += "\nEI Q\n";
    return tile;
}

}  // namespace

// An uncoloured tiling of the pattern's 8 x 8 device-pixel tile, laid from
// the page's device origin (the brush origin).
int CPdfDC::Pattern(Qt::BrushStyle style) {
    auto it = patterns_.find(int(style));
    // One pattern object per style, shared by every fill that uses it.
    if (it != patterns_.end()) return it->second;
    const int id = doc_->Reserve();
    patterns_.emplace(int(style), id);
    char dict[192];
    // PaintType 2 leaves the colour to scn. The matrix is the page's own pixel-to-point map, so
    // tiles line up from the device origin like Qt's brush origin 0,0.
    std::snprintf(dict, sizeof dict,
                  "/Type/Pattern/PatternType 1/PaintType 2/TilingType 1/BBox[0 0 8 8]/XStep 8/YStep 8"
                  "/Resources<<>>/Matrix[%.9g 0 0 %.9g 0 %.9g]",
                  72.0 / dpi_, -72.0 / dpi_, points_.height());
    doc_->Stream(id, dict, PatternTile(style), false);
    return id;
}

// ---- paths ----

void CPdfDC::Rect(const QRectF& r) {
    // Normalising keeps re's width and height positive even for a reversed rectangle.
    const QRectF n = r.normalized();
    Point(n.x(), n.y());
    Point(n.width(), n.height());
    out_ += "re\n";
}

// A closed figure ends where it started: it closes, so that the stroke
// joins there as Qt's does.
void CPdfDC::PathOf(const QPainterPath& path) {
    QPointF start;
    QPointF last;
    bool open = false;
    const auto close = [&] {
        // h is written only when the subpath ended where it started, so open arcs stay open.
        if (open && last == start) out_ += "h\n";
        open = false;
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        switch (e.type) {
            case QPainterPath::MoveToElement:
                close();
                Point(e.x, e.y);
                out_ += "m\n";
                start = last = QPointF(e.x, e.y);
                open = true;
                break;
            case QPainterPath::LineToElement:
                Point(e.x, e.y);
                out_ += "l\n";
                last = QPointF(e.x, e.y);
                break;
            case QPainterPath::CurveToElement: {
                // A curve without its two data elements stops the output there.
                if (i + 2 >= path.elementCount()) return;
                const QPainterPath::Element& b = path.elementAt(i + 1);
                const QPainterPath::Element& c = path.elementAt(i + 2);
                Point(e.x, e.y);
                Point(b.x, b.y);
                Point(c.x, c.y);
                out_ += "c\n";
                last = QPointF(c.x, c.y);
                // Steps over the two data elements already written.
                i += 2;
                break;
            }
            case QPainterPath::CurveToDataElement: break;
        }
    }
    close();
}

void CPdfDC::Polyline(const QPolygon& poly, bool closed) {
    for (qsizetype i = 0; i < poly.size(); ++i) {
        Point(poly[i].x(), poly[i].y());
        // The first point starts the subpath; every later one adds a line.
        out_ += i == 0 ? "m\n" : "l\n";
    }
    if (closed) out_ += "h\n";
}

// CPainterDC::Fill: `path` writes the figure, which each pass fills.
template <typename F>
void CPdfDC::Fill(const LOGBRUSH& lb, F&& path, bool evenOdd) {
    if (lb.lbStyle != BS_SOLID && lb.lbStyle != BS_HATCHED && lb.lbStyle != BS_HALFTONE) return;
    // Even-odd fills use f*, nonzero fills f.
    const char* op = evenOdd ? "f*\n" : "f\n";
    if (lb.lbStyle == BS_HATCHED && state().bkMode == OPAQUE) {
        SetFill(MakeBrush(lb, true));
        path();
        out_ += op;
    }
    if (lb.lbStyle == BS_HALFTONE && state().rop2 == R2_COPYPEN) {
        SetFillColour(QColor(Qt::black).rgb());
        path();
        out_ += op;
    }
    const Brush brush = MakeBrush(lb, false);
    if (brush.style == Qt::NoBrush) return;
    SetFill(brush);
    path();
    out_ += op;
}

// CPainterDC::Stroke.
template <typename F>
void CPdfDC::Stroke(F&& path) {
    if (DevicePenWidth() == 0) return;
    if (PenIsStyled() && state().bkMode == OPAQUE) {
        SetStroke(MakePen(true));
        path();
        out_ += "S\n";
    }
    SetStroke(MakePen(false));
    path();
    out_ += "S\n";
}

// QPainter::fillRect.
void CPdfDC::FillRectF(const QRectF& r, QRgb colour) {
    SetFillColour(colour);
    Rect(r);
    out_ += "f\n";
}

// ---- lines ----

void CPdfDC::doLine(CPoint from, CPoint to) {
    CPoint pts[2] = {from, to};
    LPtoDP(pts, 2);
    // A line whose ends share a device pixel, or a call for which Draws() is false, writes
    // nothing.
    if (pts[0] == pts[1] || !Draws()) return;
    SyncClip();
    Stroke([&] {
        Point(pts[0].x, pts[0].y);
        out_ += "m ";
        Point(pts[1].x, pts[1].y);
        out_ += "l\n";
    });
}

void CPdfDC::doPoly(Poly kind, const CPoint* pts, const int* counts, int polygons) {
    if (!Draws()) return;
    SyncClip();
    const bool closed = kind == Poly::Polygon;
    const std::vector<QPolygon> polys = vx::painter::DevicePolygons(
        pts, counts, polygons, [this](CPoint& d) { LPtoDP(d); }, nullptr, Qt::OddEvenFill);
    if (closed) {
        Fill(
            state().brush,
            [&] {
                for (const QPolygon& poly : polys)
                    if (!poly.isEmpty()) Polyline(poly, true);
            },
            state().polyFillMode != WINDING);
    }
    if (DevicePenWidth() == 0) return;
    // drawPolygon: a one-pixel outline gets square caps; drawPolyline keeps
    // the dash pattern running across corners.
    for (const QPolygon& poly : polys) {
        if (poly.isEmpty()) continue;
        // Each polygon gets its own stroke, as the painter draws them one at a time.
        Stroke([&] {
            // The square cap comes after SetStroke, which would otherwise put back the pen's flat
            // cap. Recording it in g_ makes the next SetStroke write the pen's cap again.
            if (closed && g_.width <= 1 && g_.cap != 2) {
                g_.cap = 2;
                out_ += "2 J\n";
            }
            Polyline(poly, closed);
        });
    }
}

// ---- shapes ----

void CPdfDC::doShape(Shape kind, const CRect& r, CPoint a, CPoint b) {
    const CRect d = DeviceRect(r);
    if (d.IsRectEmpty() || !Draws()) return;
    SyncClip();
    const bool pen = DevicePenWidth() > 0;
    // The figure runs through the centres of the outermost pixels; without
    // a pen the fill is one pixel smaller still.
    const QRectF box(d.left, d.top, d.Width() - 1, d.Height() - 1);
    // Example: d from (0,0) to (4,3) gives box 3 by 2; with a pen, the fill box is the full 4 by
    // 3.
    const QRectF fillBox = pen ? QRectF(d.left, d.top, d.Width(), d.Height()) : box;

    if (kind == Shape::Rectangle && state().rop2 == R2_COPYPEN) {
        Fill(state().brush, [&] { Rect(fillBox); });
        Stroke([&] { Rect(box); });
        return;
    }
    const vx::painter::FigurePaths paths = FigurePathsOf(kind, box, pen, a, b);
    // A QPainterPath defaults to the odd-even rule, so these fills write f* unless the path says
    // otherwise.
    if (paths.hasFill) Fill(state().brush, [&] { PathOf(paths.fill); }, paths.fill.fillRule() == Qt::OddEvenFill);
    Stroke([&] { PathOf(paths.outline); });
}

// ---- fills ----

void CPdfDC::doFillRect(const CRect& r, const LOGBRUSH& brush) {
    const CRect d = DeviceRect(r);
    if (d.IsRectEmpty()) return;
    SyncClip();
    const QRectF q(d.left, d.top, d.Width(), d.Height());
    // A solid brush is one colour and one rectangle, with no hatch or halftone passes.
    if (brush.lbStyle == BS_SOLID) {
        FillRectF(q, vx::ToQColor(brush.lbColor).rgb());
        return;
    }
    Fill(brush, [&] { Rect(q); });
}

void CPdfDC::doFrameRect(const CRect& r, const LOGBRUSH& brush) {
    const CRect d = DeviceRect(r);
    if (d.IsRectEmpty()) return;
    const int bx = std::max(1, int(std::lround(std::fabs(ScaleX())))), by = std::max(1, int(std::lround(std::fabs(ScaleY()))));
    SyncClip();
    QRegion frame(QRect(d.left, d.top, d.Width(), d.Height()));
    if (d.Width() > 2 * bx && d.Height() > 2 * by) frame -= QRegion(d.left + bx, d.top + by, d.Width() - 2 * bx, d.Height() - 2 * by);
    // All bands of the frame go into one path, which each pass of Fill fills together.
    Fill(brush, [&] {
        for (const QRect& part : frame) Rect(QRectF(part));
    });
}

void CPdfDC::doPatBlt(const CRect& r, uint32_t rop) {
    const CRect d = DeviceRect(r);
    if (d.IsRectEmpty()) return;
    SyncClip();
    const QRectF q(d.left, d.top, d.Width(), d.Height());
    switch (rop) {
        case BLACKNESS: FillRectF(q, QColor(Qt::black).rgb()); return;
        case WHITENESS: FillRectF(q, QColor(Qt::white).rgb()); return;
        case DSTINVERT: return;  // no raster operations on paper
        default: break;
    }
    // PATINVERT and every other code paint the brush normally, since paper has no XOR.
    Fill(state().brush, [&] { Rect(q); });
}

// The region's own rectangles take the fill (CPainterDC clips the fill of
// its bounding box to them).
void CPdfDC::doRegion(RgnOp op, const CRgn& rgn, const LOGBRUSH& brush, CSize frame) {
    // Inverting has nothing to draw on paper.
    if (rgn.IsEmpty() || op == RgnOp::Invert) return;
    QRegion area = RegionArea(rgn, op, frame);
    // Only Paint checks Draws(), as only Paint takes the ROP2 in the painter.
    if (area.isEmpty() || (op == RgnOp::Paint && !Draws())) return;
    SyncClip();
    Fill(brush, [&] {
        for (const QRect& part : area) Rect(QRectF(part));
    });
}

// A single pixel goes through the batch path.
void CPdfDC::doSetPixel(CPoint p, COLORREF color) { doSetPixels({p}, color); }

void CPdfDC::doSetPixels(const std::vector<CPoint>& points, COLORREF color) {
    if (points.empty() || !Draws()) return;
    SyncClip();
    QColor c = vx::ToQColor(color);
    // Black and white ROP2s force the colour, as BeginRop2 does; other operations draw the colour
    // as given.
    if (state().rop2 == R2_BLACK) c = Qt::black;
    else if (state().rop2 == R2_WHITE) c = Qt::white;
    SetFillColour(c.rgb());
    for (CPoint p : points) {
        LPtoDP(p);
        Point(p.x, p.y);
        // Each pixel is a 1 by 1 rectangle, and one f fills them all.
        out_ += "1 1 re\n";
    }
    out_ += "f\n";
}

// ---- bitmaps and device ----

// QPainter::drawImage without smoothing: one image object per picture part
// drawn, shared by every place it is drawn.
void CPdfDC::doStretchDIBits(const CRect& dst, const QRect& src, const QImage& image, uint32_t /*rop*/) {
    CPoint pts[2] = {dst.TopLeft(), dst.BottomRight()};
    LPtoDP(pts, 2);
    const bool mirrorX = pts[1].x < pts[0].x, mirrorY = pts[1].y < pts[0].y;
    const CRect d = CRect(pts[0].x, pts[0].y, pts[1].x, pts[1].y).Normalized();
    if (d.IsRectEmpty()) return;
    // The source is cut to the image's bounds; when nothing remains, nothing is drawn.
    const QRect part = src.intersected(image.rect());
    if (part.isEmpty()) return;
    SyncClip();
    // Keyed on the image's cache key, the part and the mirroring, so one picture part drawn many
    // times becomes one image object.
    const auto key = std::make_tuple(image.cacheKey(), part.x(), part.y(), part.width(), part.height(),
                                     int(mirrorX) | (int(mirrorY) << 1));
    auto it = images_.find(key);
    if (it == images_.end()) {
        QImage picture = image.copy(part);
        if (mirrorX || mirrorY) picture = picture.mirrored(mirrorX, mirrorY);
        const bool alpha = picture.hasAlphaChannel();
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
        std::string samples, mask;
        samples.reserve(size_t(rgb.width()) * size_t(rgb.height()) * 3);
        for (int y = 0; y < rgb.height(); ++y)
            samples.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), size_t(rgb.width()) * 3);
        int maskId = 0;
        // An image with alpha gets a DeviceGray soft mask of one alpha byte per pixel, linked from
        // the image through /SMask.
        if (alpha) {
            const QImage a = picture.convertToFormat(QImage::Format_ARGB32);
            mask.reserve(size_t(a.width()) * size_t(a.height()));
            for (int y = 0; y < a.height(); ++y) {
                const QRgb* row = reinterpret_cast<const QRgb*>(a.constScanLine(y));
                for (int x = 0; x < a.width(); ++x) mask += char(qAlpha(row[x]));
            }
            maskId = doc_->Reserve();
        }
        const int id = doc_->Reserve();
        const auto dict = [&](const char* space) {
            std::string s = "/Type/XObject/Subtype/Image/Width ";
            Int(s, rgb.width());
            s += "/Height ";
            Int(s, rgb.height());
            s += "/ColorSpace/";
            s += space;
            s += "/BitsPerComponent 8";
            return s;
        };
        if (maskId) doc_->Stream(maskId, dict("DeviceGray"), mask, true);
        std::string imageDict = dict("DeviceRGB");
        if (maskId) {
            imageDict += "/SMask ";
            Int(imageDict, maskId);
            imageDict += " 0 R";
        }
        doc_->Stream(id, imageDict, samples, true);
        // Names run Im0, Im1 and so on, in order of first use.
        std::string name = "Im" + std::to_string(imageList_.size());
        imageList_.emplace_back(name, id);
        it = images_.emplace(key, std::make_pair(name, id)).first;
    }
    Save();
    // The cm scales the unit image square to d.Width() across and -d.Height() up from d.bottom, so
    // the image's top row lands at d.top. Save and Restore keep this cm from reaching later
    // output.
    Point(d.Width(), 0);
    Point(0, -d.Height());
    Point(d.left, d.bottom);
    out_ += "cm /";
    out_ += it->second.first;
    out_ += " Do\n";
    Restore();
}

int CPdfDC::doGetDeviceCaps(int index) const {
    switch (index) {
        case LOGPIXELSX:
        // One dpi serves both axes.
        case LOGPIXELSY: return dpi_;
        case HORZRES: return width_;
        case VERTRES: return height_;
        // Millimetres come from points at 25.4/72 per point, so 612 points is 216 mm.
        case HORZSIZE: return int(std::lround(points_.width() * 25.4 / 72));
        case VERTSIZE: return int(std::lround(points_.height() * 25.4 / 72));
        default: return 0;
    }
}
