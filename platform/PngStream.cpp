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
    uint8_t* o = out + 1;
    for (int x = 0; x < width; ++x, o += 3) {
        const uint32_t c = row[x], a = above[x];
        o[0] = uint8_t((c >> 16) - (a >> 16));
        o[1] = uint8_t((c >> 8) - (a >> 8));
        o[2] = uint8_t(c - a);
    }
}

// Writes deflate bits, least significant first, at the end of `out`.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out, size_t& used) : out_(out), used_(used) {}
    ~BitWriter() { Align(); }
    void Put(uint32_t value, int bits) {
        acc_ |= uint64_t(value) << count_;
        count_ += bits;
        while (count_ >= 8) {
            Byte(uint8_t(acc_));
            acc_ >>= 8;
            count_ -= 8;
        }
    }
    // A Huffman code (its bits go most significant first).
    void Code(uint32_t code, int bits) {
        uint32_t reversed = 0;
        for (int i = 0; i < bits; ++i) reversed |= ((code >> i) & 1u) << (bits - 1 - i);
        Put(reversed, bits);
    }
    void Align() {
        if (count_ > 0) Byte(uint8_t(acc_));
        acc_ = 0;
        count_ = 0;
    }
    void Byte(uint8_t b) {
        if (used_ == out_.size()) out_.resize(out_.size() * 2);
        out_[used_++] = b;
    }

private:
    std::vector<uint8_t>& out_;
    size_t& used_;
    uint64_t acc_ = 0;
    int count_ = 0;
};

// A literal or length symbol in the fixed Huffman code of deflate.
void FixedSymbol(BitWriter& bits, int symbol) {
    if (symbol < 144) bits.Code(0x30 + uint32_t(symbol), 8);
    else if (symbol < 256) bits.Code(0x190 + uint32_t(symbol - 144), 9);
    else if (symbol < 280) bits.Code(uint32_t(symbol - 256), 7);
    else bits.Code(0xC0 + uint32_t(symbol - 280), 8);
}

// A copy of the byte before, `length` (3 ... 258) times: its length symbol
// and extra bits, then distance 1.
void RepeatLast(BitWriter& bits, int length) {
    static constexpr int kBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr int kExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    int k = 28;
    while (kBase[k] > length) --k;
    FixedSymbol(bits, 257 + k);
    if (kExtra[k]) bits.Put(uint32_t(length - kBase[k]), kExtra[k]);
    bits.Code(0, 5);  // distance code 0: distance 1
}

// Rows that repeat the row above filter to zeros behind the filter type:
// written straight as a block of the fixed code (the filter type and a zero
// as literals, then copies of the zero), then an empty stored block to end
// on a byte boundary, as a flush does. Much faster than compressing them.
void WriteZeroRows(std::vector<uint8_t>& out, size_t& used, int rows, size_t rowBytes) {
    BitWriter bits(out, used);
    bits.Put(0, 1);  // not the last block
    bits.Put(1, 2);  // fixed Huffman codes
    for (int r = 0; r < rows; ++r) {
        FixedSymbol(bits, kFilterUp);
        FixedSymbol(bits, 0);
        size_t zeros = rowBytes - 2;
        while (zeros >= 3) {
            const int n = int(std::min<size_t>(zeros, 258));
            // Leave no tail shorter than a copy can be.
            const int length = (zeros - size_t(n) > 0 && zeros - size_t(n) < 3) ? n - 3 : n;
            RepeatLast(bits, length);
            zeros -= size_t(length);
        }
        for (; zeros > 0; --zeros) FixedSymbol(bits, 0);
    }
    FixedSymbol(bits, 256);  // end of block
    bits.Put(0, 1);          // an empty stored block, not the last
    bits.Put(0, 2);
    bits.Align();
    for (uint8_t b : {0x00, 0x00, 0xFF, 0xFF}) bits.Byte(b);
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
    // The Adler-32 of a row of zeros behind the up filter's type.
    std::fill(filtered.begin(), filtered.end(), 0);
    filtered[0] = kFilterUp;
    const uLong zeroRowAdler = adler32(1, filtered.data(), uInt(rowBytes));
    bool compressing = false;  // zlib holds data not flushed yet
    int zeroRows = 0;
    const auto writeZeroRows = [&] {
        if (zeroRows == 0) return;
        if (compressing) {
            z.next_in = nullptr;
            z.avail_in = 0;
            pump(Z_SYNC_FLUSH);
            deflateReset(&z);
            compressing = false;
        }
        WriteZeroRows(band.data, used, zeroRows, rowBytes);
        zeroRows = 0;
    };
    const uint32_t* previous = reinterpret_cast<const uint32_t*>(above);
    for (int y = first; y < first + rows; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        band.length += rowBytes;
        if (previous && std::memcmp(row, previous, size_t(width) * 4) == 0) {
            band.adler = uint32_t(adler32_combine(band.adler, zeroRowAdler, z_off_t(rowBytes)));
            ++zeroRows;
            continue;
        }
        writeZeroRows();
        FilterRow(row, previous, width, filtered.data());
        previous = row;
        band.adler = uint32_t(adler32(band.adler, filtered.data(), uInt(rowBytes)));
        z.next_in = filtered.data();
        z.avail_in = uInt(rowBytes);
        pump(Z_NO_FLUSH);
        compressing = true;
    }
    writeZeroRows();
    // A band that goes on ends on a byte boundary, so the next one's data
    // joins it; the last one ends the stream.
    z.next_in = nullptr;
    z.avail_in = 0;
    if (last || compressing) pump(last ? Z_FINISH : Z_SYNC_FLUSH);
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
