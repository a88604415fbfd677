// The clipboard formats the program exchanges with other programs, in one
// table: the original platform's format numbers and registered names on one
// side, the MIME types Qt's clipboard and drag-and-drop carry on the other.
// Catalogue entries store formats by number or registered name; the views
// and the catalogue windows put them on the clipboard by MIME type.
//
// Also the conversions at that boundary: 8-bit text (Windows-1252, ended by
// a NUL) <-> UTF-8 text/plain, and a packed device-independent bitmap (an
// info header, masks, colour table and pixels, as the original clipboard
// carries it) <-> a bitmap file image (image/bmp).
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vx::clip {

// Predefined format numbers of the original platform.
inline constexpr uint32_t kCfText = 1;
inline constexpr uint32_t kCfDib = 8;
inline constexpr uint32_t kCfEnhMetafile = 14;

// The private object format: its registered name (stored by catalogues,
// never to change) and the MIME type it travels as.
inline constexpr std::string_view kObjectsName = "Vexelwork Objects";
inline constexpr std::string_view kObjectsMime = "application/x-vexelwork-objects";
// A catalogue item dragged or copied whole.
inline constexpr std::string_view kCatalogueObjectName = "Catalogue Object";
inline constexpr std::string_view kCatalogueObjectMime = "application/x-vexelwork-catalogue-object";
// Plain data understood besides our own.
inline constexpr std::string_view kTextMime = "text/plain";
inline constexpr std::string_view kTextUtf8Mime = "text/plain;charset=utf-8";
inline constexpr std::string_view kBmpMime = "image/bmp";
inline constexpr std::string_view kPngMime = "image/png";
inline constexpr std::string_view kSvgMime = "image/svg+xml";
inline constexpr std::string_view kEmfMime = "image/emf";
inline constexpr std::string_view kQtImageMime = "application/x-qt-image";
// Formats the table does not know travel under these, the number or the
// name after the ';' so that the way back is exact.
inline constexpr std::string_view kNumberedMimePrefix = "application/x-vexelwork-format;number=";
inline constexpr std::string_view kNamedMimePrefix = "application/x-vexelwork-format;name=";

// The private block holds its object count in 16 bits.
inline constexpr size_t kMaxBlockObjects = 65535;

// One known format.
struct Format {
    uint32_t number;         // predefined number, 0 for a registered one
    std::string_view name;   // registered name, empty for a predefined one
    std::string_view mime;
};

// Every format the table knows, our private ones first.
std::span<const Format> KnownFormats();

// A stored format (number, or 0 and a registered name) as a MIME type.
QString MimeForFormat(uint32_t number, std::string_view name);
// The way back: number and name (empty for predefined formats). Nothing
// for a MIME type that is neither in the table nor one of ours.
struct StoredFormat {
    uint32_t number = 0;
    std::string name;
    bool operator==(const StoredFormat&) const = default;
};
std::optional<StoredFormat> FormatForMime(const QString& mime);

// 8-bit clipboard text (Windows-1252, up to the first NUL) as UTF-8.
std::string TextFromCfText(std::span<const uint8_t> bytes);
// UTF-8 text as clipboard text: Windows-1252 and a NUL; characters the code
// page lacks become '?'.
std::vector<uint8_t> CfTextFromText(std::string_view utf8);

// A packed device-independent bitmap as a bitmap file image. The file
// header is built from the bytes that are there (not from the size the
// info header claims), with the three colour masks of a bit-field image
// counted in the offset of the pixels; the result is checked with the
// bitmap reader. Nothing (and why) for bytes it does not accept.
std::optional<std::vector<uint8_t>> PackedDibToBmpFile(std::span<const uint8_t> dib, std::string* error = nullptr);
// A bitmap file image without its 14-byte file header; nothing when the
// bytes are not a bitmap file the reader accepts.
std::optional<std::vector<uint8_t>> BmpFileToPackedDib(std::span<const uint8_t> file);

}  // namespace vx::clip
