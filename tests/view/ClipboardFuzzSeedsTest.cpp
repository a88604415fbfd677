// The fuzz seeds of the clipboard's private block are what a copy writes:
// Select All and Copy of each sample design (and damaged cuts of them).
// VX_WRITE_FUZZ_SEEDS=1 writes them afresh into fuzz/corpus-clip; every run
// checks each seed with the fuzz target's check.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include "command/CommandIds.h"
#include "fuzz/ClipFuzz.h"
#include "fuzz/Readers.h"
#include "shapes/ShapeClasses.h"
#include "support/EditViewSetup.h"
#include "uml/UmlClasses.h"
#include "view/HyperOleView.h"

namespace {

// Each sample gives two seeds, a whole copy and a copy cut in half, so the folder holds at least 3
// × 2 = 6 seeds, the minimum checked further down.
const char* const kSamples[] = {"shapes", "uml", "welcome"};

// Select All, Copy: the block behind the fuzz mark.
QByteArray CopiedSample(const std::string& name, size_t& count) {
    // The document and view are fresh on each call, so a seed depends only on the sample file.
    // `count` returns how many objects the sample holds so the caller can compare it with what
    // reads back.
    CMyDoc doc;
    CHyperOleView view;
    vxtest::ShowEditView(view, doc);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that return
    // void.
    EXPECT_EQ(doc.LoadFromFile(std::string(VX_SAMPLES_DIR) + "/" + name + ".vxw").status, LoadResult::kOk);
    view.SetDocument(&doc);
    view.OnInitialUpdate();
    count = doc.mainPage().Count();
    // Select All, then Copy, through the same command path as the menus.
    view.OnCmdMsg(vx::cmd::kEditSelectAll, nullptr);
    view.OnCmdMsg(vx::cmd::kEditCopy, nullptr);
    // The four-byte mark goes in front of the clipboard data. The readers below skip it with +4,
    // and the fuzz target's dispatcher recognises it.
    return QByteArray("VXOB") + QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("application/x-vexelwork-objects"));
}

}  // namespace

TEST(ClipboardFuzzSeeds, AreWhatACopyWritesAndPassTheFuzzCheck) {
    RegisterShapeClasses();
    RegisterUmlClasses();
    const QString folder = QStringLiteral(VX_FUZZ_DIR "/corpus-clip");
    // Seeds are rewritten only when the variable is exactly 1. Otherwise the stored seeds are only
    // read and checked.
    if (qEnvironmentVariableIntValue("VX_WRITE_FUZZ_SEEDS") == 1) {
        QDir().mkpath(folder);
        for (const char* name : kSamples) {
            size_t count = 0;
            const QByteArray block = CopiedSample(name, count);
            // ASSERT_TRUE inside this lambda returns from the lambda only, so a file that fails to
            // open skips that write and not the rest of the test.
            const auto write = [&](const QString& file, const QByteArray& bytes) {
                QFile f(folder + QLatin1Char('/') + file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(bytes);
            };
            write(QString::fromLatin1(name) + QStringLiteral(".vxob"), block);
            // For example, a 200-byte block gives a 100-byte seed that still starts with the mark.
            write(QString::fromLatin1(name) + QStringLiteral("-cut-in-half.vxob"), block.left(block.size() / 2));
        }
    }
    // The whole copies read back to every object of their sample.
    for (const char* name : kSamples) {
        SCOPED_TRACE(name);
        QFile f(folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".vxob"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray seed = f.readAll();
        size_t count = 0;
        // A seed is only trusted while it matches a fresh copy. Any change to what Copy writes
        // fails here until the seeds are rewritten.
        EXPECT_EQ(seed, CopiedSample(name, count)) << "run with VX_WRITE_FUZZ_SEEDS=1 to write the seeds afresh";
        CArchive ar(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(seed.constData()) + 4, size_t(seed.size() - 4)));
        // The bytes after the mark are read in selection mode, as a paste reads them.
        const auto objects = CObjectBlock::ReadAll(ar, CObjectBlock::kSelection);
        ASSERT_TRUE(objects);
        EXPECT_EQ(objects->size(), count);
    }
    const QFileInfoList seeds = QDir(folder).entryInfoList({QStringLiteral("*.vxob")}, QDir::Files, QDir::Name);
    EXPECT_GE(seeds.size(), 6);
    for (const QFileInfo& info : seeds) {
        SCOPED_TRACE(info.fileName().toStdString());
        QFile f(info.absoluteFilePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
        ASSERT_EQ(vxfuzz::ReaderFor(data, size_t(bytes.size())), vxfuzz::Reader::kObjectBlock);
        // The cut-in-half seeds must also pass. An empty result therefore means the check found
        // nothing to report, not that the block read back whole.
        EXPECT_EQ(vxfuzz::CheckObjectBlock(data + 4, size_t(bytes.size()) - 4), "");
    }
}
