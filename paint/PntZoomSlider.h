// The bitmap editor's zoom slider: vertical, 10 percent at the top and 600
// at the bottom, with tick marks at 100, 200, 300, 400 and 500 and at both
// ends, and beside it a scale that names the ends and the 100 percent mark
// at their heights.
#pragma once

#include <QSlider>

class CPntZoomSlider : public QSlider {
    Q_OBJECT
public:
    static constexpr int kMin = 10, kMax = 600;
    static constexpr int kTicks[] = {10, 100, 200, 300, 400, 500, 600};

    explicit CPntZoomSlider(QWidget* parent = nullptr);
    // The height in this widget at which the thumb's centre sits for `value`.
    int PositionOf(int value) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// The labels "10%", "100%" and "600%" beside a zoom slider, each at the
// height of its value.
class CPntZoomScale : public QWidget {
    Q_OBJECT
public:
    explicit CPntZoomScale(const CPntZoomSlider* slider, QWidget* parent = nullptr);
    static constexpr int kLabelled[] = {10, 100, 600};
    // Where the label of `value` is drawn, in this widget.
    QRect LabelRect(int value) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    const CPntZoomSlider* slider_;
};
