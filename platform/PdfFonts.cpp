/*
 * Turns the faces that text is drawn in into embedded PDF fonts, each one a Type0 font over a
 * CIDFontType2 whose codes are the face's own glyph numbers. Get identifies a face by its tables,
 * or refuses it, and reserves the font's object number up front, so the content stream can name
 * the font by resource before anything is written. Use and MapCharacters then record which glyphs
 * were drawn and what text each stands for. Write runs once, after all drawing. From those records
 * it writes each face's subset font file, descriptor, widths and ToUnicode table, and returns the
 * page's font resource entries.
 */
#include "platform/PdfFonts.h"

#include <cmath>

#include "platform/PdfWriter.h"
#include "platform/TrueTypeSubset.h"

namespace vx::pdf {

namespace {

// The tables that make a face embeddable as TrueType outlines.
bool HasOutlines(const QRawFont& raw) {
    return raw.isValid() && !raw.fontTable("head").isEmpty() && !raw.fontTable("loca").isEmpty() &&
           !raw.fontTable("maxp").isEmpty() && !raw.fontTable("glyf").isEmpty();
}

int GlyphCount(const QRawFont& raw) {
    const QByteArray maxp = raw.fontTable("maxp");
    // numGlyphs is the big-endian 16-bit value at byte 4 of 'maxp'. A table shorter than 6 bytes
    // counts as 0 glyphs, which Get refuses.
    return maxp.size() >= 6 ? (uint8_t(maxp[4]) << 8) | uint8_t(maxp[5]) : 0;
}

// The face's PostScript name from its 'name' table (untrusted: every
// offset is checked), or "Face" when it has none.
std::string PostScriptName(const QRawFont& raw) {
    const QByteArray t = raw.fontTable("name");
    const auto u16 = [&](qsizetype at) { return (uint8_t(t[at]) << 8) | uint8_t(t[at + 1]); };
    if (t.size() < 6) return "Face";
    // The header holds the record count at byte 2 and the start of the string storage at byte 4.
    // Records of 12 bytes follow from byte 6: platform at +0, name id at +6, length at +8 and
    // string offset at +10.
    const qsizetype count = u16(2), strings = u16(4);
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype rec = 6 + i * 12;
        if (rec + 12 > t.size()) break;
        const int platform = u16(rec), id = u16(rec + 6);
        const qsizetype length = u16(rec + 8), offset = strings + u16(rec + 10);
        if (id != 6 || offset + length > t.size()) continue;
        std::string name;
        // Platforms 0 and 3 store UTF-16BE, while the others are read one byte per character. Only
        // letters, digits and '-' are kept, and the name is cut to 100 characters.
        const bool wide = platform == 0 || platform == 3;
        for (qsizetype k = 0; k + (wide ? 1 : 0) < length; k += wide ? 2 : 1) {
            const int c = wide ? u16(offset + k) : uint8_t(t[offset + k]);
            if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-') name += char(c);
        }
        if (!name.empty()) return name.substr(0, 100);
    }
    return "Face";
}

// The face's name in the document: six capitals mark a font file that holds
// part of the face's glyphs.
std::string FaceName(const QRawFont& raw, size_t index) {
    std::string name;
    // The index is written as base-26 digits, least significant first. Index 0 gives AAAAAA, and
    // index 27 gives BBAAAA.
    for (int i = 0; i < 6; ++i) name += char('A' + (index / size_t(std::pow(26, i))) % 26);
    return name + '+' + PostScriptName(raw);
}

std::string ToUnicodeCMap(const FontSet::Face& face) {
    std::string cmap =
        "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
        "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
    std::vector<uint16_t> glyphs;
    for (size_t g = 0; g < face.text.size() && g <= 0xFFFF; ++g)
        if (!face.text[g].empty()) glyphs.push_back(uint16_t(g));
    // Mappings are written in bfchar blocks of at most 100 entries, so 250 mapped glyphs become
    // blocks of 100, 100 and 50.
    for (size_t at = 0; at < glyphs.size(); at += 100) {
        const size_t n = std::min<size_t>(100, glyphs.size() - at);
        Int(cmap, int64_t(n));
        cmap += " beginbfchar\n";
        for (size_t i = at; i < at + n; ++i) {
            Hex16(cmap, &glyphs[i], 1);
            const std::u16string& s = face.text[glyphs[i]];
            std::vector<uint16_t> units(s.begin(), s.end());
            Hex16(cmap, units.data(), units.size());
            cmap += '\n';
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
    return cmap;
}

}  // namespace

FontSet::Face* FontSet::Get(const QRawFont& raw, Document& doc) {
    // The face's identity from its own tables (the header holds the file's
    // checksum and dates); a fallback face may have no family name to ask.
    const QByteArray key = raw.fontTable("head") + raw.fontTable("hhea") + raw.fontTable("maxp") +
                           QByteArray::number(int(raw.weight())) + ' ' + QByteArray::number(int(raw.style()));
    // A face that was refused before stays refused without its tables being checked again.
    if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
    if (auto it = refused_.find(key); it != refused_.end()) return nullptr;
    const int glyphs = GlyphCount(raw);
    if (!HasOutlines(raw) || glyphs < 1) {
        refused_.emplace(key, true);
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->raw = raw;
    face->resource = 'F';
    // The resource name is the face's position in order_, so F0 is the first accepted face. Write
    // walks the faces in this same order.
    face->resource += std::to_string(order_.size());
    face->object = doc.Reserve();
    // Both arrays are indexed by glyph number, so glyphs at or past the glyph count are ignored by
    // Use and MapCharacters.
    face->used.assign(size_t(glyphs), false);
    face->text.resize(size_t(glyphs));
    Face* out = face.get();
    order_.push_back(out);
    faces_.emplace(key, std::move(face));
    return out;
}

void FontSet::Use(Face& face, const quint32* glyphs, qsizetype count, const QChar* chars) {
    for (qsizetype i = 0; i < count; ++i) {
        const quint32 g = glyphs[i];
        if (g >= face.used.size()) continue;
        face.used[g] = true;
        // The first character recorded for a glyph is kept, and later uses never replace it.
        if (chars && face.text[g].empty()) face.text[g] = std::u16string(1, chars[i].unicode());
    }
}

void FontSet::MapCharacters(Face& face, const QString& text) {
    // Surrogate pairs stay together: one glyph stands for both halves.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString part = text.mid(i, n);
        const QList<quint32> glyphs = face.raw.glyphIndexesForString(part);
        // A mapping is recorded only when the character, or the surrogate pair, yields exactly one
        // real glyph that has no text yet.
        if (glyphs.size() == 1 && glyphs[0] > 0 && glyphs[0] < face.text.size() && face.text[glyphs[0]].empty())
            face.text[glyphs[0]] = std::u16string(reinterpret_cast<const char16_t*>(part.utf16()), size_t(n));
        i += n;
    }
}

std::string FontSet::Write(Document& doc) {
    std::string resources;
    size_t index = 0;
    for (Face* face : order_) {
        const QRawFont& raw = face->raw;
        const double em = raw.pixelSize() > 0 ? raw.pixelSize() : 1;
        // Advances are in pixels at the face's pixel size, so `unit` converts them to thousandths
        // of the em. At pixel size 50, an advance of 25 becomes 500.
        const double unit = 1000.0 / em;
        const std::string name = Name(FaceName(raw, index++));

        // Widths of the glyphs used, in thousandths of the em.
        QList<quint32> glyphs;
        for (size_t g = 0; g < face->used.size(); ++g)
            if (face->used[g]) glyphs.push_back(quint32(g));
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
        std::string widths = "[";
        for (qsizetype i = 0; i < glyphs.size() && i < advances.size(); ++i) {
            // Each entry has the form "glyph [width]". Since CIDToGIDMap is Identity, the CID is
            // the glyph number.
            Int(widths, glyphs[i]);
            widths += '[';
            Num(widths, advances[i].x() * unit);
            widths += ']';
        }
        widths += ']';

        const std::string file = TrueTypeSubset([&](const char* tag) { return raw.fontTable(tag); }, face->used);
        const int descendant = doc.Reserve(), descriptor = doc.Reserve(), toUnicode = doc.Reserve();
        int fontFile = 0;
        // When the subset comes out empty, the descriptor is written without a FontFile2.
        if (!file.empty()) {
            fontFile = doc.Reserve();
            std::string dict = "/Length1 ";
            Int(dict, int64_t(file.size()));
            doc.Stream(fontFile, dict, file, true);
        }
        std::string d = "<</Type/FontDescriptor/FontName" + name + "/Flags 4/FontBBox[";
        const QByteArray head = raw.fontTable("head");
        const double upem = raw.unitsPerEm() > 0 ? raw.unitsPerEm() : 1000;
        if (head.size() >= 54) {
            // The head table's xMin, yMin, xMax and yMax sit at bytes 36 to 43, in font units.
            // They are scaled to the 1000-unit glyph space.
            for (int at = 36; at < 44; at += 2) {
                const auto v = int16_t((uint8_t(head[at]) << 8) | uint8_t(head[at + 1]));
                Num(d, v * 1000.0 / upem);
                d += ' ';
            }
        } else {
            d += "0 0 1000 1000";
        }
        d += "]/ItalicAngle 0/Ascent ";
        Num(d, raw.ascent() * unit);
        d += "/Descent ";
        Num(d, -raw.descent() * unit);
        d += "/CapHeight ";
        Num(d, raw.capHeight() * unit);
        d += "/StemV 80";
        if (fontFile) {
            d += "/FontFile2 ";
            Int(d, fontFile);
            d += " 0 R";
        }
        d += ">>";
        doc.Object(descriptor, d);

        std::string cid = "<</Type/Font/Subtype/CIDFontType2/BaseFont" + name +
                          "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor ";
        Int(cid, descriptor);
        cid += " 0 R/CIDToGIDMap/Identity/DW 0/W" + widths + ">>";
        doc.Object(descendant, cid);
        doc.Stream(toUnicode, "", ToUnicodeCMap(*face), true);

        // Identity-H matches the two-byte glyph codes the content stream writes with Hex16. The
        // Type0 dictionary goes into the object reserved by Get, which the page resources point
        // to.
        std::string type0 = "<</Type/Font/Subtype/Type0/BaseFont" + name + "/Encoding/Identity-H/DescendantFonts[";
        Int(type0, descendant);
        type0 += " 0 R]/ToUnicode ";
        Int(type0, toUnicode);
        type0 += " 0 R>>";
        doc.Object(face->object, type0);

        resources += '/';
        resources += face->resource;
        resources += ' ';
        Int(resources, face->object);
        resources += " 0 R";
    }
    return resources;
}

}  // namespace vx::pdf
