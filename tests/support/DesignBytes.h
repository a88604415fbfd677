// A design file written byte by byte, without the program's writer: the
// window object, a page of plain and embedded objects, the page object and
// the document trailer. Each tagged record takes either the current tag
// (0xBACDCD00 | version) or the older form, the name hash of a class of
// the record's class line, so one builder gives a file in an older form
// and the file the program must write for it.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/TestSupport.h"

namespace vxtest {

// h = h * 33 + (c << 8) over the signed characters, in 32 bits.
inline uint32_t NameHash(std::string_view name) {
    uint32_t h = 0;
    for (char c : name) h = h * 33 + (uint32_t(int32_t(static_cast<signed char>(c))) << 8);
    return h;
}

class DesignBytes {
public:
    // Kinds of tagged records, the key of `hashAs`.
    enum Record { kFrame, kPage, kPageObject, kLayers, kObject, kSnapSet, kGroup, kOle, kTitle, kDescription };
    // The class name whose hash tags a kind of record; kinds left out get
    // the current tag.
    std::map<Record, std::string> hashAs;

    struct Item {
        uint32_t number = 1;
        std::vector<uint8_t> storage;
        int32_t extentWidth = 0, extentHeight = 0;
    };

    Bytes out;

    void Tag(Record r, int version) {
        const auto it = hashAs.find(r);
        out.dw((it == hashAs.end() ? 0xBACDCD00u : NameHash(it->second)) | uint32_t(version));
    }

    // The class part of an object written in full; the object takes the
    // next index after it.
    void ClassPart(const std::string& name) {
        if (const auto it = classes_.find(name); it != classes_.end()) {
            out.w(uint16_t(0x8000 | it->second));
        } else {
            out.w(0xFFFF).w(0).w(uint16_t(name.size()));
            for (char c : name) out.b(uint8_t(c));
            classes_[name] = next_++;
        }
        ++next_;
    }

    void Value(std::string_view text) { out.tag(2).dw(0).s(text).dw(0).w(0).dw(0xA5A5A5A5); }

    void Window(std::string_view title, int width, int height) {
        out.s(title);
        ClassPart("CVexelFrameOb");
        Tag(kFrame, 2);
        out.s(title).w(uint16_t(width)).w(uint16_t(height)).dw(0x00020000).dw(0x00010000).dw(0x00040000);
        out.w(0);  // no local variables
        out.dw(0xFFFFFBFF);
    }

    void PageStart(int objects) {
        Tag(kPage, 1);
        out.s("").dw(6).w(0).dw(0x000A000A).dw(10).dw(10).dw(10).dw(10);
        for (int i = 0; i < 16; ++i) out.dw(0);
        out.w(uint16_t(objects));
    }

    // The common object record; `groupId` >= 0 adds a group record.
    void Common(std::string_view code, bool snapSet, int groupId = -1) {
        Tag(kObject, 8);
        out.s(code).w(10).w(20).w(110).w(70);
        Value("");
        Value("");
        out.dw(0).s("").dw(0);
        Value("1");
        Value("1");
        Value("");
        out.w(uint16_t(int16_t(groupId)));
        out.b(groupId >= 0 ? 1 : 0);
        if (groupId >= 0) {
            Tag(kGroup, 1);
            out.dw(uint32_t(groupId)).dw(10).dw(20).dw(110).dw(70).s("Group1").dw(0).b(0);
        }
        out.w(0);  // layer
        if (snapSet) {
            Tag(kSnapSet, 0);
            out.w(0).w(0).w(0);  // next id, limit, no points
        }
        out.dbl(0.0).b(0).s("").b(0).b(0);
    }

    void PlainObject(std::string_view code, int groupId = -1) {
        out.dw(0);
        ClassPart("CHyperOb");
        Common(code, false, groupId);
    }

    // `version` -1 writes the untagged record of early releases: no back
    // colour and no texts; version 0 has the back colour only.
    void OleObject(std::string_view code, const Item* item, std::string_view typeName = "Paint", int version = 1,
                   uint32_t backColor = 0x00FFFFFF) {
        out.dw(0);
        ClassPart("CHyperOleOb");
        Common(code, true);
        if (version >= 0) Tag(kOle, version);
        if (item) {
            ClassPart("CHyperOleItem");
            OleItem(*item);
        } else {
            out.w(0);
        }
        out.dw(1);
        if (version >= 0) out.dw(backColor);
        if (version >= 1) out.s(typeName).s("");
    }

    void OleItem(const Item& item) {
        out.dw(0x100).dw(item.number).dw(1).w(0).dw(1).dw(uint32_t(item.storage.size())).raw(item.storage);
        out.dw(uint32_t(item.extentWidth)).dw(uint32_t(item.extentHeight));
    }

    void PageObject() {
        out.dw(0);
        ClassPart("CVexelViewOb");
        Tag(kPageObject, 4);
        out.dw(0x00FFFFFF).dw(2).dw(0).dbl(1.0).dw(0xFFFF).dw(1).w(650).w(800);
        for (int i = 0; i < 4; ++i) Value("");
        out.tag(0).dw(uint32_t(-13)).dw(400).b(0).b(0).b(0).s("Arial").b(0).b(0).b(0).b(0);
        out.dw(0).s("").dw(0).s("");
        Tag(kLayers, 1);
        out.w(0).w(1).b(0).w(1).w(0).s("Default").dw(1).dw(0);
        out.s("").b(0).b(0);
    }

    void Trailer(std::string_view title, std::string_view description) {
        Tag(kTitle, 0);
        out.s(title);
        Tag(kDescription, 0);
        out.s(description);
    }

    std::vector<uint8_t> bytes() const { return out.d; }

private:
    std::map<std::string, uint32_t> classes_;
    uint32_t next_ = 1;
};

}  // namespace vxtest
