#include "platform/SvgDC.h"

#include <QBuffer>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRawFont>
#include <QTextItem>
#include <QTransform>
#include <charconv>
#include <deque>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/DeviceFonts.h"
#include "platform/PainterFigures.h"
#include "platform/QtConv.h"

// How each drawing call maps onto SVG follows CPainterDC (which draws the
// same calls with a QPainter) and what Qt's SVG generator writes for the
// QPainter calls CPainterDC makes: the comments name them.

namespace {

// ---- numbers and text ----

constexpr double kPowers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};

// Whether the seventh significant digit of `v` (0.1 <= |v| < 1e6, not an
// integer) is an exact half: |v| * 10^(5 - e), e its decimal exponent, is
// an odd multiple of one half. Worked out exactly on the binary value.
bool SeventhDigitIsHalf(double v) {
    double a = std::fabs(v);
    int e = 0;
    while (e < 5 && a >= kPowers[e + 1]) ++e;
    if (a < 1.0) e = -1;
    const int k = 5 - e;  // 0 ... 6
    int exp = 0;
    const double mant = std::frexp(a, &exp);  // a = mant * 2^exp, mant in [0.5, 1)
    const int64_t m = int64_t(std::ldexp(mant, 53));
    const int shift = exp - 53;  // a = m * 2^shift
    __int128 n = m;
    for (int i = 0; i < k; ++i) n *= 5;  // a * 10^k = n * 2^(shift + k)
    const int s = shift + k;
    if (s >= 0 || s < -120) return false;  // an integer, or far below a half
    const __int128 one = __int128(1) << (-s);
    return (n & (one - 1)) == (one >> 1);
}

// A number as Qt's generator writes a qreal (QTextStream: six significant
// digits, "%g"), which rounds an exact half in the seventh digit up (away
// from zero) where the standard formatting rounds to even.
void Num(std::string& out, double v) {
    char buf[32];
    if (v == std::floor(v) && std::fabs(v) < 1e6) {
        const auto r = std::to_chars(buf, buf + sizeof buf, int64_t(v));
        out.append(buf, r.ptr);
        return;
    }
    const double a = std::fabs(v);
    if (a >= 0.1 && a < 1e6) {
        // Fixed notation: the six digits as an integer, rounded half up.
        int e = 0;
        while (e < 5 && a >= kPowers[e + 1]) ++e;
        if (a < 1.0) e = -1;
        const int k = 5 - e;  // digits after the point
        const double scaled = a * kPowers[k];
        const double whole = std::floor(scaled), frac = scaled - whole;
        // Near a half the product's rounding could decide: exactly then.
        const bool up = std::fabs(frac - 0.5) < 1e-6 ? (frac > 0.5 || SeventhDigitIsHalf(v)) : frac > 0.5;
        const int64_t n = int64_t(whole) + (up ? 1 : 0);
        if (n < 1000000) {
            if (v < 0 && n != 0) out += '-';
            const int64_t unit = int64_t(kPowers[k]);
            const auto r = std::to_chars(buf, buf + sizeof buf, n / unit);
            out.append(buf, r.ptr);
            int64_t fraction = n % unit;
            if (fraction != 0) {
                int digits = k;
                while (fraction % 10 == 0) fraction /= 10, --digits;
                char f[8];
                for (int i = digits - 1; i >= 0; --i, fraction /= 10) f[i] = char('0' + fraction % 10);
                out += '.';
                out.append(f, size_t(digits));
            }
            return;
        }
    }
    bool half = false;
    if (std::isfinite(v)) {
        char exact[64];
        const auto e = std::to_chars(exact, exact + sizeof exact, v, std::chars_format::scientific, 19);
        const char* digits = exact + (exact[0] == '-' ? 1 : 0);  // d.ddd...e+xx
        if (e.ec == std::errc() && digits[7] == '5') {
            half = true;
            for (const char* c = digits + 8; c < e.ptr && *c != 'e'; ++c) half = half && *c == '0';
        }
    }
    if (half) v = std::nextafter(v, v < 0 ? -HUGE_VAL : HUGE_VAL);
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    out.append(buf, r.ptr);
}

void Hex2(std::string& out, int v) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += kDigits[(v >> 4) & 15];
    out += kDigits[v & 15];
}

void Colour(std::string& out, QRgb c) {
    out += '#';
    Hex2(out, qRed(c));
    Hex2(out, qGreen(c));
    Hex2(out, qBlue(c));
}

// Whether code point `c` may stand in an XML document.
bool XmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// `text` (UTF-16) escaped for XML character data or an attribute, as
// QString::toHtmlEscaped escapes; characters XML cannot hold are left out.
void Escaped(std::string& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const std::string_view s(utf8.constData(), size_t(utf8.size()));
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            switch (b) {
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                case '&': out += "&amp;"; break;
                case '"': out += "&quot;"; break;
                default:
                    if (XmlChar(b)) out += char(b);
                    break;
            }
            ++i;
            continue;
        }
        const size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        char32_t c = b & (n == 4 ? 0x07 : n == 3 ? 0x0F : 0x1F);
        for (size_t k = 1; k < n && i + k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        if (XmlChar(c)) out.append(s.substr(i, n));
        i += n;
    }
}

// A family name that can stand in a style sheet as it is.
bool PlainFamily(const QString& family) {
    if (family.isEmpty()) return false;
    for (QChar ch : family) {
        const char16_t c = ch.unicode();
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
              c == '_' || c == '.'))
            return false;
    }
    return true;
}

// The code points Qt lays out as one run of one script with a Latin font:
// Basic Latin and Latin-1 letters and signs, Latin Extended-A and -B, the
// spacing modifier letters, general punctuation (without the invisible
// and direction marks), currency and letter-like symbols.
bool SimpleChar(char32_t c) {
    if (c >= 0x20 && c <= 0x7E) return true;
    if (c >= 0xA0 && c <= 0x24F) return true;
    if (c >= 0x2B0 && c <= 0x2FF) return true;
    if (c >= 0x2010 && c <= 0x2027) return true;
    if (c >= 0x2030 && c <= 0x205E) return true;
    if (c >= 0x20A0 && c <= 0x20CF) return true;
    if (c >= 0x2100 && c <= 0x214F) return true;
    return false;
}

// How Qt's generator writes a font weight.
int SvgWeight(int weight) {
    switch (weight) {
        case QFont::Light: return 100;
        case QFont::Normal: return 400;
        case QFont::Bold: return 700;
        default: return weight * 10;
    }
}

// The picture of a Qt pattern brush: the pixels of an 8 x 8 tile that take
// the brush colour, as the raster engine paints them.
QRegion PatternRegion(Qt::BrushStyle style) {
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(Qt::white);
    {
        QPainter p(&tile);
        p.fillRect(QRect(0, 0, 8, 8), QBrush(Qt::black, style));
    }
    QRegion region;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (qRed(tile.pixel(x, y)) < 128) region += QRect(x, y, 1, 1);
    return region;
}

// A paint engine that catches what QPainter hands an SVG engine when it
// draws a text: the runs (text items) with their positions and fonts, and
// the decoration lines with their pens. Used for the texts the writer does
// not lay out itself.
class TextCatcher : public QPaintDevice {
public:
    struct Run {
        QPointF at;
        QString text;
        QFont font;
    };
    struct Line {
        QPolygonF points;
        QPen pen;
    };

    explicit TextCatcher(int dpi) : engine_(this), dpi_(dpi) {}
    QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&engine_); }
    std::vector<Run> runs;
    std::vector<Line> lines;

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
            case PdmHeight: return 1 << 20;
            case PdmWidthMM:
            case PdmHeightMM: return int(std::lround((1 << 20) * 25.4 / dpi_));
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY: return dpi_;
            case PdmDepth: return 32;
            case PdmNumColors: return 0xffffff;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
            default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(TextCatcher* owner)
            : QPaintEngine(QPaintEngine::PaintEngineFeatures(
                  QPaintEngine::AllFeatures & ~QPaintEngine::PerspectiveTransform &
                  ~QPaintEngine::ConicalGradientFill & ~QPaintEngine::PorterDuff)),
              owner_(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & QPaintEngine::DirtyPen) pen_ = state.pen();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
            owner_->lines.push_back({QPolygonF(QList<QPointF>(points, points + count)), pen_});
        }
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            owner_->runs.push_back({p, item.text(), item.font()});
        }
        Type type() const override { return QPaintEngine::SVG; }

    private:
        TextCatcher* owner_;
        QPen pen_;
    };
    Engine engine_;
    int dpi_;
};

// `v` as QFixed::fromReal keeps it: truncated to 1/64 (values beyond its
// range become its lowest value, as the processor's conversion gives).
double TruncatedTo64th(double v) {
    const double f = v * 64;
    if (!(f > -2147483648.0 && f < 2147483648.0)) return -2147483648.0 / 64;
    return double(int32_t(f)) / 64;
}

// A surface of `dpi` dots per inch, as a QImage holds it, to measure on.
QImage MetricsSurface(int dpi) {
    QImage image(1, 1, QImage::Format_RGB32);
    const int dpm = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    return image;
}

}  // namespace

// ---- pens and brushes as Qt's generator writes them ----

struct CSvgDC::Pen {
    bool none = true;
    QRgb colour = 0;
    double width = 1;
    bool cosmetic = false;
    Qt::PenCapStyle cap = Qt::SquareCap;
    Qt::PenJoinStyle join = Qt::BevelJoin;
    QList<qreal> dash;
};

struct CSvgDC::Brush {
    Qt::BrushStyle style = Qt::NoBrush;
    QRgb colour = 0;
};

struct CSvgDC::Writer {
    explicit Writer(int dpi) : dpi(dpi), surface(MetricsSurface(dpi)), fonts(&surface) { body.reserve(1 << 20); }

    int dpi;
    QImage surface;
    vx::DeviceFonts fonts;
    std::string title = "Vexelwork design";
    std::string body;
    std::string defs;
    // The style sheet: one class per distinct declaration block.
    std::deque<std::string> classes;  // stable: runs keep pointers to them
    std::unordered_map<std::string, int> classOf;
    std::string key;  // scratch
    // The patterns and masks defined so far.
    std::vector<std::pair<int, QRgb>> patterns;
    std::vector<int> masks;
    // The painter state of the element being written.
    Pen pen;
    Brush brush;
    QTransform transform;
    // The transform of the open <g>, when one is open.
    bool inGroup = false;
    QTransform groupTransform;

    static std::string ClassName(int index) {
        std::string name(1, char('a' + index % 26));
        if (index >= 26) name += std::to_string(index / 26);
        return name;
    }

    // The class of `key` (a declaration block), made on first use.
    const std::string& Class(const std::string& block) {
        auto it = classOf.find(block);
        if (it == classOf.end()) {
            it = classOf.emplace(block, int(classes.size())).first;
            classes.push_back(ClassName(it->second));
        }
        return classes[size_t(it->second)];
    }

    void DefinePattern(int style, QRgb colour) {
        for (const auto& p : patterns)
            if (p.first == style && p.second == colour) return;
        patterns.emplace_back(style, colour);
        if (std::find(masks.begin(), masks.end(), style) == masks.end()) {
            masks.push_back(style);
            defs += "<mask id=\"m";
            defs += std::to_string(style);
            defs += "\" x=\"0\" y=\"0\" width=\"8\" height=\"8\" stroke=\"none\" fill=\"#ffffff\" patternUnits=\"userSpaceOnUse\">\n";
            for (const QRect& r : PatternRegion(Qt::BrushStyle(style))) {
                defs += "<rect x=\"" + std::to_string(r.x()) + "\" y=\"" + std::to_string(r.y()) + "\" width=\"" +
                        std::to_string(r.width()) + "\" height=\"" + std::to_string(r.height()) + "\"/>\n";
            }
            defs += "</mask>\n";
        }
        defs += "<pattern id=\"";
        PatternId(defs, style, colour);
        defs += "\" x=\"0\" y=\"0\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\">\n<rect x=\"0\" y=\"0\" "
                "width=\"8\" height=\"8\" stroke=\"none\" fill=\"";
        Colour(defs, colour);
        defs += "\" mask=\"url(#m" + std::to_string(style) + ")\"/>\n</pattern>\n";
    }

    static void PatternId(std::string& out, int style, QRgb colour) {
        out += 'p';
        out += std::to_string(style);
        out += '_';
        Hex2(out, qRed(colour));
        Hex2(out, qGreen(colour));
        Hex2(out, qBlue(colour));
    }

    // The class of the current pen and brush (qpenToSvg, qbrushToSvg), and
    // of a path's fill rule (in the class: Qt's renderer drops the class's
    // fill when the element states a fill rule of its own).
    const std::string& ShapeClass(bool nonzero = false) {
        key.clear();
        key += "fill:";
        switch (brush.style) {
            case Qt::NoBrush: key += "none"; break;
            case Qt::SolidPattern: Colour(key, brush.colour); break;
            default:
                DefinePattern(brush.style, brush.colour);
                key += "url(#";
                PatternId(key, brush.style, brush.colour);
                key += ')';
                break;
        }
        if (pen.none) {
            key += ";stroke:none";
        } else {
            key += ";stroke:";
            Colour(key, pen.colour);
            if (!pen.dash.isEmpty()) {
                key += ";stroke-dasharray:";
                // Spaces: Qt's style sheet parser reads "18,6" as "18".
                for (qsizetype i = 0; i < pen.dash.size(); ++i) {
                    if (i) key += ' ';
                    Num(key, pen.dash[i] * pen.width);
                }
                key += ";stroke-dashoffset:0";
            }
            key += ";stroke-width:";
            Num(key, pen.width);
            key += pen.cap == Qt::FlatCap ? ";stroke-linecap:butt" : pen.cap == Qt::RoundCap ? ";stroke-linecap:round"
                                                                                            : ";stroke-linecap:square";
            if (pen.join == Qt::MiterJoin) key += ";stroke-linejoin:miter;stroke-miterlimit:2";
            else key += pen.join == Qt::RoundJoin ? ";stroke-linejoin:round" : ";stroke-linejoin:bevel";
            if (pen.cosmetic) key += ";vector-effect:non-scaling-stroke";
        }
        if (nonzero) key += ";fill-rule:nonzero";
        return Class(key);
    }

    // The class of a text run (drawTextItem, qfontToSvg): its colour is the
    // pen's.
    const std::string& TextClass(QRgb colour, const QFont& font) {
        key.clear();
        key += "fill:";
        Colour(key, colour);
        // Quoted: Qt's style sheet parser does not match a family name of
        // several words otherwise.
        key += ";stroke:none;font-family:'";
        key += font.family().toStdString();
        key += "';font-size:";
        Num(key, FontSize(font));
        key += "px;font-weight:";
        Num(key, SvgWeight(font.weight()));
        key += font.italic() ? ";font-style:italic" : ";font-style:normal";
        return Class(key);
    }

    double FontSize(const QFont& font) const {
        const int px = font.pixelSize();
        return px != -1 ? px : font.pointSizeF() * dpi / 72;
    }

    // Opens or closes the group of the current transform.
    void Place() {
        if (inGroup && groupTransform == transform) return;
        if (inGroup) body += "</g>\n";
        inGroup = !transform.isIdentity();
        if (!inGroup) return;
        groupTransform = transform;
        body += "<g transform=\"matrix(";
        Num(body, transform.m11());
        body += ',';
        Num(body, transform.m12());
        body += ',';
        Num(body, transform.m21());
        body += ',';
        Num(body, transform.m22());
        body += ',';
        Num(body, transform.dx());
        body += ',';
        Num(body, transform.dy());
        body += ")\">\n";
    }

    void Start(const char* element, bool nonzero = false) {
        Place();
        body += '<';
        body += element;
        body += " class=\"";
        body += ShapeClass(nonzero);
        body += '"';
    }

    void Attr(const char* name, double v) {
        body += ' ';
        body += name;
        body += "=\"";
        Num(body, v);
        body += '"';
    }

    // drawRects: the rectangle normalised.
    void Rect(const QRectF& r) {
        const QRectF n = r.normalized();
        Start("rect");
        Attr("x", n.x());
        Attr("y", n.y());
        Attr("width", n.width());
        Attr("height", n.height());
        body += "/>\n";
    }

    // drawPath. A figure is often filled and then outlined: the outline's
    // data is the fill's.
    void Path(const QPainterPath& p) {
        Start("path", p.fillRule() != Qt::OddEvenFill);
        body += " d=\"";
        if (!SamePath(p, lastPath)) {
            lastPath = p;
            lastPathData.clear();
            for (int i = 0; i < p.elementCount(); ++i) {
                const QPainterPath::Element& e = p.elementAt(i);
                switch (e.type) {
                    case QPainterPath::MoveToElement: lastPathData += 'M'; break;
                    case QPainterPath::LineToElement: lastPathData += 'L'; break;
                    case QPainterPath::CurveToElement: lastPathData += 'C'; break;
                    case QPainterPath::CurveToDataElement: lastPathData += ' '; break;
                }
                Num(lastPathData, e.x);
                lastPathData += ',';
                Num(lastPathData, e.y);
            }
        }
        body += lastPathData;
        body += "\"/>\n";
    }
    QPainterPath lastPath;
    std::string lastPathData;

    static bool SamePath(const QPainterPath& a, const QPainterPath& b) {
        if (a.elementCount() != b.elementCount()) return false;
        for (int i = 0; i < a.elementCount(); ++i) {
            const QPainterPath::Element &x = a.elementAt(i), &y = b.elementAt(i);
            if (x.type != y.type || x.x != y.x || x.y != y.y) return false;
        }
        return true;
    }

    // drawPolygon in polyline mode (drawLine and drawPolyline come here).
    void Polyline(const QPointF* pts, int n) {
        Start("polyline");
        body += " points=\"";
        for (int i = 0; i < n; ++i) {
            if (i) body += ' ';
            Num(body, pts[i].x());
            body += ',';
            Num(body, pts[i].y());
        }
        body += "\"/>\n";
    }

    // drawTextItem.
    void Text(double x, double y, QRgb colour, const QFont& font, const QString& text) {
        Place();
        if (PlainFamily(font.family())) {
            body += "<text class=\"";
            body += TextClass(colour, font);
            body += '"';
        } else {
            // A family name a style sheet cannot hold as it is: the style
            // in attributes, as Qt's generator writes it (but escaped).
            body += "<text fill=\"";
            Colour(body, colour);
            body += "\" stroke=\"none\" font-family=\"";
            Escaped(body, font.family());
            body += '"';
            Attr("font-size", FontSize(font));
            Attr("font-weight", SvgWeight(font.weight()));
            body += font.italic() ? " font-style=\"italic\"" : " font-style=\"normal\"";
        }
        Attr("x", x);
        Attr("y", y);
        body += '>';
        Escaped(body, text);
        body += "</text>\n";
    }

    // drawImage: the picture as an embedded PNG image.
    void Image(const QRectF& r, const QImage& image) {
        Place();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        buffer.close();
        body += "<image";
        Attr("x", r.x());
        Attr("y", r.y());
        Attr("width", r.width());
        Attr("height", r.height());
        body += " preserveAspectRatio=\"none\" image-rendering=\"optimizeSpeed\" xlink:href=\"data:image/png;base64,";
        const QByteArray base64 = png.toBase64();
        body.append(base64.constData(), size_t(base64.size()));
        body += "\"/>\n";
    }

    // What the writer keeps of each device font.
    struct FontInfo {
        bool plain = false;      // a family name a style sheet holds
        bool decorated = false;  // underlined, struck out or overlined
        std::string css;         // the font's part of a text class
        QRawFont face;           // the font's own face
        std::vector<int8_t> holds;  // per code point: 0 not asked, 1 yes, -1 no
        QRgb colour = 0;            // the class of the last colour used
        const std::string* cls = nullptr;
    };
    std::unordered_map<const vx::DeviceFonts::Font*, FontInfo> fontInfo;
    const vx::DeviceFonts::Font* lastFont = nullptr;
    FontInfo* lastInfo = nullptr;

    FontInfo& Info(const vx::DeviceFonts::Font& font) {
        if (lastFont == &font) return *lastInfo;
        auto [it, made] = fontInfo.try_emplace(&font);
        FontInfo& info = it->second;
        if (made) {
            const QFont& f = font.font();
            info.plain = PlainFamily(f.family());
            info.decorated = f.underline() || f.strikeOut() || f.overline();
            info.css = ";stroke:none;font-family:'" + f.family().toStdString() + "';font-size:";
            Num(info.css, FontSize(f));
            info.css += "px;font-weight:";
            Num(info.css, SvgWeight(f.weight()));
            info.css += f.italic() ? ";font-style:italic" : ";font-style:normal";
            info.face = QRawFont::fromFont(f);
            info.holds.assign(0x2150, 0);
        }
        lastFont = &font;
        lastInfo = &info;
        return info;
    }

    // Qt draws UTF-8 `text` with the font as one run of the font's own face
    // (its characters are all of the simple kind, and the face has them).
    bool OneRun(FontInfo& info, std::string_view text) {
        if (info.decorated || !info.plain || !info.face.isValid()) return false;
        for (size_t i = 0; i < text.size();) {
            const unsigned char b = static_cast<unsigned char>(text[i]);
            size_t n = 1;
            char32_t c = b;
            if (b >= 0x80) {
                if ((b & 0xE0) == 0xC0) n = 2, c = b & 0x1F;
                else if ((b & 0xF0) == 0xE0) n = 3, c = b & 0x0F;
                else return false;  // beyond the simple characters, or not UTF-8
                if (i + n > text.size()) return false;
                for (size_t k = 1; k < n; ++k) {
                    const unsigned char t = static_cast<unsigned char>(text[i + k]);
                    if ((t & 0xC0) != 0x80) return false;
                    c = (c << 6) | (t & 0x3F);
                }
                if (c < (n == 2 ? 0x80u : 0x800u)) return false;
            }
            i += n;
            if (!SimpleChar(c)) return false;
            int8_t& holds = info.holds[c];
            if (holds == 0) holds = info.face.supportsCharacter(c) ? 1 : -1;
            if (holds < 0) return false;
        }
        return true;
    }

    // A run of simple text (UTF-8) in the font of `info`.
    void TextRun(double x, double y, QRgb colour, FontInfo& info, std::string_view text) {
        Place();
        if (!info.cls || info.colour != colour) {
            key.clear();
            key += "fill:";
            Colour(key, colour);
            key += info.css;
            info.cls = &Class(key);
            info.colour = colour;
        }
        body += "<text class=\"";
        body += *info.cls;
        body += '"';
        Attr("x", x);
        Attr("y", y);
        body += '>';
        for (const char c : text) {
            switch (c) {
                case '<': body += "&lt;"; break;
                case '>': body += "&gt;"; break;
                case '&': body += "&amp;"; break;
                case '"': body += "&quot;"; break;
                default: body += c; break;
            }
        }
        body += "</text>\n";
    }
};

// ---- the device context ----

CSvgDC::CSvgDC(int width, int height, int dpi)
    : w_(std::make_unique<Writer>(dpi)), width_(width), height_(height), dpi_(dpi) {
    setPrinting(true);
    setRasterOps(false);
}

CSvgDC::~CSvgDC() = default;

void CSvgDC::SetTitle(std::string_view title) { w_->title = title; }

QByteArray CSvgDC::Finish() {
    Writer& w = *w_;
    if (w.inGroup) w.body += "</g>\n";
    w.inGroup = false;
    std::string head;
    head.reserve(4096 + w.defs.size() + w.classOf.size() * 64);
    head += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<svg width=\"";
    Num(head, width_ * 25.4 / dpi_);
    head += "mm\" height=\"";
    Num(head, height_ * 25.4 / dpi_);
    head += "mm\" viewBox=\"0 0 " + std::to_string(width_) + ' ' + std::to_string(height_) +
            "\" xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
            "version=\"1.2\" baseProfile=\"tiny\" xml:space=\"preserve\">\n<title>";
    Escaped(head, vx::ToQString(w.title));
    head += "</title>\n<desc>Written by Vexelwork</desc>\n<defs>\n<style type=\"text/css\"><![CDATA[\n";
    std::vector<const std::string*> blocks(w.classes.size());
    for (const auto& [block, index] : w.classOf) blocks[size_t(index)] = &block;
    for (size_t i = 0; i < blocks.size(); ++i) head += '.' + w.classes[i] + '{' + *blocks[i] + "}\n";
    head += "]]></style>\n";
    head += w.defs;
    head += "</defs>\n<g fill=\"none\" stroke=\"black\" stroke-width=\"1\" fill-rule=\"evenodd\" "
            "stroke-linecap=\"square\" stroke-linejoin=\"bevel\">\n";
    QByteArray out;
    out.reserve(qsizetype(head.size() + w.body.size() + 16));
    out.append(head.data(), qsizetype(head.size()));
    out.append(w.body.data(), qsizetype(w.body.size()));
    out.append("</g>\n</svg>\n");
    std::string().swap(w.body);
    return out;
}

bool CSvgDC::Draws() const { return state().rop2 != R2_NOP; }

// CPainterDC::MakePen.
CSvgDC::Pen CSvgDC::MakePen(bool gaps) const {
    const State& s = state();
    Pen pen;
    const int w = DevicePenWidth();
    QColor c = vx::ToQColor(gaps ? s.bkColor : s.pen.lopnColor);
    if (s.rop2 == R2_BLACK) c = Qt::black;
    else if (s.rop2 == R2_WHITE) c = Qt::white;
    pen.none = false;
    pen.colour = c.rgb();
    pen.width = w;
    if (w <= 1) {
        pen.cosmetic = true;
        pen.cap = Qt::FlatCap;
        pen.join = Qt::MiterJoin;
        if (!gaps && PenIsStyled()) pen.dash = vx::painter::DashPattern(s.pen.lopnStyle);
    } else {
        pen.cap = Qt::RoundCap;
        pen.join = Qt::RoundJoin;
    }
    return pen;
}

// CPainterDC::MakeBrush.
CSvgDC::Brush CSvgDC::MakeBrush(const LOGBRUSH& lb, bool gaps) const {
    const State& s = state();
    if (gaps) return {Qt::SolidPattern, vx::ToQColor(s.bkColor).rgb()};
    QColor c = vx::ToQColor(lb.lbColor);
    if (s.rop2 == R2_BLACK) c = Qt::black;
    else if (s.rop2 == R2_WHITE) c = Qt::white;
    switch (lb.lbStyle) {
        case BS_SOLID: return {Qt::SolidPattern, c.rgb()};
        case BS_HATCHED: return {vx::painter::HatchPattern(lb.lbHatch), c.rgb()};
        case BS_HALFTONE: return {Qt::Dense4Pattern, QColor(Qt::white).rgb()};
        default: return {};
    }
}

// CPainterDC::Fill.
template <typename F>
void CSvgDC::Fill(const LOGBRUSH& lb, F&& draw) {
    if (lb.lbStyle != BS_SOLID && lb.lbStyle != BS_HATCHED && lb.lbStyle != BS_HALFTONE) return;
    w_->pen = Pen{};
    if (lb.lbStyle == BS_HATCHED && state().bkMode == OPAQUE) {
        w_->brush = MakeBrush(lb, true);
        draw();
    }
    if (lb.lbStyle == BS_HALFTONE && state().rop2 == R2_COPYPEN) {
        w_->brush = {Qt::SolidPattern, QColor(Qt::black).rgb()};
        draw();
    }
    w_->brush = MakeBrush(lb, false);
    draw();
}

// CPainterDC::Stroke.
template <typename F>
void CSvgDC::Stroke(F&& draw) {
    if (DevicePenWidth() == 0) return;
    w_->brush = Brush{};
    if (PenIsStyled() && state().bkMode == OPAQUE) {
        w_->pen = MakePen(true);
        draw();
    }
    w_->pen = MakePen(false);
    draw();
}

// QPainter::fillRect: no pen, a solid brush.
void CSvgDC::FillRectF(double x, double y, double w, double h, COLORREF color) {
    w_->pen = Pen{};
    w_->brush = {Qt::SolidPattern, vx::ToQColor(color).rgb()};
    w_->Rect(QRectF(x, y, w, h));
}

namespace {

CRect ToDevice(const CDC& dc, const CRect& r) {
    CRect d = r;
    dc.LPtoDP(d);
    d.NormalizeRect();
    return d;
}

}  // namespace

// ---- lines ----

void CSvgDC::doLine(CPoint from, CPoint to) {
    CPoint pts[2] = {from, to};
    LPtoDP(pts, 2);
    if (pts[0] == pts[1] || !Draws()) return;
    const QPointF line[2] = {QPointF(pts[0].x, pts[0].y), QPointF(pts[1].x, pts[1].y)};
    Stroke([&] { w_->Polyline(line, 2); });
}

void CSvgDC::doPoly(Poly kind, const CPoint* pts, const int* counts, int polygons) {
    if (!Draws()) return;
    std::vector<QPolygonF> polys;
    QPainterPath path;
    path.setFillRule(state().polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    int at = 0;
    for (int k = 0; k < polygons; ++k) {
        QPolygon poly;
        for (int i = 0; i < counts[k]; ++i) {
            CPoint d = pts[at + i];
            LPtoDP(d);
            poly << QPoint(d.x, d.y);
        }
        at += counts[k];
        if (kind == Poly::Polygon) {
            path.addPolygon(poly);
            path.closeSubpath();
        }
        polys.push_back(QPolygonF(poly));
    }
    if (kind == Poly::Polygon) Fill(state().brush, [&] { w_->Path(path); });
    Stroke([&] {
        for (const QPolygonF& poly : polys) {
            if (kind == Poly::Polygon) {
                // drawPolygon: a closed path; a one-pixel outline gets square
                // caps.
                if (w_->pen.width <= 1) w_->pen.cap = Qt::SquareCap;
                QPainterPath outline(poly.first());
                for (qsizetype i = 1; i < poly.size(); ++i) outline.lineTo(poly[i]);
                outline.closeSubpath();
                w_->Path(outline);
            } else {
                w_->Polyline(poly.constData(), int(poly.size()));
            }
        }
    });
}

// ---- shapes ----

void CSvgDC::doShape(Shape kind, const CRect& r, CPoint a, CPoint b) {
    const CRect d = ToDevice(*this, r);
    if (d.IsRectEmpty() || !Draws()) return;
    const bool pen = DevicePenWidth() > 0;
    const QRectF box(d.left, d.top, d.Width() - 1, d.Height() - 1);
    const QRectF& strokeBox = box;
    const QRectF fillBox = pen ? QRectF(d.left, d.top, d.Width(), d.Height()) : box;

    if (kind == Shape::Rectangle && state().rop2 == R2_COPYPEN) {
        Fill(state().brush, [&] { w_->Rect(fillBox); });
        Stroke([&] { w_->Rect(strokeBox); });
        return;
    }
    CSize corner(a.x, a.y);
    LPtoDP(corner);
    CPoint radials[2] = {a, b};
    LPtoDP(radials, 2);
    const auto figure = [&](const QRectF& bx, bool forFill) {
        return vx::painter::FigurePath(vx::painter::Figure(int(kind)), bx, box, forFill, corner, radials[0], radials[1],
                                       state().arcDirection != AD_COUNTERCLOCKWISE);
    };
    if (kind != Shape::Arc) {
        QPainterPath fill = figure(pen ? strokeBox : box, true);
        if (pen && state().rop2 != R2_COPYPEN) {
            QPainterPathStroker stroker;
            stroker.setWidth(DevicePenWidth());
            fill = fill.subtracted(stroker.createStroke(figure(strokeBox, false)));
        }
        Fill(state().brush, [&] { w_->Path(fill); });
    }
    const QPainterPath outline = figure(strokeBox, false);
    Stroke([&] { w_->Path(outline); });
}

// ---- fills ----

void CSvgDC::doFillRect(const CRect& r, const LOGBRUSH& brush) {
    const CRect d = ToDevice(*this, r);
    if (d.IsRectEmpty()) return;
    const QRectF q(d.left, d.top, d.Width(), d.Height());
    if (brush.lbStyle == BS_SOLID) {
        FillRectF(q.x(), q.y(), q.width(), q.height(), brush.lbColor);
        return;
    }
    Fill(brush, [&] { w_->Rect(q); });
}

void CSvgDC::doFrameRect(const CRect& r, const LOGBRUSH& brush) {
    const CRect d = ToDevice(*this, r);
    if (d.IsRectEmpty()) return;
    const int bx = std::max(1, int(std::lround(std::fabs(ScaleX())))), by = std::max(1, int(std::lround(std::fabs(ScaleY()))));
    QRegion frame(QRect(d.left, d.top, d.Width(), d.Height()));
    if (d.Width() > 2 * bx && d.Height() > 2 * by) frame -= QRegion(d.left + bx, d.top + by, d.Width() - 2 * bx, d.Height() - 2 * by);
    for (const QRect& part : frame) Fill(brush, [&] { w_->Rect(QRectF(part)); });
}

void CSvgDC::doPatBlt(const CRect& r, uint32_t rop) {
    const CRect d = ToDevice(*this, r);
    if (d.IsRectEmpty()) return;
    const QRectF q(d.left, d.top, d.Width(), d.Height());
    switch (rop) {
        case BLACKNESS: FillRectF(q.x(), q.y(), q.width(), q.height(), vx::RGB(0, 0, 0)); return;
        case WHITENESS: FillRectF(q.x(), q.y(), q.width(), q.height(), vx::RGB(255, 255, 255)); return;
        case DSTINVERT: return;  // no raster operations on paper
        default: break;
    }
    Fill(state().brush, [&] { w_->Rect(q); });
}

void CSvgDC::doRegion(RgnOp op, const CRgn& rgn, const LOGBRUSH& brush, CSize frame) {
    if (rgn.IsEmpty() || op == RgnOp::Invert) return;
    QRegion area = rgn.region();
    if (op == RgnOp::Frame) {
        QRegion inner = area;
        inner &= area.translated(frame.cx, 0);
        inner &= area.translated(-frame.cx, 0);
        inner &= area.translated(0, frame.cy);
        inner &= area.translated(0, -frame.cy);
        area -= inner;
    }
    if (op == RgnOp::Paint && !Draws()) return;
    // Qt's generator does not clip: the region's bounding box is filled.
    const QRectF box(area.boundingRect());
    Fill(brush, [&] { w_->Rect(box); });
}

void CSvgDC::doSetPixel(CPoint p, COLORREF color) {
    LPtoDP(p);
    if (!Draws()) return;
    FillRectF(p.x, p.y, 1, 1, color);
}

void CSvgDC::doSetPixels(const std::vector<CPoint>& points, COLORREF color) {
    if (points.empty() || !Draws()) return;
    for (CPoint p : points) {
        LPtoDP(p);
        FillRectF(p.x, p.y, 1, 1, color);
    }
}

// ---- text ----

double CSvgDC::doTextWidth(std::string_view text) {
    return w_->fonts.Get(DeviceFont()).Width(text) / std::max(1e-9, std::fabs(ScaleX()));
}

void CSvgDC::doTextMetrics(TEXTMETRIC& tm) {
    tm = w_->fonts.Get(DeviceFont()).TextMetrics(ScaleX(), ScaleY(), state().font);
}

// CPainterDC::doTextOut; QPainter::drawText hands the generator one text
// item per run, at the pen position rounded down to 1/64 pixel.
void CSvgDC::doTextOut(CPoint p, std::string_view text, int underline) {
    if (text.empty()) return;
    LPtoDP(p);
    const State& s = state();
    vx::DeviceFonts::Font& font = w_->fonts.Get(DeviceFont());
    const QFontMetricsF& fm = font.metrics();
    const double w = font.Width(text);
    double x = p.x, y = p.y;
    if ((s.textAlign & TA_CENTER) == TA_CENTER) x -= w / 2;
    else if (s.textAlign & TA_RIGHT) x -= w;
    if ((s.textAlign & TA_BASELINE) == TA_BASELINE) y -= fm.ascent();
    else if (s.textAlign & TA_BOTTOM) y -= fm.height();

    Writer& wr = *w_;
    wr.transform = QTransform();
    if (s.font.lfEscapement != 0) {
        wr.transform.translate(p.x, p.y);
        wr.transform.rotate(-s.font.lfEscapement / 10.0);
        wr.transform.translate(-p.x, -p.y);
    }
    if (s.bkMode == OPAQUE) FillRectF(x, y, w, fm.height(), s.bkColor);
    const QRgb colour = vx::ToQColor(s.textColor).rgb();
    const QFont& qfont = font.font();
    Writer::FontInfo& info = wr.Info(font);
    const QPointF at(x, y + fm.ascent());
    if (wr.OneRun(info, text)) {
        // One run at the pen position (QFixed: truncated to 1/64 pixel).
        wr.TextRun(TruncatedTo64th(at.x()), at.y(), colour, info, text);
    } else {
        const QString str = vx::ToQString(text);
        // Qt lays the text out: its runs and decoration lines as QPainter
        // hands them to an SVG engine.
        TextCatcher catcher(dpi_);
        {
            QPainter painter(&catcher);
            painter.setFont(qfont);
            painter.setPen(QColor::fromRgb(colour));
            painter.drawText(at, str);
        }
        for (const TextCatcher::Run& run : catcher.runs) wr.Text(run.at.x(), run.at.y(), colour, run.font, run.text);
        for (const TextCatcher::Line& line : catcher.lines) {
            const QPen& qp = line.pen;
            wr.brush = Brush{};
            wr.pen = Pen{};
            if (qp.style() != Qt::NoPen) {
                wr.pen.none = false;
                wr.pen.colour = qp.color().rgb();
                wr.pen.width = qp.widthF() == 0 ? 1 : qp.widthF();
                wr.pen.cosmetic = qp.isCosmetic();
                wr.pen.cap = qp.capStyle();
                wr.pen.join = qp.joinStyle();
            }
            wr.Polyline(line.points.constData(), int(line.points.size()));
        }
    }
    if (underline >= 0 && size_t(underline) < text.size()) {
        const QString ch = vx::ToQString(text.substr(size_t(underline))).left(1);
        const double ux = x + font.Width(text.substr(0, size_t(underline)));
        const double uy = y + fm.ascent() + std::max(1.0, fm.underlinePos());
        FillRectF(ux, std::floor(uy), fm.horizontalAdvance(ch), std::max(1.0, fm.lineWidth()), s.textColor);
    }
    wr.transform = QTransform();
}

// ---- bitmaps and device ----

void CSvgDC::doStretchDIBits(const CRect& dst, const QRect& src, const QImage& image, uint32_t /*rop*/) {
    CPoint pts[2] = {dst.TopLeft(), dst.BottomRight()};
    LPtoDP(pts, 2);
    const bool mirrorX = pts[1].x < pts[0].x, mirrorY = pts[1].y < pts[0].y;
    const CRect d = CRect(pts[0].x, pts[0].y, pts[1].x, pts[1].y).Normalized();
    if (d.IsRectEmpty()) return;
    const QImage part = image.copy(src);
    w_->Image(QRectF(d.left, d.top, d.Width(), d.Height()), (mirrorX || mirrorY) ? part.mirrored(mirrorX, mirrorY) : part);
}

int CSvgDC::doGetDeviceCaps(int index) const {
    switch (index) {
        case LOGPIXELSX:
        case LOGPIXELSY: return dpi_;
        case HORZRES: return width_;
        case VERTRES: return height_;
        case HORZSIZE: return int(std::lround(width_ * 25.4 / dpi_));
        case VERTSIZE: return int(std::lround(height_ * 25.4 / dpi_));
        default: return 0;
    }
}
