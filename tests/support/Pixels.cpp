/*
 * Turns drawn images into values that tests can assert on: single pixels, counts, bounding boxes
 * and '#'/'.' strings. It also paints a whole page through a CPainterDC at a chosen zoom. Px is
 * the one place where a QRgb becomes a COLORREF, so every helper compares colours the same way.
 */
#include "support/Pixels.h"

#include <algorithm>
#include <climits>

#include "model/HyperPage.h"
#include "platform/PainterDC.h"

namespace vxtest {

QImage Canvas(int w, int h, COLORREF fill) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(vx::GetRValue(fill), vx::GetGValue(fill), vx::GetBValue(fill)));
    return img;
}

COLORREF Px(const QImage& img, int x, int y) {
    const QRgb p = img.pixel(x, y);
    return vx::RGB(qRed(p), qGreen(p), qBlue(p));
}

int Count(const QImage& img, COLORREF c, QRect area) {
    // A null area means the whole image. Any other area is clipped to the image so that Px never
    // reads outside it. QRect's right() and bottom() are inclusive, hence the <= below.
    area = area.isNull() ? img.rect() : (area & img.rect());
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += Px(img, x, y) == c;
    return n;
}

CRect BoundsOf(const QImage& img, COLORREF c) {
    // Starts inverted so that the first match sets all four edges. Right and bottom are one past
    // the last match, so a single pixel at (3,4) gives (3,4,4,5).
    CRect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (Px(img, x, y) == c) {
                r.left = std::min(r.left, x), r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1), r.bottom = std::max(r.bottom, y + 1);
            }
    // The rectangle is still inverted only when no pixel matched; an empty CRect is returned then.
    return r.left > r.right ? CRect() : r;
}

std::string Row(const QImage& img, int y, int x0, int x1, COLORREF on) {
    std::string s;
    for (int x = x0; x < x1; ++x) s += Px(img, x, y) == on ? '#' : '.';
    return s;
}

std::string Column(const QImage& img, int x, int y0, int y1, COLORREF on) {
    std::string s;
    for (int y = y0; y < y1; ++y) s += Px(img, x, y) == on ? '#' : '.';
    return s;
}

void SetZoom(CDC& dc, int zoom) {
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(zoom, zoom);
}

QImage PaintPage(CHyperPage& page, int w, int h, int zoom, bool printing) {
    QImage img = Canvas(w, h);
    CPainterDC dc(&img);
    dc.SetPrinting(printing);
    SetZoom(dc, zoom);
    // Counts down from the last index, so the last object is drawn first and object 0 is painted
    // over everything else.
    for (size_t i = page.Count(); i-- > 0;) page.At(i)->Draw(dc);
    return img;
}

}  // namespace vxtest
