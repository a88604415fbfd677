/*
 * Builds indented JSON text in out_, one entry per line. Key runs before every value: it puts the
 * comma, newline and indent in place and writes the key. hasItems_ holds one entry per open
 * container, pushed by BeginObject or BeginArray and popped by the matching End call, so each
 * Begin needs its End in order. With a writer, Key passes out_ on whenever it has reached kPiece
 * bytes, and Finish passes on what is left. Without one, the text stays in out_ for str().
 */
#include "model/DumpContext.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// The bytes a JSON string cannot hold as they are.
constexpr auto kEscaped = [] {
    // Control bytes below 0x20, the double quote and the backslash are marked. Bytes from 0x80 up
    // are not marked, so UTF-8 text is copied through unchanged.
    std::array<bool, 256> t{};
    for (int c = 0; c < 0x20; ++c) t[size_t(c)] = true;
    t['"'] = t['\\'] = true;
    return t;
}();

}  // namespace

void CDumpContext::Quote(std::string& out, std::string_view s) {
    out += '"';
    // Runs of plain characters go in whole; only what needs escaping is
    // looked at one by one.
    size_t run = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (!kEscaped[c]) continue;
        // Copies the plain run before this byte in one append. The next run starts just after it.
        // For a"b, this appends a, writes \", sets run to 2, and the final append adds b.
        out.append(s.data() + run, i - run);
        run = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(c));
                out += buf;
            }
        }
    }
    out.append(s.data() + run, s.size() - run);
    out += '"';
}

void CDumpContext::Number(int64_t v) {
    char buf[24];
    // 24 bytes is enough for any int64_t, which needs at most 20 characters including the sign.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, size_t(r.ptr - buf));
}

void CDumpContext::Finish() {
    // Does nothing without a writer, so str() still holds the whole text.
    if (!writer_ || out_.empty()) return;
    writer_(out_);
    out_.clear();
}

void CDumpContext::Key(std::string_view key) {
    // Every value starts here: a good place to pass a full piece on.
    if (writer_ && out_.size() >= kPiece) Finish();
    // At top level the stack is empty, so nothing comes before the value. Inside a container, only
    // entries after the first get a comma, and each entry gets its own line indented two spaces
    // per open container. At depth 2 that is four spaces.
    if (!hasItems_.empty()) {
        if (hasItems_.back()) out_ += ',';
        hasItems_.back() = 1;
        out_ += '\n';
        out_.append(hasItems_.size() * 2, ' ');
    }
    // Array elements pass an empty key and get no "key": prefix.
    if (!key.empty()) {
        Quote(out_, key);
        out_ += ": ";
    }
}

void CDumpContext::Field(std::string_view key, int64_t v) {
    Key(key);
    Number(v);
}

void CDumpContext::Field(std::string_view key, double v) {
    Key(key);
    // JSON has no NaN or infinity, so these become null.
    if (!std::isfinite(v)) {
        out_ += "null";
        return;
    }
    char buf[32];
    // 17 significant digits is enough to read back the same double.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    // Locale-independent: %g may use a comma in some locales.
    for (char* p = buf; *p; ++p)
        if (*p == ',') *p = '.';
    out_ += buf;
}

void CDumpContext::Field(std::string_view key, bool v) {
    Key(key);
    out_ += v ? "true" : "false";
}

void CDumpContext::Field(std::string_view key, std::string_view v) {
    Key(key);
    Quote(out_, v);
}

void CDumpContext::Field(std::string_view key, const CRect& r) {
    Key(key);
    out_ += '[';
    Number(r.left);
    out_ += ", ";
    Number(r.top);
    out_ += ", ";
    Number(r.right);
    out_ += ", ";
    Number(r.bottom);
    out_ += ']';
}

void CDumpContext::Null(std::string_view key) {
    Key(key);
    out_ += "null";
}

void CDumpContext::BeginObject(std::string_view key) {
    Key(key);
    out_ += '{';
    hasItems_.push_back(0);
}

void CDumpContext::EndObject() {
    // A container with no entries closes on the same line as {}. Otherwise the closing brace gets
    // its own line, one level less indented.
    const bool had = hasItems_.back();
    hasItems_.pop_back();
    if (had) {
        out_ += '\n';
        out_.append(hasItems_.size() * 2, ' ');
    }
    out_ += '}';
    // Closing the outermost object ends the text with a newline. EndArray adds none.
    if (hasItems_.empty()) out_ += '\n';
}

void CDumpContext::BeginArray(std::string_view key) {
    Key(key);
    out_ += '[';
    hasItems_.push_back(0);
}

void CDumpContext::EndArray() {
    const bool had = hasItems_.back();
    hasItems_.pop_back();
    if (had) {
        out_ += '\n';
        out_.append(hasItems_.size() * 2, ' ');
    }
    out_ += ']';
}
