// What the device-context backends share about turning the classic API's
// pens, hatches and figures into Qt's terms, so that the painter backend
// (CPainterDC) and the SVG and PDF writers (CSvgDC, CPdfDC) draw exactly the same geometry.
// Everything here is in device pixels.
#pragma once

#include <QColor>
#include <QList>
#include <QPolygon>
#include <functional>
#include <vector>
#include <QPainterPath>
#include <QRectF>
#include <QRegion>

#include "platform/Color.h"
#include "platform/Geometry.h"

struct LOGBRUSH;

namespace vx::painter {

// The pixels of an 8 x 8 tile that a Qt pattern brush paints, as the
// raster engine paints them.
QRegion PatternRegion(Qt::BrushStyle style);

// The code points Qt lays out as one run of one script with a Latin font.
bool SimpleChar(char32_t c);

// Dash pattern of a one-pixel styled pen, in pixels (on, off, ...); empty
// for solid and null pens.
QList<qreal> DashPattern(int penStyle);

// The Qt pattern of a hatch index.
Qt::BrushStyle HatchPattern(int hatch);

// How a pen strokes: its colour under raster operation `rop2` (the black
// and white operations draw black and white), its width in pixels (at
// least 1), and whether it is thin (one pixel or less: flat caps, mitred
// joins, dashed when styled; wider pens are round and solid).
struct PenLook {
    QColor colour;
    int width = 1;
    bool thin = true;
    QList<qreal> dash;  // in pixels; empty when solid
};
// `colour` is the pen's own or, for the gaps of a styled pen, the
// background colour (`gaps`, never dashed).
PenLook PenOf(COLORREF colour, int deviceWidth, int rop2, bool gaps, bool styled, int penStyle);

// How a brush fills: its Qt style and colour. `gaps` asks for what fills a
// pattern's gaps in opaque mode: the background colour `bkColor`.
struct BrushLook {
    Qt::BrushStyle style = Qt::NoBrush;
    QColor colour;
};
BrushLook BrushOf(const LOGBRUSH& lb, bool gaps, COLORREF bkColor, int rop2);

enum class Figure { Rectangle, RoundRect, Ellipse, Arc, Chord, Pie };

// The outline of a figure of the classic API built on `bx`: `box` is the
// figure's box through the centres of its outermost pixels (which arcs take
// their angles from), `bx` that box or the one a fill is built on. A
// rounded rectangle takes its corner ellipse's size from `corner`; arcs,
// chords and pies run from the radial through `start` to the radial through
// `end`, counter-clockwise on the screen unless `clockwise`. With `forFill`
// an arc closes (its fill is a chord).
QPainterPath FigurePath(Figure kind, const QRectF& bx, const QRectF& box, bool forFill, CSize corner, CPoint start,
                        CPoint end, bool clockwise);

// The fill (none for an arc) and the outline of a figure on `box` (through
// the centres of the outermost pixels). With a pen whose drawing inverts,
// the fill leaves out the outline's pixels of width `penWidth`, so that the
// two do not cancel out.
struct FigurePaths {
    bool hasFill = false;
    QPainterPath fill;
    QPainterPath outline;
};
FigurePaths ShapePaths(Figure kind, const QRectF& box, bool pen, bool inverts, qreal penWidth, CSize corner,
                       CPoint start, CPoint end, bool clockwise);

// The polygons of a poly call in device pixels (`toDevice` maps one point),
// and with `closed` also their closed path with `fillRule`, as a polygon
// call fills it.
std::vector<QPolygon> DevicePolygons(const CPoint* pts, const int* counts, int polygons,
                                     const std::function<void(CPoint&)>& toDevice, QPainterPath* closed,
                                     Qt::FillRule fillRule);

}  // namespace vx::painter
