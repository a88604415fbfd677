// The clipboard-format table and the conversions at the clipboard's edge:
// stored formats map to MIME types and back exactly, 8-bit text becomes
// UTF-8, and a packed bitmap gets a file header from its real bytes.
#include <gtest/gtest.h>

#include "platform/Bmp.h"
#include "platform/ClipFormats.h"
#include "support/BmpBuilder.h"

namespace {

std::vector<uint8_t> Packed(const vxtest::BmpFields& f) {
    const std::vector<uint8_t> file = vxtest::BuildBmp(f);
    return std::vector<uint8_t>(file.begin() + 14, file.end());
}

}  // namespace

TEST(ClipFormats, StoredFormatsMapToMimeTypesAndBackExactly) {
    using vx::clip::FormatForMime;
    using vx::clip::MimeForFormat;
    using vx::clip::StoredFormat;
    // The private format keeps its registered name for catalogues.
    EXPECT_EQ(MimeForFormat(0, "Vexelwork Objects"), QStringLiteral("application/x-vexelwork-objects"));
    EXPECT_EQ(FormatForMime(QStringLiteral("application/x-vexelwork-objects")),
              (StoredFormat{0, "Vexelwork Objects"}));
    EXPECT_EQ(MimeForFormat(0, "Catalogue Object"), QStringLiteral("application/x-vexelwork-catalogue-object"));
    EXPECT_EQ(MimeForFormat(1, ""), QStringLiteral("text/plain"));
    EXPECT_EQ(MimeForFormat(8, ""), QStringLiteral("image/bmp"));
    EXPECT_EQ(MimeForFormat(14, ""), QStringLiteral("image/emf"));
    EXPECT_EQ(FormatForMime(QStringLiteral("text/plain;charset=utf-8")), (StoredFormat{1, ""}));
    // Formats nobody here knows travel under names that lead back to them.
    for (const StoredFormat& f : {StoredFormat{49999, ""}, StoredFormat{0, "Rich Text Format"},
                                  StoredFormat{0, "a;b=c %/ü"}}) {
        const QString mime = MimeForFormat(f.number, f.name);
        EXPECT_TRUE(mime.startsWith(QStringLiteral("application/x-vexelwork-format;"))) << mime.toStdString();
        EXPECT_EQ(FormatForMime(mime), f) << mime.toStdString();
    }
    EXPECT_FALSE(FormatForMime(QStringLiteral("text/html")));
    EXPECT_FALSE(FormatForMime(QStringLiteral("application/x-vexelwork-format;number=0")));
    EXPECT_FALSE(FormatForMime(QStringLiteral("application/x-vexelwork-format;name=")));
}

TEST(ClipFormats, EightBitTextIsConvertedAtTheBoundary) {
    const std::vector<uint8_t> cp = {'c', 'a', 'f', 0xE9, ' ', 0x80, 0, 'x', 'y'};
    EXPECT_EQ(vx::clip::TextFromCfText(cp), "caf\xC3\xA9 \xE2\x82\xAC");
    const std::vector<uint8_t> back = vx::clip::CfTextFromText("caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(back, (std::vector<uint8_t>{'c', 'a', 'f', 0xE9, ' ', 0x80, 0}));
    // What the code page lacks is not dropped silently.
    EXPECT_EQ(vx::clip::CfTextFromText("\xE4\xB8\xAD!"), (std::vector<uint8_t>{'?', '!', 0}));
}

TEST(ClipFormats, PackedBitmapsGetAFileHeaderFromTheirRealBytes) {
    // 2 x 2 at 24 bits, image size 0 in the header: the pixels still come.
    vxtest::BmpFields plain;
    plain.pixels.assign(16, 0x7F);
    plain.imageSize = 0;
    auto file = vx::clip::PackedDibToBmpFile(Packed(plain));
    ASSERT_TRUE(file);
    vx::BmpView view;
    ASSERT_TRUE(vx::ParseBmp(*file, view));
    EXPECT_EQ(view.width, 2);
    EXPECT_EQ(view.pixels.data(), file->data() + 14 + 40);

    // Bit fields behind the short header: the pixels start after the three
    // masks, not 12 bytes early.
    vxtest::BmpFields fields;
    fields.bitCount = 32;
    fields.compression = vx::kBmpBitfields;
    fields.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    fields.pixels = {0x00, 0x00, 0xFF, 0, 0x00, 0xFF, 0x00, 0, 0xFF, 0x00, 0x00, 0, 0, 0, 0, 0};
    file = vx::clip::PackedDibToBmpFile(Packed(fields));
    ASSERT_TRUE(file);
    const QImage image = vx::DecodeBmp(*file);
    ASSERT_FALSE(image.isNull());
    // Bottom-up: the first stored row is the bottom one.
    EXPECT_EQ(image.pixel(0, 1) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFF, 0x00FF00u);

    // A palette image whose table is counted from the bit depth.
    vxtest::BmpFields palette;
    palette.bitCount = 1;
    palette.palette = {0x000000, 0xFFFFFF};
    palette.pixels = {0x80, 0, 0, 0, 0x40, 0, 0, 0};
    file = vx::clip::PackedDibToBmpFile(Packed(palette));
    ASSERT_TRUE(file);
    EXPECT_EQ(vx::DecodeBmp(*file).pixel(0, 1) & 0xFFFFFF, 0xFFFFFFu);

    // A header that claims a larger image than there is: the size comes
    // from the bytes, and the rows that are there are the picture.
    vxtest::BmpFields claims = plain;
    claims.imageSize = 0x7FFFFFFF;
    file = vx::clip::PackedDibToBmpFile(Packed(claims));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), 14 + Packed(claims).size());
    EXPECT_EQ(vx::DecodeBmp(*file).size(), QSize(2, 2));
    // Rows missing, or a colour table larger than the bytes: refused with a
    // reason, never read past the end.
    std::string why;
    vxtest::BmpFields shortRows = plain;
    shortRows.pixels.resize(6);
    EXPECT_FALSE(vx::clip::PackedDibToBmpFile(Packed(shortRows), &why));
    EXPECT_FALSE(why.empty());
    vxtest::BmpFields colours = palette;
    colours.colorsUsed = 0x40000000;
    why.clear();
    EXPECT_FALSE(vx::clip::PackedDibToBmpFile(Packed(colours), &why));
    EXPECT_FALSE(why.empty());
    std::vector<uint8_t> cut = Packed(plain);
    cut.resize(30);
    EXPECT_FALSE(vx::clip::PackedDibToBmpFile(cut));
    EXPECT_FALSE(vx::clip::PackedDibToBmpFile(std::vector<uint8_t>{40, 0}));
    EXPECT_FALSE(vx::clip::PackedDibToBmpFile(std::vector<uint8_t>{41, 0, 0, 0}));

    // And back: the file without its header.
    const auto dib = vx::clip::BmpFileToPackedDib(vxtest::BuildBmp(plain));
    ASSERT_TRUE(dib);
    EXPECT_EQ(*dib, Packed(plain));
}
