// Text of CPdfDC: plain lines from the face's own glyph numbers, other
// lines through Qt's text layout, glyphs of faces that cannot be embedded
// as outlines, and the decoration bars.
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QTextLayout>
#include <QTransform>
#include <cmath>

#include "platform/PainterFigures.h"
#include "platform/PdfDC.h"
#include "platform/PdfFonts.h"
#include "platform/PdfWriter.h"
#include "platform/QtConv.h"

using vx::pdf::Num;

namespace {

// The first code point of well-formed UTF-8 at `i` (advancing `i`); 0 for
// bytes that are not.
char32_t NextCodePoint(std::string_view text, size_t& i) {
    // Reads one code point of one to three bytes. A four-byte sequence, a stray continuation byte,
    // a truncated sequence or a bad continuation byte returns 0 and moves `i` to the end, so the
    // caller's loop stops there. For example, C3 A9 gives c = (0x03 << 6) | 0x29 = 0xE9.
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) return ++i, b;
    size_t n;
    char32_t c;
    if ((b & 0xE0) == 0xC0) n = 2, c = b & 0x1F;
    else if ((b & 0xF0) == 0xE0) n = 3, c = b & 0x0F;
    else return i = text.size(), 0;
    if (i + n > text.size()) return i = text.size(), 0;
    for (size_t k = 1; k < n; ++k) {
        const unsigned char t = static_cast<unsigned char>(text[i + k]);
        if ((t & 0xC0) != 0x80) return i = text.size(), 0;
        c = (c << 6) | (t & 0x3F);
    }
    i += n;
    // An overlong form decodes below the smallest value its length may carry, so it counts as
    // malformed. For example, C1 81 gives 0x41 < 0x80 and returns 0.
    return c < (n == 2 ? 0x80u : 0x800u) ? 0 : c;
}

}  // namespace

// The cache is keyed by the Font object's address, so each device font is probed and registered
// with the FontSet only on its first use. A null `face` is cached as well, so later lines in that
// font go straight to the laid-out path.
CPdfDC::FaceInfo& CPdfDC::Face(vx::DeviceFonts::Font& font) {
    auto [it, made] = faces_.try_emplace(&font);
    if (made) {
        it->second = std::make_unique<FaceInfo>();
        FaceInfo& info = *it->second;
        info.raw = QRawFont::fromFont(font.font());
        if (info.raw.isValid()) info.face = fontSet_->Get(info.raw, *doc_);
        info.holds.assign(0x2150, 0);
    }
    return *it->second;
}

double CPdfDC::doTextWidth(std::string_view text) {
    // The font measures in device pixels. Dividing by the horizontal scale returns logical units,
    // and the 1e-9 floor keeps a zero scale from dividing by zero.
    return fonts_.Get(DeviceFont()).Width(text) / std::max(1e-9, std::fabs(ScaleX()));
}

void CPdfDC::doTextMetrics(TEXTMETRIC& tm) { tm = fonts_.Get(DeviceFont()).TextMetrics(ScaleX(), ScaleY(), state().font); }

// CPainterDC::doTextOut.
void CPdfDC::doTextOut(CPoint p, std::string_view text, int underline) {
    if (text.empty()) return;
    LPtoDP(p);
    SyncClip();
    const State& s = state();
    vx::DeviceFonts::Font& font = fonts_.Get(DeviceFont());
    const QFontMetricsF& fm = font.metrics();
    const double w = font.Width(text);
    const QPointF cell = TextCellOrigin(p, w, fm.ascent(), fm.height());
    double x = cell.x(), y = cell.y();

    // lfEscapement is in tenths of a degree, so 900 turns the text 90°. The angle is negated
    // because device y grows downward. The rotation is about `p` and is written as a `cm` inside
    // Save, so the Restore at the end undoes it.
    const bool turned = s.font.lfEscapement != 0;
    if (turned) {
        QTransform t;
        t.translate(p.x, p.y);
        t.rotate(-s.font.lfEscapement / 10.0);
        t.translate(-p.x, -p.y);
        Save();
        for (const double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()}) {
            Num(out_, v);
            out_ += ' ';
        }
        out_ += "cm\n";
    }
    // The opaque cell is filled before the glyphs so that the text lands on top of it.
    if (s.bkMode == OPAQUE) FillRectF(QRectF(x, y, w, fm.height()), vx::ToQColor(s.bkColor).rgb());
    const QRgb colour = vx::ToQColor(s.textColor).rgb();
    SetFillColour(colour);
    const QPointF baseline(x, y + fm.ascent());
    FaceInfo& info = Face(font);
    if (!PlainText(info, baseline, text)) LaidOutText(font.font(), baseline, vx::ToQString(text));
    Decorations(font, baseline, w, colour);
    // `underline` is a byte offset into the UTF-8 text. The bar starts after the width of the
    // bytes before it, spans the first UTF-16 unit that follows, and is drawn in addition to any
    // font decorations.
    if (underline >= 0 && size_t(underline) < text.size()) {
        const std::string_view rest = text.substr(size_t(underline));
        const QString ch = vx::ToQString(rest).left(1);
        const double ux = x + font.Width(text.substr(0, size_t(underline)));
        const double uy = y + fm.ascent() + std::max(1.0, fm.underlinePos());
        FillRectF(QRectF(ux, std::floor(uy), fm.horizontalAdvance(ch), std::max(1.0, fm.lineWidth())), colour);
    }
    if (turned) Restore();
}

bool CPdfDC::PlainText(FaceInfo& info, QPointF baseline, std::string_view text) {
    if (!info.face) return false;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = NextCodePoint(text, i);
        // Any character that is not simple, or that the face lacks, sends the whole line to Qt's
        // layout. Each answer from supportsCharacter is cached in `holds`.
        if (!vx::painter::SimpleChar(c)) return false;
        int8_t& holds = info.holds[c];
        if (holds == 0) holds = info.raw.supportsCharacter(c) ? 1 : -1;
        if (holds < 0) return false;
    }
    const QString q = vx::ToQString(text);
    const QList<quint32> glyphs = info.raw.glyphIndexesForString(q);
    // A plain line needs exactly one glyph per UTF-16 unit, no .notdef (glyph 0), and glyph
    // numbers that fit the two-byte codes Hex16 writes.
    if (glyphs.size() != q.size()) return false;
    for (const quint32 g : glyphs)
        if (g == 0 || g > 0xFFFF) return false;
    // This records the glyphs for subsetting and pairs each glyph with its character for the
    // ToUnicode table.
    vx::pdf::FontSet::Use(*info.face, glyphs.constData(), glyphs.size(), q.constData());
    out_ += "BT\n/";
    out_ += info.face->resource;
    out_ += ' ';
    Num(out_, info.raw.pixelSize());
    // Under the page's y-down device space, the -1 in the text matrix turns glyphs upright, with
    // the origin on the baseline.
    out_ += " Tf\n1 0 0 -1 ";
    Point(baseline.x(), baseline.y());
    out_ += "Tm\n";
    std::vector<uint16_t> codes(glyphs.begin(), glyphs.end());
    vx::pdf::Hex16(out_, codes.data(), codes.size());
    out_ += " Tj\nET\n";
    return true;
}

// QPainter::drawText of a line Qt lays out in runs: each run in the face
// the layout chose, glyph by glyph where the layout put them.
void CPdfDC::LaidOutText(const QFont& font, QPointF baseline, const QString& text) {
    // The layout measures against surface_, so glyph positions match the device resolution that
    // the plain path uses.
    QTextLayout layout(text, font, &surface_);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return;
    }
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    // The line is placed at (0, 0), so glyph positions are measured from its top. Subtracting the
    // line's ascent from the baseline gives the matching top-left origin.
    const QPointF origin = baseline - QPointF(0, line.ascent());
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        Glyphs(run.rawFont(), glyphs.constData(), positions.constData(), std::min(glyphs.size(), positions.size()), origin,
               &text);
    }
}

void CPdfDC::Glyphs(const QRawFont& raw, const quint32* glyphs, const QPointF* positions, qsizetype count,
                    QPointF origin, const QString* text) {
    if (count <= 0 || !raw.isValid()) return;
    vx::pdf::FontSet::Face* face = fontSet_->Get(raw, *doc_);
    // These glyphs are filled with the fill colour doTextOut already set. A single "f" after all
    // the glyph paths fills them together.
    if (!face) {
        // No outlines to embed: the glyphs' own shapes, filled.
        for (qsizetype i = 0; i < count; ++i) {
            QPainterPath glyph = raw.pathForGlyph(glyphs[i]);
            glyph.translate(origin + positions[i]);
            PathOf(glyph);
        }
        out_ += "f\n";
        return;
    }
    vx::pdf::FontSet::Use(*face, glyphs, count, nullptr);
    // Laid-out glyphs carry no one-to-one character list, so characters are matched to glyphs by
    // looking each one up in the face.
    if (text) vx::pdf::FontSet::MapCharacters(*face, *text);
    out_ += "BT\n/";
    out_ += face->resource;
    out_ += ' ';
    Num(out_, raw.pixelSize());
    out_ += " Tf\n";
    for (qsizetype i = 0; i < count; ++i) {
        // Glyph numbers above 0xFFFF cannot be written as two-byte codes, so those glyphs are left
        // out.
        if (glyphs[i] > 0xFFFF) continue;
        out_ += "1 0 0 -1 ";
        const QPointF at = origin + positions[i];
        Point(at.x(), at.y());
        out_ += "Tm ";
        const uint16_t code = uint16_t(glyphs[i]);
        vx::pdf::Hex16(out_, &code, 1);
        out_ += " Tj\n";
    }
    out_ += "ET\n";
}

// Underline, strike-out and overline of the font: bars of the font's line
// width across the text.
void CPdfDC::Decorations(const vx::DeviceFonts::Font& font, QPointF baseline, double width, QRgb colour) {
    const QFont& f = font.font();
    if (!f.underline() && !f.strikeOut() && !f.overline()) return;
    const QFontMetricsF& fm = font.metrics();
    const double thick = std::max(1.0, fm.lineWidth());
    const auto bar = [&](double centre) { FillRectF(QRectF(baseline.x(), centre - thick / 2, width, thick), colour); };
    // underlinePos is measured below the baseline, and the bar's top sits at that position.
    // Strike-out and overline positions lie above the baseline, so they are subtracted.
    if (f.underline()) bar(baseline.y() + fm.underlinePos() + thick / 2);
    if (f.strikeOut()) bar(baseline.y() - fm.strikeOutPos());
    if (f.overline()) bar(baseline.y() - fm.overlinePos());
}
