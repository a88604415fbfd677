// A drawing that makes every call of the device context in many states,
// for tests that compare one backend's output with another's.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "platform/DC.h"
#include "platform/PainterDC.h"

namespace vxtest {

// The first fill covers exactly this area, so every pixel starts white before anything is drawn.
constexpr int kWidth = 900, kHeight = 760;

// Following the GDI convention, a negative height asks for a character height and a positive one
// for a cell height; the runs below use both.
inline LOGFONT Font(const char* face, int height, int weight = 0, bool italic = false, bool underline = false,
             bool strikeOut = false, int escapement = 0) {
    LOGFONT lf;
    lf.lfFaceName = face;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    // Setting both fields turns the glyphs with the baseline; the value is in tenths of a degree,
    // so 900 is a quarter turn.
    lf.lfEscapement = lf.lfOrientation = escapement;
    return lf;
}

// Pixel (x, y) gets red x*20, green y*30 and blue (x+y)*10; the far corner (11, 7) gives (220,
// 210, 180), inside 0..255. Every pixel differs, so a mirrored or partial blit shows which part
// landed where.
inline QImage Bitmap() {
    QImage image(12, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) image.setPixel(x, y, qRgb(x * 20, y * 30, (x + y) * 10));
    return image;
}

// Every drawing call in many states: pens (styles, widths, opaque gaps),
// brushes (solid, every hatch, halftone, none), raster operations, figures,
// fills, frames, regions, pixels, texts (alignments, opaque cells, turned,
// prefixes, decorations, weights, other scripts, odd characters), bitmaps
// and a scaled mapping; clipping is set on the way (both writers ignore
// it).
inline void DrawEverything(CDC& dc) {
    dc.FillSolidRect(CRect(0, 0, kWidth, kHeight), vx::RGB(255, 255, 255));
    // Pens.
    const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    int y = 10;
    for (int style : styles) {
        for (int width : {0, 1, 3}) {
            for (int mode : {TRANSPARENT, OPAQUE}) {
                dc.SetBkMode(mode);
                // The background colour shows only in the gaps of dashed pens, and only in OPAQUE
                // mode.
                dc.SetBkColor(vx::RGB(255, 255, 0));
                dc.SelectObject(CPen(style, width, vx::RGB(0, 0, 160)));
                const int x = 10 + width * 60 + (mode == OPAQUE ? 30 : 0);
                dc.MoveTo(x, y);
                dc.LineTo(x + 25, y + 7);
            }
        }
        // Seven styles 12 apart take rows y = 10 to 82.
        y += 12;
    }
    dc.SetBkMode(TRANSPARENT);
    // Brushes and figures.
    const CBrush brushes[] = {CBrush(vx::RGB(200, 30, 30)),
                              CBrush(HS_HORIZONTAL, vx::RGB(0, 128, 0)),
                              CBrush(HS_VERTICAL, vx::RGB(0, 128, 0)),
                              CBrush(HS_FDIAGONAL, vx::RGB(0, 0, 200)),
                              CBrush(HS_BDIAGONAL, vx::RGB(0, 0, 200)),
                              CBrush(HS_CROSS, vx::RGB(128, 0, 128)),
                              CBrush(HS_DIAGCROSS, vx::RGB(128, 0, 128))};
    int x = 230;
    for (const CBrush& brush : brushes) {
        for (int mode : {TRANSPARENT, OPAQUE}) {
            dc.SetBkMode(mode);
            dc.SetBkColor(vx::RGB(220, 220, 255));
            dc.SelectObject(brush);
            // Opaque figures get a 2-wide outline and transparent ones a hairline, so both pen
            // paths are drawn with every brush.
            dc.SelectObject(CPen(PS_SOLID, mode == OPAQUE ? 2 : 0, vx::RGB(0, 0, 0)));
            // The two modes sit 50 apart, and each kind of figure has its own 100-pixel band
            // below.
            const int top = mode == OPAQUE ? 60 : 10;
            dc.Rectangle(x, top, x + 40, top + 40);
            dc.Ellipse(x, top + 100, x + 40, top + 130);
            dc.RoundRect(CRect(x, top + 200, x + 40, top + 240), CPoint(12, 8));
            // The pie's radials run to the right middle and the top middle of its box.
            dc.Pie(CRect(x, top + 300, x + 40, top + 340), CPoint(x + 40, top + 320), CPoint(x + 20, top + 300));
            dc.Chord(CRect(x, top + 400, x + 40, top + 440), CPoint(x, top + 400), CPoint(x + 40, top + 440));
        }
        // Seven brushes 50 apart fill columns 230 to 530.
        x += 50;
    }
    dc.SetBkMode(TRANSPARENT);
    LOGBRUSH halftone{BS_HALFTONE, vx::RGB(255, 0, 0), 0};
    dc.SelectObject(CBrush(halftone));
    dc.Rectangle(590, 10, 640, 50);
    dc.SelectObject(CBrush::Null());  // hollow
    dc.Rectangle(590, 60, 640, 100);
    dc.SelectObject(CPen(PS_NULL, 0, 0));
    dc.SelectObject(CBrush(vx::RGB(0, 150, 150)));
    dc.Rectangle(590, 110, 640, 150);  // no pen: one pixel smaller
    dc.Ellipse(590, 160, 640, 200);
    // Arcs both ways, the whole ellipse, raster operations.
    dc.SelectObject(CPen(PS_SOLID, 0, vx::RGB(120, 0, 0)));
    // Counterclockwise, by default, from the right middle to the top middle gives a quarter; the
    // same points clockwise below give the other three quarters.
    dc.Arc(CRect(650, 10, 700, 60), CPoint(700, 35), CPoint(675, 10));
    dc.SetArcDirection(AD_CLOCKWISE);
    dc.Arc(CRect(650, 70, 700, 120), CPoint(700, 95), CPoint(675, 70));
    dc.Pie(CRect(650, 130, 700, 180), CPoint(700, 155), CPoint(675, 130));
    dc.SetArcDirection(AD_COUNTERCLOCKWISE);
    // Equal start and end points make the whole ellipse.
    dc.Arc(CRect(650, 190, 700, 240), CPoint(700, 215), CPoint(700, 215));
    for (int rop : {R2_BLACK, R2_WHITE, R2_NOT, R2_XORPEN, R2_NOP, R2_NOTXORPEN}) {
        dc.SetROP2(rop);
        dc.SelectObject(CPen(PS_SOLID, 2, vx::RGB(0, 200, 0)));
        dc.SelectObject(CBrush(vx::RGB(250, 150, 0)));
        // Rows are placed by the raster-operation code, 20 pixels per unit, so each operation gets
        // its own band.
        dc.Ellipse(710, 10 + rop * 20, 750, 28 + rop * 20);
        dc.Rectangle(760, 10 + rop * 20, 800, 28 + rop * 20);
        dc.MoveTo(810, 10 + rop * 20);
        dc.LineTo(850, 28 + rop * 20);
        dc.SetPixel(860, 12 + rop * 20, vx::RGB(0, 0, 255));
    }
    // Put back so the figures that follow draw normally.
    dc.SetROP2(R2_COPYPEN);
    // Polygons and polylines.
    const CPoint star[] = {{100, 500}, {130, 590}, {60, 535}, {140, 535}, {70, 590}};
    dc.SelectObject(CPen(PS_SOLID, 0, vx::RGB(0, 0, 0)));
    dc.SelectObject(CBrush(vx::RGB(255, 200, 0)));
    dc.SetPolyFillMode(ALTERNATE);
    dc.Polygon(star, 5);
    dc.SetPolyFillMode(WINDING);
    CPoint star2[5];
    for (int i = 0; i < 5; ++i) star2[i] = CPoint(star[i].x + 100, star[i].y);
    dc.Polygon(star2, 5);
    // The counts split the seven points into a square of four and a triangle of three.
    const CPoint two[] = {{10, 620}, {60, 620}, {60, 660}, {10, 660}, {30, 640}, {45, 600}, {50, 650}};
    const int counts[] = {4, 3};
    dc.SelectObject(CBrush(HS_CROSS, vx::RGB(0, 0, 0)));
    dc.PolyPolygon(two, counts, 2);
    dc.SelectObject(CPen(PS_DASH, 0, vx::RGB(0, 0, 0)));
    // A polyline is not closed, so the edge from the last point back to the first stays undrawn
    // over the star.
    dc.Polyline(star, 5);
    // Fills, frames, blits, regions, pixels.
    dc.FillRect(CRect(300, 600, 340, 640), CBrush(HS_BDIAGONAL, vx::RGB(200, 0, 0)));
    dc.FrameRect(CRect(350, 600, 390, 640), CBrush(vx::RGB(0, 0, 255)));
    dc.Draw3dRect(CRect(400, 600, 440, 640), vx::RGB(200, 200, 200), vx::RGB(50, 50, 50));
    dc.SelectObject(CBrush(vx::RGB(0, 100, 0)));
    // The code modulo 7 picks one of seven 12-pixel columns, from 450 to 522, for each strip.
    for (uint32_t rop : {PATCOPY, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS}) dc.PatBlt(450 + int(rop % 7) * 12, 600, 10, 40, rop);
    dc.InvertRect(CRect(540, 600, 560, 640));
    CRgn ellipse;
    ellipse.CreateEllipticRgnIndirect(CRect(570, 600, 620, 650));
    dc.FillRgn(ellipse, CBrush(vx::RGB(100, 0, 100)));
    // The same region moves 60 right before each use, so one ellipse serves every region call.
    ellipse.OffsetRgn(60, 0);
    // The frame is 2 pixels wide and 3 high.
    dc.FrameRgn(ellipse, CBrush(vx::RGB(0, 0, 0)), 2, 3);
    ellipse.OffsetRgn(60, 0);
    // This paints with the brush selected last, the dark green, and the inversion lands on the
    // same spot.
    dc.PaintRgn(ellipse);
    dc.InvertRgn(ellipse);
    dc.SetPixels({CPoint(760, 610), CPoint(762, 610), CPoint(764, 612)}, vx::RGB(255, 0, 0));
    // Clipping (ignored by both).
    dc.SaveDC();
    dc.IntersectClipRect(800, 600, 820, 620);
    dc.FillSolidRect(CRect(790, 590, 840, 640), vx::RGB(0, 0, 90));
    dc.RestoreDC(-1);
    // Bitmaps: stretched, mirrored, a part, inverted.
    const QImage bitmap = Bitmap();
    // The 12x8 source is stretched four times to 48x32.
    dc.StretchDIBits(300, 660, 48, 32, 0, 0, 12, 8, bitmap);
    // Negative width and height mirror both ways, so the image covers 352..400 by 660..692.
    dc.StretchDIBits(400, 692, -48, -32, 0, 0, 12, 8, bitmap);
    // A 6x5 part from (4, 2) is XORed onto what is already there.
    dc.StretchDIBits(410, 660, 30, 30, 4, 2, 6, 5, bitmap, SRCINVERT);

    // Texts.
    struct Run {
        LOGFONT font;
        unsigned align;
        const char* text;
    };
    const Run runs[] = {
        {Font("Arial", -13), TA_LEFT | TA_TOP, "Left top <&> \"quoted\" 'single'"},
        {Font("Times New Roman", -16, 700), TA_CENTER | TA_TOP, "Centred bold"},
        {Font("Courier New", -14, 0, true), TA_RIGHT | TA_BASELINE, "Right italic baseline"},
        {Font("DejaVu Sans", -11, 300), TA_LEFT | TA_BOTTOM, "Light   three  spaces "},
        {Font("Arial", -12, 600), TA_LEFT | TA_TOP, "  demi-bold, leading blanks"},
        {Font("Arial", -12, 900), TA_LEFT | TA_TOP, "Black weight \xC3\xA9t\xC3\xA9 \xE2\x82\xAC 5 \xE2\x80\x94 \xE2\x84\xA2"},
        {Font("Arial", -14, 0, false, true), TA_LEFT | TA_TOP, "Underlined font"},
        {Font("Arial", -14, 0, false, false, true), TA_LEFT | TA_TOP, "Struck out"},
        {Font("Arial", -14), TA_LEFT | TA_TOP, "Greek \xCE\xB1\xCE\xB2\xCE\xB3 Cyrillic \xD0\xB4\xD0\xB0 mixed"},
        {Font("Arial", -14), TA_LEFT | TA_TOP, "Arabic \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 right to left"},
        {Font("Arial", -14), TA_LEFT | TA_TOP, "CJK \xE4\xB8\xAD\xE6\x96\x87 and tab\there"},
        {Font("", -12), TA_LEFT | TA_TOP, "Faceless font"},
        {Font("3D Font", -12), TA_LEFT | TA_TOP, "Odd family name"},
        {Font("Arial", 18), TA_LEFT | TA_TOP, "Cell height"},
    };
    y = 230;
    for (const Run& run : runs) {
        dc.SelectObject(CFont(run.font));
        dc.SetTextAlign(run.align);
        dc.SetTextColor(vx::RGB(0, 0, 120));
        // Starting at 230 and stepping 22, only y = 230 leaves 30 modulo 40, so only the first run
        // is opaque.
        dc.SetBkMode(y % 40 == 30 ? OPAQUE : TRANSPARENT);
        dc.SetBkColor(vx::RGB(230, 255, 230));
        // A run whose alignment shares a bit with TA_CENTER is anchored at 150 so it can spread
        // both ways; the others start at 20.
        dc.TextOut(run.align & TA_CENTER ? 150 : 20, y, run.text);
        y += 22;
    }
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.SetBkMode(TRANSPARENT);
    for (int escapement : {900, 450, -300, 2700}) {
        dc.SelectObject(CFont(Font("Arial", -14, 0, false, false, false, escapement)));
        dc.SetBkMode(escapement == 450 ? OPAQUE : TRANSPARENT);
        // The anchors are x = 650, 635, 610 and 710 for 900, 450, -300 and 2700.
        dc.TextOut(620 + escapement / 30, 400, "Turned text");
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(CFont(Font("Arial", -13)));
    CRect box(450, 450, 620, 560);
    // '&' is not suppressed here, so it marks the next letter, and "\n" starts a new paragraph
    // inside the wrapped box.
    dc.DrawText("A &prefixed word and a long paragraph that wraps at the box's edge\nsecond paragraph", box,
                DT_WORDBREAK | DT_CENTER);
    // A scaled mapping: fractional text positions, scaled pens.
    dc.SaveDC();
    // The window of 96 maps to 137 by 131, about 1.427 across and 1.365 down, plus the origin
    // offset; the ellipse's left edge 420 becomes 10 + 420*137/96 = 609.375.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(96, 96);
    dc.SetViewportExt(137, 131);
    dc.SetViewportOrg(10, 3);
    dc.SelectObject(CPen(PS_SOLID, 2, vx::RGB(0, 0, 0)));
    dc.SelectObject(CBrush(HS_FDIAGONAL, vx::RGB(0, 0, 0)));
    dc.Ellipse(420, 350, 470, 380);
    dc.SelectObject(CFont(Font("Arial", -11)));
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    CRect small(430, 385, 520, 430);
    dc.DrawText("Scaled and centred text", small, DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
    // This restores the mapping, pen, brush, font and alignment saved above.
    dc.RestoreDC(-1);
}

// Text measured on `dc` and on a painter device context over an image of
// `dpi`, both mapping 96 logical units to 300 device units with a bold
// 13-unit Arial: the same extent, height and ascent.
inline void ExpectMeasuresAsPainter(CDC& dc, int dpi) {
    QImage image(10, 10, QImage::Format_RGB32);
    // Qt stores resolution per metre; 300 dpi gives 300 / 0.0254 = 11811.02, rounded to 11811.
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    CPainterDC painter(&image);
    // The cast lets the braced list deduce CDC*, so both contexts get the same mapping and font.
    for (CDC* d : {static_cast<CDC*>(&painter), &dc}) {
        d->SetMapMode(MM_ANISOTROPIC);
        d->SetWindowExt(96, 96);
        d->SetViewportExt(300, 300);
        d->SelectObject(CFont(Font("Arial", -13, 700)));
    }
    EXPECT_EQ(dc.GetTextExtent("Measured the same"), painter.GetTextExtent("Measured the same"));
    TEXTMETRIC a, b;
    painter.GetTextMetrics(a);
    dc.GetTextMetrics(b);
    EXPECT_EQ(a.tmHeight, b.tmHeight);
    EXPECT_EQ(a.tmAscent, b.tmAscent);
    EXPECT_EQ(a.tmAveCharWidth, b.tmAveCharWidth);
}

}  // namespace vxtest
