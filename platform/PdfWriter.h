// The bytes of a PDF document: numbered objects written one after another
// into one buffer, streams compressed with zlib, and the cross-reference
// table and trailer at the end. CPdfDC (platform/PdfDC.h) draws with it;
// it knows nothing of drawing.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx::pdf {

// Appends `v` as a PDF number: integers without a point, other values with
// at most three decimals (trailing zeros dropped). Values beyond the range
// a reader must accept are held to it.
void Num(std::string& out, double v);
// Appends `v` as an integer.
void Int(std::string& out, int64_t v);
// Appends a text string: UTF-16BE with its byte order mark, in hexadecimal.
void TextString(std::string& out, std::u16string_view text);
// Appends "<hhhh...>": each value as four hexadecimal digits.
void Hex16(std::string& out, const uint16_t* values, size_t count);
// A name object ("/Name"): characters outside the regular ones are escaped.
std::string Name(std::string_view name);

// zlib-compresses `data` (the fastest level; the drawing's streams compress
// well at it).
std::string Deflate(std::string_view data);

class Document {
public:
    Document();

    // A new object number (its object is written later with Begin/End or
    // Object/Stream).
    int Reserve();
    // Writes object `id` with the dictionary or value `body`.
    void Object(int id, std::string_view body);
    // Writes object `id` as a stream: `dict` holds the dictionary's entries
    // other than /Length and /Filter; with `compress` the data is deflated.
    void Stream(int id, std::string_view dict, std::string_view data, bool compress);
    // The whole file; `root` and `info` are the catalogue's and the document
    // information's objects. Every reserved object must have been written.
    QByteArray Finish(int root, int info);

private:
    void Start(int id);

    std::string out_;
    std::vector<uint64_t> offsets_;  // per object number - 1; 0 = not written
};

}  // namespace vx::pdf
