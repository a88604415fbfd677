// PDF documents as pictures and text: rendered with QtPdf, and what Qt's
// PDF writer makes of a drawing on a CPainterDC (the writer that CPdfDC
// replaces), so that tests can compare the two. Link Qt6::Pdf and add
// support/QtPdfLeaks.cpp to the test's sources to use it.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "platform/PainterDC.h"

namespace vxtest {

// What Qt's PDF writer makes of `draw` on a CPainterDC: one page of
// `points`, no margins, at 300 dots per inch (as exports were written).
inline QByteArray QtPdfOf(QSizeF points, const std::function<void(CDC&)>& draw) {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&out);
        pdf.setResolution(300);
        pdf.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setCreator(QStringLiteral("Vexelwork"));
        CPainterDC dc(&pdf);
        dc.SetPrinting(true);
        draw(dc);
    }
    return bytes;
}

// A PDF opened with QtPdf (from a file of its own, which loads at once).
class PdfFile {
public:
    explicit PdfFile(const QByteArray& bytes) {
        const QString path = dir_.filePath(QStringLiteral("doc.pdf"));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(bytes);
            f.close();
            ok_ = doc_.load(path) == QPdfDocument::Error::None && doc_.pageCount() > 0;
        }
    }
    bool ok() const { return ok_; }
    int pages() const { return doc_.pageCount(); }
    QSizeF pointSize() { return doc_.pagePointSize(0); }
    // The first page rendered into an image of `size`, on white.
    QImage Render(QSize size) {
        if (!ok_) return {};
        QImage page = doc_.render(0, size);
        QImage out(size, QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter p(&out);
        p.drawImage(0, 0, page);
        return out;
    }
    // The text of the first page (QtPdf keeps the page's text object when
    // done: support/QtPdfLeaks.cpp tells the leak checker).
    QString Text() { return ok_ ? doc_.getAllText(0).text() : QString(); }

private:
    QTemporaryDir dir_;
    QPdfDocument doc_;
    bool ok_ = false;
};

// Pixels of `a` where no pixel of `b` within `reach` pixels (a square)
// comes within `tolerance` on every colour channel, and the same the other
// way round: an edge that anti-aliasing or rounding moved by up to `reach`
// pixels does not count. -1 when the sizes differ.
// `marks`, when given, gets those pixels in red over a faded `a`.
inline long PixelsApart(const QImage& a, const QImage& b, int tolerance, int reach = 1, QImage* marks = nullptr) {
    if (a.size() != b.size()) return -1;
    const QImage ca = a.convertToFormat(QImage::Format_RGB32), cb = b.convertToFormat(QImage::Format_RGB32);
    const auto near = [&](QRgb p, QRgb q) {
        return std::abs(qRed(p) - qRed(q)) <= tolerance && std::abs(qGreen(p) - qGreen(q)) <= tolerance &&
               std::abs(qBlue(p) - qBlue(q)) <= tolerance;
    };
    const auto found = [&](const QImage& in, int x, int y, QRgb p) {
        for (int dy = -reach; dy <= reach; ++dy) {
            const int yy = y + dy;
            if (yy < 0 || yy >= in.height()) continue;
            const QRgb* row = reinterpret_cast<const QRgb*>(in.constScanLine(yy));
            for (int dx = -reach; dx <= reach; ++dx) {
                const int xx = x + dx;
                if (xx >= 0 && xx < in.width() && near(p, row[xx])) return true;
            }
        }
        return false;
    };
    long n = 0;
    if (marks) {
        *marks = ca;
        QPainter fade(marks);
        fade.fillRect(marks->rect(), QColor(255, 255, 255, 200));
    }
    for (int y = 0; y < ca.height(); ++y) {
        const QRgb* ra = reinterpret_cast<const QRgb*>(ca.constScanLine(y));
        const QRgb* rb = reinterpret_cast<const QRgb*>(cb.constScanLine(y));
        for (int x = 0; x < ca.width(); ++x) {
            if (near(ra[x], rb[x])) continue;
            if (found(cb, x, y, ra[x]) && found(ca, x, y, rb[x])) continue;
            ++n;
            if (marks) marks->setPixel(x, y, qRgb(255, 0, 0));
        }
    }
    return n;
}

}  // namespace vxtest
