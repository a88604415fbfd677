// Every sample design and every fuzz input drawn to PNG, SVG and PDF: the
// painter's device arithmetic meets whatever rectangles and pens the files
// hold (the sanitizers watch for overflow), and banded PNGs of real designs
// join without seams.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <algorithm>
#include <cmath>

#include <unistd.h>

#include "model/HyperOleDoc.h"
#include "platform/QtConv.h"
#include "shapes/ShapeClasses.h"
#include "uml/UmlClasses.h"
#include "support/FullDisk.h"
#include "support/TestSupport.h"
#include "view/PageExport.h"
#include "view/PagePainter.h"

namespace {

std::vector<std::string> Files(const char* folder, const QStringList& patterns = {}) {
    std::vector<std::string> files;
    const QDir dir(QString::fromUtf8(folder));
    for (const QString& name : dir.entryList(patterns, QDir::Files, QDir::Name))
        files.push_back(vx::FromQString(dir.filePath(name)));
    return files;
}

// The page's own scale, lowered where the image would exceed `side` pixels,
// so that the run stays fast.
vx::ExportOptions SmallEnough(CHyperPage& page, int side) {
    const CPagePainter painter(page);
    const CSize extent = painter.PrintExtent();
    const double scale = painter.PrintScale(std::nullopt);
    const double longest = std::max(extent.cx, extent.cy) * scale;
    vx::ExportOptions options;
    if (longest > side) options.scale = scale * side / longest;
    return options;
}

}  // namespace

TEST(ExportCorpus, EverySampleAndFuzzInputExportsToEveryFormat) {
    RegisterShapeClasses();
    RegisterUmlClasses();
    std::vector<std::string> files = Files(VX_SAMPLES_DIR, {QStringLiteral("*.vxw")});
    ASSERT_GE(files.size(), 2u);
    // The design inputs of the fuzzer (its catalogue seeds are no designs).
    size_t fuzzInputs = 0;
    for (const char* folder : {VX_FUZZ_DIR "/corpus", VX_FUZZ_DIR "/regressions"})
        for (const std::string& f : Files(folder, {QStringLiteral("*.vxw")})) files.push_back(f), ++fuzzInputs;
    ASSERT_GE(fuzzInputs, 20u);
    const std::string dir = vxtest::TempDir();
    int loaded = 0, exported = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        CMyDoc doc;
        const LoadResult r = doc.LoadFromFile(file);
        if (r.status == LoadResult::kFailed) continue;
        ++loaded;
        const bool sample = file.rfind(VX_SAMPLES_DIR, 0) == 0;
        const vx::ExportOptions options = SmallEnough(doc.mainPage(), 600);
        const CPagePainter painter(doc.mainPage());
        const double scale = options.scale ? *options.scale : painter.PrintScale(std::nullopt);
        const QSize size(int(std::ceil(painter.PrintExtent().cx * scale)),
                         int(std::ceil(painter.PrintExtent().cy * scale)));
        bool all = true;
        for (const char* suffix : {"png", "svg", "pdf"}) {
            SCOPED_TRACE(suffix);
            const std::string out = dir + "/page." + suffix;
            const std::string err = vx::ExportPage(doc.mainPage(), out, options);
            // Only a page too large for any image may be refused.
            if (sample || err.empty()) {
                EXPECT_EQ(err, "");
                EXPECT_GT(vxtest::ReadAll(out).size(), 50u);
                if (std::string(suffix) == "png") {
                    const QImage png(QString::fromStdString(out));
                    EXPECT_EQ(png.size(), size);
                }
            } else {
                EXPECT_NE(err.find("too large"), std::string::npos) << err;
                all = false;
            }
            ::unlink(out.c_str());
        }
        exported += all;
        EXPECT_TRUE(vxtest::FolderEntries(dir).empty());
    }
    // Most damaged inputs still hold a page to export.
    EXPECT_GE(loaded, int(files.size()) - 2);
    EXPECT_GE(exported, loaded - 2);
}

TEST(ExportCorpus, BandedSamplesMatchThePageDrawnAtOnce) {
    RegisterShapeClasses();
    RegisterUmlClasses();
    const std::string dir = vxtest::TempDir();
    for (const std::string& file : Files(VX_SAMPLES_DIR, {QStringLiteral("*.vxw")})) {
        SCOPED_TRACE(file);
        CMyDoc doc;
        ASSERT_EQ(doc.LoadFromFile(file).status, LoadResult::kOk);
        vx::ExportOptions options = SmallEnough(doc.mainPage(), 400);
        const CPagePainter painter(doc.mainPage());
        const CSize extent = painter.PrintExtent();
        const double scale = painter.PrintScale(options.scale);
        QImage whole(int(std::ceil(extent.cx * scale)), int(std::ceil(extent.cy * scale)),
                     QImage::Format_RGB32);
        painter.RenderAsPrinted(&whole, options.scale);
        // Bands of 13 rows cut through most shapes.
        options.bandPixels = int64_t(whole.width()) * 13;
        ASSERT_EQ(vx::ExportPage(doc.mainPage(), dir + "/page.png", options), "");
        const QImage png(QString::fromStdString(dir + "/page.png"));
        ASSERT_EQ(png.size(), whole.size());
        EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), whole);
    }
}
