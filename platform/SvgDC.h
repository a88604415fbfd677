// The device context that writes SVG: every drawing call becomes one SVG
// element, written straight into a byte buffer. It draws what CPainterDC
// draws on Qt's SVG generator (QSvgGenerator), element for element and with
// the same numbers, so a viewer shows the same picture, but compactly:
//
//  - each distinct pen and brush (and each text colour and font) becomes
//    one style class in a style sheet at the top (".a{fill:#ffffff;
//    stroke:none}"), and an element names its class instead of repeating
//    a group of full style attributes per state change;
//  - text stays text: one <text> element per line, with x and y, naming
//    its style class;
//  - hatch patterns are defined once, as Qt's generator defines them.
//
// Like Qt's generator, it is a printing surface (no raster operations) and
// ignores clipping. Text is measured with the device's fonts at the given
// resolution, as CPainterDC measures on a surface of that resolution. Text
// that Qt would lay out in several runs (scripts other than the Latin ones,
// right-to-left text, tabs) or draw with decorations (underline, strike-out)
// is handed to Qt's own generator and its elements are copied in, so the
// result is what Qt writes in every case.
#pragma once

#include <QByteArray>
#include <memory>
#include <string>
#include <string_view>

#include "platform/DC.h"

namespace vx::svg {
class Writer;
struct Pen;
struct Brush;
}  // namespace vx::svg

class CSvgDC : public CDC {
public:
    // A drawing of `width` x `height` pixels (its view box) at `dpi` dots
    // per inch, which give its size in millimetres and its text metrics.
    CSvgDC(int width, int height, int dpi = 96);
    ~CSvgDC() override;

    // The document's title (default "Vexelwork design").
    void SetTitle(std::string_view title);
    // The whole document. Drawing is finished: call it once, at the end.
    QByteArray Finish();

protected:
    void doLine(CPoint from, CPoint to) override;
    void doPoly(Poly kind, const CPoint* pts, const int* counts, int polygons) override;
    void doShape(Shape kind, const CRect& r, CPoint a, CPoint b) override;
    void doFillRect(const CRect& r, const LOGBRUSH& brush) override;
    void doFrameRect(const CRect& r, const LOGBRUSH& brush) override;
    void doPatBlt(const CRect& r, uint32_t rop) override;
    void doRegion(RgnOp op, const CRgn& rgn, const LOGBRUSH& brush, CSize frame) override;
    void doSetPixel(CPoint p, COLORREF color) override;
    void doSetPixels(const std::vector<CPoint>& points, COLORREF color) override;
    void doTextOut(CPoint p, std::string_view text, int underline) override;
    double doTextWidth(std::string_view text) override;
    void doTextMetrics(TEXTMETRIC& tm) override;
    void doStretchDIBits(const CRect& dst, const QRect& src, const QImage& image, uint32_t rop) override;
    int doGetDeviceCaps(int index) const override;

private:
    using Pen = vx::svg::Pen;
    using Brush = vx::svg::Brush;
    // Whether `rop` draws at all here (R2_NOP does not).
    bool Draws() const;
    Pen MakePen(bool gaps) const;
    Brush MakeBrush(const LOGBRUSH& lb, bool gaps) const;
    template <typename F>
    void Fill(const LOGBRUSH& lb, F&& draw);
    template <typename F>
    void Stroke(F&& draw);
    // A solid fill of `r` (QPainter::fillRect).
    void FillRectF(double x, double y, double w, double h, COLORREF color);

    std::unique_ptr<vx::svg::Writer> w_;
    int width_, height_, dpi_;
};
