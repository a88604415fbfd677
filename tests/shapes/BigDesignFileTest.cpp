// The generated big design of the benchmarks (bench/BigDesign.h, 10,000
// objects: UML classes, labelled boxes, borders, ellipses, lines and
// connectors attached to the borders) reads and writes back byte for byte;
// and `vexelwork dump`'s JSON handed over in pieces is byte for byte the
// JSON made as one string, on every sample and on that design.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>

#include "bench/BigDesign.h"
#include "model/DumpContext.h"
#include "model/HyperOleDoc.h"
#include "platform/QtConv.h"
#include "support/TestSupport.h"

namespace {

// The design as the benchmarks make it, without routing its connectors (a
// straight path between the two snap points each hangs on), which would
// walk the page once per connector.
const std::vector<uint8_t>& BigDesignBytes() {
    static const std::vector<uint8_t> bytes = [] {
        CMyDoc doc;
        vxbench::MakeDesign(doc.mainPage(), 10000, true, false);
        return doc.SaveToBytes();
    }();
    return bytes;
}

// Where two byte strings first differ (their common length when one is the
// other's start), for a short failure message.
size_t FirstDifference(std::string_view a, std::string_view b) {
    const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return size_t(ia - a.begin());
}

struct Streamed {
    std::string text;
    size_t pieces = 0, largest = 0;
};

Streamed DumpInPieces(const CMyDoc& doc) {
    Streamed s;
    doc.DumpJson([&s](std::string_view piece) {
        s.text.append(piece);
        ++s.pieces;
        s.largest = std::max(s.largest, piece.size());
    });
    return s;
}

}  // namespace

TEST(BigDesignFile, TheGeneratedDesignWritesBackTheSameBytes) {
    const std::vector<uint8_t>& bytes = BigDesignBytes();
    CMyDoc doc;
    const LoadResult r = doc.LoadFromBytes(bytes);
    ASSERT_EQ(r.status, LoadResult::kOk) << r.message;
    ASSERT_EQ(doc.mainPage().Count(), 10000u);
    // The connectors' ends hang on their borders as they were made.
    size_t attached = 0;
    for (CHyperOb* ob : doc.mainPage().ConnectionOwners())
        for (const CConnection::End& end : ob->GetConnection()->ends)
            if (end.IsAttached() && doc.mainPage().FindObjectByCode(end.target)) ++attached;
    EXPECT_EQ(attached, 2000u);
    const std::vector<uint8_t> again = doc.SaveToBytes();
    ASSERT_EQ(again.size(), bytes.size());
    EXPECT_TRUE(again == bytes) << "first difference at byte "
                                << FirstDifference({reinterpret_cast<const char*>(again.data()), again.size()},
                                                   {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

TEST(DumpStream, PiecesMakeTheSameJsonAsOneString) {
    std::vector<std::string> files;
    const QDir dir(QStringLiteral(VX_SAMPLES_DIR));
    for (const QString& name : dir.entryList({QStringLiteral("*.vxw")}, QDir::Files, QDir::Name))
        files.push_back(vx::FromQString(dir.filePath(name)));
    ASSERT_GE(files.size(), 4u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        CMyDoc doc;
        ASSERT_EQ(doc.LoadFromFile(file).status, LoadResult::kOk);
        const std::string whole = doc.DumpJson();
        const Streamed s = DumpInPieces(doc);
        EXPECT_EQ(s.text, whole);
    }

    CMyDoc big;
    ASSERT_EQ(big.LoadFromBytes(BigDesignBytes()).status, LoadResult::kOk);
    const std::string whole = big.DumpJson();
    const Streamed s = DumpInPieces(big);
    ASSERT_EQ(s.text.size(), whole.size());
    EXPECT_TRUE(s.text == whole) << "first difference at byte " << FirstDifference(s.text, whole);
    // Handed over as it is made: many pieces, none much above the piece
    // size (a piece ends after the value that filled it).
    EXPECT_GT(s.pieces, whole.size() / CDumpContext::kPiece / 2);
    EXPECT_LT(s.largest, CDumpContext::kPiece + 4096);
}
