// The fuzz target's design seeds and every input that once made it fail,
// each sent to the reader the fuzz target sends it to and put through the
// same round trip: what was read survives writing and reading again.
#include <gtest/gtest.h>

#include <QDir>
#include <map>

#include "fuzz/ReadWrite.h"
#include "fuzz/Readers.h"
#include "shapes/ShapeClasses.h"
#include "support/TestSupport.h"

namespace {

QFileInfoList FilesIn(const char* folder, const QStringList& patterns = {}) {
    return QDir(QString::fromUtf8(folder)).entryInfoList(patterns, QDir::Files, QDir::Name);
}

// How the first read of each design seed goes: whole designs, and cuts and
// damage that still leave a part to keep, or nothing (no bytes at all, or
// a header without a page).
const std::map<std::string, LoadResult::Status> kSeedReads = {
    {"embedded-object-untagged.vxw", LoadResult::kOk},
    {"embedded-objects.vxw", LoadResult::kOk},
    {"empty.vxw", LoadResult::kFailed},
    {"older-hash-tags.vxw", LoadResult::kOk},
    {"shapes-counts-overwritten.vxw", LoadResult::kPartial},
    {"shapes-cut-in-half.vxw", LoadResult::kPartial},
    {"short-untagged-trailer.vxw", LoadResult::kOk},
    {"text-cut-in-image.vxw", LoadResult::kPartial},
    {"text-image-bmp-damaged.vxw", LoadResult::kOk},
    {"text-image-length-huge.vxw", LoadResult::kPartial},
    {"welcome-cut-in-objects.vxw", LoadResult::kPartial},
    {"welcome-header-only.vxw", LoadResult::kFailed},
    {"welcome-no-trailer.vxw", LoadResult::kPartial},
};

}  // namespace

TEST(FuzzCorpus, EverySeedGoesToTheReaderItsNameSays) {
    const QFileInfoList files = FilesIn(VX_FUZZ_DIR "/corpus");
    ASSERT_GE(files.size(), 10);
    for (const QFileInfo& info : files) {
        const std::vector<uint8_t> bytes = vxtest::ReadAll(info.absoluteFilePath().toStdString());
        const vxfuzz::Reader reader = vxfuzz::ReaderFor(bytes.data(), bytes.size());
        const QString suffix = info.suffix();
        EXPECT_TRUE(suffix == QLatin1String("cat") || suffix == QLatin1String("vxw"))
            << "a seed of no known kind: " << info.fileName().toStdString();
        const vxfuzz::Reader expected =
            suffix == QLatin1String("cat") ? vxfuzz::Reader::kCatalogue : vxfuzz::Reader::kDesign;
        EXPECT_EQ(reader, expected) << info.fileName().toStdString();
    }
}

TEST(FuzzCorpus, DesignSeedsReadAsExpectedAndSurviveTheRoundTrip) {
    RegisterShapeClasses();
    const QFileInfoList files = FilesIn(VX_FUZZ_DIR "/corpus", {QStringLiteral("*.vxw")});
    EXPECT_EQ(size_t(files.size()), kSeedReads.size());
    for (const QFileInfo& info : files) {
        const std::string name = info.fileName().toStdString();
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = vxtest::ReadAll(info.absoluteFilePath().toStdString());
        LoadResult::Status status = LoadResult::kFailed;
        EXPECT_EQ(vxfuzz::ReadAndWriteAgain(bytes.data(), bytes.size(), &status), "");
        const auto expected = kSeedReads.find(name);
        ASSERT_NE(expected, kSeedReads.end()) << "a new seed: add how it reads";
        EXPECT_EQ(status, expected->second);
    }
}

TEST(FuzzCorpus, FormerFindingsReadAndSurviveTheRoundTrip) {
    RegisterShapeClasses();
    // Every finding so far was a design that read and then wrote wrongly.
    const QFileInfoList files = FilesIn(VX_FUZZ_DIR "/regressions");
    ASSERT_GE(files.size(), 12);
    for (const QFileInfo& info : files) {
        SCOPED_TRACE(info.fileName().toStdString());
        const std::vector<uint8_t> bytes = vxtest::ReadAll(info.absoluteFilePath().toStdString());
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(vxfuzz::ReaderFor(bytes.data(), bytes.size()), vxfuzz::Reader::kDesign);
        LoadResult::Status status = LoadResult::kFailed;
        EXPECT_EQ(vxfuzz::ReadAndWriteAgain(bytes.data(), bytes.size(), &status), "");
        EXPECT_NE(status, LoadResult::kFailed);
    }
}
