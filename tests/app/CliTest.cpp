// The headless command line, run as a separate process.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "model/AnchorFmt.h"
#include "model/GroupOps.h"
#include "model/HyperOleDoc.h"
#include "model/LayerFmt.h"
#include "model/HyperViewOb.h"
#include "shapes/BitmapOb.h"
#include "shapes/TextOb.h"
#include "support/Cli.h"
#include "support/DesignBytes.h"
#include "support/FullDisk.h"
#include "support/TestSupport.h"

namespace {

// Wraps the shared runner; noDisplay is passed through for the runs that draw images, which must
// work with no display.
vxtest::CliRun Vexelwork(const QStringList& args, bool noDisplay = false) {
    vxtest::CliOptions options;
    options.noDisplay = noDisplay;
    return vxtest::Vexelwork(args, options);
}

// Saves a one-page design titled "Sample" with one plain object, Code "Box1", at 10,20–110,70, and
// returns its path; most tests below start from it.
std::string MakeDesign(const std::string& dir) {
    CMyDoc doc;
    doc.SetTitle("Sample");
    auto ob = std::make_unique<CHyperOb>();
    ob->SetCodeRaw("Box1");
    CHyperOb* raw = doc.mainPage().Insert(std::move(ob));
    raw->SetRect(CRect(10, 20, 110, 70));
    const std::string path = dir + "/sample.vxw";
    EXPECT_EQ(doc.SaveToFile(path), "");
    return path;
}

// A design whose header claims a second object that is not there: it reads
// only in part.
std::string MakePartlyReadDesign(const std::string& dir) {
    const std::string path = MakeDesign(dir);
    std::vector<uint8_t> bytes = vxtest::ReadAll(path);
    // Only the first match is changed, and only its first byte, to 2; if the marker is missing the
    // EXPECT fails and the file is written back unchanged.
    const std::string marker("\x01\x00\x00\x00\x00\x00", 6);
    const auto at = std::search(bytes.begin(), bytes.end(), marker.begin(), marker.end());
    EXPECT_NE(at, bytes.end());
    if (at != bytes.end()) *at = 2;
    vxtest::WriteAll(path, bytes);
    return path;
}

}  // namespace

TEST(Cli, DumpPrintsStableJson) {
    const std::string dir = vxtest::TempDir();
    const std::string path = MakeDesign(dir);
    const vxtest::CliRun r = Vexelwork({"dump", QString::fromStdString(path)});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("\"class\": \"CHyperOb\""));
    EXPECT_TRUE(r.out.contains("\"Code\": \"Box1\""));
    EXPECT_TRUE(r.out.contains("\"rect\": [10, 20, 110, 70]"));
    EXPECT_TRUE(r.out.contains("\"Title\": \"Sample\""));
    // A second run must print the very same text, so nothing in the JSON may vary from run to run.
    EXPECT_EQ(Vexelwork({"dump", QString::fromStdString(path)}).out, r.out);
}

TEST(Cli, DumpShowsGroupsLayersAndSnapPoints) {
    CMyDoc doc;
    CHyperPage& page = doc.mainPage();
    // Both objects sit on a new "Notes" layer before grouping, so the dump must name the layer as
    // well as the group.
    CLayer* notes = page.layers()->AddLayer("Notes");
    std::vector<CHyperOb*> members;
    for (const char* code : {"A", "B"}) {
        auto ob = std::make_unique<CHyperOb>();
        ob->SetCodeRaw(code);
        ob->setLayerId(notes->id);
        members.push_back(page.Insert(std::move(ob)));
    }
    CGroupState state;
    // Group gives a negative result on failure; after it, members[0] reaches the group record,
    // whose Code and one middle snap point with a tip are set before saving.
    ASSERT_GE(CGroupOps::Group(page, members, state, true), 0);
    CGroupInfo* g = members[0]->groupInfo();
    ASSERT_NE(g, nullptr);
    g->code = "Pair";
    g->GetSnapSet()->AddPoint(CSnapPoint::kMiddle)->tip = "Centre";
    const std::string path = vxtest::TempDir() + "/grouped.vxw";
    ASSERT_EQ(doc.SaveToFile(path), "");

    const vxtest::CliRun r = Vexelwork({"dump", QString::fromStdString(path)});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("\"group\": {")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("\"Code\": \"Pair\""));
    EXPECT_TRUE(r.out.contains("\"name\": \"Notes\""));
    EXPECT_TRUE(r.out.contains("\"snapPoints\": {"));
    EXPECT_TRUE(r.out.contains("\"tip\": \"Centre\""));
}

TEST(Cli, ExportRewritesTheSameBytes) {
    const std::string dir = vxtest::TempDir();
    const std::string path = MakeDesign(dir);
    const std::string out = dir + "/copy.vxw";
    EXPECT_EQ(Vexelwork({"export", QString::fromStdString(path), QString::fromStdString(out)}).status, 0);
    // Compared as whole byte strings read in binary mode, so any difference in the rewritten file
    // fails.
    std::ifstream a(path, std::ios::binary), b(out, std::ios::binary);
    const std::string sa((std::istreambuf_iterator<char>(a)), {}), sb((std::istreambuf_iterator<char>(b)), {});
    EXPECT_EQ(sa, sb);
}

TEST(Cli, ExportWritesOlderFormsAnewAndKeepsEmbeddedObjects) {
    using vxtest::DesignBytes;
    const DesignBytes::Item item{3, {0xD0, 0xCF, 0x11, 0xE0, 0x00, 0xFF}, 2540, 2540};
    // Builds one design's bytes; hashAs gives chosen records another class name. The old file
    // names the page and title records by other classes, and export must write the same content
    // under the names design({}) uses.
    const auto design = [&](std::map<DesignBytes::Record, std::string> hashAs) {
        DesignBytes d;
        d.hashAs = std::move(hashAs);
        d.Window("W", 300, 200);
        d.PageStart(2);
        d.OleObject("Chart1", &item, "Chart");
        d.PlainObject("Box1");
        d.PageObject();
        d.Trailer("Plan", "Sales");
        return d.bytes();
    };
    const std::string dir = vxtest::TempDir();
    vxtest::WriteAll(dir + "/old.vxw", design({{DesignBytes::kPage, "CHyperOleView"}, {DesignBytes::kTitle, "CMyDoc"}}));
    const vxtest::CliRun r = Vexelwork({"export", QString::fromStdString(dir + "/old.vxw"),
                                   QString::fromStdString(dir + "/new.vxw")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(vxtest::ReadAll(dir + "/new.vxw"), design({}));
    const vxtest::CliRun dump = Vexelwork({"dump", QString::fromStdString(dir + "/new.vxw")});
    // The embedded object and its type name survive the rewrite, as does the plain object.
    EXPECT_TRUE(dump.out.contains("\"TypeName\": \"Chart\"")) << dump.out.toStdString();
    EXPECT_TRUE(dump.out.contains("Box1"));
}

TEST(Cli, DamagedAndMissingFilesExitWithOne) {
    const std::string dir = vxtest::TempDir();
    const std::string bad = dir + "/bad.vxw";
    vxtest::WriteText(bad, "\x05hello");
    // A file that is not a design gives status 1 and exactly one line on stderr, starting with the
    // program's name and the path.
    vxtest::CliRun r = Vexelwork({"dump", QString::fromStdString(bad)});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith("vexelwork: " + QString::fromStdString(bad) + ": "));
    EXPECT_EQ(r.err.count('\n'), 1);
    r = Vexelwork({"dump", QString::fromStdString(dir + "/none.vxw")});
    EXPECT_EQ(r.status, 1);
    r = Vexelwork({"frobnicate"});
    // An unknown command only has to fail; its exact status is not fixed here.
    EXPECT_NE(r.status, 0);
}

TEST(Cli, PartlyReadDesignExitsWithTwo) {
    const std::string path = MakePartlyReadDesign(vxtest::TempDir());
    const vxtest::CliRun r = Vexelwork({"dump", QString::fromStdString(path)});
    // Status 2 means the design was read only in part: a warning goes to stderr, while what was
    // read, Box1, is still dumped.
    EXPECT_EQ(r.status, 2) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("warning"));
    EXPECT_TRUE(r.out.contains("Box1"));
}

TEST(Cli, HelpAndVersion) {
    const vxtest::CliRun v = Vexelwork({"--version"});
    EXPECT_EQ(v.status, 0) << v.Err();
    // One line: the program's name and a dotted version number.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\Avexelwork \\d+\\.\\d+(\\.\\d+)*\\n\\z")).match(v.out).hasMatch())
        << v.Out();
    const vxtest::CliRun r = Vexelwork({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.contains("dump"));
}

// Images are drawn as the page prints: white paper whatever the page
// colour, at PrintScale, without a display.
TEST(Cli, ExportDrawsThePageAsPrintedWithoutADisplay) {
    const std::string dir = vxtest::TempDir();
    CMyDoc doc;
    // Green page, 300 by 200, printed at half size: the image must be 150 by 100 and, since
    // printing uses white paper and handles are not drawn, every pixel white.
    doc.mainPage().pageObject()->color = vx::RGB(0, 128, 0);
    doc.mainPage().pageObject()->scrollWidth = 300;
    doc.mainPage().pageObject()->scrollHeight = 200;
    doc.mainPage().pageObject()->printScale = 0.5;
    CHyperOb* ob = doc.mainPage().Insert(std::make_unique<CHyperOb>());
    ob->SetRect(CRect(10, 20, 110, 70));
    ob->Select(true);  // handles are never printed
    const std::string in = dir + "/page.vxw";
    ASSERT_EQ(doc.SaveToFile(in), "");

    const QString png = QString::fromStdString(dir + "/page.png");
    vxtest::CliRun r = Vexelwork({"export", QString::fromStdString(in), png}, true);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QImage img(png);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(150, 100));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ASSERT_EQ(img.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu) << x << "," << y;

    // A clean export writes nothing to stderr.
    EXPECT_EQ(r.err, QString());
    for (const char* ext : {"svg", "pdf"}) {
        const QString out = QString::fromStdString(dir + "/page." + ext);
        r = Vexelwork({"export", QString::fromStdString(in), out}, true);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_EQ(r.err, QString());
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The first 200 bytes are enough to find the PDF header or the svg start tag.
        const QByteArray head = f.read(200);
        EXPECT_TRUE(head.contains(std::string(ext) == "pdf" ? "%PDF" : "<svg")) << ext;
    }
    // Unknown formats and unreadable inputs fail without writing.
    r = Vexelwork({"export", QString::fromStdString(in), QString::fromStdString(dir + "/page.bmp")}, true);
    EXPECT_EQ(r.status, 1);
    // A .bmp target is refused, and the message names an accepted format, .png.
    EXPECT_TRUE(r.err.contains(".png"));
    r = Vexelwork({"export", QString::fromStdString(dir + "/none.vxw"), QString::fromStdString(dir + "/none.png")}, true);
    EXPECT_EQ(r.status, 1);
    // A missing input fails before any output file is created.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dir + "/none.png")));
}

TEST(Cli, ExportOntoAFullDiskKeepsTheOldFileAndExitsWithOne) {
    vxtest::TinyDisk disk(256 * 1024);
    VX_REQUIRE_TINY_DISK(disk);
    const std::string in = MakeDesign(vxtest::TempDir());
    for (const char* suffix : {"vxw", "png", "svg", "pdf"}) {
        SCOPED_TRACE(suffix);
        // Each suffix writes over an existing design-sized file on the small disk, so a failed
        // export must leave those old bytes in place.
        const std::string out = disk.path() + "/old." + suffix;
        // What the file held before: a design, big enough to matter.
        const std::vector<uint8_t> before = vxtest::ReadAll(in);
        vxtest::WriteAll(out, before);
        // Fill leaves no free space, so whatever the export writes runs out of room.
        disk.Fill();
        const vxtest::CliRun r = Vexelwork({"export", QString::fromStdString(in), QString::fromStdString(out)}, true);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains("out of disk space")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromStdString(out))) << r.err.toStdString();
        // One line, nothing of Qt's own.
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_EQ(vxtest::ReadAll(out), before);
        // Only the filler and the old file are left: no half-written or temporary file stays
        // behind.
        EXPECT_EQ(vxtest::FolderEntries(disk.path()),
                  (std::vector<std::string>{"filler", "old." + std::string(suffix)}));
        ::unlink(out.c_str());
        ::unlink((disk.path() + "/filler").c_str());
    }
}

TEST(Cli, DesignCutInsideItsTrailerExitsWithTwo) {
    const std::string dir = vxtest::TempDir();
    std::vector<uint8_t> bytes = vxtest::ReadAll(MakeDesign(dir));
    // Three bytes short: the Description's tag is missing.
    bytes.resize(bytes.size() - 3);
    const std::string cut = dir + "/cut.vxw";
    vxtest::WriteAll(cut, bytes);
    const vxtest::CliRun r = Vexelwork({"dump", QString::fromStdString(cut)});
    EXPECT_EQ(r.status, 2) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("trailer")) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Box1"));
}

// A design read only in part is not written over its own file, whatever
// name leads to it; written elsewhere it keeps what was read. A whole design
// may be written again onto itself, but an image never replaces its design.
TEST(Cli, ExportNeverWritesOverItsOwnDamagedSource) {
    const std::string dir = vxtest::TempDir();
    const std::string cut = MakePartlyReadDesign(dir);
    const std::vector<uint8_t> before = vxtest::ReadAll(cut);
    ASSERT_EQ(::symlink(cut.c_str(), (dir + "/link.vxw").c_str()), 0);
    ASSERT_EQ(::link(cut.c_str(), (dir + "/hard.vxw").c_str()), 0);
    ASSERT_EQ(::mkdir((dir + "/sub").c_str(), 0755), 0);
    // Four names for the damaged file: itself, a path through . and .., a symbolic link and a hard
    // link; each must be seen as the source and refused with status 1, a warning pointing to
    // another file, and unchanged bytes.
    for (const std::string& out : {cut, dir + "/./sub/../sample.vxw", dir + "/link.vxw", dir + "/hard.vxw"}) {
        SCOPED_TRACE(out);
        const vxtest::CliRun r = Vexelwork({"export", QString::fromStdString(cut), QString::fromStdString(out)});
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("warning")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("another file")) << r.err.toStdString();
        EXPECT_EQ(vxtest::ReadAll(cut), before);
    }
    // No refused export left a new file in the folder.
    EXPECT_EQ(vxtest::FolderEntries(dir), (std::vector<std::string>{"hard.vxw", "link.vxw", "sample.vxw", "sub"}));

    const std::string copy = dir + "/sub/copy.vxw";
    // Written elsewhere, the partly read design is exported with status 2 and keeps what was read,
    // here Box1.
    vxtest::CliRun r = Vexelwork({"export", QString::fromStdString(dir + "/link.vxw"), QString::fromStdString(copy)});
    EXPECT_EQ(r.status, 2) << r.err.toStdString();
    EXPECT_TRUE(Vexelwork({"dump", QString::fromStdString(copy)}).out.contains("Box1"));

    // A whole design written onto itself keeps its bytes.
    const std::string whole = MakeDesign(dir + "/sub");
    const std::vector<uint8_t> wholeBytes = vxtest::ReadAll(whole);
    // A fully read design may overwrite itself, and the result is byte-identical.
    r = Vexelwork({"export", QString::fromStdString(whole), QString::fromStdString(whole)});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(vxtest::ReadAll(whole), wholeBytes);
    // A design file that is named like an image is not drawn over.
    const std::string odd = dir + "/sub/design.png";
    ASSERT_EQ(::rename(whole.c_str(), odd.c_str()), 0);
    // With a .png name the design would be drawn over itself as an image; that is refused and its
    // bytes stay.
    r = Vexelwork({"export", QString::fromStdString(odd), QString::fromStdString(odd)}, true);
    EXPECT_EQ(r.status, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("another file")) << r.err.toStdString();
    EXPECT_EQ(vxtest::ReadAll(odd), wholeBytes);
}

// Input that is not a design ends with one line and status 1, at once.
TEST(Cli, InputThatIsNotADesignIsRefusedWithOneLine) {
    const std::string dir = vxtest::TempDir();
    const std::string fifo = dir + "/pipe.vxw";
    // Opening a named pipe with no writer blocks, and /dev/zero never ends, so the program must
    // tell these apart before reading them.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zeros = dir + "/zeros.vxw";
    vxtest::WriteAll(zeros, std::vector<uint8_t>(4096, 0));
    const std::string huge = dir + "/huge.vxw";
    vxtest::WriteAll(huge, {});
    // truncate makes a 1 GB sparse file without writing its bytes; it is past the 256 MB that the
    // message must mention.
    ASSERT_EQ(::truncate(huge.c_str(), off_t(1) << 30), 0);
    const struct {
        std::string path, says;
    } cases[] = {{"/dev/zero", "device"}, {fifo, "named pipe"}, {zeros, "zero bytes"}, {huge, "256 MB"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Dump and export must refuse each input the same way: status 1, one line naming the path
        // and the reason, nothing on stdout.
        for (const QStringList& args :
             {QStringList{"dump", QString::fromStdString(c.path)},
              QStringList{"export", QString::fromStdString(c.path), QString::fromStdString(dir + "/out.vxw")}}) {
            const vxtest::CliRun r = Vexelwork(args);
            EXPECT_EQ(r.status, 1);
            EXPECT_TRUE(r.err.startsWith("vexelwork: " + QString::fromStdString(c.path) + ": ")) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QString::fromStdString(c.says))) << r.err.toStdString();
            EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
            EXPECT_TRUE(r.out.isEmpty());
        }
    }
    // No export created the output file.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dir + "/out.vxw")));
}

TEST(Cli, ExportOntoAReadOnlyDiskSaysSo) {
    vxtest::TinyDisk disk(256 * 1024);
    VX_REQUIRE_TINY_DISK(disk);
    const std::string in = MakeDesign(vxtest::TempDir());
    const std::string old = disk.path() + "/old.vxw";
    vxtest::WriteAll(old, {1, 2, 3});
    // The disk turns read-only after old.vxw is written, so both replacing a file and creating a
    // new one must fail and say why.
    ASSERT_TRUE(disk.MakeReadOnly());
    for (const std::string& out : {old, disk.path() + "/new.svg"}) {
        const vxtest::CliRun r = Vexelwork({"export", QString::fromStdString(in), QString::fromStdString(out)}, true);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.startsWith("vexelwork: " + QString::fromStdString(out) + ": ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("read-only")) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
    EXPECT_EQ(vxtest::ReadAll(old), (std::vector<uint8_t>{1, 2, 3}));
}

TEST(Cli, TextBlocksAndBitmapsShowInDumpAndExport) {
    const std::string dir = vxtest::TempDir();
    CMyDoc doc;
    doc.mainPage().pageObject()->scrollWidth = 300;
    doc.mainPage().pageObject()->scrollHeight = 200;
    auto text = std::make_unique<CTextOb>();
    text->SetText("Searchable words");
    text->setOrientation(CTextOb::kVerticalUp);
    text->SetRect(CRect(10, 10, 60, 190));
    doc.mainPage().Insert(std::move(text));
    auto bitmap = std::make_unique<CBitmapOb>();
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(qRgb(255, 0, 0));
    bitmap->imageValue().SetImage(red);
    bitmap->setLayout(CBitmapOb::kStretch);
    bitmap->SetRect(CRect(100, 10, 200, 110));
    doc.mainPage().Insert(std::move(bitmap));
    auto linked = std::make_unique<CBitmapOb>();
    // The linked bitmap names a file that does not exist; the design must still save, dump the
    // name and export.
    linked->SetBitmapName(dir + "/gone.bmp");
    linked->SetRect(CRect(100, 120, 200, 190));
    doc.mainPage().Insert(std::move(linked));
    const std::string in = dir + "/text.vxw";
    ASSERT_EQ(doc.SaveToFile(in), "");

    vxtest::CliRun r = Vexelwork({"dump", QString::fromStdString(in)});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The dump gives the text, its orientation, the objects' kinds and the bitmap's layout as
    // numbers, plus the linked file's name.
    for (const char* field : {"\"Text\": \"Searchable words\"", "\"Orientation\": 900", "\"Kind\": 1", "\"Kind\": 3",
                              "\"Layout\": 8", "gone.bmp"})
        EXPECT_TRUE(r.out.contains(QLatin1String(field))) << field;

    const QString svg = QString::fromStdString(dir + "/text.svg");
    r = Vexelwork({"export", QString::fromStdString(in), svg}, true);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The SVG holds the words as text, so they can be found in the file.
    EXPECT_TRUE(f.readAll().contains(">Searchable words<"));
    const QString png = QString::fromStdString(dir + "/text.png");
    r = Vexelwork({"export", QString::fromStdString(in), png}, true);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QImage img(png);
    ASSERT_FALSE(img.isNull());
    // 150,60 lies inside the stretched red bitmap at 100,10–200,110, so the PNG must show its
    // colour there.
    EXPECT_EQ(img.pixel(150, 60) & 0xFFFFFF, 0xFF0000u);
}

namespace {

// The shared libraries `binary` names (DT_NEEDED), as readelf lists them.
QStringList NeededLibraries(const QString& binary) {
    // Runs readelf -d and collects the name in each "(NEEDED) Shared library: [...]" line; if
    // readelf fails the list is empty and the callers' asserts fail.
    const vxtest::CliRun r = vxtest::RunProgram(QStringLiteral("readelf"), {QStringLiteral("-d"), binary});
    QStringList out;
    const QRegularExpression needed(QStringLiteral("\\(NEEDED\\)\\s+Shared library: \\[([^\\]]+)\\]"));
    for (auto it = needed.globalMatch(r.out); it.hasNext();) out << it.next().captured(1);
    return out;
}

bool Names(const QStringList& libraries, const char* part) {
    // A substring match, so "Widgets" matches the full library file name whatever its suffix.
    return std::any_of(libraries.begin(), libraries.end(),
                       [part](const QString& l) { return l.contains(QLatin1String(part)); });
}

}  // namespace

// A command-line call starts small: the program itself links Qt Core and Gui
// (through the model) and nothing of widgets, printing, the network or the
// web engine; the editor brings widgets but never the web engine, which
// only the download window's program loads.
TEST(Cli, TheProgramLinksNeitherWidgetsNorTheWebEngine) {
    const QStringList launcher = NeededLibraries(QStringLiteral(VEXELWORK_BINARY));
    ASSERT_TRUE(Names(launcher, "libQt6Core")) << launcher.join(' ').toStdString();
    // None of the heavier libraries, nor curl, may be named directly by the command-line program.
    for (const char* heavy : {"Widgets", "PrintSupport", "Network", "Svg", "WebEngine", "Quick", "Qml", "curl"})
        EXPECT_FALSE(Names(launcher, heavy)) << heavy;
    const QStringList editor = NeededLibraries(QStringLiteral(VEXELWORK_EDITOR_BINARY));
    ASSERT_TRUE(Names(editor, "libQt6Widgets")) << editor.join(' ').toStdString();
    for (const char* heavy : {"WebEngine", "Quick", "Qml"}) EXPECT_FALSE(Names(editor, heavy)) << heavy;
    // Only the download program is required to link the web engine.
    EXPECT_TRUE(Names(NeededLibraries(QStringLiteral(VEXELWORK_DOWNLOAD_BINARY)), "WebEngine"));
}

// The program runs the calls that draw nothing on its own and hands the
// others to the editor program beside it; without that program those say
// which program is missing.
TEST(Cli, TheProgramAloneRunsWhatDrawsNothingAndNamesTheMissingEditor) {
    const std::string dir = vxtest::TempDir();
    const QString alone = QString::fromStdString(dir + "/vexelwork");
    // The copy sits in a folder with no editor program beside it.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VEXELWORK_BINARY), alone));
    const std::string design = MakeDesign(dir);
    const QString in = QString::fromStdString(design);

    vxtest::CliRun r = vxtest::RunProgram(alone, {"--version"});
    EXPECT_EQ(r.status, 0) << r.Err();
    EXPECT_TRUE(r.out.startsWith("vexelwork "));
    r = vxtest::RunProgram(alone, {"dump", in});
    EXPECT_EQ(r.status, 0) << r.Err();
    // Dump and a .vxw export run in the program alone and match a normal run.
    EXPECT_EQ(r.out, Vexelwork({"dump", in}).out);
    r = vxtest::RunProgram(alone, {"export", in, QString::fromStdString(dir + "/copy.vxw")});
    EXPECT_EQ(r.status, 0) << r.Err();
    EXPECT_EQ(vxtest::ReadAll(dir + "/copy.vxw"), vxtest::ReadAll(design));

    // A PNG export, publish and a bare design path all need the editor; each fails with status 1
    // and one line naming vexelwork-editor.
    for (const QStringList& args : {QStringList{"export", in, QString::fromStdString(dir + "/page.png")},
                                    QStringList{"publish", in}, QStringList{in}}) {
        r = vxtest::RunProgram(alone, args);
        EXPECT_EQ(r.status, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("vexelwork-editor")) << r.Err();
        EXPECT_EQ(r.err.count('\n'), 1) << r.Err();
    }
    // The failed PNG export left no file.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dir + "/page.png")));
    // A mistyped command is still told apart from a design.
    r = vxtest::RunProgram(alone, {"frobnicate"});
    EXPECT_EQ(r.status, 1);
    // An unknown command gets its own message, not the missing-editor one.
    EXPECT_TRUE(r.err.contains("unknown command")) << r.Err();
}
