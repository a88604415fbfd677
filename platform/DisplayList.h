// Drawing recorded once and played back in parts: CDisplayListDC records
// every drawing call together with the device-context state it was made in
// and the device pixels it may touch; CDisplayList plays the calls that
// reach into an area back onto another device context (a CPainterDC), which
// draws them exactly as if they had been made on it.
//
// A large page is laid out once, on one thread (the objects' own code runs
// only there), and its pixels are then drawn band by band on several
// threads, each band playing only the calls that reach into it.
#pragma once

#include <QImage>
#include <QRect>
#include <memory>
#include <string>
#include <vector>

#include "platform/DC.h"
#include "platform/DeviceFonts.h"

class CDisplayList {
public:
    CDisplayList();
    ~CDisplayList();
    CDisplayList(CDisplayList&&) noexcept;
    CDisplayList& operator=(CDisplayList&&) noexcept;

    // Plays, in their order, the calls that may touch `area` (device
    // pixels) on `dc`. `dc` must be a device of the recording's resolution
    // and size (its device pixels are the recording's); the list is not
    // changed, so several threads may play it at once.
    void Play(CDC& dc, const QRect& area) const;
    // Number of calls recorded.
    size_t size() const;

private:
    friend class CDisplayListDC;
    struct Op;
    // Equal in all a call's drawing depends on (not the current position).
    static bool SameState(const CDC::State& a, const CDC::State& b);
    static bool SameClip(const CDC::State& a, const CDC::State& b);
    struct Data;
    std::unique_ptr<Data> d_;
};

// The recording device context: a printing surface of `width` x `height`
// device pixels at `dpi`, measuring text, answering device capabilities and
// clipping as a QImage of that size and resolution does. Nothing is drawn.
class CDisplayListDC : public CDC {
public:
    CDisplayListDC(int width, int height, int dpi);
    ~CDisplayListDC() override;

    // The calls recorded so far (the recording goes on empty).
    CDisplayList Take();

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
    // A new call of `kind` that may touch the device rectangle `bounds`
    // (made with the current state); returns it to fill in.
    CDisplayList::Op& Add(int kind, const CRect& bounds);
    // The device rectangle of a logical one, normalised, grown by `margin`.
    CRect DeviceBox(const CRect& logical, int margin) const;
    // How far a stroke of the current pen may reach beyond its path.
    int StrokeMargin() const;

    // A QImage of the surface's size and resolution that holds no pixels
    // (its metrics and fonts are the surface's).
    uchar phantomPixel_[4] = {};
    QImage phantom_;
    vx::DeviceFonts fonts_;
    CDisplayList list_;
};
