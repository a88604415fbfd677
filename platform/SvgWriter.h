// The SVG document CSvgDC writes: the body's elements, written straight into
// a byte buffer as Qt's SVG generator would write them for the same QPainter
// calls (the same element kinds and numbers), each naming one class of the
// style sheet that holds every distinct pen, brush and text style once.
// Internal to CSvgDC.
#pragma once

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QRawFont>
#include <QTransform>
#include <algorithm>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/DeviceFonts.h"
#include "platform/PainterFigures.h"

namespace vx::svg {

// A number as Qt's generator writes a qreal (QTextStream: six significant
// digits, "%g"), which rounds an exact half in the seventh digit up (away
// from zero) where the standard formatting rounds to even.
void Num(std::string& out, double v);
// "#rrggbb".
void Colour(std::string& out, QRgb c);
// `text` escaped for XML character data or an attribute, as
// QString::toHtmlEscaped escapes; characters XML cannot hold are left out.
void Escaped(std::string& out, const QString& text);
// A family name that a style sheet can hold as it is.
bool PlainFamily(const QString& family);
using vx::painter::SimpleChar;
// How Qt's generator writes a font weight.
int SvgWeight(int weight);
using vx::painter::PatternRegion;
// `v` as QFixed keeps it: truncated to 1/64.
double TruncatedTo64th(double v);

// What QPainter hands an SVG engine when it draws `text` with `font` at
// `at` (the baseline's start): the runs with their positions and fonts,
// and the decoration lines with their pens.
struct TextItems {
    struct Run {
        QPointF at;
        QString text;
        QFont font;
    };
    struct Line {
        QPolygonF points;
        QPen pen;
    };
    std::vector<Run> runs;
    std::vector<Line> lines;
};
TextItems LayOutText(const QFont& font, QRgb colour, QPointF at, const QString& text, int dpi);

// A pen and a brush as Qt's generator writes them (the QPen and QBrush
// CPainterDC would set).
struct Pen {
    bool none = true;
    QRgb colour = 0;
    double width = 1;
    bool cosmetic = false;
    Qt::PenCapStyle cap = Qt::SquareCap;
    Qt::PenJoinStyle join = Qt::BevelJoin;
    QList<qreal> dash;
};

struct Brush {
    Qt::BrushStyle style = Qt::NoBrush;
    QRgb colour = 0;
};

// The document: its body, its style sheet and pattern definitions, and the
// painter state (pen, brush, transform) the next element is written with.
class Writer {
public:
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
        std::string hex;
        Colour(hex, colour);
        out.append(hex, 1);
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

}  // namespace vx::svg
