// Which check an input goes to: a bitmap file image starts with "BM", a
// catalogue file with "HCAT", a clipboard block behind the mark "VXOB",
// font tables to subset behind "TTFS";
// anything else is read as a design file. The
// fuzz target and the corpus tests route the same way, so a seed tested as a
// design is one the fuzzer reads as a design.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vxfuzz {

enum class Reader { kDesign, kBitmap, kCatalogue, kObjectBlock, kFontTables };

inline Reader ReaderFor(const uint8_t* data, size_t size) {
    if (size >= 4 && std::memcmp(data, "HCAT", 4) == 0) return Reader::kCatalogue;
    if (size >= 4 && std::memcmp(data, "VXOB", 4) == 0) return Reader::kObjectBlock;
    if (size >= 4 && std::memcmp(data, "TTFS", 4) == 0) return Reader::kFontTables;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return Reader::kBitmap;
    return Reader::kDesign;
}

}  // namespace vxfuzz
