// The one codec of a list of objects: each form's bytes, counts that do
// not fit, hostile counts, damaged and empty entries, and padding after
// the last object.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/Archive.h"
#include "model/ObjectBlock.h"
#include "shapes/CircleOb.h"
#include "shapes/RectOb.h"
#include "shapes/ShapeClasses.h"

namespace {

struct ObjectBlockFixture : ::testing::Test {
    void SetUp() override {
        RegisterShapeClasses();
        for (int i = 0; i < 3; ++i) {
            std::unique_ptr<CHyperOb> ob;
            if (i == 1) ob = std::make_unique<CCircleOb>();
            else ob = std::make_unique<CRectOb>();
            ob->SetRect(CRect(10 * i, 0, 10 * i + 40, 30));
            objects.push_back(std::move(ob));
        }
    }
    std::vector<uint8_t> Write(const CObjectBlock::Form& form) {
        CArchive ar;
        CObjectBlock::Write(ar, form, objects);
        return ar.TakeBuffer();
    }
    std::vector<std::unique_ptr<CHyperOb>> objects;
};

TEST_F(ObjectBlockFixture, EachFormWritesItsCountAndEntries) {
    // Every form is the count, then the archive's object references; the
    // page puts a DWORD 0 before each object.
    CArchive plain;
    for (const auto& ob : objects) plain.WriteObject(ob.get());
    const std::vector<uint8_t> refs = plain.TakeBuffer();

    const std::vector<uint8_t> selection = Write(CObjectBlock::kSelection);
    ASSERT_EQ(selection.size(), 2 + refs.size());
    EXPECT_EQ(selection[0], 3);
    EXPECT_EQ(selection[1], 0);
    EXPECT_TRUE(std::equal(refs.begin(), refs.end(), selection.begin() + 2));

    const std::vector<uint8_t> page = Write(CObjectBlock::kPage);
    EXPECT_EQ(page.size(), 2 + 3 * 4 + refs.size());
    EXPECT_EQ(page[2] | page[3] | page[4] | page[5], 0);

    // Each reads back whole, the objects in their order and places.
    for (const CObjectBlock::Form* form : {&CObjectBlock::kSelection, &CObjectBlock::kPage}) {
        const std::vector<uint8_t> bytes = Write(*form);
        CArchive in{std::span<const uint8_t>(bytes)};
        auto read = CObjectBlock::ReadAll(in, *form);
        ASSERT_TRUE(read.has_value());
        ASSERT_EQ(read->size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ((*read)[i]->Rect(), objects[i]->Rect());
            EXPECT_EQ((*read)[i]->GetTypeName(), objects[i]->GetTypeName());
        }
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST_F(ObjectBlockFixture, ACountTheFormCannotHoldFailsTheSave) {
    std::vector<const CHyperOb*> many(65536, nullptr);
    CArchive ar;
    try {
        CObjectBlock::Write(ar, CObjectBlock::kPage, many);
        FAIL() << "65,536 objects fit a 16-bit count";
    } catch (const CArchiveException& e) {
        EXPECT_NE(std::string(e.what()).find("the number of objects on the page"), std::string::npos) << e.what();
    }
    // One fewer fits.
    many.pop_back();
    CArchive fits;
    EXPECT_NO_THROW(CObjectBlock::Write(fits, CObjectBlock::kSelection, many));
}

TEST_F(ObjectBlockFixture, ADamagedEntryEndsTheListWithItsPlaceAndHandsOverTheOnesBefore) {
    std::vector<uint8_t> bytes = Write(CObjectBlock::kSelection);
    bytes.resize(bytes.size() - 3);  // the third object is cut short
    CArchive in{std::span<const uint8_t>(bytes)};
    std::vector<std::unique_ptr<CHyperOb>> got;
    size_t announced = 0;
    CObjectBlock::Sink sink;
    sink.begin = [&](size_t count, size_t) { announced = count; };
    sink.take = [&](std::unique_ptr<CHyperOb> ob) { got.push_back(std::move(ob)); };
    const auto cut = CObjectBlock::Read(in, CObjectBlock::kSelection, sink);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(announced, 3u);
    EXPECT_EQ(got.size(), 2u);
    EXPECT_EQ(cut->index, 2u);
    EXPECT_EQ(cut->Describe().rfind("object 3 of 3: ", 0), 0u) << cut->Describe();

    // Read whole, the same bytes give nothing and say why.
    CArchive again{std::span<const uint8_t>(bytes)};
    CObjectBlock::Cut why;
    EXPECT_FALSE(CObjectBlock::ReadAll(again, CObjectBlock::kSelection, &why).has_value());
    EXPECT_EQ(why.index, 2u);
}

TEST_F(ObjectBlockFixture, AHostileCountReservesOnlyWhatTheBytesCanHold) {
    // A count of 65,535 objects in a block of ten bytes.
    const std::vector<uint8_t> bytes = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
    CArchive in{std::span<const uint8_t>(bytes)};
    size_t fits = SIZE_MAX;
    CObjectBlock::Sink sink;
    sink.begin = [&](size_t, size_t f) { fits = f; };
    sink.take = [](std::unique_ptr<CHyperOb>) {};
    const auto cut = CObjectBlock::Read(in, CObjectBlock::kSelection, sink);
    EXPECT_LE(fits, 4u);
    ASSERT_TRUE(cut.has_value());
    // The first entry is a null reference: damage, not an object.
    EXPECT_NE(cut->reason.find("holds no object"), std::string::npos) << cut->reason;
}

TEST_F(ObjectBlockFixture, BytesAfterTheLastObjectOfASelectionBlockAreIgnored) {
    std::vector<uint8_t> bytes = Write(CObjectBlock::kSelection);
    const size_t used = bytes.size();
    bytes.resize(4096, 0xCD);  // a block padded by another writer
    CArchive in{std::span<const uint8_t>(bytes)};
    auto read = CObjectBlock::ReadAll(in, CObjectBlock::kSelection);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), 3u);
    EXPECT_EQ(in.Tell(), used);
}

}  // namespace
