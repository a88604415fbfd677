// Design files in the forms older releases wrote, and embedded objects:
// every file is built here byte by byte, opened, and written again in the
// newest form.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "model/Archive.h"
#include "model/HyperOleDoc.h"
#include "model/HyperOleOb.h"
#include "platform/RecordingDC.h"
#include "support/DesignBytes.h"

using vxtest::DesignBytes;

namespace {

// The item shared by most tests. Its number 7 comes back as nextItemNumber 8, and its first extent
// comes back as extentWidth 5080. DamageInAnItem finds offsets by searching the file for this
// storage image, so the image must not appear anywhere earlier in the file.
const DesignBytes::Item kItem{7, {0xD0, 0xCF, 0x11, 0xE0, 0xFF, 0x00, 0x7F, 0x80, 0xA5, 0xA5}, 5080, 2540};

// Box1 (grouped), an embedded object, Box2, then the Title and Description.
std::vector<uint8_t> ThreeObjects(std::map<DesignBytes::Record, std::string> hashAs = {},
                                  const DesignBytes::Item& item = kItem) {
    // hashAs picks, per record, the class name whose hash is written as that record's tag. Records
    // it leaves out keep their usual form, so ThreeObjects() with no arguments is the newest form.
    DesignBytes d;
    d.hashAs = std::move(hashAs);
    d.Window("Plan window", 300, 200);
    d.PageStart(3);
    d.PlainObject("Box1", 1);
    d.OleObject("Ole1", &item);
    d.PlainObject("Box2");
    d.PageObject();
    d.Trailer("Plan", "Two boxes and a picture");
    return d.bytes();
}

// Only the first and last objects are checked here; callers reach the embedded object through
// OleAt. The frame width 300 is the one given to Window.
void ExpectWhole(const CMyDoc& doc, const LoadResult& r) {
    EXPECT_EQ(r.status, LoadResult::kOk) << r.message;
    ASSERT_EQ(doc.mainPage().Count(), 3u);
    EXPECT_EQ(doc.mainPage().At(0)->GetCode(), "Box1");
    EXPECT_EQ(doc.mainPage().At(2)->GetCode(), "Box2");
    EXPECT_EQ(doc.title(), "Plan");
    EXPECT_EQ(doc.description(), "Two boxes and a picture");
    EXPECT_EQ(doc.frameObject()->width, 300);
}

// DynamicDowncast yields nullptr when the object at i is not a CHyperOleOb, so callers either
// assert or rely on the file they built.
CHyperOleOb* OleAt(const CMyDoc& doc, size_t i) { return DynamicDowncast<CHyperOleOb>(doc.mainPage().At(i)); }

// Writes one object through a fresh archive, so two objects can be compared by their stored bytes
// alone.
std::vector<uint8_t> Stored(const CObject& ob) {
    CArchive ar;
    ar.WriteObject(&ob);
    return ar.TakeBuffer();
}

}  // namespace

TEST(OlderForms, HashTagsOfAnyClassOfARecordsLineAreRead) {
    const std::vector<uint8_t> newest = ThreeObjects();
    {
        CMyDoc doc;
        ExpectWhole(doc, doc.LoadFromBytes(newest));
        EXPECT_EQ(doc.SaveToBytes(), newest);
    }
    using R = DesignBytes;
    const std::vector<std::string> pageLine = {"CMyView",         "CCatView",      "CHyperOleView",
                                               "CHyperFmtView",   "CHyperFmtViewL0", "CFreeHandView",
                                               "CHyperView",      "CHyperRunView", "CObject"};
    const std::map<R::Record, std::vector<std::string>> lines = {
        {R::kTitle, {"CMyDoc", "CHyperOleDoc", "CObject"}},
        {R::kDescription, {"CObject", "CMyDoc", "CHyperOleDoc"}},
        {R::kLayers, {"CLayerFmt", "CHyperListFmt", "CObject"}},
        {R::kSnapSet, {"CAnchorFmt", "CHyperListFmt", "CObject"}},
        {R::kGroup, {"CGroupInfo", "CObject"}},
        {R::kFrame, {"CVexelFrameOb", "CHyperFrameOb", "CObject"}},
        {R::kPageObject, {"CVexelViewOb", "CHyperViewOb", "CObject"}},
        {R::kObject, {"CHyperOb", "CObject"}},
        {R::kOle, {"CHyperOleOb", "CHyperOb"}},
    };
    // Each other record takes names[i % names.size()]. Across the nine page classes, this cycles
    // through every name of each shorter line at least once, because each line has two or three
    // names. Every mixture must load whole and save back to the newest bytes.
    for (size_t i = 0; i < pageLine.size(); ++i) {
        std::map<R::Record, std::string> hashAs{{R::kPage, pageLine[i]}};
        for (const auto& [record, names] : lines) hashAs[record] = names[i % names.size()];
        SCOPED_TRACE(pageLine[i]);
        CMyDoc doc;
        ExpectWhole(doc, doc.LoadFromBytes(ThreeObjects(hashAs)));
        // Written again, every tag takes the current form.
        EXPECT_EQ(doc.SaveToBytes(), newest);
    }
    // The hash of a class outside the record's line is no tag: the page
    // record is read as untagged and the file does not open whole.
    CMyDoc doc;
    EXPECT_NE(doc.LoadFromBytes(ThreeObjects({{R::kPage, "CTextOb"}})).status, LoadResult::kOk);
}

TEST(OlderForms, ShortUntaggedTrailerTextsEndTheFile) {
    // The callback writes the file's tail straight into d.out, so each case controls exactly which
    // trailer texts carry a tag.
    const auto design = [](const std::function<void(vxtest::Bytes&)>& trailer) {
        DesignBytes d;
        d.Window("W", 300, 200);
        d.PageStart(1);
        d.PlainObject("Box1");
        d.PageObject();
        trailer(d.out);
        return d.bytes();
    };
    struct Case {
        const char* name;
        std::function<void(vxtest::Bytes&)> trailer;
        std::string title, description;
    };
    const Case cases[] = {
        {"empty description", [](vxtest::Bytes& b) { b.tag(0).s("Plan").s(""); }, "Plan", ""},
        {"one-character description", [](vxtest::Bytes& b) { b.tag(0).s("Plan").s("x"); }, "Plan", "x"},
        {"both untagged", [](vxtest::Bytes& b) { b.s("").s("y"); }, "", "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMyDoc doc;
        const LoadResult r = doc.LoadFromBytes(design(c.trailer));
        EXPECT_EQ(r.status, LoadResult::kOk) << r.message;
        EXPECT_EQ(doc.mainPage().Count(), 1u);
        EXPECT_EQ(doc.title(), c.title);
        EXPECT_EQ(doc.description(), c.description);
        const std::string title = c.title, description = c.description;
        // Whatever form the trailer was read in, it is written back with a tag before both the
        // Title and the Description.
        EXPECT_EQ(doc.SaveToBytes(), design([&](vxtest::Bytes& b) { b.tag(0).s(title).tag(0).s(description); }));
    }
    // A file that stops before the Description is still cut.
    CMyDoc doc;
    // Unlike the cases above, a trailer that stops after the Title loads as kPartial, not kOk.
    EXPECT_EQ(doc.LoadFromBytes(design([](vxtest::Bytes& b) { b.tag(0).s("Plan"); })).status, LoadResult::kPartial);
}

// nextItemNumber 8 is one above the item number 7 read from the file. The item's owner points back
// to the object that read it.
TEST(EmbeddedObjects, OpenWholeAndComeBackByteForByte) {
    const std::vector<uint8_t> bytes = ThreeObjects();
    CMyDoc doc;
    ExpectWhole(doc, doc.LoadFromBytes(bytes));
    CHyperOleOb* ole = OleAt(doc, 1);
    ASSERT_NE(ole, nullptr);
    EXPECT_EQ(ole->GetTypeName(), "Paint");
    EXPECT_EQ(ole->doVerbs(), 1);
    EXPECT_EQ(ole->backColorField(), 0x00FFFFFF);
    ASSERT_NE(ole->GetItem(), nullptr);
    EXPECT_EQ(ole->GetItem()->owner(), ole);
    EXPECT_EQ(ole->GetItem()->storage(), kItem.storage);
    EXPECT_EQ(ole->GetItem()->extentWidth, 5080);
    ASSERT_NE(ole->GetSnapList(true), nullptr);
    EXPECT_EQ(doc.nextItemNumber(), 8u);
    EXPECT_NE(doc.DumpJson().find("\"TypeName\": \"Paint\""), std::string::npos);
    EXPECT_EQ(doc.SaveToBytes(), bytes);

    // An item with an empty storage image.
    DesignBytes::Item empty = kItem;
    empty.storage.clear();
    const std::vector<uint8_t> noStorage = ThreeObjects({}, empty);
    CMyDoc emptyDoc;
    ExpectWhole(emptyDoc, emptyDoc.LoadFromBytes(noStorage));
    EXPECT_TRUE(OleAt(emptyDoc, 1)->GetItem()->storage().empty());
    EXPECT_EQ(emptyDoc.SaveToBytes(), noStorage);

    // Without an item or a type name.
    DesignBytes d;
    d.Window("W", 300, 200);
    d.PageStart(1);
    d.OleObject("Ole1", nullptr, "");
    d.PageObject();
    d.Trailer("", "");
    CMyDoc bare;
    ASSERT_EQ(bare.LoadFromBytes(d.bytes()).status, LoadResult::kOk);
    EXPECT_EQ(OleAt(bare, 0)->GetItem(), nullptr);
    EXPECT_EQ(OleAt(bare, 0)->GetTypeName(), "OleObject");
    EXPECT_EQ(bare.SaveToBytes(), d.bytes());
}

// Version -1 writes an untagged record. Both older forms must save as exactly the version-1 file
// with an empty type name and the same back colour. So the defaults filled in on reading are the
// values a newest record with no texts holds.
TEST(EmbeddedObjects, OlderRecordsReadWithDefaultsAndAreWrittenInTheNewestForm) {
    const auto file = [](int version, std::string_view typeName, uint32_t backColor) {
        DesignBytes d;
        d.Window("W", 300, 200);
        d.PageStart(1);
        d.OleObject("Ole1", &kItem, typeName, version, backColor);
        d.PageObject();
        d.Trailer("T", "D");
        return d.bytes();
    };
    // Untagged: no back colour (transparent) and no texts; version 0: the
    // back colour without the texts.
    for (const auto& [version, backColor] : {std::pair{-1, 0xFFFFFFFFu}, std::pair{0, 0x00C0C0C0u}}) {
        SCOPED_TRACE(version);
        CMyDoc doc;
        const LoadResult r = doc.LoadFromBytes(file(version, "", backColor));
        ASSERT_EQ(r.status, LoadResult::kOk) << r.message;
        EXPECT_EQ(OleAt(doc, 0)->GetTypeName(), "OleObject");
        EXPECT_EQ(OleAt(doc, 0)->GetItem()->storage(), kItem.storage);
        EXPECT_EQ(doc.SaveToBytes(), file(1, "", backColor));
    }
}

// Each damaged file must load as kPartial. Its message names the failing object, "object 2 of 3",
// and the cause. Only Box1, which comes before the damage, stays on the page.
TEST(EmbeddedObjects, DamageInAnItemIsContainedAtThatObject) {
    const std::vector<uint8_t> good = ThreeObjects();
    // Offsets inside the item record: the storage size and the version.
    const std::vector<uint8_t> storage = kItem.storage;
    const auto storageAt = size_t(std::search(good.begin(), good.end(), storage.begin(), storage.end()) - good.begin());
    const size_t sizeAt = storageAt - 4;
    // Steps back from the size field over 4+2+4+4+4 = 18 more bytes, so versionAt = storageAt -
    // 22.
    const size_t versionAt = sizeAt - 4 - 2 - 4 - 4 - 4;
    // Writes v lowest byte first over four bytes, so 0x101 becomes 01 01 00 00 at that offset.
    const auto patched = [&](size_t at, uint32_t v) {
        std::vector<uint8_t> b = good;
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
        return b;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    // The item slot pointing back at Box1 (index 4: the frame's class and
    // object, CHyperOb's class, then Box1).
    DesignBytes d;
    d.Window("Plan window", 300, 200);
    d.PageStart(3);
    d.PlainObject("Box1", 1);
    d.out.dw(0);
    d.ClassPart("CHyperOleOb");
    d.Common("Ole1", true);
    d.Tag(DesignBytes::kOle, 1);
    d.out.w(4).dw(1).dw(0).s("Paint").s("");
    d.PlainObject("Box2");
    d.PageObject();
    d.Trailer("Plan", "");
    const std::vector<uint8_t> backRef = d.bytes();
    // The one-too-long size is the count of bytes from the storage start to the end of the file,
    // plus one. Reading it runs exactly one byte past the end.
    const Case cases[] = {
        {"storage longer than the file", patched(sizeAt, 0xFFFFFFF0u), "storage"},
        {"storage one byte too long", patched(sizeAt, uint32_t(good.size() - storageAt + 1)), "storage"},
        {"record version", patched(versionAt, 0x101), "version"},
        {"a reference back to an earlier object", backRef, "second time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMyDoc doc;
        const LoadResult r = doc.LoadFromBytes(c.bytes);
        EXPECT_EQ(r.status, LoadResult::kPartial) << r.message;
        EXPECT_NE(r.message.find("object 2 of 3"), std::string::npos) << r.message;
        EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
        EXPECT_EQ(doc.mainPage().Count(), 1u);
    }
}

TEST(EmbeddedObjects, TheNextItemNumberStaysAboveEveryNumberRead) {
    // The next number is one above the number read, but it stops at 0xFFFFFFFF rather than
    // wrapping to 0 when the item already holds the largest value.
    for (const auto& [number, next] :
         {std::pair{0u, 1u}, std::pair{41u, 42u}, std::pair{0xFFFFFFFEu, 0xFFFFFFFFu}, std::pair{0xFFFFFFFFu, 0xFFFFFFFFu}}) {
        DesignBytes::Item item = kItem;
        item.number = number;
        CMyDoc doc;
        ASSERT_EQ(doc.LoadFromBytes(ThreeObjects({}, item)).status, LoadResult::kOk);
        EXPECT_EQ(doc.nextItemNumber(), next) << number;
    }
}

// Clone gives the copy its own item, owned by the copy, yet the copy stores the same bytes. Draw
// outlines the object's rectangle and writes its type name. An empty type name falls back to
// "OleObject".
TEST(EmbeddedObjects, CopiesKeepTheItemAndDrawAFrameWithTheTypeName) {
    CMyDoc doc;
    ASSERT_EQ(doc.LoadFromBytes(ThreeObjects()).status, LoadResult::kOk);
    CHyperOleOb* ole = OleAt(doc, 1);
    std::unique_ptr<CHyperOb> copy = ole->Clone();
    auto* oleCopy = DynamicDowncast<CHyperOleOb>(copy.get());
    ASSERT_NE(oleCopy, nullptr);
    ASSERT_NE(oleCopy->GetItem(), nullptr);
    EXPECT_NE(oleCopy->GetItem(), ole->GetItem());
    EXPECT_EQ(oleCopy->GetItem()->owner(), oleCopy);
    EXPECT_EQ(Stored(*copy), Stored(*ole));

    CRecordingDC dc;
    ole->Draw(dc);
    EXPECT_NE(dc.Text().find("FrameRect 10,20,110,70"), std::string::npos) << dc.Text();
    EXPECT_NE(dc.Text().find("\"Paint\""), std::string::npos) << dc.Text();
    dc.Clear();
    oleCopy->setTypeName("");
    oleCopy->Draw(dc);
    EXPECT_NE(dc.Text().find("\"OleObject\""), std::string::npos) << dc.Text();
}
