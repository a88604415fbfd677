#include "platform/SvgWriter.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <charconv>
#include <cmath>

namespace vx::svg {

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

void Hex2(std::string& out, int v) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += kDigits[(v >> 4) & 15];
    out += kDigits[v & 15];
}

// Whether code point `c` may stand in an XML document.
bool XmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// A paint engine that catches what QPainter hands an SVG engine when it
// draws a text: the runs (text items) with their positions and fonts, and
// the decoration lines with their pens. Used for the texts the writer does
// not lay out itself.
class TextCatcher : public QPaintDevice {
public:
    explicit TextCatcher(int dpi) : engine_(this), dpi_(dpi) {}
    QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&engine_); }
    TextItems items;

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
            owner_->items.lines.push_back({QPolygonF(QList<QPointF>(points, points + count)), pen_});
        }
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            owner_->items.runs.push_back({p, item.text(), item.font()});
        }
        Type type() const override { return QPaintEngine::SVG; }

    private:
        TextCatcher* owner_;
        QPen pen_;
    };
    Engine engine_;
    int dpi_;
};

}  // namespace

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

void Colour(std::string& out, QRgb c) {
    out += '#';
    Hex2(out, qRed(c));
    Hex2(out, qGreen(c));
    Hex2(out, qBlue(c));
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


// How Qt's generator writes a font weight.
int SvgWeight(int weight) {
    switch (weight) {
        case QFont::Light: return 100;
        case QFont::Normal: return 400;
        case QFont::Bold: return 700;
        default: return weight * 10;
    }
}


// `v` as QFixed::fromReal keeps it: truncated to 1/64 (values beyond its
// range become its lowest value, as the processor's conversion gives).
double TruncatedTo64th(double v) {
    const double f = v * 64;
    if (!(f > -2147483648.0 && f < 2147483648.0)) return -2147483648.0 / 64;
    return double(int32_t(f)) / 64;
}



TextItems LayOutText(const QFont& font, QRgb colour, QPointF at, const QString& text, int dpi) {
    TextCatcher catcher(dpi);
    {
        QPainter painter(&catcher);
        painter.setFont(font);
        painter.setPen(QColor::fromRgb(colour));
        painter.drawText(at, text);
    }
    return std::move(catcher.items);
}

}  // namespace vx::svg
