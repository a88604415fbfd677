// Pixel tests of the QPainter device context: each draws into a QImage and
// checks the pixels the drawing rules promise.
#include <gtest/gtest.h>

#include <QImage>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QTemporaryDir>

#include "platform/PainterDC.h"
#include "support/Pixels.h"

using namespace vxtest;

// A line from x=2 to x=12 sets pixels 2..11 only, so the 14-column row reads two dots, ten hashes
// and two dots; the vertical line from y=6 to y=10 likewise stops at y=9.
TEST(PainterDC, LinesStopBeforeTheirEndPointAndThinPensStayOnePixel) {
    QImage img = Canvas(40, 20);
    {
        CPainterDC dc(&img);
        dc.SelectObject(CPen(PS_SOLID, 0, vx::RGB(0, 0, 0)));
        dc.MoveTo(2, 3);
        dc.LineTo(12, 3);
        dc.MoveTo(5, 6);  // vertical
        dc.LineTo(5, 10);
    }
    EXPECT_EQ(Row(img, 3, 0, 14), "..##########..");
    EXPECT_EQ(Px(img, 5, 6), kBlack);
    EXPECT_EQ(Px(img, 5, 9), kBlack);
    EXPECT_EQ(Px(img, 5, 10), kWhite);

    // At zoom 200 a width-1 pen is two pixels, a width-0 pen still one.
    QImage z = Canvas(60, 40);
    {
        CPainterDC dc(&z);
        // SetZoom(dc, 200) doubles logical units, so logical y=2 lands near device row 4 and y=10
        // near row 20; the width-0 pen stays one device pixel while width 1 scales to two.
        SetZoom(dc, 200);
        dc.SelectObject(CPen(PS_SOLID, 0, 0));
        dc.MoveTo(0, 2);
        dc.LineTo(20, 2);
        dc.SelectObject(CPen(PS_SOLID, 1, 0));
        dc.MoveTo(0, 10);
        dc.LineTo(20, 10);
    }
    // Counts the black pixels down column 10 in a band around each line: rows 0..11 for the thin
    // one, 14..29 for the wide one.
    int thin = 0, wide = 0;
    for (int y = 0; y < 12; ++y) thin += Px(z, 10, y) == kBlack;
    for (int y = 14; y < 30; ++y) wide += Px(z, 10, y) == kBlack;
    EXPECT_EQ(thin, 1);
    EXPECT_EQ(wide, 2);

    // Polylines too leave out their last point only; polygons close.
    QImage poly = Canvas(20, 20);
    {
        CPainterDC dc(&poly);
        const CPoint pts[3] = {{2, 2}, {10, 2}, {10, 8}};
        // The first segment's end (10,2) is drawn by the second segment, so row 2 covers 2..10,
        // nine pixels, and only the final point (10,8) is left out, leaving column 10 black down
        // to y=7.
        dc.Polyline(pts, 3);
        const CPoint tri[3] = {{2, 12}, {10, 12}, {10, 18}};
        // NULL_BRUSH keeps the triangle unfilled, so (6,15), halfway along the closing edge from
        // (10,18) back to (2,12), is black only if the polygon closes.
        dc.SelectStockObject(NULL_BRUSH);
        dc.Polygon(tri, 3);
    }
    EXPECT_EQ(Row(poly, 2, 0, 12), "..#########.");
    EXPECT_EQ(Px(poly, 10, 7), kBlack);
    EXPECT_EQ(Px(poly, 10, 8), kWhite);
    EXPECT_EQ(Row(poly, 12, 0, 12), "..#########.");
    EXPECT_EQ(Px(poly, 6, 15), kBlack);  // the closing diagonal
}

// With a 1-pixel pen, Rectangle(2,2,8,8) outlines columns 2..7 and fills the inside 3..6 red; row
// and column 8 stay white.
TEST(PainterDC, RectanglesExcludeRightAndBottomAndNullPenFillsOneLess) {
    QImage img = Canvas(20, 20);
    {
        CPainterDC dc(&img);
        dc.SelectObject(CPen(PS_SOLID, 1, 0));
        dc.SelectObject(CBrush(vx::RGB(255, 0, 0)));
        dc.Rectangle(2, 2, 8, 8);
        dc.SelectStockObject(NULL_PEN);
        dc.Rectangle(10, 10, 16, 16);
    }
    EXPECT_EQ(Row(img, 2, 0, 10), "..######..");
    EXPECT_EQ(Row(img, 4, 0, 10, kRed), "...####...");
    EXPECT_EQ(Px(img, 2, 7), kBlack);
    EXPECT_EQ(Px(img, 2, 8), kWhite);
    // Without a pen: pixels 10..14 only.
    EXPECT_EQ(Row(img, 12, 8, 18, kRed), "..#####...");
    // The bottom edge is cut like the right one: row 15 stays white and row 14 is the last red
    // row.
    EXPECT_EQ(Px(img, 12, 15), kWhite);
    EXPECT_EQ(Px(img, 12, 14), kRed);

    // Ellipse(0,0,11,11) has its bounding box in columns 0..10, so on the middle row 5 the outline
    // touches 0 and 10 but not 11, the centre is brush red and the corner (0,0) lies outside the
    // curve.
    QImage e = Canvas(20, 20);
    {
        CPainterDC dc(&e);
        dc.SelectObject(CBrush(vx::RGB(255, 0, 0)));
        dc.Ellipse(0, 0, 11, 11);
    }
    EXPECT_EQ(Px(e, 0, 5), kBlack);
    EXPECT_EQ(Px(e, 10, 5), kBlack);
    EXPECT_EQ(Px(e, 11, 5), kWhite);
    EXPECT_EQ(Px(e, 5, 5), kRed);
    EXPECT_EQ(Px(e, 0, 0), kWhite);
}

// With TRANSPARENT the gaps of PS_DASH and PS_DOT keep the white canvas; the dashes run 18 pixels
// on and 6 off, the dots 3 on and 3 off, both starting at the line's first point.
TEST(PainterDC, StyledPensDashAndShowTheirGapsOnlyWhenOpaque) {
    QImage img = Canvas(80, 20);
    {
        CPainterDC dc(&img);
        dc.SetBkMode(TRANSPARENT);
        dc.SelectObject(CPen(PS_DASH, 1, 0));
        dc.MoveTo(0, 2);
        dc.LineTo(60, 2);
        dc.SelectObject(CPen(PS_DOT, 1, 0));
        dc.MoveTo(0, 5);
        dc.LineTo(60, 5);
        // The PS_DOT pen stays selected, so the row-8 line has the same dots as row 5, now with
        // its gaps in the blue background colour, which the two Row checks on row 8 test from both
        // sides.
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(vx::RGB(0, 0, 255));
        dc.MoveTo(0, 8);
        dc.LineTo(60, 8);
        // A styled pen wider than a pixel draws solid.
        dc.SelectObject(CPen(PS_DOT, 3, 0));
        dc.MoveTo(0, 14);
        dc.LineTo(60, 14);
    }
    EXPECT_EQ(Row(img, 2, 0, 30), "##################......######");
    EXPECT_EQ(Row(img, 5, 0, 12), "###...###...");
    EXPECT_EQ(Row(img, 8, 0, 12, kBlue), "...###...###");
    EXPECT_EQ(Row(img, 8, 0, 12), "###...###...");
    EXPECT_EQ(Row(img, 14, 2, 40), std::string(38, '#'));
}

TEST(PainterDC, HatchedBrushesLeaveOrPaintTheirGaps) {
    // For each hatch value from HS_HORIZONTAL to HS_DIAGCROSS, the left half is filled over a
    // transparent background and the right half over an opaque red one.
    for (int hatch = HS_HORIZONTAL; hatch <= HS_DIAGCROSS; ++hatch) {
        SCOPED_TRACE(hatch);
        QImage img = Canvas(64, 32);
        {
            CPainterDC dc(&img);
            const CBrush brush(hatch, vx::RGB(0, 0, 0));
            dc.SetBkMode(TRANSPARENT);
            dc.FillRect(CRect(0, 0, 32, 32), brush);
            dc.SetBkMode(OPAQUE);
            dc.SetBkColor(vx::RGB(255, 0, 0));
            dc.FillRect(CRect(32, 0, 64, 32), brush);
        }
        const QRect left(0, 0, 32, 32), right(32, 0, 32, 32);
        // Of the 1024 pixels per half, more than 64 and at most 512 must be hatch lines; every
        // other pixel is gap, white on the left and red on the right, and both halves carry the
        // same number of line pixels, so the background mode changes only the gaps.
        const int lines = Count(img, kBlack, left);
        EXPECT_GT(lines, 32 * 32 / 16);
        EXPECT_LT(lines, 32 * 32 / 2 + 1);
        EXPECT_EQ(Count(img, kWhite, left), 32 * 32 - lines);
        // Same pattern on the right, gaps red.
        EXPECT_EQ(Count(img, kBlack, right), lines);
        EXPECT_EQ(Count(img, kRed, right), 32 * 32 - lines);
    }
    // Horizontal hatch: whole rows, every 8 pixels.
    QImage h = Canvas(16, 16);
    {
        CPainterDC dc(&h);
        dc.FillRect(CRect(0, 0, 16, 16), CBrush(HS_HORIZONTAL, 0));
    }
    // A 16x16 fill holds two such rows, 32 black pixels, and exactly one of them lies in rows
    // 0..7.
    EXPECT_EQ(Count(h, kBlack), 2 * 16);
    EXPECT_EQ(Count(h, kBlack, QRect(0, 0, 16, 8)), 16);
}

TEST(PainterDC, RasterOperationsInvertAndXorOnImages) {
    QImage img = Canvas(20, 20);
    img.setPixelColor(5, 5, QColor(255, 0, 0));
    {
        CPainterDC dc(&img);
        EXPECT_TRUE(dc.HasRasterOps());
        // R2_NOT inverts the destination and ignores the colour passed, so white (1,1) turns black
        // although the colour given is also black.
        dc.SetROP2(R2_NOT);
        dc.SetPixel(1, 1, 0);
        dc.SetPixel(2, 2, 0);
        dc.SetPixel(2, 2, 0);  // twice: back to white
        dc.SetPixel(5, 5, 0);
        dc.SetROP2(R2_XORPEN);
        // XOR with a white pen over white gives 255 ^ 255 = 0 in each channel, so the line from
        // x=0 to x=10 leaves pixels 0..9 black.
        dc.SelectObject(CPen(PS_SOLID, 0, vx::RGB(255, 255, 255)));
        dc.MoveTo(0, 10);
        dc.LineTo(10, 10);
        dc.SetROP2(R2_COPYPEN);
        // DSTINVERT uses neither pen nor brush, so the 4x4 white block at (12,12) becomes 16 black
        // pixels even with the ROP2 back to copy.
        dc.PatBlt(12, 12, 4, 4, DSTINVERT);
    }
    EXPECT_EQ(Px(img, 1, 1), kBlack);
    EXPECT_EQ(Px(img, 2, 2), kWhite);
    EXPECT_EQ(Px(img, 5, 5), vx::RGB(0, 255, 255));  // inverted red
    EXPECT_EQ(Row(img, 10, 0, 12), "##########..");
    EXPECT_EQ(Count(img, kBlack, QRect(12, 12, 4, 4)), 16);
    // Alpha stays opaque after raster operations.
    EXPECT_EQ(qAlpha(img.pixel(1, 1)), 255);

    // PATINVERT with the halftone brush inverts every other pixel; a second
    // pass restores the picture (rubber bands erase themselves).
    QImage band = Canvas(16, 16);
    {
        CPainterDC dc(&band);
        // The halftone brush is a checkerboard: horizontal neighbours differ and diagonal ones
        // match, so one pass inverts 128 of the 256 white pixels.
        dc.SelectObject(CBrush::Halftone());
        dc.PatBlt(0, 0, 16, 16, PATINVERT);
        EXPECT_EQ(Count(band, kBlack), 128);
        EXPECT_NE(Px(band, 0, 0), Px(band, 1, 0));
        EXPECT_EQ(Px(band, 0, 0), Px(band, 1, 1));
        dc.PatBlt(0, 0, 16, 16, PATINVERT);
    }
    EXPECT_EQ(Count(band, kWhite), 256);
}

TEST(PainterDC, PrintingSurfacesDrawRasterOperationsAsCopy) {
    QImage img = Canvas(10, 10);
    {
        CPainterDC dc(&img);
        // Once printing, the DC reports no raster operations, so the R2_NOT set next is drawn as
        // copy and the pixel takes the blue passed to SetPixel.
        dc.SetPrinting(true);
        EXPECT_TRUE(dc.IsPrinting());
        EXPECT_FALSE(dc.HasRasterOps());
        dc.SetROP2(R2_NOT);
        dc.SetPixel(1, 1, vx::RGB(0, 0, 255));
    }
    EXPECT_EQ(Px(img, 1, 1), kBlue);

    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath("a.pdf"));
    pdf.setResolution(300);
    {
        // At 300 dpi the PDF surface reports LOGPIXELSX as 300, more than 2000 device pixels
        // across and a width above 150 millimetres; it counts as printing without any SetPrinting
        // call.
        CPainterDC dc(&pdf);
        EXPECT_TRUE(dc.IsPrinting());
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 300);
        EXPECT_GT(dc.GetDeviceCaps(HORZRES), 2000);
        EXPECT_GT(dc.GetDeviceCaps(HORZSIZE), 150);
        dc.Rectangle(100, 100, 400, 400);
    }
    QSvgGenerator svg;
    svg.setFileName(dir.filePath("a.svg"));
    svg.setSize(QSize(100, 100));
    {
        CPainterDC dc(&svg);
        EXPECT_TRUE(dc.IsPrinting());
        dc.Ellipse(10, 10, 50, 50);
    }
    // Both files are measured after their DC scopes have closed; more than 100 bytes each shows
    // the drawing was written.
    EXPECT_GT(QFileInfo(dir.filePath("a.pdf")).size(), 100);
    EXPECT_GT(QFileInfo(dir.filePath("a.svg")).size(), 100);
}

// The box (0,0,41,41) gives centre (20,20) and radius 20; without SetArcDirection, arcs run
// counterclockwise from the start radial to the end radial.
TEST(PainterDC, ArcsRunCounterClockwiseFromStartToEndRadial) {
    // Circle centred on (20, 20), radius 20.
    const CRect box(0, 0, 41, 41);
    QImage arc = Canvas(41, 41);
    {
        CPainterDC dc(&arc);
        // From 3 o'clock to 12 o'clock: the upper-right quarter.
        dc.Arc(box, CPoint(40, 20), CPoint(20, 0));
    }
    // Counts black pixels in a 20x20 quarter; offsets 0 and 21 skip row and column 20, where the
    // arc's ends meet the axes.
    auto quarter = [&](const QImage& img, int qx, int qy) { return Count(img, kBlack, QRect(qx, qy, 20, 20)); };
    EXPECT_GT(quarter(arc, 21, 0), 15);   // upper right
    EXPECT_EQ(quarter(arc, 0, 0), 0);     // upper left
    EXPECT_EQ(quarter(arc, 0, 21), 0);    // lower left
    EXPECT_EQ(quarter(arc, 21, 21), 0);   // lower right

    // Swapping the points draws the other three quarters.
    QImage rest = Canvas(41, 41);
    {
        CPainterDC dc(&rest);
        dc.Arc(box, CPoint(20, 0), CPoint(40, 20));
    }
    EXPECT_LE(Count(rest, kBlack, QRect(22, 0, 19, 19)), 2);
    EXPECT_GT(quarter(rest, 0, 0), 15);
    EXPECT_GT(quarter(rest, 0, 21), 15);
    EXPECT_GT(quarter(rest, 21, 21), 15);

    // A pie from 12 o'clock to 9 o'clock fills the upper-left quarter.
    QImage pie = Canvas(41, 41);
    {
        CPainterDC dc(&pie);
        dc.SelectObject(CBrush(vx::RGB(255, 0, 0)));
        // (20,-5) lies straight above the centre and (-7,20) straight left of it, so the pie
        // sweeps counterclockwise from 12 to 9 o'clock; each sample point sits in the middle of
        // one quarter.
        dc.Pie(box, CPoint(20, -5), CPoint(-7, 20));
        // The radial counts, not the distance: points far outside work.
    }
    EXPECT_EQ(Px(pie, 10, 10), kRed);
    EXPECT_EQ(Px(pie, 30, 10), kWhite);
    EXPECT_EQ(Px(pie, 10, 30), kWhite);
    EXPECT_EQ(Px(pie, 30, 30), kWhite);

    // A chord closes with a straight line: the centre of a half chord is
    // on the edge, the middle of the half is filled.
    QImage chord = Canvas(41, 41);
    {
        CPainterDC dc(&chord);
        dc.SelectObject(CBrush(vx::RGB(255, 0, 0)));
        // From 9 o'clock counterclockwise to 3 o'clock runs through the bottom, and the closing
        // chord is the horizontal diameter y=20, so (20,30) is filled and (20,10) is not.
        dc.Chord(box, CPoint(0, 20), CPoint(40, 20));  // lower half
    }
    EXPECT_EQ(Px(chord, 20, 30), kRed);
    EXPECT_EQ(Px(chord, 20, 10), kWhite);

    // Clockwise arcs when asked.
    QImage cw = Canvas(41, 41);
    {
        CPainterDC dc(&cw);
        // Clockwise, the same start and end as the three-quarter arc give only the upper-right
        // quarter, from 12 o'clock round to 3 o'clock.
        dc.SetArcDirection(AD_CLOCKWISE);
        dc.Arc(box, CPoint(20, 0), CPoint(40, 20));
    }
    EXPECT_GT(quarter(cw, 21, 0), 15);
    EXPECT_EQ(quarter(cw, 0, 21), 0);
}

TEST(PainterDC, TextIsDrawnInTheTextColourWithOptionalBackground) {
    QImage img = Canvas(200, 60);
    {
        CPainterDC dc(&img);
        LOGFONT lf = vx::DefaultLogFont();
        // A negative lfHeight asks for a character height of 16, so the extent's cy is at least
        // 16.
        lf.lfHeight = -16;
        dc.SelectObject(CFont(lf));
        dc.SetTextColor(vx::RGB(0, 0, 255));
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(5, 5, "Hello");
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(vx::RGB(255, 0, 0));
        // The opaque call paints red behind its own text only: the left half of the canvas must
        // hold no red pixel, the right half more than 50.
        dc.TextOut(100, 5, "Hello");
        const CSize ext = dc.GetTextExtent("Hello");
        EXPECT_GT(ext.cx, 20);
        EXPECT_GE(ext.cy, 16);
        TEXTMETRIC tm;
        dc.GetTextMetrics(tm);
        EXPECT_EQ(tm.tmHeight, ext.cy);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    }
    // Counts pixels with blue above 128 and red below 128, a threshold rather than exact kBlue, so
    // partly covered glyph pixels count as well.
    auto blueish = [&](QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                n += c.blue() > 128 && c.red() < 128;
            }
        return n;
    };
    EXPECT_GT(blueish(QRect(5, 5, 60, 25)), 20);
    EXPECT_EQ(Count(img, kRed, QRect(0, 0, 100, 60)), 0);
    EXPECT_GT(Count(img, kRed, QRect(100, 0, 100, 60)), 50);
    EXPECT_EQ(Px(img, 5, 40), kWhite);
}

TEST(PainterDC, TextHeightFollowsTheZoom) {
    QImage img = Canvas(10, 10);
    CPainterDC dc(&img);
    LOGFONT lf;
    lf.lfHeight = -20;
    dc.SelectObject(CFont(lf));
    const CSize at100 = dc.GetTextExtent("Wide text");
    SetZoom(dc, 50);
    const CSize at50 = dc.GetTextExtent("Wide text");
    // Logical extents stay about the same although the device font halves.
    EXPECT_NEAR(at50.cx, at100.cx, at100.cx / 5 + 2);
    EXPECT_NEAR(at50.cy, at100.cy, 3);
    // The ink on the device: half as tall and about half as wide at zoom 50.
    auto ink = [&](int zoom) {
        QImage text = Canvas(300, 80);
        CPainterDC tdc(&text);
        SetZoom(tdc, zoom);
        tdc.SelectObject(CFont(lf));
        tdc.TextOut(10, 10, "Hg Wide text");
        // The box grows by one 1x1 rect per non-white pixel and ends as the bounding box of all
        // ink; the H and g give it both ascent and descent.
        QRect box;
        for (int y = 0; y < text.height(); ++y)
            for (int x = 0; x < text.width(); ++x)
                if (Px(text, x, y) != kWhite) box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect ink100 = ink(100), ink50 = ink(50);
    // The zoom-100 ink must be taller than 12 pixels, or the 2-pixel tolerance on the half height
    // would cover most of it.
    ASSERT_GT(ink100.height(), 12);
    EXPECT_NEAR(ink50.height(), ink100.height() / 2.0, 2.0) << ink100.height();
    EXPECT_NEAR(ink50.width(), ink100.width() / 2.0, ink100.width() / 10.0 + 2) << ink100.width();
}

TEST(PainterDC, ClippingRectanglesRegionsAndSaveRestore) {
    QImage img = Canvas(40, 40);
    {
        CPainterDC dc(&img);
        // SaveDC returns the level that RestoreDC goes back to; in between, the clip is the 20x20
        // square with a 5x5 hole, no longer a plain rectangle, hence COMPLEXREGION.
        const int level = dc.SaveDC();
        EXPECT_EQ(dc.IntersectClipRect(10, 10, 30, 30), SIMPLEREGION);
        EXPECT_EQ(dc.ExcludeClipRect(15, 15, 20, 20), COMPLEXREGION);
        CRect box;
        dc.GetClipBox(box);
        EXPECT_EQ(box, CRect(10, 10, 30, 30));
        EXPECT_FALSE(dc.PtVisible(16, 16));
        EXPECT_TRUE(dc.PtVisible(11, 11));
        dc.FillSolidRect(CRect(0, 0, 40, 40), vx::RGB(255, 0, 0));
        // Restoring the saved level drops the clip, so the blue fill below is limited by the
        // triangle region alone.
        EXPECT_TRUE(dc.RestoreDC(level));
        EXPECT_FALSE(dc.HasClip());
        // A triangle region (device units).
        const CPoint tri[3] = {{0, 39}, {9, 39}, {0, 30}};
        CRgn rgn;
        // The triangle spans device (0,30) to (9,39), about 40 pixels, so the blue count must lie
        // between 20 and 80; (1,38) is inside it and (8,31) is not.
        rgn.CreatePolygonRgn(tri, 3, ALTERNATE);
        dc.SelectClipRgn(&rgn);
        dc.FillSolidRect(CRect(0, 30, 10, 40), vx::RGB(0, 0, 255));
        dc.SelectClipRgn(nullptr);
        // The only saved state was already restored, so RestoreDC(-1) fails.
        EXPECT_FALSE(dc.RestoreDC(-1));
    }
    // The red fill covers the 20x20 clip minus the 5x5 hole: 400 - 25 = 375 pixels.
    EXPECT_EQ(Count(img, kRed), 20 * 20 - 5 * 5);
    EXPECT_EQ(Px(img, 9, 9), kWhite);
    EXPECT_EQ(Px(img, 16, 16), kWhite);
    EXPECT_EQ(Px(img, 1, 38), kBlue);
    EXPECT_EQ(Px(img, 8, 31), kWhite);
    EXPECT_GT(Count(img, kBlue), 20);
    EXPECT_LT(Count(img, kBlue), 80);
}

TEST(PainterDC, MappingModesConvertBothWaysAndDrawScaled) {
    QImage img = Canvas(100, 100);
    CPainterDC dc(&img);
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    // In MM_TEXT the window extent stays 1x1 whatever is set, and the viewport origin (10,20)
    // moves (5,5) to (15,25).
    dc.SetWindowExt(5, 5);  // ignored in MM_TEXT
    EXPECT_EQ(dc.GetWindowExt(), CSize(1, 1));
    dc.SetViewportOrg(10, 20);
    CPoint p(5, 5);
    dc.LPtoDP(p);
    EXPECT_EQ(p, CPoint(15, 25));

    // At zoom 150 with viewport origin -30, (10,10,40,20) maps to x 15 - 30 = -15, y 15, x 60 - 30
    // = 30 and y 30, and DPtoLP brings it back exactly.
    SetZoom(dc, 150);
    dc.SetViewportOrg(-30, 0);  // scrolled by 30 pixels
    CRect r(10, 10, 40, 20);
    dc.LPtoDP(r);
    EXPECT_EQ(r, CRect(-15, 15, 30, 30));
    dc.DPtoLP(r);
    EXPECT_EQ(r, CRect(10, 10, 40, 20));
    // Round trips of every device pixel land on the nearest logical unit.
    for (int x = -40; x < 40; ++x) {
        CPoint l(x, x);
        dc.LPtoDP(l);
        dc.DPtoLP(l);
        EXPECT_EQ(l, CPoint(x, x));
    }
    // Sizes are scaled without any origin: 7 * 1.5 = 10.5 and -3 * 1.5 = -4.5.
    CSize s(7, -3);
    dc.LPtoDP(s);
    EXPECT_EQ(s, CSize(11, -5));  // 10.5 and -4.5 round away from zero

    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(0, 0);
    // With both origins at zero, logical 10..20 becomes device 15..30, so the fill is 15 x 15 =
    // 225 pixels.
    dc.FillSolidRect(CRect(10, 10, 20, 20), vx::RGB(255, 0, 0));
    dc.SetMapMode(MM_TEXT);
    EXPECT_EQ(dc.GetViewportExt(), CSize(1, 1));
    // The DC is still in scope, so its painter is ended before the image pixels are counted.
    dc.painter()->end();
    EXPECT_EQ(Count(img, kRed), 15 * 15);
    EXPECT_EQ(Px(img, 15, 15), kRed);
    EXPECT_EQ(Px(img, 30, 30), kWhite);
}

TEST(PainterDC, BitmapsStretchAndFramesAndPolygons) {
    QImage src(2, 2, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(255, 0, 0));
    src.setPixel(1, 0, qRgb(0, 0, 255));
    src.setPixel(0, 1, qRgb(0, 0, 0));
    src.setPixel(1, 1, qRgb(255, 255, 255));
    QImage img = Canvas(40, 40);
    {
        CPainterDC dc(&img);
        // Scaling the 2x2 source to 10x10 makes each source pixel a 5x5 block; the call returns 2
        // here and 0 for a null image, which draws nothing.
        EXPECT_EQ(dc.StretchDIBits(0, 0, 10, 10, 0, 0, 2, 2, src), 2);
        EXPECT_EQ(dc.StretchDIBits(0, 0, 10, 10, 0, 0, 2, 2, QImage()), 0);
        dc.FrameRect(CRect(20, 0, 30, 10), vx::RGB(0, 0, 255));
        const CPoint tri[3] = {{20, 20}, {39, 20}, {20, 39}};
        dc.SelectObject(CBrush(vx::RGB(255, 0, 0)));
        dc.SelectStockObject(NULL_PEN);
        dc.Polygon(tri, 3);
    }
    EXPECT_EQ(Px(img, 2, 2), kRed);
    EXPECT_EQ(Px(img, 7, 2), kBlue);
    EXPECT_EQ(Px(img, 2, 7), kBlack);
    EXPECT_EQ(Px(img, 7, 7), kWhite);
    // FrameRect draws a one-pixel border, so the 10x10 frame has 100 - 8 * 8 = 36 blue pixels.
    EXPECT_EQ(Count(img, kBlue, QRect(20, 0, 10, 10)), 36);
    EXPECT_EQ(Px(img, 21, 21), kRed);
    EXPECT_EQ(Px(img, 38, 38), kWhite);
}

TEST(PainterDC, ManyPixelsAtOnceDrawAsOneByOne) {
    // The grid layer sets its dots in one call; they must land and invert
    // exactly as single pixels do, inside the clip only.
    QImage single = Canvas(40, 30), batch = Canvas(40, 30);
    std::vector<CPoint> pts;
    // Grid points every 4 columns and every 3 rows, 10 by 10 of them.
    for (int y = 0; y < 30; y += 3)
        for (int x = 0; x < 40; x += 4) pts.emplace_back(x, y);
    pts.emplace_back(4, 3);  // twice: back to white
    for (QImage* img : {&single, &batch}) {
        CPainterDC dc(img);
        // The clip is set in MM_TEXT before the mapping changes and covers device columns 0..29;
        // the 1:1 anisotropic mapping then only shifts points one pixel right through the viewport
        // origin.
        dc.IntersectClipRect(0, 0, 30, 30);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(100, 100);
        dc.SetViewportExt(100, 100);
        dc.SetViewportOrg(1, 0);
        dc.SetROP2(R2_NOT);
        if (img == &single) {
            for (const CPoint& p : pts) dc.SetPixel(p, 0);
        } else {
            dc.SetPixels(pts, 0);
        }
    }
    EXPECT_EQ(single, batch);
    // Logical (0,0) lands on device (1,0) and turns black, (4,3) lands on (5,3) and is inverted
    // twice, and logical (32,0) would land at (33,0), outside the clip.
    EXPECT_EQ(Px(batch, 1, 0), kBlack);
    EXPECT_EQ(Px(batch, 5, 3), kWhite);
    EXPECT_EQ(Px(batch, 33, 0), kWhite);  // outside the clip
}
