// The fonts a device context draws with: each device font (a LOGFONT whose
// height is in device pixels) is turned into a QFont and its metrics once,
// and the width of every text measured with it is kept, so that laying out
// and drawing the same words again (line breaking measures each prefix of
// a line, drawing measures the line again to align it) costs a look-up
// instead of shaping the text anew. The widths are the metrics' own, so the
// result is exactly what measuring afresh gives.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/DCTypes.h"
#include "platform/LogFont.h"

class QPaintDevice;

namespace vx {

// A surface of `dpi` dots per inch, as a QImage holds it, to measure text
// on (the SVG and PDF writers measure as a painter on that device would).
QImage MetricsSurface(int dpi);

class DeviceFonts {
public:
    // Measures for `device` (its resolution); null measures at 96 dpi.
    explicit DeviceFonts(const QPaintDevice* device) : device_(device) {}
    DeviceFonts(const DeviceFonts&) = delete;
    DeviceFonts& operator=(const DeviceFonts&) = delete;

    class Font {
    public:
        Font(const LOGFONT& key, const QPaintDevice* device);
        const LOGFONT& key() const { return key_; }
        // The font to draw with (kerning off, as the layout assumes).
        const QFont& font() const { return font_; }
        const QFontMetricsF& metrics() const { return metrics_; }
        // Advance of `text` (UTF-8) in device pixels.
        double Width(std::string_view text);
        // The metrics a text metric record is made of, in device pixels
        // (asked once).
        struct Measures {
            double height, ascent, leading, averageCharWidth, maxWidth;
        };
        const Measures& measures();
        // The text metric record of the font on a mapping of `scaleX` x
        // `scaleY` device pixels per logical unit (`lf` the logical font).
        TEXTMETRIC TextMetrics(double scaleX, double scaleY, const LOGFONT& lf);

    private:
        struct Hash {
            using is_transparent = void;
            size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
        };
        LOGFONT key_;
        QFont font_;
        QFontMetricsF metrics_;
        std::unordered_map<std::string, double, Hash, std::equal_to<>> widths_;
        std::optional<Measures> measures_;
    };

    // The entry of `deviceFont` (made on first use).
    Font& Get(const LOGFONT& deviceFont);

private:
    const QPaintDevice* device_;
    std::vector<std::unique_ptr<Font>> fonts_;
    Font* last_ = nullptr;
};

}  // namespace vx
