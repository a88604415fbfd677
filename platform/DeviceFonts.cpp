/*
 * Turns each device font (a LOGFONT in device pixels) into a QFont with kerning off and a
 * QFontMetricsF bound to one paint device, and keeps both in a Font entry for as long as the
 * DeviceFonts lives. DeviceFonts::Get finds the entry or creates it, trying the last-used entry
 * first. Font::Width and Font::measures answer from per-font caches, so a repeated text or metric
 * query costs a look-up. Font::TextMetrics divides those device-pixel measures by the mapping's
 * scale to build a TEXTMETRIC in logical units.
 */
#include "platform/DeviceFonts.h"

#include <algorithm>
#include <cmath>

#include "platform/QtConv.h"

namespace vx {

QImage MetricsSurface(int dpi) {
    QImage image(1, 1, QImage::Format_RGB32);
    // Dots per metre from dots per inch (an inch is 0.0254 m), rounded: 96 dpi gives 3779.53,
    // stored as 3780.
    const int dpm = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    return image;
}

namespace {

// Texts kept per font before the cache starts afresh (a bound on memory
// for designs of very many different texts).
constexpr size_t kMaxWidths = 100000;

QFont DrawingFont(const LOGFONT& lf) {
    QFont f = ToQFont(lf);
    f.setKerning(false);
    return f;
}

}  // namespace

DeviceFonts::Font::Font(const LOGFONT& key, const QPaintDevice* device)
    : key_(key), font_(DrawingFont(key)), metrics_(font_, device) {}

double DeviceFonts::Font::Width(std::string_view text) {
    // The look-up takes a string_view without building a std::string, because the map's hash and
    // equality are transparent.
    if (auto it = widths_.find(text); it != widths_.end()) return it->second;
    // At the bound the whole cache is dropped at once, not trimmed; the text being asked for is
    // still measured and stored below.
    if (widths_.size() >= kMaxWidths) widths_.clear();
    const double w = metrics_.horizontalAdvance(ToQString(text));
    widths_.emplace(std::string(text), w);
    return w;
}

const DeviceFonts::Font::Measures& DeviceFonts::Font::measures() {
    if (!measures_)
        measures_ = Measures{metrics_.height(), metrics_.ascent(), metrics_.leading(), metrics_.averageCharWidth(),
                             metrics_.maxWidth()};
    return *measures_;
}

TEXTMETRIC DeviceFonts::Font::TextMetrics(double scaleX, double scaleY, const LOGFONT& lf) {
    const Measures& m = measures();
    // The absolute value, floored at 1e-9, keeps the divisions finite when an axis is mirrored
    // (negative scale) or the scale is zero.
    const double sx = std::max(1e-9, std::fabs(scaleX)), sy = std::max(1e-9, std::fabs(scaleY));
    TEXTMETRIC tm;
    tm.tmHeight = int(std::lround(m.height / sy));
    tm.tmAscent = int(std::lround(m.ascent / sy));
    tm.tmDescent = tm.tmHeight - tm.tmAscent;
    tm.tmInternalLeading = std::max(0, int(std::lround((m.height - font_.pixelSize()) / sy)));
    tm.tmExternalLeading = std::max(0, int(std::lround(m.leading / sy)));
    tm.tmAveCharWidth = std::max(1, int(std::lround(m.averageCharWidth / sx)));
    tm.tmMaxCharWidth = std::max(1, int(std::lround(m.maxWidth / sx)));
    tm.tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    tm.tmItalic = lf.lfItalic;
    tm.tmUnderlined = lf.lfUnderline;
    tm.tmStruckOut = lf.lfStrikeOut;
    return tm;
}

DeviceFonts::Font& DeviceFonts::Get(const LOGFONT& deviceFont) {
    // Entries are held by unique_ptr, so last_ and the references handed out stay valid while
    // fonts_ grows; a miss is a linear search over all entries.
    if (last_ && last_->key() == deviceFont) return *last_;
    for (const auto& f : fonts_)
        if (f->key() == deviceFont) return *(last_ = f.get());
    fonts_.push_back(std::make_unique<Font>(deviceFont, device_));
    return *(last_ = fonts_.back().get());
}

}  // namespace vx
