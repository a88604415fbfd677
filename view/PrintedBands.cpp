#include "view/PrintedBands.h"

#include <QPaintEngine>

#include "platform/PainterDC.h"
#include "view/PagePainter.h"

namespace vx {

CPrintedBands::CPrintedBands(const CPagePainter& painter, QSize size, const std::optional<double>& jobScale,
                             int dotsPerMeter)
    : size_(size), dotsPerMeter_(dotsPerMeter) {
    const int dpi = int(std::lround(dotsPerMeter * 0.0254));
    CDisplayListDC recorder(size.width(), size.height(), dpi);
    painter.RenderAsPrinted(recorder, jobScale);
    list_ = recorder.Take();
}

void CPrintedBands::Draw(QImage& buffer, int top, int rows) const {
    if (buffer.format() != QImage::Format_RGB32 || buffer.width() != size_.width() || buffer.height() < rows + 1)
        buffer = QImage(size_.width(), rows + 1, QImage::Format_RGB32);
    if (buffer.isNull()) throw std::bad_alloc();
    // Row 0 of the buffer is page row top - 1 (when there is one): a window
    // of the page's whole height whose pixels outside the band are never
    // touched (the paint engine's system clip keeps every call inside).
    const int first = top > 0 ? top - 1 : 0;
    const int shown = rows + (top - first);
    const qsizetype bpl = buffer.bytesPerLine();
    uchar* origin = buffer.bits() + (top > 0 ? 0 : bpl) - qsizetype(first) * bpl;
    QImage page(origin, size_.width(), size_.height(), bpl, QImage::Format_RGB32);
    page.setDotsPerMeterX(dotsPerMeter_);
    page.setDotsPerMeterY(dotsPerMeter_);
    const QRect area(0, first, size_.width(), shown);
    page.paintEngine()->setSystemClip(QRegion(area));
    CPainterDC dc(&page);
    dc.SetPrinting(true);
    list_.Play(dc, area);
}

}  // namespace vx
