// The document around its file: the Title through open and save, the end
// of the file, files that are not designs, and saves that fail.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "model/Archive.h"
#include "model/HyperOleDoc.h"
#include "platform/FileRead.h"
#include "platform/SafeSave.h"
#include "support/FullDisk.h"
#include "support/TestSupport.h"

namespace {

// What the editor does for Save and Save As.
void SaveAs(CHyperOleDoc& doc, const std::string& path) {
    // DoSave reports success with an empty string. A failing ASSERT returns only from this helper,
    // so the calling test goes on. A save that succeeds must also clear the modified flag.
    ASSERT_EQ(doc.DoSave(path), "");
    EXPECT_FALSE(doc.IsModified());
}

// Builds the bytes of a saved design in memory. It has the given Title and Description and one
// object coded "Box1" at (10,20)-(110,70) on the main page. Tests then cut, extend, write or
// compare these bytes.
std::vector<uint8_t> ADesign(const std::string& title, const std::string& description) {
    CMyDoc doc;
    doc.SetTitle(title);
    doc.SetDescription(description);
    auto ob = std::make_unique<CHyperOb>();
    ob->SetCodeRaw("Box1");
    doc.mainPage().Insert(std::move(ob))->SetRect(CRect(10, 20, 110, 70));
    return doc.SaveToBytes();
}

}  // namespace

// A Title read from the file must survive saving twice to the same path, Save As to another file,
// and a Title assigned through titleMember followed by two saves and a reopen.
TEST(DocumentTitle, AStoredOrTypedTitleSurvivesEverySave) {
    const std::string dir = vxtest::TempDir();
    const std::string path = dir + "/plan.vxw";
    vxtest::WriteAll(path, ADesign("Plan of record", "About it"));
    CMyDoc doc;
    ASSERT_EQ(doc.LoadFromFile(path).status, LoadResult::kOk);
    EXPECT_EQ(doc.title(), "Plan of record");
    SaveAs(doc, path);
    const auto first = vxtest::ReadAll(path);
    SaveAs(doc, path);
    // Saving again with nothing changed must give byte-identical output, so a repeated save writes
    // the same bytes.
    EXPECT_EQ(vxtest::ReadAll(path), first);
    EXPECT_EQ(doc.title(), "Plan of record");
    SaveAs(doc, dir + "/copy.vxw");
    EXPECT_EQ(doc.title(), "Plan of record");
    // A Title the user types stays too.
    doc.titleMember() = "Typed";
    SaveAs(doc, dir + "/third.vxw");
    SaveAs(doc, dir + "/third.vxw");
    EXPECT_EQ(doc.title(), "Typed");
    CMyDoc back;
    ASSERT_EQ(back.LoadFromFile(dir + "/third.vxw").status, LoadResult::kOk);
    EXPECT_EQ(back.title(), "Typed");
}

// After a save, a Title set with SetTitle ("Vxw1") reads back as the saved file's name. It keeps
// following the file on later saves and after reopening.
TEST(DocumentTitle, TheFrameworksTitleFollowsTheFile) {
    const std::string dir = vxtest::TempDir();
    CMyDoc doc;
    doc.SetTitle("Vxw1");
    SaveAs(doc, dir + "/first.vxw");
    EXPECT_EQ(doc.title(), "first.vxw");
    // The file already holds the Title the document has now.
    const auto first = vxtest::ReadAll(dir + "/first.vxw");
    SaveAs(doc, dir + "/first.vxw");
    EXPECT_EQ(vxtest::ReadAll(dir + "/first.vxw"), first);
    SaveAs(doc, dir + "/second.vxw");
    EXPECT_EQ(doc.title(), "second.vxw");
    // Opened with the file title it was saved under: still the framework's.
    CMyDoc back;
    ASSERT_EQ(back.LoadFromFile(dir + "/second.vxw").status, LoadResult::kOk);
    EXPECT_EQ(back.title(), "second.vxw");
    SaveAs(back, dir + "/third.vxw");
    EXPECT_EQ(back.title(), "third.vxw");
}

// The trailer is tag, Title, tag, Description, and each string takes one byte more than its
// characters: "Plan" is 4+1 = 5 bytes and the 25-character Description is 25+1 = 26 bytes. The
// trailer is therefore 4+5+4+26 = 39 bytes counted back from the end of the design built by
// ADesign.
TEST(DocumentTrailer, AFileEndingInsideOrAfterTheTrailerIsDamage) {
    const std::vector<uint8_t> good = ADesign("Plan", "A description long enough");
    // The trailer: tag, Title, tag, Description.
    const size_t trailer = good.size() - (4 + 5 + 4 + 26);
    CMyDoc whole;
    ASSERT_EQ(whole.LoadFromBytes(good).status, LoadResult::kOk);
    ASSERT_EQ(whole.description(), "A description long enough");
    // Offset where the Description's tag starts: the trailer's start, then 4 tag bytes and the 5
    // bytes of "Plan".
    const size_t description = trailer + 4 + 5;
    // Tries every prefix from the trailer's start up to one byte short of the whole file. Each
    // must load as partial, name the trailer and keep the one object already read, with a single
    // exception.
    for (size_t n = trailer; n < good.size(); ++n) {
        SCOPED_TRACE(n);
        CMyDoc doc;
        const LoadResult r = doc.LoadFromBytes(std::vector<uint8_t>(good.begin(), good.begin() + long(n)));
        // Only one byte of the Description's tag is kept here. By the test's own account that
        // single byte reads as an untagged empty Description.
        if (n == description + 1) {
            // The Description's tag begins with 0: alone at the end it
            // reads as an untagged empty Description.
            EXPECT_EQ(r.status, LoadResult::kOk) << r.message;
            EXPECT_EQ(doc.description(), "");
            continue;
        }
        EXPECT_EQ(r.status, LoadResult::kPartial) << r.message;
        EXPECT_NE(r.message.find("trailer"), std::string::npos) << r.message;
        // What was read stays.
        EXPECT_EQ(doc.mainPage().Count(), 1u);
    }
    // Appends 1, 3, 4 or 40 bytes of 0x5A after a whole trailer. The message must give the count,
    // as in "40 bytes follow", and the Description must still be read in full.
    for (size_t extra : {1, 3, 4, 40}) {
        std::vector<uint8_t> longer = good;
        longer.resize(good.size() + extra, 0x5A);
        CMyDoc doc;
        const LoadResult r = doc.LoadFromBytes(longer);
        EXPECT_EQ(r.status, LoadResult::kPartial) << extra;
        EXPECT_NE(r.message.find(std::to_string(extra) + " bytes follow"), std::string::npos) << r.message;
        EXPECT_EQ(doc.description(), "A description long enough");
    }
    // Opened from a file, a cut trailer makes the document untitled.
    const std::string path = vxtest::TempDir() + "/cut.vxw";
    // Cutting 28 bytes removes the 26 Description bytes and 2 of its 4 tag bytes, so the file ends
    // inside the tag.
    vxtest::WriteAll(path, std::vector<uint8_t>(good.begin(), good.end() - 28));
    CMyDoc doc;
    EXPECT_EQ(doc.LoadFromFile(path).status, LoadResult::kPartial);
    EXPECT_TRUE(doc.partlyRead());
    // An empty path name is how the test sees that the document has become untitled.
    EXPECT_TRUE(doc.pathName().empty());
    EXPECT_TRUE(doc.IsModified());
}

// Each of the write, sync and close steps is made to fail with ENOSPC in turn. The error must say
// "out of disk space", the old bytes must stay, and the folder must hold nothing but plan.vxw.
TEST(DocumentSave, AFailedSaveLeavesTheOldFileAndSaysWhy) {
    const std::string dir = vxtest::TempDir();
    const std::string path = dir + "/plan.vxw";
    const std::vector<uint8_t> before = ADesign("Old", "old");
    vxtest::WriteAll(path, before);
    CMyDoc doc;
    ASSERT_EQ(doc.LoadFromBytes(ADesign("New", "new")).status, LoadResult::kOk);
    for (auto step : {vx::SafeSaveFaults::kWrite, vx::SafeSaveFaults::kSync, vx::SafeSaveFaults::kClose}) {
        vx::SafeSaveFaults::Arm(step, 1, ENOSPC);
        const std::string err = doc.SaveToFile(path);
        // Clear runs before the expectations, so an armed fault cannot carry over to later saves
        // even when a check fails.
        vx::SafeSaveFaults::Clear();
        EXPECT_NE(err.find("out of disk space"), std::string::npos) << err;
        EXPECT_EQ(vxtest::ReadAll(path), before);
        EXPECT_EQ(vxtest::FolderEntries(dir), std::vector<std::string>{"plan.vxw"});
    }
    // The auto-save copy goes the same way.
    vx::SafeSaveFaults::Arm(vx::SafeSaveFaults::kWrite, 1, ENOSPC);
    // A failed write to the auto-save name, built from the path and "plan.vxw", must return an
    // error and leave no new entry in the folder.
    EXPECT_FALSE(doc.SaveToFile(CMyDoc::AutoSaveName(path, "plan.vxw")).empty());
    vx::SafeSaveFaults::Clear();
    EXPECT_EQ(vxtest::FolderEntries(dir), std::vector<std::string>{"plan.vxw"});
}

TEST(DocumentSave, AFullDiskLeavesTheOldDesign) {
    vxtest::TinyDisk disk;
    VX_REQUIRE_TINY_DISK(disk);
    const std::string path = disk.path() + "/plan.vxw";
    const std::vector<uint8_t> before = ADesign("Old", "old");
    vxtest::WriteAll(path, before);
    disk.Fill();
    CMyDoc doc;
    // The 9000-character Description gives the new design bytes to write after the disk was
    // filled.
    ASSERT_EQ(doc.LoadFromBytes(ADesign("New", std::string(9000, 'x'))).status, LoadResult::kOk);
    EXPECT_NE(doc.SaveToFile(path).find("out of disk space"), std::string::npos);
    EXPECT_EQ(vxtest::ReadAll(path), before);
}

// PersistToFile(0) stores the template's defaults and PersistToFile(1) reads them into another
// object; both return 1 on success. The second store fails its write and returns 0. The reader
// must still get "first", so the failed store left the earlier defaults in place.
TEST(DocumentSave, AFailedClassDefaultsSaveKeepsTheOldDefaults) {
    CHyperOb tmpl;
    tmpl.setToolTipText("first");
    ASSERT_EQ(tmpl.PersistToFile(0), 1);
    tmpl.setToolTipText("second");
    vx::SafeSaveFaults::Arm(vx::SafeSaveFaults::kWrite, 1, ENOSPC);
    EXPECT_EQ(tmpl.PersistToFile(0), 0);
    vx::SafeSaveFaults::Clear();
    CHyperOb back;
    ASSERT_EQ(back.PersistToFile(1), 1);
    EXPECT_EQ(back.toolTipText(), "first");
    EXPECT_EQ(back.PersistToFile(-1), 1);
}

namespace {

// A design file written by hand: no window object, then a page record with
// `objects` and, when `pageObject`, the page object of `from`.
std::vector<uint8_t> WithoutWindowObject(CHyperPage& from, bool pageObject) {
    // Writes by hand an empty string and a null object where the window object goes, then the page
    // record. It ends with version 0 plus "Title" and version 0 plus an empty string as the
    // trailer.
    CArchive ar;
    ar.WriteString("");
    ar.WriteObject(nullptr);
    ar.m_pPage = &from;
    if (pageObject) {
        from.Serialize(ar);
    } else {
        // Raw page record bytes in place of a serialized page object. With them the load has to
        // report that the file holds no design.
        vxtest::Bytes page;
        page.tag(1).s("").dw(6).w(0).dw((10u << 16) | 10u).dw(10).dw(10).dw(10).dw(10);
        for (int i = 0; i < 16; ++i) page.dw(0);
        page.w(0).dw(0).w(0);
        ar.WriteBytes(page.d.data(), page.d.size());
    }
    ar.WriteVersion(0);
    ar.WriteString("Title");
    ar.WriteVersion(0);
    ar.WriteString("");
    return ar.TakeBuffer();
}

// Each load uses a fresh document, so results never depend on an earlier load.
LoadResult LoadBytes(const std::vector<uint8_t>& bytes) {
    CMyDoc doc;
    return doc.LoadFromBytes(bytes);
}

}  // namespace

TEST(DocumentOpen, ZeroedAndEmptyFilesAreRefused) {
    // Zero-filled inputs from 0 bytes to 64 KiB. Only the 0-byte input must be called "empty";
    // every other size must be called "zero bytes".
    for (size_t n : {size_t(0), size_t(24), size_t(25), size_t(100), size_t(65536)}) {
        SCOPED_TRACE(n);
        const LoadResult r = LoadBytes(std::vector<uint8_t>(n, 0));
        EXPECT_EQ(r.status, LoadResult::kFailed);
        EXPECT_NE(r.message.find(n == 0 ? "empty" : "zero bytes"), std::string::npos) << r.message;
    }
    // Zeros where the window and the page object belong, a Title after them.
    CHyperPage page;
    LoadResult r = LoadBytes(WithoutWindowObject(page, false));
    EXPECT_EQ(r.status, LoadResult::kFailed);
    EXPECT_NE(r.message.find("holds no design"), std::string::npos) << r.message;
    // A missing window object alone is not damage: the page is still there.
    r = LoadBytes(WithoutWindowObject(page, true));
    EXPECT_EQ(r.status, LoadResult::kOk) << r.message;
    // The page now holds one object, so the next hand-built file must load with exactly one object
    // on the main page.
    page.Insert(std::make_unique<CHyperOb>())->SetCodeRaw("Box1");
    CMyDoc doc;
    r = doc.LoadFromBytes(WithoutWindowObject(page, true));
    EXPECT_EQ(r.status, LoadResult::kOk) << r.message;
    EXPECT_EQ(doc.mainPage().Count(), 1u);
}

TEST(DocumentOpen, OnlyRegularFilesWithinTheLimitAreRead) {
    const std::string dir = vxtest::TempDir();
    const std::string fifo = dir + "/pipe.vxw";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Larger than the limit without taking the space: the size is checked
    // before anything is read.
    const std::string huge = dir + "/huge.vxw";
    vxtest::WriteAll(huge, ADesign("Big", ""));
    ASSERT_EQ(::truncate(huge.c_str(), off_t(vx::kMaxDesignFileBytes + 1)), 0);
    const struct {
        std::string path, says;
    } cases[] = {
        {"/dev/zero", "device"},         {fifo, "named pipe"},       {dir, "folder"},
        {dir + "/none.vxw", "no such file"}, {huge, "more than the 256 MB"},
    };
    // Each path is refused with a message naming its kind. The Title stays "Before", so a failed
    // open leaves the document as it was.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CMyDoc doc;
        doc.SetTitle("Before");
        const LoadResult r = doc.LoadFromFile(c.path);
        EXPECT_EQ(r.status, LoadResult::kFailed);
        EXPECT_NE(r.message.find(c.says), std::string::npos) << r.message;
        EXPECT_EQ(doc.title(), "Before");
    }
    // The limit itself is still read.
    const std::string small = dir + "/small.vxw";
    const std::vector<uint8_t> bytes = ADesign("Small", "");
    vxtest::WriteAll(small, bytes);
    std::vector<uint8_t> read;
    // A limit equal to the file's size reads the file. One byte less fails and leaves the output
    // empty.
    EXPECT_EQ(vx::ReadRegularFile(small, read, bytes.size()), "");
    EXPECT_EQ(read, bytes);
    EXPECT_NE(vx::ReadRegularFile(small, read, bytes.size() - 1), "");
    EXPECT_TRUE(read.empty());
}
