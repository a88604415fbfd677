// Exports against the pictures they stand for: an SVG export renders to the
// same pixels as what Qt's own SVG generator writes for the page (which the
// export wrote before it had a writer of its own), at half the size or
// less; a PNG export decodes to exactly the page drawn at once, however the
// bands it is drawn in on several threads cut it. Over the samples, the
// fuzz corpus's designs and a generated big design.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <atomic>
#include <cmath>
#include <stdexcept>

#include "bench/BigDesign.h"
#include "model/HyperOleDoc.h"
#include "platform/QtConv.h"
#include "shapes/ShapeClasses.h"
#include "support/SvgPictures.h"
#include "support/TestSupport.h"
#include "uml/UmlClasses.h"
#include "view/PageExport.h"
#include "view/PagePainter.h"
#include "view/PrintedBands.h"

namespace {

std::vector<std::string> Designs(const char* folder) {
    std::vector<std::string> files;
    const QDir dir(QString::fromUtf8(folder));
    for (const QString& name : dir.entryList({QStringLiteral("*.vxw")}, QDir::Files, QDir::Name))
        files.push_back(vx::FromQString(dir.filePath(name)));
    return files;
}

QByteArray ReadFile(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QSize PrintedSize(CHyperPage& page, const std::optional<double>& scale) {
    const CPagePainter painter(page);
    const double s = painter.PrintScale(scale);
    const CSize extent = painter.PrintExtent();
    return QSize(int(std::ceil(extent.cx * s)), int(std::ceil(extent.cy * s)));
}

// The page's SVG as Qt's generator writes it.
QByteArray QtSvgOfPage(CHyperPage& page, const std::optional<double>& scale) {
    const CPagePainter painter(page);
    return vxtest::QtSvgOf(PrintedSize(page, scale), [&](CDC& dc) { painter.RenderAsPrinted(dc, scale); });
}

// The page drawn at once into one image.
QImage Whole(CHyperPage& page, const std::optional<double>& scale) {
    QImage image(PrintedSize(page, scale), QImage::Format_RGB32);
    CPagePainter(page).RenderAsPrinted(&image, scale);
    return image;
}

class ExportPictures : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterShapeClasses();
        RegisterUmlClasses();
    }
    const std::string dir_ = vxtest::TempDir();
};

}  // namespace

TEST_F(ExportPictures, SvgRendersAsQtsGeneratorWroteIt) {
    std::vector<std::string> files = Designs(VX_SAMPLES_DIR);
    const size_t samples = files.size();
    ASSERT_GE(samples, 4u);
    for (const char* folder : {VX_FUZZ_DIR "/corpus", VX_FUZZ_DIR "/regressions"})
        for (const std::string& f : Designs(folder)) files.push_back(f);
    int compared = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        CMyDoc doc;
        if (doc.LoadFromFile(files[i]).status == LoadResult::kFailed) continue;
        const std::string out = dir_ + "/page.svg";
        ASSERT_EQ(vx::ExportPage(doc.mainPage(), out), "");
        const QByteArray ours = ReadFile(out), qt = QtSvgOfPage(doc.mainPage(), std::nullopt);
        EXPECT_EQ(vxtest::XmlError(ours), "");
        const QImage a = vxtest::RenderSvg(qt), b = vxtest::RenderSvg(ours);
        ASSERT_FALSE(b.isNull());
        if (a.isNull()) continue;  // Qt's generator wrote no well-formed document
        EXPECT_EQ(vxtest::DifferingPixels(a, b), 0);
        ++compared;
        if (i < samples) {
            EXPECT_LE(ours.size(), qt.size() / 2);
            EXPECT_TRUE(ours.contains("<text "));
            // Scaled: the thin lines keep their width in both.
            EXPECT_EQ(vxtest::DifferingPixels(vxtest::RenderSvg(qt, 2.5), vxtest::RenderSvg(ours, 2.5)), 0);
        }
    }
    EXPECT_GE(compared, int(files.size()) - 4);

    CMyDoc big;
    vxbench::MakeDesign(big.mainPage(), 600);
    ASSERT_EQ(vx::ExportPage(big.mainPage(), dir_ + "/big.svg"), "");
    const QByteArray ours = ReadFile(dir_ + "/big.svg"), qt = QtSvgOfPage(big.mainPage(), std::nullopt);
    EXPECT_LE(ours.size(), qt.size() / 2);
    EXPECT_EQ(vxtest::DifferingPixels(vxtest::RenderSvg(qt), vxtest::RenderSvg(ours)), 0);
}

TEST_F(ExportPictures, PngIsThePageDrawnAtOnceWhateverTheBands) {
    std::vector<std::pair<std::string, std::optional<double>>> cases;
    for (const std::string& f : Designs(VX_SAMPLES_DIR)) {
        cases.emplace_back(f, std::nullopt);
        cases.emplace_back(f, 1.7);
    }
    for (const auto& [file, scale] : cases) {
        SCOPED_TRACE(file + " at " + (scale ? std::to_string(*scale) : "its scale"));
        CMyDoc doc;
        ASSERT_EQ(doc.LoadFromFile(file).status, LoadResult::kOk);
        const QImage whole = Whole(doc.mainPage(), scale);
        // One band, bands of a few rows (cutting through every shape) and,
        // at the page's own scale, of single rows.
        std::vector<int64_t> bands = {int64_t(1) << 20, 7};
        if (!scale) bands.push_back(1);
        for (int64_t rows : bands) {
            SCOPED_TRACE(rows);
            vx::ExportOptions options;
            options.scale = scale;
            options.bandPixels = rows * whole.width();
            ASSERT_EQ(vx::ExportPage(doc.mainPage(), dir_ + "/page.png", options), "");
            const QImage png(QString::fromStdString(dir_ + "/page.png"));
            ASSERT_EQ(png.size(), whole.size());
            EXPECT_EQ(png.dotsPerMeterX(), 3780);
            EXPECT_EQ(png.dotsPerMeterY(), 3780);
            EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), whole);
        }
    }

    CMyDoc big;
    vxbench::MakeDesign(big.mainPage(), 600);
    vx::ExportOptions options;
    options.scale = 2.0;
    const QImage whole = Whole(big.mainPage(), options.scale);
    options.bandPixels = int64_t(whole.width()) * 61;
    ASSERT_EQ(vx::ExportPage(big.mainPage(), dir_ + "/big.png", options), "");
    EXPECT_EQ(QImage(QString::fromStdString(dir_ + "/big.png")).convertToFormat(QImage::Format_RGB32), whole);
}

// Bands are made on several threads and handed over one by one, in order;
// a refusal or a failure stops the making.
TEST(PrintedBands, ResultsArriveInOrderAndAFailureStopsTheRest) {
    std::vector<int> got;
    std::exception_ptr failure;
    const std::function<int(int, int)> square = [](int k, int worker) {
        EXPECT_GE(worker, 0);
        EXPECT_LT(worker, 4);
        return k * k;
    };
    const std::function<bool(int&&)> keep = [&](int&& v) {
        got.push_back(v);
        return true;
    };
    EXPECT_TRUE(vx::InOrder(50, 4, 3, square, keep, failure));
    ASSERT_EQ(got.size(), 50u);
    for (int k = 0; k < 50; ++k) EXPECT_EQ(got[size_t(k)], k * k);

    std::atomic<int> made{0};
    const std::function<int(int, int)> count = [&](int k, int) {
        ++made;
        return k;
    };
    const std::function<bool(int&&)> enough = [](int&& v) { return v < 5; };
    EXPECT_FALSE(vx::InOrder(1000, 2, 2, count, enough, failure));
    EXPECT_LT(made.load(), 20);
    EXPECT_FALSE(failure);

    const std::function<int(int, int)> throws = [](int k, int) {
        if (k == 7) throw std::runtime_error("no memory");
        return k;
    };
    const std::function<bool(int&&)> any = [](int&&) { return true; };
    EXPECT_FALSE(vx::InOrder(20, 3, 4, throws, any, failure));
    EXPECT_TRUE(failure);
}
