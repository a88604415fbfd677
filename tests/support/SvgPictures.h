// SVG documents as pictures: rendered with Qt's SVG renderer, and what Qt's
// own SVG generator writes for a drawing on a CPainterDC (the writer that
// CSvgDC replaces), so that tests can compare the two pixel for pixel.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <functional>
#include <string>

#include "platform/PainterDC.h"

namespace vxtest {

// What Qt's SVG generator writes for `draw` on a CPainterDC of `size`
// pixels at 96 dpi.
inline QByteArray QtSvgOf(QSize size, const std::function<void(CDC&)>& draw) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&out);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setResolution(96);
        CPainterDC dc(&svg);
        draw(dc);
    }
    return out.data();
}

// `svg` rendered into an image of its view box times `scale` (transparent
// where nothing is drawn); a null image when the renderer refuses it.
inline QImage RenderSvg(const QByteArray& svg, double scale = 1.0) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) return {};
    const QSize size = (renderer.viewBoxF().size() * scale).toSize();
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// Pixels in which `a` and `b` (of one size) differ; -1 when the sizes do.
inline long DifferingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    long n = 0;
    const QImage ca = a.convertToFormat(QImage::Format_ARGB32), cb = b.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < ca.height(); ++y) {
        const QRgb* ra = reinterpret_cast<const QRgb*>(ca.constScanLine(y));
        const QRgb* rb = reinterpret_cast<const QRgb*>(cb.constScanLine(y));
        for (int x = 0; x < ca.width(); ++x) n += ra[x] != rb[x];
    }
    return n;
}

// An XML reader reads `bytes` to the end without an error.
inline std::string XmlError(const QByteArray& bytes) {
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) xml.readNext();
    return xml.hasError() ? xml.errorString().toStdString() + " at line " + std::to_string(xml.lineNumber()) : "";
}

}  // namespace vxtest
