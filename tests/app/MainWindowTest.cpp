// The main window driven offscreen: documents through commands, command
// routing, recent files, settings, auto-save and the hand-over between
// instances.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QClipboard>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QStatusBar>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTest>
#include <functional>
#include <thread>

#include "command/CommandIds.h"
#include "app/MainFrame.h"
#include "app/MyApp.h"
#include "app/MyFrame.h"
#include "app/MyView.h"
#include "app/SingleInstance.h"
#include "model/HyperFrameOb.h"
#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"
#include "model/HyperViewOb.h"
#include "platform/Settings.h"
#include "sheet/PropertySheet.h"
#include "support/TestSupport.h"
#include "support/EditViewSetup.h"
#include "support/WidgetTestSupport.h"

namespace {

using namespace vx::cmd;

// Each test gets its own temporary directory and settings file. The file is installed as the
// application store before any editor starts, so every setting the editor reads or writes goes to
// that file.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = vxtest::TempDir();
        settingsFile_ = dir_ + "/settings.conf";
        // This must run before Start, because InitInstance already reads and writes the store.
        vx::SettingsStore::SetApp(std::make_unique<vx::SettingsStore>(settingsFile_));
    }
    void TearDown() override {
        // Modified flags are cleared before close, so closing raises no save question that would
        // wait for an answer no test has queued.
        if (app_ && app_->mainFrame()) {
            for (CHyperFrame* f : app_->mainFrame()->Frames()) f->GetDocument()->SetModifiedFlag(false);
            app_->mainFrame()->close();
        }
        // The store is removed only after the app is gone, so anything the app writes while
        // shutting down still has a store to go to.
        app_.reset();
        vx::SettingsStore::SetApp(nullptr);
    }
    CMyApp& Start(const QStringList& files = {}, bool showWindow = false) {
        app_ = std::make_unique<CMyApp>();
        // InitInstance takes the files to open and whether to show the main window. Tests that
        // measure real window sizes pass true.
        EXPECT_TRUE(app_->InitInstance(files, showWindow));
        return *app_;
    }
    // Ends the running editor the way a user does (bar state is saved).
    void Stop() {
        // Unlike TearDown, this leaves modified flags alone, so it suits tests with nothing
        // unsaved. Resetting app_ lets a later Start build a new editor that reads what this one
        // saved.
        Main().close();
        app_.reset();
    }
    // Writes a design whose window object carries the given title and client size. SaveToFile
    // returns an empty string on success.
    std::string MakeSizedDesign(const std::string& name, const char* title, int width, int height) {
        CMyDoc doc;
        doc.frameObject()->title = title;
        doc.frameObject()->width = width;
        doc.frameObject()->height = height;
        const std::string path = dir_ + "/" + name;
        EXPECT_EQ(doc.SaveToFile(path), "");
        return path;
    }
    int Setting(const std::string& section, const char* key) {
        // -1 is returned for an absent key, which lets tests tell a missing key from a stored one.
        return vx::SettingsStore::App().GetProfileInt(section, key, -1);
    }
    CMainFrame& Main() { return *app_->mainFrame(); }
    std::string MakeDesign(const std::string& name, const char* code = "Box") {
        CMyDoc doc;
        auto ob = std::make_unique<CHyperOb>();
        ob->SetCodeRaw(code);
        // One object with a fixed rectangle, so a load can be checked by counting the page's
        // objects.
        doc.mainPage().Insert(std::move(ob))->SetRect(CRect(10, 10, 50, 40));
        const std::string path = dir_ + "/" + name;
        EXPECT_EQ(doc.SaveToFile(path), "");
        return path;
    }
    static void AddObject(CMyDoc* doc, const char* code) {
        auto ob = std::make_unique<CHyperOb>();
        ob->SetCodeRaw(code);
        doc->mainPage().Insert(std::move(ob));
        // The object goes straight into the page, so the flag is set by hand. Save and close then
        // treat the document as changed.
        doc->SetModifiedFlag(true);
    }

    std::string dir_, settingsFile_;
    std::unique_ptr<CMyApp> app_;
};

TEST_F(MainWindow, StartUpWritesSettingsUnderTheCompanyKeyOwnerOnly) {
    Start();
    // With no files given, start-up opens one new empty design.
    ASSERT_EQ(Main().Frames().size(), 1);  // a new empty design
    // Synced so that the file read by QSettings below holds what the store holds.
    vx::SettingsStore::App().Sync();
    QSettings raw(QString::fromStdString(settingsFile_), QSettings::IniFormat);
    EXPECT_EQ(raw.value("Settings/WorkingDir").toString(), QDir::currentPath());
    const auto perms = QFileInfo(QString::fromStdString(settingsFile_)).permissions();
    // No group or other read or write bit may be set on the settings file.
    EXPECT_FALSE(perms & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther));
    // The about file is looked for in the working directory that start-up recorded.
    EXPECT_EQ(app_->aboutPath(), QDir::currentPath() + "/readme.rtf");
}

TEST_F(MainWindow, OpenSaveAndCloseThroughCommands) {
    const std::string path = MakeDesign("one.vxw");
    Start({QString::fromStdString(path)});
    ASSERT_EQ(Main().Frames().size(), 1);
    CHyperFrame* frame = Main().ActiveFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetDocument()->mainPage().Count(), 1u);
    // Opening the same file again activates the open window.
    EXPECT_EQ(Main().OpenDocumentFile(QString::fromStdString(path)), frame);

    AddObject(frame->GetDocument(), "Second");
    // Save is offered because AddObject left the document modified.
    EXPECT_TRUE(Main().RouteUpdate(kFileSave).enabled);
    EXPECT_TRUE(Main().RouteCommand(kFileSave));
    EXPECT_FALSE(frame->GetDocument()->IsModified());
    CMyDoc check;
    // A separate document reads the file back: the page now holds the original Box and Second.
    ASSERT_EQ(check.LoadFromFile(path).status, LoadResult::kOk);
    EXPECT_EQ(check.mainPage().Count(), 2u);

    // Closing a modified document asks; Cancel keeps it open.
    AddObject(frame->GetDocument(), "Third");
    // The answer is queued before the command. The test waits until the queue is empty, which
    // shows the question was asked, and only then checks the outcome.
    vxtest::AnswerNext(QMessageBox::Cancel);
    Main().RouteCommand(kFileClose);
    EXPECT_TRUE(QTest::qWaitFor([] { return vxtest::PendingAnswers() == 0; }));
    EXPECT_TRUE(vxtest::LastAskedText().contains("Save changes to"));
    // Lets any deferred close work run before the windows are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(Main().Frames().size(), 1);
    // No throws the changes away and closes.
    vxtest::AnswerNext(QMessageBox::No);
    Main().RouteCommand(kFileClose);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Main().Frames().isEmpty(); }));
    // The file still holds 2 objects: Third was discarded and never written.
    ASSERT_EQ(check.LoadFromFile(path).status, LoadResult::kOk);
    EXPECT_EQ(check.mainPage().Count(), 2u);
}

TEST_F(MainWindow, CommandsNobodyHandlesAreDisabled) {
    Start();
    // An id no window or the application has a handler for.
    EXPECT_FALSE(Main().RouteUpdate(1).enabled);
    EXPECT_TRUE(Main().RouteUpdate(kFileNew).enabled);
    CHyperFrame* frame = Main().ActiveFrame();
    ASSERT_NE(frame, nullptr);
    // A document command is handled by the frame; without a document it is off.
    EXPECT_TRUE(Main().RouteUpdate(kFileSaveAs).enabled);
    // The flag is cleared so closing asks nothing.
    frame->GetDocument()->SetModifiedFlag(false);
    Main().RouteCommand(kFileClose);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Main().Frames().isEmpty(); }));
    // With no frame left, nothing handles Save and it is off, while Open, which needs no document,
    // stays on.
    EXPECT_FALSE(Main().RouteUpdate(kFileSave).enabled);
    // UpdateCommandUI pushes the routed states onto the actions, which the two checks below read.
    Main().UpdateCommandUI();
    EXPECT_FALSE(Main().Action(kFileSave)->isEnabled());
    EXPECT_TRUE(Main().Action(kFileOpen)->isEnabled());
}

TEST_F(MainWindow, TheEditMenuOffersVertexEditing) {
    Start();
    QMenu* edit = nullptr;
    for (QAction* a : Main().menuBar()->actions())
        if (a->menu() && a->menu()->title() == QStringLiteral("&Edit")) edit = a->menu();
    ASSERT_NE(edit, nullptr);
    for (int id : {kEditPoints, kOpenOrClose}) {
        QAction* a = Main().Action(id);
        ASSERT_NE(a, nullptr) << id;
        EXPECT_TRUE(edit->actions().contains(a)) << id;
        EXPECT_TRUE(a->isCheckable()) << id;
        // Nothing selected in the new design: off.
        EXPECT_FALSE(Main().RouteUpdate(id).enabled) << id;
    }
    // The status tip is compared exactly as the action carries it.
    EXPECT_EQ(Main().Action(kEditPoints)->statusTip(), QStringLiteral("Edit points on of selected contour"));
}

TEST_F(MainWindow, RecentFilesKeepFourNewestFirstInTheStore) {
    Start();
    std::vector<std::string> paths;
    // Six designs, r0 to r5, are opened in order. Only the four newest stay, newest first: r5, r4,
    // r3, r2.
    for (int i = 0; i < 6; ++i) paths.push_back(MakeDesign("r" + std::to_string(i) + ".vxw"));
    for (const auto& p : paths) Main().OpenDocumentFile(QString::fromStdString(p));
    ASSERT_EQ(app_->recentFiles().Files().size(), 4u);
    EXPECT_EQ(app_->recentFiles().Files().front(), paths[5]);
    // An auto-save copy never enters the list.
    app_->AddToRecentFileList(dir_ + "/~r5.vxw");
    EXPECT_EQ(app_->recentFiles().Files().front(), paths[5]);

    // A fresh list read from the store matches the live one, so the list is written to the store
    // as it changes.
    CRecentFileList reread;
    reread.ReadList(vx::SettingsStore::App());
    EXPECT_EQ(reread.Files(), app_->recentFiles().Files());
    // File4 is the oldest entry kept, r2.
    EXPECT_EQ(vx::SettingsStore::App().GetProfileString("Recent File List", "File4"), paths[2]);
    // The recent-file command opens the entry.
    for (CHyperFrame* f : Main().Frames()) f->GetDocument()->SetModifiedFlag(false);
    Main().mdiArea()->closeAllSubWindows();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Main().Frames().isEmpty(); }));
    // kFileMru1 + 1 is the second entry, r4, because r5 is first.
    EXPECT_TRUE(Main().RouteCommand(kFileMru1 + 1));
    ASSERT_EQ(Main().Frames().size(), 1);
    EXPECT_EQ(Main().ActiveFrame()->GetDocument()->pathName(), paths[4]);
}

TEST_F(MainWindow, AutoSaveWritesASideFileThatSavingAndClosingRemove) {
    // Written before start-up, so the opened frame takes the stored value as its auto-save
    // interval in seconds.
    vx::SettingsStore::App().WriteProfileInt("Settings", "AutoSave", 1);
    const std::string path = MakeDesign("plan.vxw");
    // The side copy sits next to the design, under the same name with a ~ in front.
    const QString side = QString::fromStdString(dir_ + "/~plan.vxw");
    Start({QString::fromStdString(path)});
    CHyperFrame* frame = Main().ActiveFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->autoSaveSeconds(), 1);

    // Ticks are called directly instead of waiting on the timer, which keeps the test independent
    // of timing.
    frame->OnAutoSaveTick();  // unmodified: nothing to save
    EXPECT_FALSE(QFile::exists(side));
    AddObject(frame->GetDocument(), "Changed");
    frame->OnAutoSaveTick();
    EXPECT_TRUE(QFile::exists(side));
    // Auto-save writes only the side file. The document stays modified and keeps its own path.
    EXPECT_TRUE(frame->GetDocument()->IsModified());
    EXPECT_EQ(frame->GetDocument()->pathName(), path);

    // A real save removes the side copy.
    ASSERT_TRUE(frame->Save());
    EXPECT_FALSE(QFile::exists(side));

    AddObject(frame->GetDocument(), "Again");
    frame->OnAutoSaveTick();
    EXPECT_TRUE(QFile::exists(side));
    vxtest::AnswerNext(QMessageBox::No);
    // No discards the changes. The copy is removed only when the closed window is deleted, so the
    // test waits for the file to go.
    Main().RouteCommand(kFileClose);
    // The closed window removes the copy when it is deleted.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(side); }));
}

TEST_F(MainWindow, ANewerRecoveryCopyIsOfferedAndKept) {
    const std::string path = MakeDesign("work.vxw", "Original");
    const std::string side = dir_ + "/~work.vxw";
    {
        CMyDoc doc;
        auto ob = std::make_unique<CHyperOb>();
        ob->SetCodeRaw("Recovered");
        doc.mainPage().Insert(std::move(ob));
        ASSERT_EQ(doc.SaveToFile(side), "");
        QFile f(QString::fromStdString(side));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The side copy's time is set a minute ahead, so it is newer than the design it belongs
        // to.
        f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    }
    Start();
    // Yes accepts the recovery that opening offers.
    vxtest::AnswerNext(QMessageBox::Yes);
    CHyperFrame* frame = Main().OpenDocumentFile(QString::fromStdString(path));
    ASSERT_NE(frame, nullptr);
    CMyDoc* doc = frame->GetDocument();
    // The recovered content opens under the design's own path. It is marked modified so it still
    // has to be saved, and the side copy stays until then.
    EXPECT_EQ(doc->mainPage().At(0)->GetCode(), "Recovered");
    EXPECT_EQ(doc->pathName(), path);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(side)));
}

TEST_F(MainWindow, DamagedFilesAreReportedAndNotOpened) {
    const std::string bad = dir_ + "/bad.vxw";
    QFile f(QString::fromStdString(bad));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a design");
    f.close();
    Start();
    // Counted first, so each refusal can be shown to add no window.
    const auto before = Main().Frames().size();
    vxtest::AnswerNext(QMessageBox::Ok);
    EXPECT_EQ(Main().OpenDocumentFile(QString::fromStdString(bad)), nullptr);
    EXPECT_TRUE(vxtest::LastAskedText().contains("Cannot open"));
    EXPECT_EQ(Main().Frames().size(), before);
    // Zeroed bytes, a named pipe and a device are not opened either, and
    // the message says why.
    const std::string zeros = dir_ + "/zeros.vxw", pipe = dir_ + "/pipe.vxw";
    QFile z(QString::fromStdString(zeros));
    ASSERT_TRUE(z.open(QIODevice::WriteOnly));
    // 64 zero bytes, a file of the size of data that holds only zeros.
    z.write(QByteArray(64, '\0'));
    z.close();
    // A FIFO readable and writable by the owner alone. Opening it must not block waiting for a
    // writer.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Each case pairs a path with a fragment that the refusal message must contain.
    for (const auto& [path, says] : {std::pair<std::string, const char*>{zeros, "zero bytes"},
                                     {pipe, "named pipe"},
                                     {"/dev/zero", "device"}}) {
        // One Ok is queued per attempt, because each refusal shows its own message box.
        vxtest::AnswerNext(QMessageBox::Ok);
        EXPECT_EQ(Main().OpenDocumentFile(QString::fromStdString(path)), nullptr);
        EXPECT_TRUE(vxtest::LastAskedText().contains(says)) << vxtest::LastAskedText().toStdString();
        EXPECT_EQ(Main().Frames().size(), before);
    }
}

TEST_F(MainWindow, CaptionsNameTheDesignAndATitleOfItsOwn) {
    const std::string path = MakeSizedDesign("caption.vxw", "Inventory", 320, 200);
    const std::string plain = MakeSizedDesign("plan.vxw", "Vexelwork", 320, 200);
    Start();
    // New designs and designs whose window Title is the product name show
    // their names, so no two windows look the same.
    CHyperFrame* first = Main().ActiveFrame();
    CHyperFrame* second = Main().NewDocument();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->CaptionText(), second->CaptionText());
    // New designs get generated captions starting with "Vxw", and no two are alike.
    EXPECT_TRUE(second->CaptionText().startsWith("Vxw"));
    // The main title is the product name, " - ", then the caption of the active window.
    EXPECT_EQ(Main().windowTitle(), "Vexelwork - " + second->CaptionText());
    CHyperFrame* planFrame = Main().OpenDocumentFile(QString::fromStdString(plain));
    ASSERT_NE(planFrame, nullptr);
    // A Title equal to the product name is left out, so the caption is the file name alone.
    EXPECT_EQ(planFrame->CaptionText(), "plan.vxw");
    EXPECT_EQ(Main().windowTitle(), "Vexelwork - plan.vxw");

    CHyperFrame* frame = Main().OpenDocumentFile(QString::fromStdString(path));
    ASSERT_NE(frame, nullptr);
    // [*] is Qt's placeholder for the modified mark. While the document is unmodified the main
    // title carries no mark.
    EXPECT_EQ(frame->windowTitle(), "Inventory - caption.vxw[*]");
    EXPECT_EQ(Main().windowTitle(), "Vexelwork - Inventory - caption.vxw");
    EXPECT_FALSE(frame->GetDocument()->IsModified());
    // A script renaming the window renames both captions and leaves a
    // change to save.
    frame->GetDocument()->frameObject()->SetProperty("Title", vx::Variant(std::string("Stock")));
    EXPECT_EQ(frame->CaptionText(), "Stock - caption.vxw");
    EXPECT_TRUE(frame->GetDocument()->IsModified());
    // Once modified, the main title ends with *.
    EXPECT_EQ(Main().windowTitle(), "Vexelwork - Stock - caption.vxw*");
    // Setting MaximizeBox to this value takes the maximise button off the sub-window's flags.
    frame->GetDocument()->frameObject()->SetProperty("MaximizeBox", vx::Variant(int32_t(0xFFFEFFFF)));
    EXPECT_FALSE(frame->subWindow()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // A running page shows the change without taking it as an edit.
    frame->GetDocument()->SetModifiedFlag(false);
    // With edit mode off the page counts as running, so the property change below must not mark
    // the document.
    frame->GetDocument()->mainPage().editMode = false;
    frame->GetDocument()->frameObject()->SetProperty("Title", vx::Variant(std::string("Shop")));
    EXPECT_EQ(frame->CaptionText(), "Shop - caption.vxw");
    EXPECT_FALSE(frame->GetDocument()->IsModified());
    // Edit mode is restored so the page is in its usual state again.
    frame->GetDocument()->mainPage().editMode = true;
}

TEST_F(MainWindow, WindowsOpenAtTheDefaultSizeAFileBringsItsClientSizeOnceAndSavesTheSizeLeft) {
    const std::string atStart = MakeSizedDesign("start.vxw", "Start", 320, 200);
    const std::string later = MakeSizedDesign("later.vxw", "Later", 300, 180);
    // true shows the main window, because these sizes are only meaningful on screen.
    Start({QString::fromStdString(atStart)}, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
    const QSize standard = Main().DefaultChildSize();
    // The default child size is at least 320 by 240.
    EXPECT_GE(standard.width(), 320);
    EXPECT_GE(standard.height(), 240);
    // Opened before the main window was up: the stored size does not apply,
    // the window has the default size (measured before the bars took their
    // final heights).
    CHyperFrame* first = Main().ActiveFrame();
    ASSERT_NE(first, nullptr);
    // size() is the frame's client size, while subWindow() sizes include the decorations. The
    // file's stored 320 by 200 was not applied.
    EXPECT_NE(first->size(), QSize(320, 200));
    EXPECT_EQ(first->subWindow()->width(), standard.width());
    // The height may differ by up to 40, because the default was measured before the bars took
    // their final heights.
    EXPECT_NEAR(first->subWindow()->height(), standard.height(), 40);
    // A new design keeps the default window.
    CHyperFrame* fresh = Main().NewDocument();
    EXPECT_EQ(fresh->subWindow()->size(), standard);
    // Opened while the main window is up: the client size is the stored one.
    CHyperFrame* opened = Main().OpenDocumentFile(QString::fromStdString(later));
    ASSERT_NE(opened, nullptr);
    // Opened with the main window up, the client gets exactly the stored 300 by 180.
    EXPECT_EQ(opened->size(), QSize(300, 180));
    // Only once: refreshing the document leaves the size the user gave.
    opened->subWindow()->resize(500, 400);
    // Running OnDocumentLoaded again does not put the stored size back over the size set by hand.
    opened->OnDocumentLoaded();
    EXPECT_EQ(opened->subWindow()->size(), QSize(500, 400));

    // The window object follows the client size, so a saved design opens
    // again as it was left.
    const auto stored = [](CHyperFrame* f) {
        const CHyperFrameOb* fo = f->GetDocument()->frameObject();
        return QSize(fo->width, fo->height);
    };
    // For all three windows, the stored width and height equal the current client size.
    for (CHyperFrame* f : {first, fresh, opened}) EXPECT_EQ(stored(f), f->size());
    fresh->subWindow()->resize(520, 410);
    const QSize left = fresh->size();
    const std::string saved = dir_ + "/left.vxw";
    // SaveTo writes the design to a new path, with the client size left by the resize.
    ASSERT_TRUE(fresh->SaveTo(saved));
    fresh->subWindow()->close();
    // Closing fresh leaves first and opened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Main().Frames().size() == 2; }));
    CHyperFrame* again = Main().OpenDocumentFile(QString::fromStdString(saved));
    ASSERT_NE(again, nullptr);
    // Opened with the main window up, the design comes back at the client size it was saved with.
    EXPECT_EQ(again->size(), left);
    // Maximising does not change the stored size.
    again->subWindow()->showMaximized();
    // Maximising leaves the stored size at the size it had before.
    EXPECT_EQ(stored(again), left);
}

TEST_F(MainWindow, ThePageObjectsOpenDocOpensADesignWindowAfterTheCallReturned) {
    const std::string other = MakeDesign("other.vxw", "Elsewhere");
    Start();
    CHyperFrame* frame = Main().ActiveFrame();
    ASSERT_NE(frame, nullptr);
    std::vector<vx::Variant> args{vx::Variant(other)};
    frame->GetDocument()->mainPage().pageObject()->Invoke("OpenDoc", args);
    // Right after Invoke there is still one window. The design is opened later, from the event
    // loop.
    EXPECT_EQ(Main().Frames().size(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Main().Frames().size() == 2; }));
    EXPECT_EQ(Main().ActiveFrame()->GetDocument()->pathName(), other);
}

TEST_F(MainWindow, ANewDesignMadeWhileMaximisedKeepsTheDefaultClientSize) {
    Start({}, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
    CHyperFrame* first = Main().ActiveFrame();
    ASSERT_NE(first, nullptr);
    // The client of a new window that is not maximised.
    const QSize frameSize = first->subWindow()->size() - first->size();
    first->subWindow()->showMaximized();
    // The client size a new window would get if it were not maximised.
    const QSize client = Main().DefaultChildSize() - frameSize;
    CHyperFrame* fresh = Main().NewDocument();
    ASSERT_TRUE(fresh->subWindow()->isMaximized());
    const CHyperFrameOb* fo = fresh->GetDocument()->frameObject();
    // A new window made while another is maximised opens maximised, yet stores the non-maximised
    // default client size.
    EXPECT_EQ(QSize(fo->width, fo->height), client);
    const std::string path = dir_ + "/fresh.vxw";
    ASSERT_TRUE(fresh->SaveTo(path));
    for (CHyperFrame* f : Main().Frames()) f->subWindow()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Main().Frames().isEmpty(); }));
    CHyperFrame* again = Main().OpenDocumentFile(QString::fromStdString(path));
    ASSERT_NE(again, nullptr);
    // Reopened after every window was closed, the design takes that stored client size.
    EXPECT_EQ(again->size(), client);
}

TEST_F(MainWindow, AThinWindowKeepsItsClientSizeThroughOpenAndSave) {
    CMyDoc thin;
    thin.frameObject()->width = 300;
    thin.frameObject()->height = 200;
    // borderStyle 0 gives a window with no border. The client size must survive open and save all
    // the same.
    thin.frameObject()->borderStyle = 0;
    const std::string path = dir_ + "/thin.vxw";
    ASSERT_EQ(thin.SaveToFile(path), "");
    Start({}, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
    // Three rounds of open, save and close show the stored size does not drift on each save.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CHyperFrame* f = Main().OpenDocumentFile(QString::fromStdString(path));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->size(), QSize(300, 200));
        ASSERT_TRUE(f->SaveTo(path));
        f->subWindow()->close();
        // Waits for that particular frame to go, so the next round opens the file afresh.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Main().Frames().contains(f); }));
        CMyDoc check;
        ASSERT_EQ(check.LoadFromFile(path).status, LoadResult::kOk);
        EXPECT_EQ(check.frameObject()->width, 300);
        EXPECT_EQ(check.frameObject()->height, 200);
    }
}

TEST_F(MainWindow, UndoRestoresTheWindowObjectButNotASizeGivenByHand) {
    Start({}, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
    CHyperFrame* frame = Main().ActiveFrame();
    ASSERT_NE(frame, nullptr);
    CMyView* view = frame->GetView();
    CHyperPage& page = frame->GetDocument()->mainPage();
    const auto fo = [&] { return frame->GetDocument()->frameObject(); };
    // Opens an edit scope of the given kind, runs change and reports it changed. When the scope
    // ends, the edit becomes one undo step.
    const auto edit = [&](CHyperView::EditKind kind, const std::function<void()>& change) {
        CHyperView::CEditScope scope(*view, kind);
        change();
        scope.Changed();
    };
    auto box = std::make_unique<CHyperOb>();
    box->SetCodeRaw("Box");
    page.Insert(std::move(box))->SetRect(CRect(10, 10, 50, 40));
    // The box moves by 20, from left 10 to 30.
    edit(CHyperView::EditKind::kMoveResize, [&] { page.FindObjectByCode("Box")->Move(20, 0); });

    // The user drags the window larger; undo and redo move the box only.
    frame->subWindow()->resize(frame->subWindow()->size() + QSize(60, 40));
    const QSize byHand = frame->size();
    view->OnCmdMsg(kEditUndo, nullptr);
    EXPECT_EQ(page.FindObjectByCode("Box")->Rect().left, 10);
    // Undo moved the box back to 10. The client keeps the size set by hand, and so does the window
    // object.
    EXPECT_EQ(frame->size(), byHand);
    EXPECT_EQ(QSize(fo()->width, fo()->height), byHand);
    view->OnCmdMsg(kEditRedo, nullptr);
    EXPECT_EQ(page.FindObjectByCode("Box")->Rect().left, 30);
    EXPECT_EQ(frame->size(), byHand);

    // A size that was set is undone, and so are caption and boxes.
    edit(CHyperView::EditKind::kProperty, [&] { fo()->SetProperty("Width", vx::Variant(byHand.width() - 50)); });
    EXPECT_EQ(frame->width(), byHand.width() - 50);
    // (A new selection keeps the two property edits apart.)
    view->SelectObject(page.FindObjectByCode("Box"));
    edit(CHyperView::EditKind::kProperty, [&] {
        fo()->title = "Stock";
        // Title and maximizeBox change together inside one scope, so they are a single step.
        fo()->maximizeBox = ~CHyperFrameOb::kMaximizeBox;
    });
    view->OnCmdMsg(kEditUndo, nullptr);
    // One undo takes back both title and button. The Width step is older and stays.
    EXPECT_TRUE(frame->subWindow()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(frame->CaptionText().startsWith("Stock"));
    EXPECT_EQ(frame->width(), byHand.width() - 50);
    view->OnCmdMsg(kEditRedo, nullptr);
    EXPECT_TRUE(frame->CaptionText().startsWith("Stock - "));
    EXPECT_TRUE(Main().windowTitle().contains("Stock - "));
    EXPECT_FALSE(frame->subWindow()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // The first undo takes back the title step and the second the Width step, so the client is
    // back to byHand. The move step is further back, so the box stays at 30.
    view->OnCmdMsg(kEditUndo, nullptr);
    view->OnCmdMsg(kEditUndo, nullptr);
    EXPECT_EQ(frame->size(), byHand);
    EXPECT_EQ(page.FindObjectByCode("Box")->Rect().left, 30);
}

TEST_F(MainWindow, PositionPanesShowRectanglesOrNA) {
    Start();
    // The panes are shown before anything is reported.
    Main().ShowPositionPanes(true);
    const CRect r(10, 20, 110, 70);
    Main().ShowPosition(&r);
    // The panes show left,top and width x height: 110 - 10 = 100 and 70 - 20 = 50.
    EXPECT_EQ(Main().positionText(), "10,20");
    EXPECT_EQ(Main().sizeText(), "100x50");
    const CRect empty;
    Main().ShowPosition(&empty);
    // An empty rectangle shows N/A.
    EXPECT_EQ(Main().positionText(), "N/A");
    Main().ShowPositionPanes(false);
    // Hidden panes show no text at all.
    EXPECT_EQ(Main().positionText(), "");
}

TEST_F(MainWindow, TheViewsPositionReportsReachThePanesOfTheActiveWindow) {
    Start();
    CHyperFrame* first = Main().ActiveFrame();
    ASSERT_NE(first, nullptr);
    first->GetView()->ReportPosition(CRect(10, 20, 110, 70));
    EXPECT_EQ(Main().positionText(), "10,20");
    EXPECT_EQ(Main().sizeText(), "100x50");
    // A window in the background does not change what the panes show.
    CHyperFrame* second = Main().NewDocument();
    ASSERT_EQ(Main().ActiveFrame(), second);
    // The new active window has reported nothing yet, so the panes show N/A.
    EXPECT_EQ(Main().positionText(), "N/A");
    first->GetView()->ReportPosition(CRect(1, 2, 3, 4));
    // A report from the background window is ignored.
    EXPECT_EQ(Main().positionText(), "N/A");
    second->GetView()->ReportPosition(CRect(10, 20, 110, 70));
    EXPECT_EQ(Main().positionText(), "10,20");
    // An empty rectangle from the active window puts N/A back.
    second->GetView()->ReportPosition(CRect());
    EXPECT_EQ(Main().positionText(), "N/A");
}

// Disabled: a selection made in the view does not reach the panes yet (open).
TEST_F(MainWindow, ThePanesShowTheActiveDesignsSelectionAndNAWithoutOne) {
    Start({}, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
    CHyperFrame* first = Main().ActiveFrame();
    ASSERT_NE(first, nullptr);
    CMyView* view = first->GetView();
    // Coordinates near 30000 check that five-digit values fit in the panes.
    CHyperOb* a = vxtest::AddFrame(*view, CRect(28957, 30000, 29057, 30050));
    vxtest::AddFrame(*view, CRect(29157, 30000, 29207, 30100));
    view->SelectObject(a);
    EXPECT_EQ(Main().positionText(), "28957,30000");
    EXPECT_EQ(Main().sizeText(), "100x50");
    // Five-digit coordinates are shown whole, and six-digit ones would fit.
    bool found = false;
    for (QLabel* pane : Main().statusBar()->findChildren<QLabel*>()) {
        if (pane->text() != "28957,30000") continue;
        found = true;
        // The pane must be wide enough for two signed six-digit numbers.
        EXPECT_GE(pane->width(), pane->fontMetrics().horizontalAdvance("-123456,-234567"));
    }
    EXPECT_TRUE(found);
    // A new design has no selection; closing it shows the other's again.
    CHyperFrame* second = Main().NewDocument();
    EXPECT_EQ(Main().positionText(), "N/A");
    EXPECT_EQ(Main().sizeText(), "N/A");
    second->subWindow()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Main().Frames().size() == 1; }));
    Main().mdiArea()->setActiveSubWindow(first->subWindow());
    EXPECT_EQ(Main().positionText(), "28957,30000");
    // Grouped, the panes show the group's rectangle.
    ASSERT_TRUE(view->OnCmdMsg(kEditSelectAll, nullptr));
    ASSERT_TRUE(view->OnCmdMsg(kGroup, nullptr));
    EXPECT_EQ(Main().positionText(), "28957,30000");
    // The group spans left 28957 to right 29207 and top 30000 to bottom 30100, which is 250 by
    // 100.
    EXPECT_EQ(Main().sizeText(), "250x100");
    // Everything deleted: nothing is selected.
    ASSERT_TRUE(view->OnCmdMsg(kEditClear, nullptr));
    EXPECT_EQ(first->GetDocument()->mainPage().Count(), 0u);
    EXPECT_EQ(Main().positionText(), "N/A");
    // The last window closed.
    first->GetDocument()->SetModifiedFlag(false);
    first->subWindow()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Main().Frames().empty(); }));
    EXPECT_EQ(Main().positionText(), "N/A");
}

TEST_F(MainWindow, TheModifiedMarkFollowsTheDocumentAtOnce) {
    Start();
    CHyperFrame* frame = Main().ActiveFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_FALSE(frame->subWindow()->isWindowModified());
    // An edit in the view, with no change of window in between.
    vxtest::AddFrame(*frame->GetView(), CRect(20, 20, 80, 60));
    ASSERT_TRUE(frame->GetDocument()->IsModified());
    EXPECT_TRUE(frame->subWindow()->isWindowModified());
    EXPECT_TRUE(Main().windowTitle().endsWith("*"));
    frame->GetDocument()->SetModifiedFlag(false);
    // Clearing the flag clears both marks at once, with no window change in between.
    EXPECT_FALSE(frame->subWindow()->isWindowModified());
    EXPECT_FALSE(Main().windowTitle().endsWith("*"));
    // Deleting everything is an edit too.
    frame->GetView()->SelectAll();
    ASSERT_TRUE(frame->GetView()->OnCmdMsg(kEditClear, nullptr));
    EXPECT_TRUE(frame->subWindow()->isWindowModified());
}

TEST_F(MainWindow, AWindowLargerThanTheWorkAreaIsFittedAndKeepsItsStoredSize) {
    const std::string big = MakeSizedDesign("big.vxw", "Big", 3000, 2000);
    Start({}, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
    CHyperFrame* frame = Main().OpenDocumentFile(QString::fromStdString(big));
    ASSERT_NE(frame, nullptr);
    const QRect area = Main().mdiArea()->viewport()->rect();
    // The viewport's rect is in the area's own coordinates, the same ones as the sub-window's
    // geometry.
    EXPECT_TRUE(area.contains(frame->subWindow()->geometry())) << area.width() << "x" << area.height();
    const CHyperFrameOb* fo = frame->GetDocument()->frameObject();
    // After pending events have run, the stored size is still the file's 3000 by 2000, even though
    // the window was fitted.
    QCoreApplication::processEvents();
    EXPECT_EQ(QSize(fo->width, fo->height), QSize(3000, 2000));
    // Resized by the user: the window object follows.
    frame->subWindow()->resize(300, 200);
    // A resize by the user is written back to the window object.
    EXPECT_EQ(QSize(fo->width, fo->height), frame->size());
}

TEST_F(MainWindow, NewDesignsOpenInsideTheWorkArea) {
    Start({}, true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
    const QRect area = Main().mdiArea()->viewport()->rect();
    // The area places each new window where it overlaps the others least,
    // which soon runs past its edge; every one is moved back inside.
    for (int i = 0; i < 4; ++i) {
        CHyperFrame* frame = Main().NewDocument();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(area.contains(frame->subWindow()->geometry()))
            << i << ": " << frame->subWindow()->geometry().x() << "," << frame->subWindow()->geometry().y();
    }
}

TEST_F(MainWindow, BarSizesAreKeptForEachOrientation) {
    const std::string section = "CBAR.SR1-SCBar-59425";
    vx::SettingsStore& store = vx::SettingsStore::App();
    store.WriteProfileInt(section, "sizeHorzCX", 500);
    store.WriteProfileInt(section, "sizeHorzCY", 90);
    store.WriteProfileInt(section, "sizeFloatCX", 300);
    // A height below the minimum is stored on purpose. It reads back as 40.
    store.WriteProfileInt(section, "sizeFloatCY", 5);  // below the minimum
    Start();
    using O = CMainFrame::BarOrientation;
    QDockWidget* bar = Main().propertyBar();
    // The property bar starts docked vertically.
    EXPECT_EQ(Main().OrientationOf(bar), O::kVert);
    EXPECT_EQ(Main().StoredBarSize(bar, O::kHorz), QSize(500, 90));
    EXPECT_EQ(Main().StoredBarSize(bar, O::kFloat), QSize(300, 40));

    // Saving takes the size of the orientation the bar is in and keeps the
    // other two; every bar has all six keys.
    Main().SaveBarState();
    EXPECT_EQ(Setting(section, "sizeVertCX"), bar->width());
    EXPECT_EQ(Setting(section, "sizeVertCY"), bar->height());
    EXPECT_EQ(Setting(section, "sizeHorzCX"), 500);
    EXPECT_EQ(Setting(section, "sizeHorzCY"), 90);
    EXPECT_EQ(Setting(section, "sizeFloatCX"), 300);
    EXPECT_EQ(Setting(section, "sizeFloatCY"), 40);
    for (const char* key :
         {"sizeHorzCX", "sizeHorzCY", "sizeVertCX", "sizeVertCY", "sizeFloatCX", "sizeFloatCY"})
        EXPECT_NE(Setting("CBAR.SR1-SCBar-59424", key), -1) << key;

    // A floating bar saves its floating size and comes back floating with it.
    bar->setFloating(true);
    bar->resize(280, 260);
    // Read before Stop, to show that saving while floating does not touch the vertical size.
    const int vertWidth = Setting(section, "sizeVertCX");
    // Stop closes the main window, and closing saves the bar state.
    Stop();
    EXPECT_EQ(Setting(section, "sizeFloatCX"), 280);
    EXPECT_EQ(Setting(section, "sizeFloatCY"), 260);
    EXPECT_EQ(Setting(section, "sizeVertCX"), vertWidth);
    // The floating width is changed while the editor is down. The next start uses 310 with the
    // saved height of 260.
    store.WriteProfileInt(section, "sizeFloatCX", 310);
    Start();
    bar = Main().propertyBar();
    EXPECT_TRUE(bar->isFloating());
    EXPECT_EQ(bar->size(), QSize(310, 260));
}

TEST_F(MainWindow, BarStateIsSavedUnderTheBarProfile) {
    Start();
    Main().SaveBarState();
    QSettings raw(QString::fromStdString(settingsFile_), QSettings::IniFormat);
    EXPECT_TRUE(raw.contains("CBAR.SR1-Summary/State"));
    EXPECT_TRUE(raw.contains("CBAR.SR1-SCBar-59425/sizeVertCX"));
    // What is stored is the window's state as it is now.
    const vx::SettingsStore& store = vx::SettingsStore::App();
    // The stored state and geometry are byte for byte what the window returns now.
    const QByteArray state = Main().saveState(), geometry = Main().saveGeometry();
    EXPECT_EQ(store.GetProfileBinary("CBAR.SR1-Summary", "State"), std::vector<uint8_t>(state.begin(), state.end()));
    EXPECT_EQ(store.GetProfileBinary("CBAR.SR1-Summary", "Geometry"),
              std::vector<uint8_t>(geometry.begin(), geometry.end()));
    QDockWidget* bar = Main().propertyBar();
    ASSERT_EQ(Main().OrientationOf(bar), CMainFrame::BarOrientation::kVert);
    EXPECT_GT(bar->width(), 0);
    EXPECT_EQ(Setting("CBAR.SR1-SCBar-59425", "sizeVertCX"), bar->width());
    EXPECT_EQ(Setting("CBAR.SR1-SCBar-59425", "sizeVertCY"), bar->height());
}

TEST_F(MainWindow, TheDockedSheetShowsAndEditsTheSelection) {
    Start({}, true);
    CHyperFrame* frame = Main().ActiveFrame();
    ASSERT_NE(frame, nullptr);
    CMyView* view = frame->GetView();
    vx::sheet::CPropertySheet* sheet = Main().propertySheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->view(), view);
    // Nothing selected: the page and its window.
    EXPECT_EQ(sheet->content().shape(), vx::sheet::CSheetContent::Shape::kPage);

    AddObject(frame->GetDocument(), "Box");
    AddObject(frame->GetDocument(), "Other");
    CHyperOb* box = view->page()->FindObjectByCode("Box");
    view->SelectObject(box);
    EXPECT_GE(sheet->FindRow("(ObjectCode)"), 0);
    // The chooser shows the selected object's code.
    EXPECT_EQ(sheet->chooser()->currentText(), "Box");
    Main().RouteCommand(vx::cmd::kEditSelectAll);
    EXPECT_EQ(sheet->chooser()->currentText(), "Multi-Selection");

    // An edit through the sheet undoes through the Edit menu.
    view->SelectObject(box);
    sheet->SelectRow(sheet->FindRow("Tag"));
    sheet->OpenEditor();
    auto* edit = qobject_cast<QLineEdit*>(sheet->activeEditor());
    ASSERT_NE(edit, nullptr);
    edit->setText("tagged");
    // Return commits the editor's text to the object's Tag as an edit.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(view->page()->FindObjectByCode("Box")->tagText(), "tagged");
    // Undo is routed through the main window, the same way the Edit menu sends it.
    Main().RouteCommand(vx::cmd::kEditUndo);
    // Lets queued work from the undo run before the tag is read.
    QApplication::processEvents();
    EXPECT_EQ(view->page()->FindObjectByCode("Box")->tagText(), "");

    // A hidden bar holds nothing; "Property Sheet" shows it again.
    Main().RouteCommand(vx::cmd::kViewPropertySheetBar);
    EXPECT_TRUE(sheet->content().empty());
    EXPECT_FALSE(sheet->chooser()->isEnabled());
    // The Property Sheet command shows the bar again and refills the sheet.
    Main().RouteCommand(vx::cmd::kPropertySheet);
    EXPECT_TRUE(Main().propertyBar()->isVisible());
    EXPECT_FALSE(sheet->content().empty());
}

TEST(SingleInstance, ASecondInstanceHandsItsFilesOver) {
    // The process id makes the name unique, so separate test runs do not meet on one server.
    const QString name = QStringLiteral("vx-test-%1").arg(QCoreApplication::applicationPid());
    CSingleInstance server(name);
    ASSERT_TRUE(server.Listen());
    QStringList received;
    QObject::connect(&server, &CSingleInstance::filesReceived, [&](const QStringList& f) { received = f; });
    bool sent = false;
    // The client runs on its own thread because SendToRunning can block until its timeout, while
    // the server needs this thread's event loop to accept the connection.
    std::thread client([&] {
        CSingleInstance other(name);
        sent = other.SendToRunning({"/tmp/a b.vxw", "/tmp/c.vxw"}, 5000);
    });
    // Waiting here runs the event loop, which lets the server accept and read the files.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 5000));
    client.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(received, QStringList({"/tmp/a b.vxw", "/tmp/c.vxw"}));
    // Nobody listening: the files stay with the caller.
    EXPECT_FALSE(CSingleInstance(name + "-none").SendToRunning({"/tmp/x.vxw"}, 200));
}

}  // namespace

TEST_F(MainWindow, ADesignDroppedOnAPageOpensAndARefusedPasteIsExplainedInTheStatusBar) {
    const std::string path = MakeDesign("dropped.vxw");
    Start();
    CHyperFrame* frame = Main().ActiveFrame();
    ASSERT_NE(frame, nullptr);
    CMyView* view = frame->GetView();
    ASSERT_NE(view, nullptr);
    // The page leaves a file to the main window, which opens it.
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    // The drag enters the view's viewport and is accepted because it carries a local file URL.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &file, Qt::LeftButton, {});
    QApplication::sendEvent(view->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &file, Qt::LeftButton, {});
    // The drop goes to the main window, which opens the file later, so the test waits for the
    // second window.
    QApplication::sendEvent(&Main(), &drop);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Main().Frames().size() == 2; }));
    // Damaged objects on the clipboard: nothing is pasted, the bar says why.
    CHyperFrame* active = Main().ActiveFrame();
    ASSERT_NE(active, nullptr);
    auto* damaged = new QMimeData;
    // Three bytes under the editor's objects format that the paste cannot read as objects.
    damaged->setData(QStringLiteral("application/x-vexelwork-objects"), QByteArray("\x03\x00\x01", 3));
    QGuiApplication::clipboard()->setMimeData(damaged);
    const size_t before = active->GetDocument()->mainPage().Count();
    // Paste is still offered, since the clipboard carries the format. The failure only shows when
    // the data is read.
    EXPECT_TRUE(Main().RouteUpdate(kEditPaste).enabled);
    Main().RouteCommand(kEditPaste);
    // The page count is unchanged, and the status bar message explains why nothing was pasted.
    EXPECT_EQ(active->GetDocument()->mainPage().Count(), before);
    EXPECT_TRUE(Main().statusBar()->currentMessage().startsWith(QStringLiteral("Nothing was pasted")))
        << Main().statusBar()->currentMessage().toStdString();
}
