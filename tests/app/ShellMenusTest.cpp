// The main window's menus as a user meets them: the Window list, the Tools
// menu's names and tips, the Help menu, the files Help reads, and the order
// in which commands are offered.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QTest>

#include "app/DownloadHelper.h"
#include "app/HelpDlg.h"
#include "app/MainFrame.h"
#include "app/MyApp.h"
#include "app/MyFrame.h"
#include "app/MyView.h"
#include "app/PublishLink.h"
#include "app/WindowMenu.h"
#include "command/CommandIds.h"
#include "model/HyperOleDoc.h"
#include "platform/Settings.h"
#include "shapes/ShapeClasses.h"
#include "support/ScopedHook.h"
#include "support/TestSupport.h"
#include "uml/UmlClasses.h"

namespace {

using namespace vx::cmd;

class ShellMenus : public ::testing::Test {
protected:
    void SetUp() override {
        // The drawing tools, as the program registers them.
        RegisterShapeClasses();
        RegisterUmlClasses();
        vx::SettingsStore::SetApp(std::make_unique<vx::SettingsStore>(vxtest::TempDir() + "/settings.conf"));
        app_ = std::make_unique<CMyApp>();
        ASSERT_TRUE(app_->InitInstance({}, false));
    }
    void TearDown() override {
        CWindowMenu::chooseHook() = nullptr;
        for (CHyperFrame* f : Main().Frames()) f->GetDocument()->SetModifiedFlag(false);
        Main().close();
        app_.reset();
        vx::SettingsStore::SetApp(nullptr);
    }
    CMainFrame& Main() { return *app_->mainFrame(); }
    QMenu* Menu(const QString& title) {
        for (QAction* a : Main().menuBar()->actions())
            if (a->menu() && a->text() == title) return a->menu();
        return nullptr;
    }
    // What a user sees when the menu opens.
    QStringList Open(QMenu* menu) {
        emit menu->aboutToShow();
        QStringList texts;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->isVisible()) texts << a->text();
        return texts;
    }
    std::unique_ptr<CMyApp> app_;
};

// Takes every command it is offered and remembers them.
class GreedyTarget : public CCmdTarget {
public:
    bool OnCmdMsg(int id, CCmdUI* ui) override {
        (ui ? updates : commands).push_back(id);
        return true;
    }
    std::vector<int> commands, updates;
};

}  // namespace

TEST_F(ShellMenus, TheWindowMenuListsTheOpenDesignsAndSwitchesBetweenThem) {
    Main().NewDocument();
    QMenu* window = Menu("&Window");
    ASSERT_NE(window, nullptr);
    QStringList texts = Open(window);
    const QList<QMdiSubWindow*> subs = Main().mdiArea()->subWindowList();
    ASSERT_EQ(subs.size(), 2);
    ASSERT_EQ(texts, (QStringList{"&Cascade", "&Tile", "&1 " + CWindowMenu::Caption(subs[0]),
                                  "&2 " + CWindowMenu::Caption(subs[1])}));
    CWindowMenu* list = Main().findChild<CWindowMenu*>();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->entries()[0]->isChecked());
    EXPECT_TRUE(list->entries()[1]->isChecked()) << "the active window";
    // Maximised, a design is still reached by name.
    Main().mdiArea()->activeSubWindow()->showMaximized();
    list->entries()[0]->trigger();
    EXPECT_EQ(Main().ActiveFrame()->GetDocument()->title(), "Vxw1");
    Open(window);
    EXPECT_TRUE(list->entries()[0]->isChecked());
    // A modified design shows its mark.
    Main().ActiveFrame()->GetDocument()->SetModifiedFlag(true);
    Main().ActiveFrame()->UpdateCaption();
    EXPECT_TRUE(Open(window)[2].endsWith("*"));
    // More than nine: the tenth is reached through "More Windows...".
    for (int i = 0; i < 8; ++i) Main().NewDocument();
    texts = Open(window);
    EXPECT_EQ(texts.size(), 2 + 9 + 1);
    EXPECT_EQ(texts.back(), "&More Windows...");
    QMdiSubWindow* tenth = Main().mdiArea()->subWindowList().at(9);
    int offered = 0;
    CWindowMenu::chooseHook() = [&](QWidget*, const QList<QMdiSubWindow*>& windows) {
        offered = int(windows.size());
        return windows.at(9);
    };
    list->entries().back()->trigger();
    EXPECT_EQ(offered, 10);
    EXPECT_EQ(Main().mdiArea()->activeSubWindow(), tenth);
}

TEST_F(ShellMenus, TheToolsMenuNamesEveryToolAndExplainsTheConnector) {
    QMenu* tools = Menu("&Tools");
    ASSERT_NE(tools, nullptr);
    const QStringList texts = Open(tools);
    ASSERT_GT(texts.size(), 5) << texts.join(", ").toStdString();
    for (const QString& t : texts) {
        // Class names begin with C and an upper-case letter.
        EXPECT_FALSE(t.size() > 2 && t[0] == 'C' && t[1].isUpper() && t.endsWith("Ob")) << t.toStdString();
    }
    EXPECT_EQ(texts.count("Freehand"), 1) << texts.join(", ").toStdString();
    EXPECT_EQ(texts.count("Freehand Mode"), 1);
    // The connector needs snap points, and says so while they are hidden.
    QAction* connector = Main().Action(vx::tool::kConnector);
    ASSERT_NE(connector, nullptr);
    Main().UpdateCommandUI();
    EXPECT_FALSE(connector->isEnabled());
    EXPECT_EQ(connector->toolTip(), "Show snap points (View > Snap Points) to draw connectors");
    EXPECT_EQ(connector->statusTip(), connector->toolTip());
    ASSERT_TRUE(Main().RouteCommand(kViewSnapPoints));
    Main().UpdateCommandUI();
    EXPECT_TRUE(connector->isEnabled());
    EXPECT_EQ(connector->toolTip(), "Connector");
}

TEST_F(ShellMenus, TheCatalogueBarIsAskedFirstThenTheDocument) {
    GreedyTarget catalogue;
    Main().SetCatalogueTarget(&catalogue);
    // Copy goes to the catalogue, not to the design view.
    EXPECT_TRUE(Main().RouteCommand(kEditCopy));
    EXPECT_TRUE(Main().RouteUpdate(kEditUndo).enabled);
    EXPECT_EQ(catalogue.commands, std::vector<int>{kEditCopy});
    EXPECT_EQ(catalogue.updates, std::vector<int>{kEditUndo});
    Main().SetCatalogueTarget(nullptr);
    // Without it the document window comes before the frame and the
    // application.
    EXPECT_FALSE(Main().RouteUpdate(kEditUndo).enabled) << "the design has nothing to undo";
}

TEST_F(ShellMenus, HelpOffersTheReadmeAndAbout) {
    QMenu* help = Menu("&Help");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(Open(help), (QStringList{"Vexelwork &Help", "&About Vexelwork..."}));
    EXPECT_TRUE(Main().RouteUpdate(kHelpContents).enabled);
    EXPECT_FALSE(Main().Action(kEditCut)->icon().isNull()) << "every tool bar button has a picture";

    // The help is the README's user part.
    QFile readme(QStringLiteral(VX_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString user = CHelpDlg::UserSections(QString::fromUtf8(readme.readAll()));
    EXPECT_TRUE(user.contains("## The editor"));
    EXPECT_FALSE(user.contains("## Two commands"));
    EXPECT_FALSE(user.contains("## Layout"));
    CHelpDlg dlg(QStringLiteral(VX_SOURCE_DIR "/README.md"));
    EXPECT_TRUE(dlg.textControl()->toPlainText().contains("Settings"));
    CHelpDlg none(QString{});
    EXPECT_TRUE(none.textControl()->toPlainText().contains("not found"));
}

TEST(DataFiles, TheCurrentDirectoryThenBesideTheProgramThenTheDataDirectory) {
    const QString name = QStringLiteral("vx-probe-%1.txt").arg(QCoreApplication::applicationPid());
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    EXPECT_TRUE(FindDataFile(name).isEmpty());
    // Installed: <data>/vexelwork/NAME.
    const std::string data = vxtest::TempDir();
    const QByteArray oldData = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(data));
    QDir().mkpath(QString::fromStdString(data + "/vexelwork"));
    const QString installed = QString::fromStdString(data + "/vexelwork/") + name;
    vxtest::WriteText(installed.toStdString(), "installed");
    EXPECT_EQ(FindDataFile(name), installed);
    // A build tree: beside the program comes before the data directory.
    vxtest::WriteText(beside.toStdString(), "beside");
    EXPECT_EQ(FindDataFile(name), beside);
    // Started in a folder that has it: that one first.
    const QString saved = QDir::currentPath();
    const std::string cwd = vxtest::TempDir();
    QDir::setCurrent(QString::fromStdString(cwd));
    vxtest::WriteText(cwd + "/" + name.toStdString(), "here");
    EXPECT_EQ(FindDataFile(name), QDir::current().filePath(name));
    QDir::setCurrent(saved);
    QFile::remove(beside);
    qputenv("XDG_DATA_DIRS", oldData);
}

// Download > Designs... opens the download window through the program's
// link (a stand-in program here): the designs it reports open as
// documents, and the command is off while the window is open.
TEST_F(ShellMenus, DownloadDesignsOpensTheWindowOnceAndOpensWhatItDownloads) {
    EXPECT_FALSE(Main().RouteUpdate(kDownloadDesigns).enabled);  // no window installed
    const std::string design = vxtest::TempDir() + "/Shared shop.vxw";
    {
        CMyDoc doc;
        ASSERT_EQ(doc.SaveToFile(design), "");
    }
    const std::string gate = vxtest::TempDir() + "/go";
    CDownloadHelper helper(QStringLiteral("/bin/sh"),
                           {QStringLiteral("-c"), QStringLiteral("printf '%1\\000'; while [ ! -e '%2' ]; do sleep 0.05; done")
                                                      .arg(QString::fromStdString(design), QString::fromStdString(gate))});
    vxtest::ScopedHook<DownloadWindowLink> link(DownloadWindow(), DownloadWindowLink{
        [&helper](QWidget* parent, std::function<void(const QString&)> open) { helper.Open(parent, std::move(open)); },
        [&helper] { return helper.IsOpen(); }});
    const int before = Main().DesignCount();
    ASSERT_TRUE(Main().RouteUpdate(kDownloadDesigns).enabled);
    ASSERT_TRUE(Main().RouteCommand(kDownloadDesigns));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Main().DesignCount() == before + 1; }, 20000));
    EXPECT_FALSE(Main().RouteUpdate(kDownloadDesigns).enabled);
    vxtest::WriteText(gate, "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !helper.IsOpen(); }, 20000));
    EXPECT_TRUE(Main().RouteUpdate(kDownloadDesigns).enabled);
    EXPECT_EQ(Main().DesignCount(), before + 1);
}
