/*
 * Maps clipboard formats, each known by a number or, when the number is 0, by a name, to MIME
 * types and back, and converts two clipboard payloads: zero-terminated code-page text, and packed
 * bitmaps, which become BMP files by gaining a file header. Formats in kFormats get their fixed
 * MIME types; any other number or name is carried inside a MIME type under a numbered or named
 * prefix so FormatForMime can recover it.
 */
#include "platform/ClipFormats.h"

#include <QByteArray>
#include <QUrl>
#include <array>

#include "platform/Bmp.h"
#include "platform/Text.h"

namespace vx::clip {

namespace {

// Number 0 marks a format known only by its name.
const std::array<Format, 6> kFormats = {{
    {0, kObjectsName, kObjectsMime},
    {0, kCatalogueObjectName, kCatalogueObjectMime},
    {kCfText, {}, kTextMime},
    {kCfDib, {}, kBmpMime},
    {kCfEnhMetafile, {}, kEmfMime},
    // PNG has no predefined number; other programs register it by this name.
    {0, "PNG", kPngMime},
}};

QString Q(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

uint32_t Le32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t Le16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void SetError(std::string* error, const char* why) {
    if (error) *error = why;
}

}  // namespace

std::span<const Format> KnownFormats() { return kFormats; }

// A number is matched against numbered entries only and a name against named ones only. Unknown
// ones keep their identity in the MIME type: number 49 becomes the numbered prefix followed by 49,
// and a name is percent-encoded after the named prefix.
QString MimeForFormat(uint32_t number, std::string_view name) {
    for (const Format& f : kFormats) {
        if (number != 0 && f.number == number) return Q(f.mime);
        if (number == 0 && f.number == 0 && f.name == name) return Q(f.mime);
    }
    if (number != 0) return Q(kNumberedMimePrefix) + QString::number(number);
    return Q(kNamedMimePrefix) + QString::fromLatin1(QUrl::toPercentEncoding(Q(name)));
}

std::optional<StoredFormat> FormatForMime(const QString& mime) {
    for (const Format& f : kFormats)
        if (mime == Q(f.mime)) return StoredFormat{f.number, std::string(f.name)};
    // The UTF-8 text MIME type also reads back as the numbered text format.
    if (mime == Q(kTextUtf8Mime)) return StoredFormat{kCfText, {}};
    if (mime.startsWith(Q(kNumberedMimePrefix))) {
        bool ok = false;
        const uint32_t n = mime.mid(qsizetype(kNumberedMimePrefix.size())).toUInt(&ok);
        // A suffix that is not a number, or is 0, names no format.
        if (ok && n != 0) return StoredFormat{n, {}};
        return std::nullopt;
    }
    if (mime.startsWith(Q(kNamedMimePrefix))) {
        const QByteArray name =
            QByteArray::fromPercentEncoding(mime.mid(qsizetype(kNamedMimePrefix.size())).toLatin1());
        if (name.isEmpty()) return std::nullopt;
        return StoredFormat{0, name.toStdString()};
    }
    return std::nullopt;
}

std::string TextFromCfText(std::span<const uint8_t> bytes) {
    size_t n = 0;
    while (n < bytes.size() && bytes[n] != 0) ++n;
    return Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), n));
}

std::vector<uint8_t> CfTextFromText(std::string_view utf8) {
    std::string cp;
    if (!Utf8ToCp1252(utf8, cp)) {
        // Character by character: what the code page lacks becomes '?'.
        cp.clear();
        for (char32_t c : QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toUcs4()) {
            std::string one;
            const std::string u = QString::fromUcs4(&c, 1).toStdString();
            cp += Utf8ToCp1252(u, one) ? one : std::string("?");
        }
    }
    // The result always ends in one zero byte after the converted characters.
    std::vector<uint8_t> out(cp.begin(), cp.end());
    out.push_back(0);
    return out;
}

std::optional<std::vector<uint8_t>> PackedDibToBmpFile(std::span<const uint8_t> dib, std::string* error) {
    if (dib.size() < 4) {
        SetError(error, "the bitmap is shorter than its header");
        return std::nullopt;
    }
    const uint32_t headerSize = Le32(dib, 0);
    if (headerSize != kBmpCoreHeader && headerSize != kBmpInfoHeader && headerSize != kBmpV4Header &&
        headerSize != kBmpV5Header) {
        SetError(error, "the bitmap header has a size no bitmap has");
        return std::nullopt;
    }
    if (dib.size() < headerSize) {
        SetError(error, "the bitmap is shorter than its header");
        return std::nullopt;
    }
    // Where the pixels start: behind the header, the masks of a bit-field
    // image with the short info header, and the colour table.
    uint64_t offset = headerSize;
    if (headerSize == kBmpCoreHeader) {
        const unsigned bits = Le16(dib, 10);
        // Core-header colour entries are 3 bytes; an 8-bit image adds 3 << 8 = 768 bytes, a 24-bit
        // one none.
        if (bits <= 8) offset += 3ull << bits;
    } else {
        const unsigned bits = Le16(dib, 14);
        const uint32_t compression = Le32(dib, 16);
        const uint32_t colours = Le32(dib, 32);
        if (headerSize == kBmpInfoHeader && compression == kBmpBitfields) offset += 12;
        if (headerSize == kBmpInfoHeader && compression == 6) offset += 16;  // with an alpha mask
        // A stated colour count wins; otherwise images of 8 bits or fewer carry a full table, 4 <<
        // 4 = 64 bytes for a 4-bit image.
        if (colours != 0) offset += 4ull * colours;
        else if (bits <= 8) offset += 4ull << bits;
    }
    if (offset > dib.size()) {
        SetError(error, "the bitmap's colour table reaches past its bytes");
        return std::nullopt;
    }
    // The file header adds kBmpFileHeader bytes, and the file's size field is 32 bits wide.
    const uint64_t fileSize = kBmpFileHeader + dib.size();
    if (fileSize > 0xFFFFFFFFull) {
        SetError(error, "the bitmap is too large");
        return std::nullopt;
    }
    std::vector<uint8_t> file;
    file.reserve(size_t(fileSize));
    file.push_back('B');
    file.push_back('M');
    Put32(file, uint32_t(fileSize));
    Put32(file, 0);
    // The pixel offset in the file counts from the file's start, so the file header is added to
    // the offset inside the packed bitmap.
    Put32(file, uint32_t(kBmpFileHeader + offset));
    file.insert(file.end(), dib.begin(), dib.end());
    BmpView view;
    std::string why;
    // The finished file is parsed as a whole before it is returned, and the parser's reason
    // replaces error when parsing fails.
    if (!ParseBmp(file, view, &why)) {
        if (error) *error = why;
        return std::nullopt;
    }
    return file;
}

std::optional<std::vector<uint8_t>> BmpFileToPackedDib(std::span<const uint8_t> file) {
    BmpView view;
    if (!ParseBmp(file, view)) return std::nullopt;
    // The packed bitmap is the file minus its file header; the header's pixel offset is dropped
    // with it.
    return std::vector<uint8_t>(file.begin() + ptrdiff_t(kBmpFileHeader), file.end());
}

}  // namespace vx::clip
