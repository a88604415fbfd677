/*
 * Tests reading and writing of BMP data by CDIBSection. Images are built from character art by
 * test helpers, written with ToBmpBytes and read back with SetFromBmpBytes, and header fields are
 * checked at their byte offsets through Dword. Hand-built files cover top-down rows, short colour
 * tables and 16-bit bit masks. Damaged, truncated or oversized input must fail with an error and
 * leave the target image as it was. Saving and loading through real files in a temporary folder is
 * checked last.
 */
#include <gtest/gtest.h>

#include "paint/DIBSection.h"
#include "support/BmpBuilder.h"
#include "support/PaintTestSupport.h"
#include "support/TestSupport.h"

using vx::RGB;

namespace {

// Reads a little-endian 32-bit value at the given offset; for example, the bytes 36 00 00 00 give
// 54.
uint32_t Dword(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) | (uint32_t(b[at + 3]) << 24);
}

// Five rows of five pixels, used at every depth except 1. That depth gets its own art, drawn with
// only two characters, since it holds just two colours.
const std::vector<std::string> kArt = {"#r.gb", "y#.rb", ".....", "bbrr#", "g...#"};

}  // namespace

// At every depth the written file uses BI_RGB (compression 0 at offset 30), 16 and 32 bits
// included, and offset 28 holds the depth itself.
TEST(DIBSectionBmp, EveryDepthRoundTrips) {
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        const CDIBSection img = vxtest::ImageFromArt(bits == 1 ? std::vector<std::string>{"#.#..", ".##.#"} : kArt, bits);
        const std::vector<uint8_t> file = img.ToBmpBytes();
        ASSERT_FALSE(file.empty()) << bits;
        CDIBSection back;
        std::string error;
        ASSERT_TRUE(back.SetFromBmpBytes(file, &error)) << bits << ": " << error;
        EXPECT_EQ(vxtest::ArtOf(back), vxtest::ArtOf(img)) << bits;
        EXPECT_EQ(back, img) << bits << ": depth, table and pixels come back exactly";
        EXPECT_EQ(file[28] | (file[29] << 8), bits) << "biBitCount";
        EXPECT_EQ(Dword(file, 30), 0u) << bits << ": BI_RGB";
    }
}

// Three 2-byte pixels make a 6-byte row, padded to 8, so the file is 14 + 40 + 16 = 70 bytes.
// There is no colour table, so the pixels start at 54.
TEST(DIBSectionBmp, SixteenBitImagesKeepTheirBitsExactly) {
    // Odd values in every 5-bit field, and a width whose rows need padding.
    CDIBSection img;
    ASSERT_TRUE(img.CreateImage(3, 2, 1, 16));
    const uint16_t values[] = {0x0421, 0x7FFF, 0x1234, 0x0001, 0x7C00, 0x03E0};
    for (int i = 0; i < 6; ++i) img.SetValue(i % 3, i / 3, values[i]);
    const std::vector<uint8_t> file = img.ToBmpBytes();
    ASSERT_EQ(file.size(), 14u + 40u + 2u * 8u) << "rows of 6 bytes padded to 8";
    EXPECT_EQ(Dword(file, 2), file.size());
    EXPECT_EQ(Dword(file, 10), 54u);
    CDIBSection back;
    ASSERT_TRUE(back.SetFromBmpBytes(file));
    EXPECT_EQ(back.bitCount(), 16);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(back.ValueAt(i % 3, i / 3), values[i]) << i;
}

// An 8-bit image carries a full 256-entry table of 4 bytes each, so the pixels start at 14 + 40 +
// 1024 = 1078. Each 13-byte row is padded to 16.
TEST(DIBSectionBmp, WrittenLayoutIsFileHeaderInfoHeaderTablePixels) {
    const CDIBSection img = vxtest::ImageFromArt({"#r...........", "............."}, 8);
    const std::vector<uint8_t> f = img.ToBmpBytes();
    ASSERT_GE(f.size(), 54u);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    EXPECT_EQ(Dword(f, 2), f.size());
    EXPECT_EQ(Dword(f, 6), 0u);
    EXPECT_EQ(Dword(f, 10), 14u + 40u + 4u * 256u);
    EXPECT_EQ(Dword(f, 14), 40u);
    EXPECT_EQ(f.size(), 14u + 40u + 1024u + 2u * 16u) << "13-pixel rows of 16 bytes";
}

// A negative height means the first stored row is the top one. Each 2-pixel row is padded to four
// bytes, so the indices read 0,1 then 1,1. Only two table entries are given, but the reader fills
// the table up to 256.
TEST(DIBSectionBmp, TopDownAndShortTablesAreRead) {
    vxtest::BmpFields s;
    s.width = 2;
    s.height = -2;  // top row first
    s.bitCount = 8;
    s.colorsUsed = 2;
    s.palette = {0xFF0000, 0x0000FF};
    s.pixels = {0, 1, 0, 0, 1, 1, 0, 0};
    CDIBSection img;
    std::string error;
    ASSERT_TRUE(img.SetFromBmpBytes(vxtest::BuildBmp(s), &error)) << error;
    EXPECT_EQ(img.GetColorCount(), 256) << "the table is filled up";
    EXPECT_EQ(vxtest::ArtOf(img), (std::vector<std::string>{"rb", "bb"}));
}

// Compression 3 reads the pixel through the given masks. The little-endian word 0xF800 is all red
// bits under 5-6-5, and the image keeps its depth of 16.
TEST(DIBSectionBmp, SixteenBitFieldsKeepTheDepth) {
    vxtest::BmpFields s;
    s.width = 1;
    s.height = 1;
    s.bitCount = 16;
    s.compression = 3;
    s.masks = {0xF800, 0x07E0, 0x001F};  // 5-6-5
    s.pixels = {0x00, 0xF8, 0, 0};        // red
    CDIBSection img;
    std::string error;
    ASSERT_TRUE(img.SetFromBmpBytes(vxtest::BuildBmp(s), &error)) << error;
    EXPECT_EQ(img.bitCount(), 16);
    EXPECT_EQ(img.PixelAt(0, 0), RGB(255, 0, 0));
}

// Three failures in a row, a file cut short by three bytes, a four-byte stub and a width one past
// kPntMaxSide, must each leave the image equal to its earlier copy. The oversize case names the
// limit in its error.
TEST(DIBSectionBmp, DamagedOrHugeFilesLeaveTheImage) {
    CDIBSection img = vxtest::ImageFromArt({"r#"}, 24);
    const CDIBSection before = img;
    std::vector<uint8_t> file = img.ToBmpBytes();
    file.resize(file.size() - 3);
    std::string error;
    EXPECT_FALSE(img.SetFromBmpBytes(file, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(img.SetFromBmpBytes(std::vector<uint8_t>{'B', 'M', 0, 0}));
    vxtest::BmpFields big;
    big.width = vx::kPntMaxSide + 1;
    big.height = 1;
    big.bitCount = 1;
    big.palette = {0x000000, 0xFFFFFF};
    big.pixels.assign(vx::PntRowBytes(big.width, 1), 0);
    EXPECT_FALSE(img.SetFromBmpBytes(vxtest::BuildBmp(big), &error));
    EXPECT_NE(error.find("at most"), std::string::npos) << error;
    EXPECT_EQ(img, before);
}

// Loading a folder or a missing file fails, and so does saving a default-constructed image. The
// failed loads leave back as it was.
TEST(DIBSectionBmp, FilesAreSavedAndLoaded) {
    const std::string dir = vxtest::TempDir();
    const CDIBSection img = vxtest::ImageFromArt(kArt, 4);
    std::string error;
    ASSERT_TRUE(img.SaveFile(dir + "/a.bmp", &error)) << error;
    CDIBSection back;
    ASSERT_TRUE(back.LoadFile(dir + "/a.bmp", &error)) << error;
    EXPECT_EQ(back, img);
    EXPECT_FALSE(back.LoadFile(dir, &error)) << "a folder";
    EXPECT_FALSE(back.LoadFile(dir + "/missing.bmp", &error));
    EXPECT_FALSE(CDIBSection().SaveFile(dir + "/b.bmp", &error));
    EXPECT_EQ(back, img);
}
