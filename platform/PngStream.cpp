#include "platform/PngStream.h"

#include <zlib.h>

#include <QImage>
#include <algorithm>
#include <cstring>

#include "platform/SafeSave.h"

namespace vx {

namespace {

// Largest IDAT chunk written.
constexpr size_t kChunk = size_t(1) << 20;
// zlib's fastest level: drawings compress well at it, several times faster
// than at the default level.
constexpr int kLevel = 1;

constexpr uint8_t kFilterNone = 0;
constexpr uint8_t kFilterUp = 2;

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// One row of 0xffRRGGBB words as filtered RGB bytes: its filter type, then
// each byte (less the byte above it, with `above`).
void FilterRow(const uint32_t* row, const uint32_t* above, int width, uint8_t* out) {
    if (!above) {
        out[0] = kFilterNone;
        uint8_t* o = out + 1;
        for (int x = 0; x < width; ++x, o += 3) {
            const uint32_t c = row[x];
            o[0] = uint8_t(c >> 16);
            o[1] = uint8_t(c >> 8);
            o[2] = uint8_t(c);
        }
        return;
    }
    out[0] = kFilterUp;
    // Most rows of a drawing repeat the row above: all zeros.
    if (std::memcmp(row, above, size_t(width) * 4) == 0) {
        std::memset(out + 1, 0, size_t(width) * 3);
        return;
    }
    uint8_t* o = out + 1;
    for (int x = 0; x < width; ++x, o += 3) {
        const uint32_t c = row[x], a = above[x];
        o[0] = uint8_t((c >> 16) - (a >> 16));
        o[1] = uint8_t((c >> 8) - (a >> 8));
        o[2] = uint8_t(c - a);
    }
}

}  // namespace

PngBand EncodePngBand(const QImage& image, int first, int rows, const uint8_t* above, bool last) {
    PngBand band;
    band.rows = rows;
    const int width = image.width();
    const size_t rowBytes = 1 + size_t(width) * 3;
    std::vector<uint8_t> filtered(rowBytes);
    z_stream z{};
    if (deflateInit2(&z, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
    band.data.resize(std::max<size_t>(size_t(1) << 16, rowBytes * size_t(rows) / 32));
    size_t used = 0;
    const auto pump = [&](int flush) {
        for (;;) {
            if (used == band.data.size()) band.data.resize(band.data.size() * 2);
            z.next_out = band.data.data() + used;
            z.avail_out = uInt(std::min<size_t>(band.data.size() - used, UINT32_MAX));
            const uInt before = z.avail_out;
            const int rc = deflate(&z, flush);
            used += before - z.avail_out;
            if (rc == Z_STREAM_END) return;
            if (z.avail_out != 0 && z.avail_in == 0) return;  // all taken (and flushed)
        }
    };
    const uint32_t* previous = reinterpret_cast<const uint32_t*>(above);
    for (int y = first; y < first + rows; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        FilterRow(row, previous, width, filtered.data());
        previous = row;
        band.adler = uint32_t(adler32(band.adler, filtered.data(), uInt(rowBytes)));
        band.length += rowBytes;
        z.next_in = filtered.data();
        z.avail_in = uInt(rowBytes);
        pump(Z_NO_FLUSH);
    }
    // A band that goes on ends on a byte boundary, so the next one's data
    // joins it; the last one ends the stream.
    z.next_in = nullptr;
    z.avail_in = 0;
    pump(last ? Z_FINISH : Z_SYNC_FLUSH);
    deflateEnd(&z);
    band.data.resize(used);
    return band;
}

PngWriter::PngWriter(SaveStream& out, int width, int height, int dotsPerMeter)
    : out_(out), width_(width), rowsLeft_(height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out_.Write(std::span<const uint8_t>(kSignature, sizeof kSignature));
    std::vector<uint8_t> header;
    Put32(header, uint32_t(width));
    Put32(header, uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, adaptive filters, not interlaced
    Chunk("IHDR", header.data(), header.size());
    std::vector<uint8_t> phys;
    Put32(phys, uint32_t(dotsPerMeter));
    Put32(phys, uint32_t(dotsPerMeter));
    phys.push_back(1);  // the unit is the metre
    Chunk("pHYs", phys.data(), phys.size());
    // The compressed stream's header: deflate, 32 KB window, fastest level.
    pending_ = {0x78, 0x01};
}

void PngWriter::Chunk(const char* type, const uint8_t* data, size_t size) {
    std::vector<uint8_t> head;
    Put32(head, uint32_t(size));
    head.insert(head.end(), type, type + 4);
    uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(type), 4));
    if (size) crc = uint32_t(crc32(crc, data, uInt(size)));  // (a null buffer would restart it)
    std::vector<uint8_t> tail;
    Put32(tail, crc);
    out_.Write(head);
    if (size) out_.Write(std::span<const uint8_t>(data, size));
    out_.Write(tail);
}

void PngWriter::Flush(bool all) {
    size_t at = 0;
    while (pending_.size() - at >= kChunk || (all && at < pending_.size())) {
        const size_t n = std::min(kChunk, pending_.size() - at);
        Chunk("IDAT", pending_.data() + at, n);
        at += n;
    }
    pending_.erase(pending_.begin(), pending_.begin() + ptrdiff_t(at));
}

bool PngWriter::Append(const PngBand& band) {
    if (!ok()) return false;
    if (band.rows > rowsLeft_ || band.length != uint64_t(band.rows) * (1 + uint64_t(width_) * 3)) {
        error_ = "the image rows do not fit the image";
        return false;
    }
    rowsLeft_ -= band.rows;
    adler_ = uint32_t(adler32_combine(adler_, band.adler, z_off_t(band.length)));
    pending_.insert(pending_.end(), band.data.begin(), band.data.end());
    Flush(false);
    return ok() && out_.error() == 0;
}

bool PngWriter::Finish() {
    if (!ok()) return false;
    if (rowsLeft_ != 0) {
        error_ = "the image is missing rows";
        return false;
    }
    Put32(pending_, adler_);
    Flush(true);
    Chunk("IEND", nullptr, 0);
    return ok() && out_.error() == 0;
}

}  // namespace vx
