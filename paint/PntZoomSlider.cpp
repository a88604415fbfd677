/*
 * Draws the zoom slider's tick marks and the scale's percentage labels itself, both placed through
 * PositionOf so a tick and its label sit at the height of the thumb's centre for that value. The
 * scale reads the slider's geometry each time it paints.
 */
#include "paint/PntZoomSlider.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

constexpr int kTickLength = 4;

}  // namespace

CPntZoomSlider::CPntZoomSlider(QWidget* parent) : QSlider(Qt::Vertical, parent) {
    setRange(kMin, kMax);
    setValue(100);
    // 10 percent at the top; Up and PageUp move the thumb up, to less zoom.
    setInvertedAppearance(true);
    setInvertedControls(true);
    // The platform slider would put its ticks at 10, 110, 210, ...: they are
    // drawn here instead.
    setTickPosition(QSlider::NoTicks);
    setPageStep(100);
    setAccessibleName(tr("Zoom"));
}

int CPntZoomSlider::PositionOf(int value) const {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    // The thumb's centre travels the groove minus one handle height; with a 200-pixel groove from
    // 0 and a 20-pixel handle, span is 180 and 100 percent lands at 10 + 90 * 180 / 590, about 37,
    // with 10 at the top.
    const int span = groove.height() - handle.height();
    return groove.top() + handle.height() / 2 +
           QStyle::sliderPositionFromValue(minimum(), maximum(), value, span, opt.upsideDown);
}

QSize CPntZoomSlider::sizeHint() const {
    const QSize s = QSlider::sizeHint();
    // Room for a tick and a 2-pixel gap on each side.
    return {s.width() + 2 * (kTickLength + 2), s.height()};
}

void CPntZoomSlider::paintEvent(QPaintEvent* e) {
    QSlider::paintEvent(e);
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    // On both sides, as the platform's "both" ticks.
    for (int v : kTicks) {
        const int y = PositionOf(v);
        p.drawLine(0, y, kTickLength, y);
        p.drawLine(width() - 1 - kTickLength, y, width() - 1, y);
    }
}

CPntZoomScale::CPntZoomScale(const CPntZoomSlider* slider, QWidget* parent) : QWidget(parent), slider_(slider) {
    setAccessibleName(tr("Zoom scale"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRect CPntZoomScale::LabelRect(int value) const {
    const int h = fontMetrics().height();
    // The slider's y is taken through global coordinates, so the scale may sit anywhere relative
    // to the slider.
    const int y = mapFromGlobal(slider_->mapToGlobal(QPoint(0, slider_->PositionOf(value)))).y();
    // The end labels stay inside the widget.
    const int top = std::clamp(y - h / 2, 0, std::max(0, height() - h));
    return QRect(0, top, width(), h);
}

QSize CPntZoomScale::sizeHint() const {
    // Wide enough for "600%", the widest label, plus 6 pixels.
    return {fontMetrics().horizontalAdvance(QStringLiteral("600%")) + 6, slider_->sizeHint().height()};
}

void CPntZoomScale::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    for (int v : kLabelled)
        p.drawText(LabelRect(v), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("%1%").arg(v));
}
