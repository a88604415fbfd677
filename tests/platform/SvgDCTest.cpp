// The SVG writer (CSvgDC) against what Qt's SVG generator writes for the
// same drawing on a CPainterDC: every kind of call, pen, brush, mode and
// text renders to the same pixels, at the document's size and scaled (where
// thin lines keep their width), while the document is far smaller, well
// formed and keeps its text as text.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>

#include "platform/PainterDC.h"
#include "platform/SvgDC.h"
#include "support/EveryCall.h"
#include "support/SvgPictures.h"

namespace {

using vxtest::DrawEverything;
using vxtest::Font;
using vxtest::kHeight;
using vxtest::kWidth;

QByteArray OurSvg(const std::function<void(CDC&)>& draw, QSize size = QSize(kWidth, kHeight)) {
    CSvgDC dc(size.width(), size.height());
    draw(dc);
    return dc.Finish();
}

}  // namespace

TEST(SvgDC, DrawsWhatQtsGeneratorDrawsForEveryCall) {
    const QByteArray qt = vxtest::QtSvgOf(QSize(kWidth, kHeight), DrawEverything);
    const QByteArray ours = OurSvg(DrawEverything);
    ASSERT_EQ(vxtest::XmlError(ours), "");
    for (double scale : {1.0, 2.5, 0.7}) {
        SCOPED_TRACE(scale);
        const QImage a = vxtest::RenderSvg(qt, scale), b = vxtest::RenderSvg(ours, scale);
        ASSERT_FALSE(a.isNull());
        ASSERT_FALSE(b.isNull());
        EXPECT_EQ(vxtest::DifferingPixels(a, b), 0);
    }
    EXPECT_LT(ours.size(), qt.size() / 2);
}

TEST(SvgDC, TextStaysTextWithSharedStyles) {
    const QByteArray svg = OurSvg([](CDC& dc) {
        dc.SetBkMode(TRANSPARENT);
        dc.SelectObject(CFont(Font("Times New Roman", -16)));
        dc.TextOut(10, 10, "First line");
        dc.TextOut(10, 30, "Second line & more");
        dc.TextOut(10, 50, "Third <line>");
    });
    EXPECT_TRUE(svg.contains(">First line</text>"));
    EXPECT_TRUE(svg.contains(">Second line &amp; more</text>"));
    EXPECT_TRUE(svg.contains(">Third &lt;line&gt;</text>"));
    // One style class for the three runs, naming the font once.
    EXPECT_EQ(svg.count("font-family:'Times New Roman'"), 1);
    EXPECT_EQ(svg.count("<text class=\"a\""), 3);
    EXPECT_TRUE(svg.contains("xml:space=\"preserve\""));
}

TEST(SvgDC, MeasuresAsThePainterDeviceContextDoes) {
    CSvgDC svg(10, 10);
    vxtest::ExpectMeasuresAsPainter(svg, 96);
    EXPECT_EQ(svg.GetDeviceCaps(HORZRES), 10);
    EXPECT_EQ(svg.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_TRUE(svg.IsPrinting());
    EXPECT_FALSE(svg.HasRasterOps());
}

// Texts Qt lays out in several runs or decorates go through Qt's layout;
// names and characters XML cannot hold do not break the document.
TEST(SvgDC, OddTextsKeepTheDocumentWellFormed) {
    const QByteArray svg = OurSvg([](CDC& dc) {
        dc.SelectObject(CFont(Font("Bad\"<Name>&", -12)));
        dc.TextOut(5, 5, "x\x01y\x7F<z>");
        dc.SelectObject(CFont(Font("Arial", -12, 0, false, true)));
        dc.TextOut(5, 25, "under\tlined \xD7\x90\xD7\x91");
    });
    EXPECT_EQ(vxtest::XmlError(svg), "");
    EXPECT_FALSE(vxtest::RenderSvg(svg).isNull());
    EXPECT_TRUE(svg.contains("font-family=\"Bad&quot;&lt;Name&gt;&amp;\""));
}
