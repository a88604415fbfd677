// Writing a PNG image band by band, the bands encoded on as many threads as
// there are: EncodePngBand filters and compresses the rows of one band on
// its own, into a piece of the image's one compressed stream (the piece ends
// on a byte boundary, so pieces join), and PngWriter puts the pieces
// together in order into the file: signature, header, resolution, the
// compressed data in IDAT chunks, end. Memory is needed for the bands in
// flight only, whatever the image's height.
//
// Rows are 8-bit RGB, filtered with the "up" filter (each byte less the one
// above it; a band is handed the row above it), compressed with zlib's
// fastest level, which on drawings (long runs of one colour) gives files
// somewhat larger than the default level in a fraction of the time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class QImage;

namespace vx {

class SaveStream;

// One band of rows, filtered and compressed.
struct PngBand {
    std::vector<uint8_t> data;  // deflate data; byte-aligned, or the stream's end
    uint32_t adler = 1;         // Adler-32 of the filtered rows
    uint64_t length = 0;        // bytes of filtered rows
    int rows = 0;
};

// Encodes rows [first, first + rows) of `image` (Format_RGB32). `above` is
// the image's row just above the band (rgb32 words, the image's width),
// null for the image's first band; `last` says that the band ends the image.
PngBand EncodePngBand(const QImage& image, int first, int rows, const uint8_t* above, bool last);

class PngWriter {
public:
    // Starts an 8-bit RGB image of `width` x `height` pixels with a
    // resolution of `dotsPerMeter`.
    PngWriter(SaveStream& out, int width, int height, int dotsPerMeter);

    bool ok() const { return error_.empty(); }
    // Why the image could not be written (empty while all is well; a failed
    // write of the stream is the stream's own error).
    const std::string& error() const { return error_; }

    // Appends the next band (in order from the top). Returns ok() and that
    // the stream took the bytes.
    bool Append(const PngBand& band);
    // Ends the image once every row was appended. Returns as Append.
    bool Finish();

private:
    void Chunk(const char* type, const uint8_t* data, size_t size);
    void Flush(bool all);

    SaveStream& out_;
    int width_;
    int rowsLeft_;
    uint32_t adler_ = 1;
    // Compressed bytes gathered into IDAT chunks of up to kChunk bytes.
    std::vector<uint8_t> pending_;
    std::string error_;
};

}  // namespace vx
