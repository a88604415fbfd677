/*
 * Formats PDF tokens (numbers, hexadecimal strings, names) and builds a whole PDF file in one
 * buffer. Reserve hands out object numbers, and Object and Stream append objects in any order,
 * each recording its byte offset through Start. Finish writes the cross-reference table and
 * trailer from those offsets and hands the bytes over. Every reserved number must be written
 * before Finish, which throws otherwise.
 */
#include "platform/PdfWriter.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <new>
#include <stdexcept>

namespace vx::pdf {

namespace {

// Readers need only take numbers of about this size; larger coordinates
// (a hostile design's) are held to it.
constexpr double kMaxNumber = 32767.0 * 1024;

}  // namespace

void Int(std::string& out, int64_t v) {
    char buf[24];
    // 24 bytes hold any int64_t (at most 19 digits and a sign), so to_chars cannot run out of
    // room.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void Num(std::string& out, double v) {
    // NaN and infinities become 0, so a bad coordinate never yields an unreadable token.
    if (!std::isfinite(v)) v = 0;
    v = std::clamp(v, -kMaxNumber, kMaxNumber);
    const double r = std::round(v);
    // Values within half a thousandth of an integer print as that integer, so 2.0003 gives "2".
    if (std::fabs(v - r) < 0.0005) {
        Int(out, int64_t(r));
        return;
    }
    // Thousandths as an integer, then the point put in.
    int64_t m = std::llround(v * 1000);
    // The sign goes first and the magnitude after, because m / 1000 is 0 for -0.5 and would lose
    // the sign. For example, -1.25 gives m = -1250, then "-" and "1", and frac 250 trims to "25",
    // giving "-1.25".
    if (m < 0) {
        out += '-';
        m = -m;
    }
    Int(out, m / 1000);
    int frac = int(m % 1000);
    // Rounding can land on a whole thousand: 2.9995 is not within the integer tolerance, but m =
    // 3000, so it prints "3".
    if (frac == 0) return;
    char digits[4] = {char('0' + frac / 100), char('0' + frac / 10 % 10), char('0' + frac % 10), 0};
    int n = 3;
    while (n > 0 && digits[n - 1] == '0') --n;
    out += '.';
    out.append(digits, size_t(n));
}

void Hex16(std::string& out, const uint16_t* values, size_t count) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '<';
    const size_t at = out.size();
    // Grows the string once, then fills it through a pointer, four digits per value, so 0x00FE
    // gives "00FE".
    out.resize(at + count * 4);
    char* p = out.data() + at;
    for (size_t i = 0; i < count; ++i) {
        const uint16_t v = values[i];
        *p++ = kHex[v >> 12];
        *p++ = kHex[(v >> 8) & 15];
        *p++ = kHex[(v >> 4) & 15];
        *p++ = kHex[v & 15];
    }
    out += '>';
}

void TextString(std::string& out, std::u16string_view text) {
    std::vector<uint16_t> units;
    units.reserve(text.size() + 1);
    // The leading FEFF marks the string as UTF-16BE. The code units are copied unchanged, so
    // surrogate pairs stay as two units.
    units.push_back(0xFEFF);
    for (char16_t c : text) units.push_back(uint16_t(c));
    Hex16(out, units.data(), units.size());
}

std::string Name(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "/";
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes outside printable ASCII, the delimiters and '#' itself become #hh, so a space
        // gives "#20" and "A B" gives "/A#20B".
        const bool regular = c > 0x20 && c < 0x7F && std::string_view("()<>[]{}/%#").find(char(c)) == std::string_view::npos;
        if (regular) {
            out += char(c);
        } else {
            out += '#';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string Deflate(std::string_view data) {
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) throw std::bad_alloc();
    std::string out;
    // deflateBound is the worst-case size, so one Z_FINISH call over the whole input must reach
    // Z_STREAM_END. Any other result throws.
    out.resize(deflateBound(&z, uLong(data.size())));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = deflate(&z, Z_FINISH);
    const size_t written = z.total_out;
    deflateEnd(&z);
    if (rc != Z_STREAM_END) throw std::runtime_error("compressing a stream failed");
    out.resize(written);
    return out;
}

Document::Document() {
    out_.reserve(1 << 16);
    // The comment of high bytes marks the file as binary for transfer tools.
    out_ += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
}

// Object numbers start at 1, and each is the new size of offsets_. Its slot stays 0 until the
// object is written, which the header makes impossible as a real offset.
int Document::Reserve() {
    offsets_.push_back(0);
    return int(offsets_.size());
}

void Document::Start(int id) {
    if (id < 1 || size_t(id) > offsets_.size()) throw std::logic_error("object number was not reserved");
    offsets_[size_t(id) - 1] = out_.size();
    Int(out_, id);
    out_ += " 0 obj\n";
}

void Document::Object(int id, std::string_view body) {
    Start(id);
    out_ += body;
    out_ += "\nendobj\n";
}

// /Length is the size of the bytes actually written, which is the compressed size when `compress`
// is set.
void Document::Stream(int id, std::string_view dict, std::string_view data, bool compress) {
    std::string packed;
    if (compress) packed = Deflate(data);
    const std::string_view bytes = compress ? std::string_view(packed) : data;
    Start(id);
    out_ += "<<";
    out_ += dict;
    if (compress) out_ += "/Filter/FlateDecode";
    out_ += "/Length ";
    Int(out_, int64_t(bytes.size()));
    out_ += ">>\nstream\n";
    out_ += bytes;
    out_ += "\nendstream\nendobj\n";
}

QByteArray Document::Finish(int root, int info) {
    const uint64_t xref = out_.size();
    out_ += "xref\n0 ";
    Int(out_, int64_t(offsets_.size()) + 1);
    // Entry 0 is the head of the free list, with generation 65535. Every later entry is exactly 20
    // bytes: a 10-digit offset, a 5-digit generation, "n" and a space plus newline ending.
    out_ += "\n0000000000 65535 f \n";
    char entry[32];
    for (const uint64_t at : offsets_) {
        if (at == 0) throw std::logic_error("an object was reserved but not written");
        std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(at));
        out_.append(entry, 20);
    }
    // /Size counts entry 0 as well, so it is the highest object number plus one.
    out_ += "trailer\n<</Size ";
    Int(out_, int64_t(offsets_.size()) + 1);
    out_ += "/Root ";
    Int(out_, root);
    out_ += " 0 R/Info ";
    Int(out_, info);
    out_ += " 0 R>>\nstartxref\n";
    Int(out_, int64_t(xref));
    out_ += "\n%%EOF\n";
    QByteArray bytes(out_.data(), qsizetype(out_.size()));
    // Swapping with an empty string frees the buffer's memory, not just its contents.
    std::string().swap(out_);
    return bytes;
}

}  // namespace vx::pdf
