// The PDF writer (CPdfDC) against what Qt's PDF writer makes of the same
// drawing on a CPainterDC: every kind of call renders to the same picture
// (see vxtest::PixelsApart: a channel tolerance of 48, edges moved by up to
// a pixel do not count, and at most 0.1 % of the pixels may differ beyond
// that), text stays text that a reader extracts, and odd input still gives
// a valid document.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/PdfDC.h"
#include "support/EveryCall.h"
#include "support/PdfPictures.h"

namespace {

using vxtest::DrawEverything;
using vxtest::Font;
using vxtest::kHeight;
using vxtest::kWidth;

// The drawing's pixels at 96 dpi are its points at 72.
const QSizeF kPoints(kWidth * 0.75, kHeight * 0.75);

// The drawing at 96 dpi scaled to the 300 dpi device, as exports draw.
void AtPrintScale(CDC& dc, const std::function<void(CDC&)>& draw) {
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(96, 96);
    dc.SetViewportExt(300, 300);
    draw(dc);
}

QByteArray OurPdf(const std::function<void(CDC&)>& draw, QSizeF points = kPoints) {
    CPdfDC dc(points);
    draw(dc);
    return dc.Finish();
}

}  // namespace

TEST(PdfDC, DrawsWhatQtsWriterDrawsForEveryCall) {
    const auto draw = [](CDC& dc) { AtPrintScale(dc, DrawEverything); };
    const QByteArray qt = vxtest::QtPdfOf(kPoints, draw);
    const QByteArray ours = OurPdf(draw);
    vxtest::PdfFile a(qt), b(ours);
    ASSERT_TRUE(a.ok());
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(b.pointSize(), a.pointSize());
    for (double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const QSize size(int(kWidth * scale), int(kHeight * scale));
        QImage ia = a.Render(size), ib = b.Render(size);
        // The halftone brush (rubber bands; never in a design) is left out:
        // Qt's writer tiles it so that readers show stripes, ours shows the
        // checker the brush is.
        for (QImage* image : {&ia, &ib}) {
            QPainter p(image);
            p.fillRect(QRectF(590 * scale - 2, 10 * scale - 2, 50 * scale + 4, 40 * scale + 4), Qt::white);
        }
        QImage marks;
        const long apart = vxtest::PixelsApart(ia, ib, 48, 1, &marks);
        // VX_PDF_DUMP=folder keeps the pictures for a look.
        if (const QString dump = qEnvironmentVariable("VX_PDF_DUMP"); !dump.isEmpty()) {
            ia.save(dump + QStringLiteral("/every-call-qt-%1.png").arg(scale));
            ib.save(dump + QStringLiteral("/every-call-ours-%1.png").arg(scale));
            marks.save(dump + QStringLiteral("/every-call-apart-%1.png").arg(scale));
        }
        EXPECT_LE(apart, long(size.width()) * size.height() / 1000) << apart;
    }
}

TEST(PdfDC, TextStaysTextThatReadersExtract) {
    const QByteArray pdf = OurPdf([](CDC& dc) {
        AtPrintScale(dc, [](CDC& dc) {
            dc.SetBkMode(TRANSPARENT);
            dc.SelectObject(CFont(Font("Times New Roman", -16)));
            dc.TextOut(10, 10, "First line");
            dc.TextOut(10, 30, "Second line & more");
            dc.SelectObject(CFont(Font("Arial", -14, 700, false, true)));
            dc.TextOut(10, 50, "Greek \xCE\xB1\xCE\xB2\xCE\xB3 Cyrillic \xD0\xB4\xD0\xB0");
            CRect box(10, 80, 120, 200);
            dc.DrawText("Wrapped words in a &box", box, DT_WORDBREAK);
        });
    });
    vxtest::PdfFile file(pdf);
    ASSERT_TRUE(file.ok());
    const QString text = file.Text();
    for (const char* expected : {"First line", "Second line & more", "Greek \xCE\xB1\xCE\xB2\xCE\xB3", "Cyrillic \xD0\xB4\xD0\xB0",
                                 "Wrapped", "box"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in " << text.toStdString();
    // Each face is embedded once, with its glyphs and their characters.
    EXPECT_EQ(pdf.count("/Subtype/Type0"), pdf.count("/FontFile2"));
    EXPECT_GE(pdf.count("/Subtype/Type0"), 2);
    EXPECT_EQ(pdf.count("/Subtype/Type0"), pdf.count("/ToUnicode"));
}

TEST(PdfDC, MeasuresAsThePainterDeviceContextDoes) {
    CPdfDC pdf(QSizeF(72, 36));
    vxtest::ExpectMeasuresAsPainter(pdf, 300);
    EXPECT_EQ(pdf.GetDeviceCaps(HORZRES), 300);
    EXPECT_EQ(pdf.GetDeviceCaps(VERTRES), 150);
    EXPECT_EQ(pdf.GetDeviceCaps(LOGPIXELSX), 300);
    EXPECT_TRUE(pdf.IsPrinting());
    EXPECT_FALSE(pdf.HasRasterOps());
}

// Odd input still gives a document a reader opens: an empty page, a page of
// no size, coordinates at the ends of the range, empty and broken texts,
// scripts the faces lack, odd font names, images of no size.
TEST(PdfDC, OddInputGivesAValidDocument) {
    const std::vector<std::pair<QSizeF, std::function<void(CDC&)>>> cases = {
        {QSizeF(100, 100), [](CDC&) {}},
        {QSizeF(0, -5), [](CDC& dc) { dc.Rectangle(0, 0, 10, 10); }},
        {QSizeF(100, 100),
         [](CDC& dc) {
             constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
             dc.SelectObject(CPen(PS_DASH, 0, 0));
             dc.MoveTo(kMin, kMin);
             dc.LineTo(kMax, kMax);
             dc.SelectObject(CBrush(HS_CROSS, vx::RGB(1, 2, 3)));
             dc.Rectangle(kMin, kMin, kMax, kMax);
             dc.Ellipse(kMin, 0, kMax, 10);
             dc.Pie(CRect(kMin, kMin, kMax, kMax), CPoint(kMax, 0), CPoint(0, kMin));
             dc.TextOut(kMax, kMin, "far away");
             dc.StretchDIBits(kMin, kMin, kMax, kMax, 0, 0, 4, 4, vxtest::Bitmap());
             dc.IntersectClipRect(kMin, kMin, kMax, kMax);
             dc.SetPixel(kMax, kMax, 0);
         }},
        {QSizeF(200, 100),
         [](CDC& dc) {
             dc.TextOut(5, 5, "");
             dc.TextOut(5, 5, std::string_view("\0\x01\x7F", 3));
             dc.TextOut(5, 20, "\xFF\xFE broken \xC3 utf-8 \xED\xA0\x80 surrogate");
             dc.TextOut(5, 35, "emoji \xF0\x9F\x98\x80 and \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 and \xE4\xB8\xAD\xE6\x96\x87\ttab");
             dc.SelectObject(CFont(Font("Bad(Name)/<%>", -12, 0, true, true, true, 900)));
             dc.TextOut(50, 50, "odd \xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xE0\xA5\x80");
             CRect none(5, 5, 5, 5);
             dc.DrawText("", none, DT_WORDBREAK);
             dc.StretchDIBits(0, 0, 10, 10, 0, 0, 0, 0, QImage());
             dc.StretchDIBits(0, 0, 10, 10, 50, 50, 4, 4, vxtest::Bitmap());
             CRgn empty;
             dc.FillRgn(empty, CBrush(0));
             dc.IntersectClipRect(50, 50, 50, 50);
             dc.Rectangle(0, 0, 100, 100);
         }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const QByteArray pdf = OurPdf(cases[i].second, cases[i].first);
        ASSERT_TRUE(pdf.startsWith("%PDF-1.4\n"));
        ASSERT_TRUE(pdf.endsWith("%%EOF\n"));
        vxtest::PdfFile file(pdf);
        ASSERT_TRUE(file.ok());
        EXPECT_EQ(file.pages(), 1);
        EXPECT_GE(file.pointSize().width(), 1);
        EXPECT_GE(file.pointSize().height(), 1);
        EXPECT_FALSE(file.Render(QSize(50, 50)).isNull());
    }
}
