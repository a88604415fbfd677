// The PDF file layer: numbers and names as readers take them, a cross-
// reference table that points at every object, and font subsets that keep
// the glyphs asked for while their tables are read as untrusted bytes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "fuzz/FontFuzz.h"
#include "fuzz/Readers.h"
#include "platform/PdfWriter.h"
#include "platform/TrueTypeSubset.h"

namespace {

std::string N(double v) {
    std::string out;
    vx::pdf::Num(out, v);
    return out;
}

}  // namespace

TEST(PdfWriter, WritesNumbersAndNamesReadersTake) {
    EXPECT_EQ(N(0), "0");
    EXPECT_EQ(N(-0.0001), "0");
    EXPECT_EQ(N(12), "12");
    EXPECT_EQ(N(-3.5), "-3.5");
    EXPECT_EQ(N(0.24), "0.24");
    EXPECT_EQ(N(-0.125), "-0.125");
    EXPECT_EQ(N(1.9996), "2");
    EXPECT_EQ(N(2.0004), "2");
    // Out of range and not numbers at all: held to what readers take.
    EXPECT_EQ(N(1e300), N(-1e300).substr(1));
    EXPECT_LE(std::stod(N(1e300)), 40000000.0);
    EXPECT_EQ(N(std::nan("")), "0");
    EXPECT_EQ(N(std::numeric_limits<double>::infinity()), "0");
    EXPECT_EQ(vx::pdf::Name("Liberation-Sans"), "/Liberation-Sans");
    EXPECT_EQ(vx::pdf::Name("A B/(c)#"), "/A#20B#2F#28c#29#23");
    std::string s;
    vx::pdf::TextString(s, u"Vx\u00e9");
    EXPECT_EQ(s, "<FEFF0056007800E9>");
}

TEST(PdfWriter, CrossReferencePointsAtEveryObject) {
    vx::pdf::Document doc;
    const int a = doc.Reserve(), b = doc.Reserve(), c = doc.Reserve();
    doc.Stream(c, "/Type/XObject", std::string(1000, 'x'), true);
    doc.Object(a, "<</Type/Catalog>>");
    doc.Object(b, "(second)");
    const QByteArray pdf = doc.Finish(a, b);
    const qsizetype xref = pdf.lastIndexOf("xref\n0 4\n");
    ASSERT_GT(xref, 0);
    const QRegularExpression entry(QStringLiteral("(\\d{10}) 00000 n \n"));
    auto it = entry.globalMatch(QString::fromLatin1(pdf.mid(xref)));
    int seen = 0;
    while (it.hasNext()) {
        const qsizetype at = it.next().captured(1).toLongLong();
        ++seen;
        EXPECT_TRUE(pdf.mid(at).startsWith(QByteArray::number(seen) + " 0 obj\n")) << seen;
    }
    EXPECT_EQ(seen, 3);
    EXPECT_TRUE(pdf.contains("startxref\n" + QByteArray::number(xref) + "\n%%EOF"));
    // The stream was compressed and its length is the compressed one.
    EXPECT_TRUE(pdf.contains("/Filter/FlateDecode/Length "));
    EXPECT_LT(pdf.size(), 600);
    // Every reserved object must be written.
    vx::pdf::Document missing;
    missing.Reserve();
    EXPECT_THROW(missing.Finish(1, 1), std::logic_error);
}

TEST(PdfWriter, SubsetKeepsTheGlyphsAskedForAndTheirNumbers) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(40);
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());
    const QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("AB"));
    ASSERT_EQ(glyphs.size(), 2);
    std::vector<bool> used(glyphs[0] + 1, false);
    used[glyphs[0]] = true;
    const std::string file = vx::pdf::TrueTypeSubset([&](const char* tag) { return raw.fontTable(tag); }, used);
    ASSERT_FALSE(file.empty());
    EXPECT_LT(file.size(), size_t(raw.fontTable("glyf").size()) / 4);
    const QRawFont subset(QByteArray(file.data(), qsizetype(file.size())), 40);
    ASSERT_TRUE(subset.isValid());
    EXPECT_FALSE(subset.pathForGlyph(glyphs[0]).isEmpty());
    EXPECT_EQ(subset.pathForGlyph(glyphs[0]).boundingRect(), raw.pathForGlyph(glyphs[0]).boundingRect());
    EXPECT_TRUE(subset.pathForGlyph(glyphs[1]).isEmpty());
}

// Damaged tables: cut, offsets out of order or beyond the outline data,
// composite glyphs naming themselves, glyphs beyond the count, or running
// past their end. Each gives no file or a well-formed one (the sanitizers
// watch the reading).
TEST(PdfWriter, SubsetReadsDamagedTablesSafely) {
    QFont font(QStringLiteral("Liberation Sans"));
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());
    const QByteArray head = raw.fontTable("head"), maxp = raw.fontTable("maxp");
    const auto put16 = [](QByteArray& b, qsizetype at, int v) {
        b[at] = char((v >> 8) & 0xFF);
        b[at + 1] = char(v & 0xFF);
    };
    // A font of three glyphs with short offsets: glyph 1 a composite.
    QByteArray shortHead = head;
    put16(shortHead, 50, 0);
    QByteArray three = maxp;
    put16(three, 4, 3);
    QByteArray composite(10, '\0');
    put16(composite, 0, 0xFFFF);  // contours -1
    const auto component = [&](int flags, int glyph) {
        QByteArray c(8, '\0');
        put16(c, 0, flags);
        put16(c, 2, glyph);
        return c;
    };
    struct Case {
        const char* what;
        QByteArray head, maxp, loca, glyf;
    };
    const auto loca = [&](std::initializer_list<int> halves) {
        QByteArray b;
        for (int h : halves) {
            b.append(char((h >> 8) & 0xFF));
            b.append(char(h & 0xFF));
        }
        return b;
    };
    const QByteArray selfLoop = composite + component(0x0021, 1) + component(0x0000, 1);
    const QByteArray beyond = composite + component(0x0020, 999) + component(0x0020, 2);
    const Case cases[] = {
        {"no tables", {}, {}, {}, {}},
        {"cut head", head.left(20), three, loca({0, 0, 0, 0}), QByteArray(4, '\0')},
        {"cut loca", shortHead, three, loca({0, 0}), QByteArray(4, '\0')},
        {"offsets backwards", shortHead, three, loca({0, 4, 2, 4}), QByteArray(8, '\0')},
        {"beyond the data", shortHead, three, loca({0, 0, 40, 40}), QByteArray(8, '\0')},
        {"composite naming itself", shortHead, three, loca({0, 0, int(selfLoop.size() / 2), int(selfLoop.size() / 2)}), selfLoop},
        {"composite running off its end", shortHead, three, loca({0, 0, int(beyond.size() / 2), int(beyond.size() / 2)}), beyond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<bool> used = {true, true, true, true};
        const std::string file = vx::pdf::TrueTypeSubset(
            [&](const char* tag) {
                const std::string t(tag);
                if (t == "head") return c.head;
                if (t == "maxp") return c.maxp;
                if (t == "loca") return c.loca;
                if (t == "glyf") return c.glyf;
                return QByteArray();
            },
            used);
        const bool refused = std::string(c.what) != "composite naming itself" && std::string(c.what) != "composite running off its end";
        EXPECT_EQ(file.empty(), refused);
        if (!file.empty()) {
            EXPECT_EQ(file.size() % 4, 0u);
        }
    }
}

// The fuzz seeds of the font subset: a small font made of the tables of a
// real one (three glyphs, glyph 1 a composite of glyph 2). Every seed and
// every cut of it passes the fuzz check. VX_WRITE_FUZZ_SEEDS=1 writes them
// into fuzz/corpus-font.
TEST(PdfWriter, FontSubsetFuzzSeedsPassTheFuzzCheck) {
    const QRawFont raw = QRawFont::fromFont(QFont(QStringLiteral("Liberation Sans")));
    ASSERT_TRUE(raw.isValid());
    QByteArray head = raw.fontTable("head"), maxp = raw.fontTable("maxp");
    ASSERT_GE(head.size(), 54);
    ASSERT_GE(maxp.size(), 6);
    head[50] = 0;  // short offsets
    head[51] = 0;
    maxp[4] = 0;  // three glyphs
    maxp[5] = 3;
    // Glyph 0 empty, glyph 1 a composite of glyph 2, glyph 2 a 10-byte
    // simple glyph header with no contours.
    const QByteArray composite = QByteArray::fromHex("ffff0000000000000000" "00000002" "0000");
    const QByteArray simple(10, '\0');
    const auto half = [](int v) { return QByteArray::fromHex(QByteArray::number(v / 2, 16).rightJustified(4, '0')); };
    const QByteArray glyf = composite + simple;
    const QByteArray loca = half(0) + half(0) + half(int(composite.size())) + half(int(glyf.size()));
    const auto table = [](const char* tag, const QByteArray& bytes) {
        QByteArray out(tag, 4);
        const uint32_t n = uint32_t(bytes.size());
        out.append(reinterpret_cast<const char*>(&n), 4);
        return out + bytes;
    };
    const QByteArray tables = table("head", head) + table("maxp", maxp) + table("loca", loca) + table("glyf", glyf);
    const std::vector<QByteArray> seeds = {QByteArray("TTFS\x03\x07", 6) + tables, QByteArray("TTFS\x03\x02", 6) + tables};
    for (size_t s = 0; s < seeds.size(); ++s) {
        const QByteArray& seed = seeds[s];
        const auto* data = reinterpret_cast<const uint8_t*>(seed.constData());
        ASSERT_EQ(vxfuzz::ReaderFor(data, size_t(seed.size())), vxfuzz::Reader::kFontTables);
        for (qsizetype cut = 4; cut <= seed.size(); ++cut)
            ASSERT_EQ(vxfuzz::CheckFontSubset(data + 4, size_t(cut - 4)), "") << "seed " << s << " cut at " << cut;
        if (qEnvironmentVariableIsSet("VX_WRITE_FUZZ_SEEDS")) {
            QDir().mkpath(QStringLiteral(VX_FUZZ_DIR "/corpus-font"));
            QFile f(QStringLiteral(VX_FUZZ_DIR "/corpus-font/subset-%1").arg(s + 1));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(seed);
        }
    }
    // The whole seed gives a font file (the check refuses nothing here).
    const std::string file = vx::pdf::TrueTypeSubset(
        [&](const char* tag) {
            const std::string t(tag);
            return t == "head" ? head : t == "maxp" ? maxp : t == "loca" ? loca : t == "glyf" ? glyf : QByteArray();
        },
        {true, true, true});
    EXPECT_FALSE(file.empty());
}
