// `vexelwork catalogue dump` and `vexelwork catalogue rewrite`, run as a
// separate process.
#include <gtest/gtest.h>

#include "support/CatalogueSupport.h"
#include "support/Cli.h"

namespace {

using vxtest::Vexelwork;

// Turns the std::string paths into the QString arguments the runner takes.
QString Q(const std::string& s) { return QString::fromStdString(s); }

class CatalogueCli : public vxtest::CatalogueTest {
protected:
    // Each test starts from a catalogue saved at path_ with one item "Actor": one 3-byte format
    // entry, a 2x2 24-bit icon, no mask, plus a 4-byte "View Mode" entry on the property object;
    // tests change cat_ and save it again over the same file.
    void SetUp() override {
        CatalogueTest::SetUp();
        dir_ = vxtest::TempDir();
        path_ = dir_ + "/shapes.cat";
        auto ob = std::make_unique<CCatalogueOb>();
        ob->SetName("Actor");
        ob->AddFormat(49161, "Vexelwork Objects", std::vector<uint8_t>{1, 2, 3});
        ob->SetIcon(std::make_unique<CDib>(vxtest::TinyBmp(2, 2, 24)), nullptr);
        cat_.Add(std::move(ob));
        cat_.propertyObject().SetNamedData("View Mode", std::vector<uint8_t>{1, 0, 0, 0});
        ASSERT_EQ(cat_.SaveAs(path_), "");
    }
    std::string dir_, path_;
    CCatalogue cat_;
};

TEST_F(CatalogueCli, DumpPrintsStableJson) {
    const vxtest::CliRun r = Vexelwork({"catalogue", "dump", Q(path_)});
    EXPECT_EQ(r.status, 0) << r.Err();
    EXPECT_EQ(r.Err(), "");
    // The icon's 70 bytes fit a 2x2 24-bit bitmap: a 14-byte file header, a 40-byte info header
    // and two 6-byte rows padded to 8. The property entries list a size-0 entry named for the
    // property object ahead of View Mode.
    EXPECT_EQ(r.Out(), R"({
  "name": "shapes",
  "items": [
    {
      "name": "Actor",
      "icon": {
        "bytes": 70,
        "width": 2,
        "height": 2,
        "bitCount": 24
      },
      "mask": null,
      "entries": [
        {
          "format": 49161,
          "name": "Vexelwork Objects",
          "size": 3
        }
      ]
    }
  ],
  "properties": {
    "entries": [
      {
        "format": 0,
        "name": "Catalogue Property Object",
        "size": 0
      },
      {
        "format": 0,
        "name": "View Mode",
        "size": 4
      }
    ]
  }
}
)");
}

TEST_F(CatalogueCli, AnIconTheBitmapReaderRefusesIsReportedAndKept) {
    std::vector<uint8_t> bmp = vxtest::TinyBmp(2, 2, 24);
    bmp[28] = 7;  // a bit count that does not exist
    cat_.item(0).SetIcon(std::make_unique<CDib>(bmp), nullptr);
    ASSERT_EQ(cat_.Save(), "");
    const vxtest::CliRun r = Vexelwork({"catalogue", "dump", Q(path_)});
    EXPECT_EQ(r.status, 0) << r.Err();
    // The dump still gives the icon's size and adds a "damaged" note after it instead of failing;
    // the rewrite then has to carry the refused bytes over unchanged.
    EXPECT_NE(r.Out().find("\"bytes\": 70,\n        \"damaged\": \""), std::string::npos) << r.Out();
    EXPECT_EQ(Vexelwork({"catalogue", "rewrite", Q(path_), Q(dir_ + "/copy.cat")}).status, 0);
    CCatalogue copy;
    ASSERT_EQ(copy.Open(dir_ + "/copy.cat"), "");
    EXPECT_EQ(copy.item(0).colourImage()->bytes(), bmp);
}

TEST_F(CatalogueCli, RewriteWritesTheCatalogueInFull) {
    // Some incremental saves leave old parts in the file.
    cat_.item(0).SetName("Actor 2");
    ASSERT_EQ(cat_.Save(), "");
    cat_.item(0).SetName("Actor 3");
    ASSERT_EQ(cat_.Save(), "");
    const std::string out = dir_ + "/compact.cat";
    const vxtest::CliRun r = Vexelwork({"catalogue", "rewrite", Q(path_), Q(out)});
    EXPECT_EQ(r.status, 0) << r.Err();
    EXPECT_EQ(r.Err(), "");
    std::vector<uint8_t> compact;
    // The expected bytes are a fresh copy of the catalogue saved to memory, so rewrite must
    // produce exactly a full save, and that must be smaller than the file saved three times.
    std::unique_ptr<CCatalogue> copy = cat_.Copy();
    ASSERT_EQ(copy->SaveToBuffer(compact, 0), "");
    EXPECT_EQ(vxtest::ReadAll(out), compact);
    EXPECT_LT(compact.size(), vxtest::ReadAll(path_).size());
    // Over its own file as well.
    EXPECT_EQ(Vexelwork({"catalogue", "rewrite", Q(path_), Q(path_)}).status, 0);
    EXPECT_EQ(vxtest::ReadAll(path_), compact);
}

TEST_F(CatalogueCli, FailuresPrintOneLineAndExitWithOne) {
    std::vector<uint8_t> bytes = vxtest::ReadAll(path_);
    // The four bytes from offset 8 now read as 3, the directory offset the message quotes; that
    // lies outside the file's contents, so the dump stops with status 1 and nothing on stdout.
    bytes[8] = 3;
    bytes[9] = bytes[10] = bytes[11] = 0;
    const std::string bad = dir_ + "/bad.cat";
    vxtest::WriteAll(bad, bytes);
    vxtest::CliRun r = Vexelwork({"catalogue", "dump", Q(bad)});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.Out(), "");
    EXPECT_EQ(r.Err(), "vexelwork: " + bad + ": damaged catalogue: the directory offset 3 is outside the " +
                         std::to_string(bytes.size()) + "-byte file's contents (at byte 8)\n");
    // A rewrite into a folder that does not exist fails before anything is written.
    r = Vexelwork({"catalogue", "rewrite", Q(path_), Q(dir_ + "/no/such/folder.cat")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.Err(), "vexelwork: " + dir_ + "/no/such/folder.cat: the folder does not exist; nothing was written\n");
    // A call missing its file prints the usage line.
    r = Vexelwork({"catalogue", "dump"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.Err(),
              "vexelwork: usage: vexelwork catalogue dump FILE.cat | catalogue rewrite IN.cat OUT.cat\n");
}

}  // namespace
