#include "platform/TrueTypeSubset.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vx::pdf {

namespace {

uint16_t U16(const QByteArray& b, qsizetype at) {
    return uint16_t((uint8_t(b[at]) << 8) | uint8_t(b[at + 1]));
}

uint32_t U32(const QByteArray& b, qsizetype at) {
    return (uint32_t(U16(b, at)) << 16) | U16(b, at + 2);
}

void Put16(std::string& out, uint32_t v) {
    out += char((v >> 8) & 0xFF);
    out += char(v & 0xFF);
}

void Put32(std::string& out, uint32_t v) {
    Put16(out, v >> 16);
    Put16(out, v & 0xFFFF);
}

uint32_t Checksum(std::string_view data) {
    uint32_t sum = 0;
    for (size_t i = 0; i < data.size(); i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k) word = (word << 8) | (i + k < data.size() ? uint8_t(data[i + k]) : 0);
        sum += word;
    }
    return sum;
}

// The tables a TrueType font embedded for glyph drawing needs; the
// character map and names are not read through a PDF's glyph numbers, and
// the hinting programs are left out: readers draw the outlines as they
// are, scaled smoothly at every zoom, as the page was drawn.
constexpr const char* kTables[] = {"glyf", "head", "hhea", "hmtx", "loca", "maxp"};

// Start and end of each glyph's data in 'glyf', from 'loca' (checked).
bool GlyphRanges(const QByteArray& loca, const QByteArray& glyf, bool longOffsets, int glyphs,
                 std::vector<std::pair<uint32_t, uint32_t>>& out) {
    const qsizetype entry = longOffsets ? 4 : 2;
    if (glyphs < 1 || loca.size() < (qsizetype(glyphs) + 1) * entry) return false;
    out.resize(size_t(glyphs));
    const auto at = [&](int i) -> uint32_t { return longOffsets ? U32(loca, i * 4) : uint32_t(U16(loca, i * 2)) * 2; };
    for (int g = 0; g < glyphs; ++g) {
        const uint32_t a = at(g), b = at(g + 1);
        if (a > b || b > uint32_t(glyf.size())) return false;
        out[size_t(g)] = {a, b};
    }
    return true;
}

// Adds the glyphs a composite glyph is built of to `keep` (and to `todo`).
void Components(const QByteArray& glyf, std::pair<uint32_t, uint32_t> range, std::vector<bool>& keep,
                std::vector<int>& todo) {
    const qsizetype end = range.second;
    if (range.second - range.first < 10 || int16_t(U16(glyf, range.first)) >= 0) return;
    qsizetype at = qsizetype(range.first) + 10;
    for (;;) {
        if (at + 4 > end) return;
        const uint16_t flags = U16(glyf, at), glyph = U16(glyf, at + 2);
        if (glyph < keep.size() && !keep[glyph]) {
            keep[glyph] = true;
            todo.push_back(glyph);
        }
        at += 4 + ((flags & 0x0001) ? 4 : 2);
        if (flags & 0x0008) at += 2;
        else if (flags & 0x0040) at += 4;
        else if (flags & 0x0080) at += 8;
        if (!(flags & 0x0020)) return;
    }
}

}  // namespace

std::string TrueTypeSubset(const std::function<QByteArray(const char* tag)>& table, const std::vector<bool>& used) {
    QByteArray head = table("head");
    const QByteArray maxp = table("maxp"), loca = table("loca"), glyf = table("glyf");
    if (head.size() < 54 || maxp.size() < 6 || loca.isEmpty() || glyf.isEmpty()) return {};
    const bool longOffsets = int16_t(U16(head, 50)) == 1;
    const int glyphs = U16(maxp, 4);
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    if (!GlyphRanges(loca, glyf, longOffsets, glyphs, ranges)) return {};

    // Glyph 0 (the missing glyph) always stays; composites keep their parts.
    std::vector<bool> keep(size_t(glyphs), false);
    std::vector<int> todo;
    keep[0] = true;
    todo.push_back(0);
    for (size_t g = 1; g < used.size() && g < keep.size(); ++g)
        if (used[g] && !keep[g]) keep[g] = true, todo.push_back(int(g));
    while (!todo.empty()) {
        const int g = todo.back();
        todo.pop_back();
        Components(glyf, ranges[size_t(g)], keep, todo);
    }

    // The new outline data with long offsets.
    std::string newGlyf, newLoca;
    for (int g = 0; g < glyphs; ++g) {
        Put32(newLoca, uint32_t(newGlyf.size()));
        if (!keep[size_t(g)]) continue;
        const auto [a, b] = ranges[size_t(g)];
        newGlyf.append(glyf.constData() + a, b - a);
        while (newGlyf.size() % 4) newGlyf += '\0';
    }
    Put32(newLoca, uint32_t(newGlyf.size()));
    // Long offsets; the file's checksum adjustment is left at zero.
    head[50] = 0;
    head[51] = 1;
    std::memset(head.data() + 8, 0, 4);

    struct Entry {
        const char* tag;
        std::string data;
    };
    std::vector<Entry> tables;
    for (const char* tag : kTables) {
        std::string data;
        if (std::strcmp(tag, "glyf") == 0) data = std::move(newGlyf);
        else if (std::strcmp(tag, "loca") == 0) data = std::move(newLoca);
        else if (std::strcmp(tag, "head") == 0) data.assign(head.constData(), size_t(head.size()));
        else {
            const QByteArray t = table(tag);
            data.assign(t.constData(), size_t(t.size()));
        }
        if (!data.empty()) tables.push_back({tag, std::move(data)});
    }
    const uint16_t count = uint16_t(tables.size());
    uint16_t power = 1, log2 = 0;
    while (power * 2 <= count) power *= 2, ++log2;
    std::string out;
    Put32(out, 0x00010000);
    Put16(out, count);
    Put16(out, power * 16u);
    Put16(out, log2);
    Put16(out, count * 16u - power * 16u);
    uint32_t offset = 12 + 16 * uint32_t(count);
    for (const Entry& e : tables) {  // kTables is in tag order
        out.append(e.tag, 4);
        Put32(out, Checksum(e.data));
        Put32(out, offset);
        Put32(out, uint32_t(e.data.size()));
        offset += uint32_t((e.data.size() + 3) & ~size_t(3));
    }
    for (const Entry& e : tables) {
        out += e.data;
        while (out.size() % 4) out += '\0';
    }
    return out;
}

}  // namespace vx::pdf
