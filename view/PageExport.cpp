#include "view/PageExport.h"

#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "model/HyperPage.h"
#include "platform/PdfDC.h"
#include "platform/PngStream.h"
#include "platform/QtConv.h"
#include "platform/SafeSave.h"
#include "platform/SvgDC.h"
#include "view/PagePainter.h"
#include "view/PrintedBands.h"

namespace vx {

namespace {

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Output size in screen pixels of the page at its print scale.
bool PrintedPixels(const CPagePainter& painter, double scale, QSize& out, std::string& error) {
    const CSize extent = painter.PrintExtent();
    const double w = std::ceil(extent.cx * scale), h = std::ceil(extent.cy * scale);
    if (!(w >= 1 && h >= 1) || w > kMaxExportPixels || h > kMaxExportPixels) {
        error = "the printed page (" + std::to_string(extent.cx) + " x " + std::to_string(extent.cy) +
                " units at scale " + Number(scale) + ") is too large to export";
        return false;
    }
    out = QSize(int(w), int(h));
    return true;
}

// The image's pixel count stays within kMaxExportImagePixels; the message
// names the size and the PrintScale that would fit.
bool FitsAsImage(QSize px, double scale, std::string& error) {
    const double pixels = double(px.width()) * px.height();
    if (pixels <= double(kMaxExportImagePixels)) return true;
    // Rounded down to two places, so that the suggestion does fit.
    const double fits = std::floor(scale * std::sqrt(double(kMaxExportImagePixels) / pixels) * 100) / 100;
    error = "the printed page would be " + std::to_string(px.width()) + " x " + std::to_string(px.height()) +
            " pixels (" + std::to_string(int64_t(pixels / 1e6)) + " million); a PNG export holds at most " +
            std::to_string(kMaxExportImagePixels / 1000000) + " million pixels: lower the page's PrintScale (now " +
            Number(scale) + ")" + (fits > 0 ? " to " + Number(fits) + " or less" : "");
    return false;
}

// Lays the page out once, then draws and encodes it band by band on every
// core (each band filtered and compressed on its own), and writes the bands
// in order as they are done.
std::string WritePng(const CPagePainter& painter, const ExportOptions& options, QSize px, const std::string& path) {
    const int dpm = int(std::lround(CPagePainter::kScreenDpi / 0.0254));
    const CPrintedBands page(painter, px, options.scale, dpm);
    const int bandRows = int(std::clamp<int64_t>(options.bandPixels / px.width(), 1, px.height()));
    const int count = (px.height() + bandRows - 1) / bandRows;
    const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    std::vector<QImage> buffers(static_cast<size_t>(threads));
    return SaveFileStreaming(path, [&](SaveStream& out) -> std::string {
        PngWriter png(out, px.width(), px.height(), dpm);
        std::exception_ptr failure;
        const std::function<PngBand(int, int)> make = [&](int k, int worker) {
            const int top = k * bandRows, rows = std::min(bandRows, px.height() - top);
            QImage& buffer = buffers[size_t(worker)];
            page.Draw(buffer, top, rows);
            return EncodePngBand(buffer, 1, rows, top > 0 ? buffer.constScanLine(0) : nullptr, k == count - 1);
        };
        const std::function<bool(PngBand&&)> take = [&](PngBand&& band) { return png.Append(band); };
        // A few bands ahead of the writer at most, so memory stays bounded.
        InOrder(count, threads, 2 * threads, make, take, failure);
        if (failure) return "not enough memory for the image";
        if (out.error() == 0 && png.ok()) png.Finish();
        return png.error();
    });
}

}  // namespace

std::string ExportPage(CHyperPage& page, const std::string& path, const ExportOptions& options) {
    const QString file = ToQString(path);
    const QString suffix = QFileInfo(file).suffix().toLower();
    const CPagePainter painter(page);
    QSize px;
    std::string error;
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg") && suffix != QLatin1String("pdf"))
        return "cannot export to ." + FromQString(suffix) + " (use .png, .svg or .pdf)";
    const double scale = painter.PrintScale(options.scale);
    if (!PrintedPixels(painter, scale, px, error)) return error;

    // The file is replaced in one safe step, so a failed export never leaves
    // a cut file behind.
    if (suffix == QLatin1String("png")) {
        if (!FitsAsImage(px, scale, error)) return error;
        return WritePng(painter, options, px, path);
    }
    // Vector formats are drawn into memory first.
    QByteArray bytes;
    if (suffix == QLatin1String("svg")) {
        // Our own writer: compact, one style class per pen, brush and font.
        CSvgDC svg(px.width(), px.height(), CPagePainter::kScreenDpi);
        painter.RenderAsPrinted(svg, options.scale);
        bytes = svg.Finish();
    } else {
        // PDF, our own writer: one page of the printed size in whole points
        // (as page sizes were always written), no margins, drawn at 300
        // dots per inch.
        CPdfDC pdf(QSizeF(std::round(px.width() * 72.0 / CPagePainter::kScreenDpi),
                          std::round(px.height() * 72.0 / CPagePainter::kScreenDpi)));
        pdf.SetCreator("Vexelwork");
        painter.RenderAsPrinted(pdf, options.scale);
        bytes = pdf.Finish();
    }
    if (bytes.isEmpty()) return "nothing was drawn to write";
    return SaveFileSafely(path, std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
}

}  // namespace vx
