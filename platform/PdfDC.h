// The device context that writes a one-page PDF: every drawing call goes
// straight into the page's content stream as path, text and image
// operators, in device pixels (`dpi` dots per inch, 300 by default) under
// one transform to points. It draws what CPainterDC draws on a Qt PDF
// writer of that resolution: the same device geometry, pens (widths,
// dashes, caps and joins as CPainterDC sets them, opaque gaps), brushes
// (solid, the hatches and the halftone as 8 x 8 device-pixel tiles, null),
// clipping, text and bitmaps; like any paper it has no raster operations.
//
// Text stays text: each face is embedded once (platform/PdfFonts.h) with
// the glyphs used and a table back to the characters, so readers select,
// copy and search it. A line of plain characters the face holds is written
// from the face's own glyph numbers; any other line (other scripts, right
// to left, tabs, characters the face lacks) is laid out by Qt's text layout
// and written glyph by glyph in the faces the layout picked. A face that
// has no TrueType outlines draws its glyphs as filled outlines. Underline
// and strike-out are drawn as bars from the font's metrics.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainterPath>
#include <QRawFont>
#include <QSizeF>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "platform/DC.h"
#include "platform/DeviceFonts.h"
#include "platform/PdfFonts.h"

namespace vx::pdf {
class Document;
}  // namespace vx::pdf

class CPdfDC : public CDC {
public:
    // A page of `points` (1/72 inch) drawn at `dpi` device pixels per inch.
    explicit CPdfDC(QSizeF points, int dpi = 300);
    ~CPdfDC() override;

    // The document information's creator (default "Vexelwork").
    void SetCreator(std::string_view creator);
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
    // The pen and brush a fill or stroke is made with (the QPen and QBrush
    // CPainterDC would set).
    struct Pen {
        QRgb colour = 0;
        double width = 1;
        int cap = 0, join = 0;  // PDF's numbers
        std::string dash;       // "[18 6] 0" or empty
    };
    struct Brush {
        Qt::BrushStyle style = Qt::NoBrush;
        QRgb colour = 0;
    };
    // What the content stream has set, so that only changes are written
    // (-1: unknown, after a restore).
    struct Graphics {
        int64_t fill = -1, stroke = -1;
        int pattern = -1;
        double width = -1;
        int cap = -1, join = -1;
        std::string dash = "?";
    };
    // What the writer keeps of each device font: its face and which
    // characters the face holds.
    struct FaceInfo {
        QRawFont raw;
        vx::pdf::FontSet::Face* face = nullptr;  // null: drawn as outlines
        std::vector<int8_t> holds;               // per code point: 0 not asked, 1 yes, -1 no
    };

    bool Draws() const { return state().rop2 != R2_NOP; }
    Pen MakePen(bool gaps) const;
    Brush MakeBrush(const LOGBRUSH& lb, bool gaps) const;
    template <typename F>
    void Fill(const LOGBRUSH& lb, F&& path, bool evenOdd = false);
    template <typename F>
    void Stroke(F&& path);
    void SetFill(const Brush& brush);
    void SetFillColour(QRgb colour);
    void SetStroke(const Pen& pen);
    // A solid fill of a rectangle (QPainter::fillRect).
    void FillRectF(const QRectF& r, QRgb colour);
    // Writes the clipping of the state when it changed.
    void SyncClip();
    void Save();
    void Restore();
    void Rect(const QRectF& r);
    void PathOf(const QPainterPath& path);
    void Polyline(const QPolygon& poly, bool closed);
    void Point(double x, double y);

    FaceInfo& Face(vx::DeviceFonts::Font& font);
    // One line of plain characters in the font's face; false when the line
    // needs Qt's layout.
    bool PlainText(FaceInfo& info, QPointF baseline, std::string_view text);
    void LaidOutText(const QFont& font, QPointF baseline, const QString& text);
    void Glyphs(const QRawFont& raw, const quint32* glyphs, const QPointF* positions, qsizetype count,
                QPointF origin, const QString* text);
    void Decorations(const vx::DeviceFonts::Font& font, QPointF baseline, double width, QRgb colour);
    int Pattern(Qt::BrushStyle style);

    QSizeF points_;
    int dpi_;
    int width_, height_;
    std::string creator_ = "Vexelwork";
    QImage surface_;
    vx::DeviceFonts fonts_;
    std::unique_ptr<vx::pdf::Document> doc_;
    std::unique_ptr<vx::pdf::FontSet> fontSet_;
    std::string out_;  // the page's content stream
    Graphics g_;
    std::vector<Graphics> saved_;
    unsigned clipSeen_ = 0;
    bool clipOpen_ = false;
    std::unordered_map<const vx::DeviceFonts::Font*, std::unique_ptr<FaceInfo>> faces_;
    std::map<int, int> patterns_;  // brush style -> object number
    std::map<std::tuple<qint64, int, int, int, int, int>, std::pair<std::string, int>> images_;
    std::vector<std::pair<std::string, int>> imageList_;
};
