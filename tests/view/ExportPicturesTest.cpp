// Exports against the pictures they stand for: an SVG export renders to the
// same pixels as what Qt's own SVG generator writes for the page (which the
// export wrote before it had a writer of its own), at half the size or
// less; a PDF export renders as what Qt's PDF writer wrote (within
// anti-aliasing) and gives readers the same words; a PNG export decodes to exactly the page drawn at once, however the
// bands it is drawn in on several threads cut it. Over the samples, the
// fuzz corpus's designs and a generated big design.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

#include "bench/BigDesign.h"
#include "model/HyperOleDoc.h"
#include "platform/QtConv.h"
#include "shapes/ShapeClasses.h"
#include "support/PdfPictures.h"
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

// The page's PDF as Qt's PDF writer wrote it.
QByteArray QtPdfOfPage(CHyperPage& page) {
    const CPagePainter painter(page);
    return vxtest::QtPdfOf(QSizeF(PrintedSize(page, std::nullopt)) * 0.75,
                           [&](CDC& dc) { painter.RenderAsPrinted(dc, std::nullopt); });
}

// The characters of a page's text other than blanks, in order of their
// codes: texts that overlap come out of a reader interleaved, in an order
// that depends on how the glyphs were written.
std::string Letters(const QString& text) {
    std::u32string all;
    for (const char32_t c : text.toUcs4())
        if (!QChar::isSpace(c)) all += c;
    std::sort(all.begin(), all.end());
    return QString::fromUcs4(all.data(), qsizetype(all.size())).toStdString();
}

// Our PDF export of `page` against Qt's: one page of the same size, the
// same picture at 96 dpi (see vxtest::PixelsApart: a channel tolerance of
// 48, and edges that anti-aliasing moved by up to a pixel do not count; at
// most 0.2 % of the pixels may differ beyond that) and the characters a
// reader got from Qt's file.
void ComparePdf(CHyperPage& page, const std::string& out) {
    ASSERT_EQ(vx::ExportPage(page, out), "");
    vxtest::PdfFile ours(ReadFile(out)), theirs(QtPdfOfPage(page));
    ASSERT_TRUE(ours.ok());
    ASSERT_TRUE(theirs.ok());
    EXPECT_EQ(ours.pages(), 1);
    EXPECT_EQ(ours.pointSize(), theirs.pointSize());
    const QSize size = PrintedSize(page, std::nullopt);
    const QImage a = theirs.Render(size), b = ours.Render(size);
    QImage marks;
    const long apart = vxtest::PixelsApart(a, b, 48, 1, &marks);
    EXPECT_LE(apart, long(size.width()) * size.height() / 500);
    // VX_PDF_DUMP=folder keeps the files and pictures for a look.
    if (qEnvironmentVariableIsSet("VX_PDF_DUMP")) {
        a.save(QString::fromStdString(out + ".qt.png"));
        b.save(QString::fromStdString(out + ".ours.png"));
        marks.save(QString::fromStdString(out + ".apart.png"));
    }
    EXPECT_EQ(Letters(ours.Text()), Letters(theirs.Text()));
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

TEST_F(ExportPictures, PdfShowsWhatQtsPdfWriterShowed) {
    std::vector<std::string> files = Designs(VX_SAMPLES_DIR);
    for (const char* folder : {VX_FUZZ_DIR "/corpus", VX_FUZZ_DIR "/regressions"})
        for (const std::string& f : Designs(folder)) files.push_back(f);
    int compared = 0;
    const std::string dump = qEnvironmentVariable("VX_PDF_DUMP").toStdString();
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        CMyDoc doc;
        if (doc.LoadFromFile(files[i]).status == LoadResult::kFailed) continue;
        ComparePdf(doc.mainPage(), (dump.empty() ? dir_ : dump) + "/page" + std::to_string(i) + ".pdf");
        ++compared;
    }
    EXPECT_GE(compared, int(files.size()) - 4);

    CMyDoc big;
    vxbench::MakeDesign(big.mainPage(), 600);
    ComparePdf(big.mainPage(), dir_ + "/big.pdf");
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
