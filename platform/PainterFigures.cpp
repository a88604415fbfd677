/*
 * Shared helpers that turn classic pen, brush, hatch and figure settings into Qt pens, brush
 * styles, dash lists and painter paths, all in device pixels. PenOf and BrushOf force the black
 * and white ROP2 colours through RopColour. FigurePath builds a figure's outline, and ShapePaths
 * pairs it with a fill path. DevicePolygons maps the points of poly calls. PatternRegion
 * rasterises a Qt pattern tile, which the PDF writer turns into its own tile. The functions keep
 * no state between calls.
 */
#include "platform/PainterFigures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>

#include <cmath>
#include <numbers>

#include "platform/DCTypes.h"
#include "platform/QtConv.h"

namespace vx::painter {

namespace {

// Angle in degrees, counter-clockwise on the screen, of the radial from the
// centre of `box` through `p`, as the parametric angle of the ellipse so
// the arc starts exactly on that radial.
double RadialAngle(const QRectF& box, QPointF p) {
    const QPointF c = box.center();
    // Radii are floored at 1e-9, so a box with no width or height does not divide by zero.
    const double rx = std::max(box.width() / 2, 1e-9), ry = std::max(box.height() / 2, 1e-9);
    // dy is flipped so that angles grow counter-clockwise on a y-down screen.
    const double dx = p.x() - c.x(), dy = c.y() - p.y();
    // A point at the centre has no direction, so angle 0 is taken.
    if (dx == 0 && dy == 0) return 0;
    // Dividing by the radii gives the parametric angle that Qt's arc calls take. Example: in a 200
    // by 100 box centred at the origin, screen point (100,-100) gives atan2(2,1), about 63.4
    // degrees, not the geometric 45.
    return std::atan2(dy / ry, dx / rx) * 180.0 / std::numbers::pi;
}

}  // namespace

QList<qreal> DashPattern(int style) {
    // Values are in pen widths, as QPen takes them, which for the thin pens they apply to are
    // pixels. PdfDC multiplies them by the width.
    switch (style) {
        case PS_DASH: return {18, 6};
        case PS_DOT: return {3, 3};
        case PS_DASHDOT: return {9, 6, 3, 6};
        case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
        // Solid, null and every other style have no dashes.
        default: return {};
    }
}

Qt::BrushStyle HatchPattern(int hatch) {
    switch (hatch) {
        case HS_HORIZONTAL: return Qt::HorPattern;
        case HS_VERTICAL: return Qt::VerPattern;
        case HS_FDIAGONAL: return Qt::FDiagPattern;  // top-left to bottom-right in both
        case HS_BDIAGONAL: return Qt::BDiagPattern;
        case HS_CROSS: return Qt::CrossPattern;
        case HS_DIAGCROSS: return Qt::DiagCrossPattern;
        // An unknown hatch index falls back to horizontal lines.
        default: return Qt::HorPattern;
    }
}

namespace {
// R2_BLACK and R2_WHITE paint fixed colours whatever the pen or brush colour. Every other
// operation keeps the colour and leaves the combining to the composition mode.
QColor RopColour(COLORREF colour, int rop2) {
    if (rop2 == R2_BLACK) return Qt::black;
    if (rop2 == R2_WHITE) return Qt::white;
    return vx::ToQColor(colour);
}
}  // namespace

PenLook PenOf(COLORREF colour, int deviceWidth, int rop2, bool gaps, bool styled, int penStyle) {
    PenLook pen;
    pen.colour = RopColour(colour, rop2);
    // The pen is at least one pixel wide, but thinness is judged on the unclamped width, so widths
    // 0 and 1 are both thin.
    pen.width = std::max(1, deviceWidth);
    pen.thin = deviceWidth <= 1;
    // Only thin styled pens dash, and never on the gaps pass, which lays solid background under
    // the dashes.
    if (pen.thin && !gaps && styled) pen.dash = DashPattern(penStyle);
    return pen;
}

BrushLook BrushOf(const LOGBRUSH& lb, bool gaps, COLORREF bkColor, int rop2) {
    // The gaps pass is always a solid background fill, whatever the brush style.
    if (gaps) return {Qt::SolidPattern, vx::ToQColor(bkColor)};
    const QColor c = RopColour(lb.lbColor, rop2);
    switch (lb.lbStyle) {
        case BS_SOLID: return {Qt::SolidPattern, c};
        case BS_HATCHED: return {HatchPattern(lb.lbHatch), c};
        // Halftone ignores the brush colour: it is a white Dense4Pattern, which the painter's Fill
        // lays over black.
        case BS_HALFTONE: return {Qt::Dense4Pattern, QColor(Qt::white)};
        // Other styles give NoBrush.
        default: return {};
    }
}

QPainterPath FigurePath(Figure kind, const QRectF& bx, const QRectF& box, bool forFill, CSize corner, CPoint start,
                        CPoint end, bool clockwise) {
    QPainterPath path;
    switch (kind) {
        case Figure::Rectangle: path.addRect(bx); break;
        case Figure::Ellipse: path.addEllipse(bx); break;
        case Figure::RoundRect:
            // Qt takes corner radii, while the classic call gives the corner ellipse's size, hence
            // the halves. For example, corner 20 by 10 gives radii 10 and 5.
            path.addRoundedRect(bx, std::abs(corner.cx) / 2.0, std::abs(corner.cy) / 2.0);
            break;
        case Figure::Arc:
        case Figure::Chord:
        case Figure::Pie: {
            // off moves the arc's ellipse from box onto bx, while the angles are still measured on
            // box.
            const QPointF off = bx.topLeft() - box.topLeft();
            const double s = RadialAngle(box, QPointF(start.x, start.y));
            const double e = RadialAngle(box, QPointF(end.x, end.y));
            // The sweep is made positive counter-clockwise and negative clockwise, within one
            // turn. Example: s 30 and e 10 counter-clockwise go from -20 to 340.
            double sweep = e - s;
            if (!clockwise) {
                while (sweep <= 0) sweep += 360;
            } else {
                while (sweep >= 0) sweep -= 360;
            }
            // Start and end on the same radial mean a full ellipse. This also catches differences
            // within 1e-9 of zero, which the loops would leave as a tiny sweep.
            if (std::fabs(std::fmod(std::fabs(e - s), 360.0)) < 1e-9) sweep = !clockwise ? 360 : -360;
            const QRectF ebx = box.translated(off);
            // A pie starts at the centre, so arcTo adds the first radial as a line; arcs and
            // chords move straight to the arc's start.
            if (kind == Figure::Pie) path.moveTo(ebx.center());
            else path.arcMoveTo(ebx, s);
            path.arcTo(ebx, s, sweep);
            // Chords and pies close, adding the chord or the second radial. An open arc closes
            // only when built for a fill.
            if (kind != Figure::Arc || forFill) path.closeSubpath();
            break;
        }
    }
    return path;
}

FigurePaths ShapePaths(Figure kind, const QRectF& box, bool pen, bool inverts, qreal penWidth, CSize corner,
                       CPoint start, CPoint end, bool clockwise) {
    FigurePaths out;
    const auto figure = [&](bool forFill) { return FigurePath(kind, box, box, forFill, corner, start, end, clockwise); };
    if (kind != Figure::Arc) {
        out.hasFill = true;
        out.fill = figure(true);
        // Under an inverting pen the outline's pixels would be inverted twice and cancel out, so
        // the stroke's area of width penWidth is cut out of the fill.
        if (pen && inverts) {
            QPainterPathStroker stroker;
            stroker.setWidth(penWidth);
            out.fill = out.fill.subtracted(stroker.createStroke(figure(false)));
        }
    }
    // The outline is always built with forFill false, so an arc's outline stays open.
    out.outline = figure(false);
    return out;
}

std::vector<QPolygon> DevicePolygons(const CPoint* pts, const int* counts, int polygons,
                                     const std::function<void(CPoint&)>& toDevice, QPainterPath* closed,
                                     Qt::FillRule fillRule) {
    std::vector<QPolygon> out;
    if (closed) closed->setFillRule(fillRule);
    // at walks pts through consecutive runs: counts {3,4} use pts[0..2], then pts[3..6].
    int at = 0;
    for (int k = 0; k < polygons; ++k) {
        QPolygon poly;
        for (int i = 0; i < counts[k]; ++i) {
            CPoint d = pts[at + i];
            // Each point is mapped as a copy; pts itself is left as given.
            toDevice(d);
            poly << QPoint(d.x, d.y);
        }
        at += counts[k];
        if (closed) {
            // Each polygon is its own closed subpath, so the fill rule decides where polygons
            // overlap.
            closed->addPolygon(poly);
            closed->closeSubpath();
        }
        out.push_back(std::move(poly));
    }
    return out;
}

// The code points Qt lays out as one run of one script with a Latin font:
// Basic Latin and Latin-1 letters and signs, Latin Extended-A and -B, the
// spacing modifier letters, general punctuation (without the invisible
// and direction marks), currency and letter-like symbols.
bool SimpleChar(char32_t c) {
    if (c >= 0x20 && c <= 0x7E) return true;
    if (c >= 0xA0 && c <= 0x24F) return true;
    if (c >= 0x2B0 && c <= 0x2FF) return true;
    if (c >= 0x2010 && c <= 0x2027) return true;
    if (c >= 0x2030 && c <= 0x205E) return true;
    if (c >= 0x20A0 && c <= 0x20CF) return true;
    if (c >= 0x2100 && c <= 0x214F) return true;
    return false;
}

// The picture of a Qt pattern brush: the pixels of an 8 x 8 tile that take
// the brush colour, as the raster engine paints them.
QRegion PatternRegion(Qt::BrushStyle style) {
    // Painting the pattern black on a white tile with Qt's own raster painter gives exactly the
    // pixels it covers.
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(Qt::white);
    {
        // The inner scope ends the painter, so all painting is finished before the pixels are
        // read.
        QPainter p(&tile);
        p.fillRect(QRect(0, 0, 8, 8), QBrush(Qt::black, style));
    }
    QRegion region;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (qRed(tile.pixel(x, y)) < 128) region += QRect(x, y, 1, 1);
    return region;
}

}  // namespace vx::painter
