// A TrueType font file that holds only the glyphs a document uses, for
// embedding in a PDF. Glyph numbers stay as they were (the glyphs left out
// become empty), so text written with the full font's glyph numbers shows
// the same with the subset.
#pragma once

#include <QByteArray>
#include <functional>
#include <string>
#include <vector>

namespace vx::pdf {

// `table(tag)` gives a table of the font (empty when it has none, as
// QRawFont::fontTable does). The tables are read as untrusted bytes: every
// offset and length is checked against the table's size. Composite glyphs
// keep the glyphs they are built of. Returns the font file, or an empty
// string when the font has no TrueType outlines or its tables are damaged.
std::string TrueTypeSubset(const std::function<QByteArray(const char* tag)>& table, const std::vector<bool>& used);

}  // namespace vx::pdf
