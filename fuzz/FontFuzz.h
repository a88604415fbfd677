// One pass of the font-subset check shared by the fuzz target and its seed
// test. The input (behind the mark "TTFS") is a count n of glyphs, n bits
// of which glyphs are used, then tables as a 4-byte tag, a 32-bit
// little-endian length and the bytes; a cut table ends the list. The subset
// must be refused or come out as a well-formed font file.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/TrueTypeSubset.h"

namespace vxfuzz {

// Empty when the bytes behaved, else what went wrong.
inline std::string CheckFontSubset(const uint8_t* data, size_t size) {
    if (size < 1) return {};
    const size_t glyphs = data[0];
    size_t at = 1;
    std::vector<bool> used(glyphs, false);
    for (size_t g = 0; g < glyphs && at + g / 8 < size; ++g) used[g] = (data[at + g / 8] >> (g % 8)) & 1;
    at += (glyphs + 7) / 8;
    std::map<std::string, QByteArray> tables;
    while (at + 8 <= size) {
        const std::string tag(reinterpret_cast<const char*>(data + at), 4);
        uint32_t length = 0;
        std::memcpy(&length, data + at + 4, 4);
        at += 8;
        if (length > size - at) break;
        tables[tag] = QByteArray(reinterpret_cast<const char*>(data + at), qsizetype(length));
        at += length;
    }
    const std::string file = vx::pdf::TrueTypeSubset(
        [&](const char* tag) {
            const auto it = tables.find(tag);
            return it == tables.end() ? QByteArray() : it->second;
        },
        used);
    if (file.empty()) return {};
    if (file.size() % 4 != 0) return "a subset's length is not a multiple of four";
    if (file.size() < 12 || std::memcmp(file.data(), "\0\1\0\0", 4) != 0) return "a subset does not start as a font file";
    return {};
}

}  // namespace vxfuzz
