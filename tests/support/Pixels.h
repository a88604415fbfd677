// Pixel checks on drawn images, shared by the painting tests. Colours are
// COLORREF values (red in the low byte), the way the drawing code names
// them.
#pragma once

#include <QImage>
#include <QRect>
#include <string>

#include "platform/Color.h"
#include "platform/Geometry.h"

class CDC;
class CHyperPage;

namespace vxtest {

constexpr COLORREF kWhite = vx::RGB(255, 255, 255);
constexpr COLORREF kBlack = vx::RGB(0, 0, 0);
constexpr COLORREF kRed = vx::RGB(255, 0, 0);
constexpr COLORREF kGreen = vx::RGB(0, 255, 0);
constexpr COLORREF kBlue = vx::RGB(0, 0, 255);

// An RGB32 image filled with `fill`.
QImage Canvas(int w, int h, COLORREF fill = kWhite);
// The pixel as a colour value.
COLORREF Px(const QImage& img, int x, int y);
// Pixels of colour `c` in `area` (the whole image when null; clipped to it).
int Count(const QImage& img, COLORREF c, QRect area = {});
// The bounding box of the pixels of colour `c` (empty when there are none).
CRect BoundsOf(const QImage& img, COLORREF c);
// Pixels of a row (columns x0 up to x1, or a column), '#' where the colour
// is `on`, '.' elsewhere.
std::string Row(const QImage& img, int y, int x0, int x1, COLORREF on = kBlack);
std::string Column(const QImage& img, int x, int y0, int y1, COLORREF on = kBlack);

// Maps one logical unit to zoom/100 device pixels, as the page view does.
void SetZoom(CDC& dc, int zoom);
// The page's objects drawn back to front on a white canvas at `zoom`, for
// the screen or as printed.
QImage PaintPage(CHyperPage& page, int w, int h, int zoom = 100, bool printing = false);

}  // namespace vxtest
