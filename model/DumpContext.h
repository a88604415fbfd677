// Writes a readable, stable JSON description of a design (fields in their
// stored order, one per line) for `vexelwork dump` and for diffing designs.
// Collected in one string, or handed to a writer piece by piece as it is
// made (the JSON of a big design is several times its file): the bytes are
// the same either way.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Geometry.h"

class CDumpContext {
public:
    using Writer = std::function<void(std::string_view)>;
    // Collects the whole text; str() gives it.
    CDumpContext() = default;
    // Hands the text to `writer` in pieces of about kPiece bytes as it is
    // made; Finish() hands over the rest.
    explicit CDumpContext(Writer writer) : writer_(std::move(writer)) { out_.reserve(kPiece + 4096); }
    static constexpr size_t kPiece = 64 * 1024;

    void Field(std::string_view key, int64_t v);
    void Field(std::string_view key, int v) { Field(key, int64_t(v)); }
    void Field(std::string_view key, uint32_t v) { Field(key, int64_t(v)); }
    void Field(std::string_view key, double v);
    void Field(std::string_view key, bool v);
    void Field(std::string_view key, std::string_view v);
    void Field(std::string_view key, const char* v) { Field(key, std::string_view(v)); }
    void Field(std::string_view key, const std::string& v) { Field(key, std::string_view(v)); }
    // A rectangle as [left, top, right, bottom].
    void Field(std::string_view key, const CRect& r);
    void Null(std::string_view key);

    // Nested objects and arrays; an empty key inside an array.
    void BeginObject(std::string_view key = {});
    void EndObject();
    void BeginArray(std::string_view key = {});
    void EndArray();

    const std::string& str() const { return out_; }
    // Hands what is left to the writer (nothing without one).
    void Finish();

private:
    void Key(std::string_view key);
    void Number(int64_t v);
    static void Quote(std::string& out, std::string_view s);

    Writer writer_;
    std::string out_;
    // Per open container: 1 when something was written into it.
    std::vector<uint8_t> hasItems_;
};
