/*
 * Implements the application object. The constructor registers the application-wide command
 * handlers in commands_. InitInstance installs the model's dialogs, reads and writes settings,
 * creates the main window through MakeMainWindow and the publish dialog that needs it, and then
 * opens the command-line files. Most handlers dereference main_ without a check, so no command may
 * run before InitInstance has created it. All settings go through the shared
 * vx::SettingsStore::App() store.
 */
#include "app/MyApp.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QPageSetupDialog>
#include <QPrinter>

#include "app/AboutDlg.h"
#include "app/HelpDlg.h"
#include "app/MyView.h"
#include "command/CommandIds.h"
#include "app/PublishLink.h"
#include "dialogs/Dialogs.h"
#include "paint/PntEditor.h"
#include "platform/QtConv.h"
#include "platform/Settings.h"
#include "publish/PublishDlg.h"
#include "publish/SetupPage1.h"

namespace {

// Section that holds the WorkingDir and PreviewPages entries.
constexpr const char* kSettings = "Settings";

}  // namespace

CMyApp::CMyApp() {
    commands_.On(vx::cmd::kAppAbout, [this] { OnAppAbout(); });
    commands_.On(vx::cmd::kHelpContents, [this] { OnHelpContents(); });
    commands_.On(vx::cmd::kFileNew, [this] { main_->NewDesign(); });
    commands_.On(vx::cmd::kFileOpen, [this] {
        const QString dir = QString::fromStdString(GetWorkingDir());
        const QStringList paths = QFileDialog::getOpenFileNames(main_->MainWidget(), tr("Open"), dir,
                                                                tr("Vxw Files (*.vxw);;All Files (*)"));
        int opened = 0;
        for (const QString& p : paths) opened += main_->OpenDesignFile(vx::FromQString(p)) ? 1 : 0;
        // The publish dialog shows the design just opened; nothing opened
        // (the user cancelled) leaves what was typed there.
        if (opened && publishDlg_ && publishDlg_->isVisible())
            if (auto d = main_->PublishHost()->ActiveDesign()) publishDlg_->SetDesignPath(vx::ToQString(d->path));
    });
    commands_.On(vx::cmd::kFilePrintSetup, [this] {
        QPrinter printer;
        QPageSetupDialog dlg(&printer, main_->MainWidget());
        dlg.exec();
    });
    // Recent-file commands use kFileMruCount consecutive ids starting at kFileMru1. The id
    // kFileMru1 + 2 maps to Files()[2]. An id past the current list length does nothing, and its
    // menu entry is disabled.
    commands_.OnRange(
        vx::cmd::kFileMru1, vx::cmd::kFileMru1 + vx::cmd::kFileMruCount - 1,
        [this](int id) {
            const int i = id - vx::cmd::kFileMru1;
            if (i >= int(recent_.Files().size())) return;
            const QString path = vx::ToQString(recent_.Files()[size_t(i)]);
            // An entry is dropped only when the open failed and the file no longer exists, so a
            // file that exists but fails to open stays listed. The shortened list is written back
            // to the settings at once.
            if (!main_->OpenDesignFile(vx::FromQString(path)) && !QFileInfo::exists(path)) {
                recent_.Remove(i);
                recent_.WriteList(vx::SettingsStore::App());
            }
        },
        [this](int id, CCmdUI& ui) { ui.Enable(id - vx::cmd::kFileMru1 < int(recent_.Files().size())); });
    commands_.On(vx::cmd::kAppExit, [this] { main_->MainWidget()->close(); });
    AddExchangeCommands();
}

CMyApp::~CMyApp() {
    // The dialog refers to the main window through its host.
    publishDlg_.reset();
}

void CMyApp::AddExchangeCommands() {
    commands_.On(vx::cmd::kPublishSetup, [this] {
        CPublishSetup sheet(main_->MainWidget());
        sheet.AddPage(new CSetupPage1(&sheet));
        sheet.exec();
    });
    commands_.On(
        vx::cmd::kPublishServer, [this] { if (publishDlg_) publishDlg_->Run(); },
        [this](CCmdUI& ui) { ui.Enable(publishDlg_ && !publishDlg_->isVisible()); });
    commands_.On(
        vx::cmd::kDownloadDesigns,
        [this] {
            // The download window is optional. An empty open disables the command, and isOpen,
            // when set, keeps a second window from opening. The same test drives the enabled state
            // below.
            const DownloadWindowLink& w = DownloadWindow();
            if (w.open && !(w.isOpen && w.isOpen()))
                w.open(main_->MainWidget(),
                       [this](const QString& path) { main_->OpenDesignFile(vx::FromQString(path)); });
        },
        [](CCmdUI& ui) {
            const DownloadWindowLink& w = DownloadWindow();
            ui.Enable(bool(w.open) && !(w.isOpen && w.isOpen()));
        });
}

bool CMyApp::InitInstance(const QStringList& files, bool showWindow) {
    // The model edits snap-point sets and layer lists through these dialogs.
    InstallListDialogs();
    vx::pnt::InstallBitmapDialogEditor();
    InstallClassDefinitionDialog();
    vx::SettingsStore& store = vx::SettingsStore::App();
    const QString cwd = QDir::currentPath();
    recent_.ReadList(store);
    store.GetProfileInt(kSettings, "PreviewPages", 0);
    // The start-up directory becomes WorkingDir, which GetWorkingDir returns as the Open dialog's
    // starting folder.
    store.WriteProfileString(kSettings, "WorkingDir", vx::FromQString(cwd));
    store.Sync();

    main_ = MakeMainWindow();
    if (!main_->CreateWindow()) return false;
    QWidget* window = main_->MainWidget();
    window->setAcceptDrops(true);
    // The publish dialog takes the window's PublishHost, so it can only be built after
    // CreateWindow succeeds.
    publishDlg_ = std::make_unique<CPublishDlg>(main_->PublishHost(), window);
    // The current directory first; then where the program is installed.
    aboutPath_ = FindDataFile(QStringLiteral("readme.rtf"));
    // The fallback path is used even if no file exists there.
    if (aboutPath_.isEmpty()) aboutPath_ = cwd + QStringLiteral("/readme.rtf");

    if (files.isEmpty()) {
        main_->NewDesign();
    } else {
        for (const QString& f : files) main_->OpenDesignFile(vx::FromQString(f));
        // If every command-line file failed to open, an empty design is made so the window never
        // starts with none.
        if (main_->DesignCount() == 0) main_->NewDesign();
    }
    // Designs opened before the main window is up keep their default size.
    if (showWindow) window->show();
    main_->RefreshCommands();
    return true;
}

void CMyApp::AddToRecentFileList(const std::string& path) { recent_.AddDocument(path, vx::SettingsStore::App()); }

std::string CMyApp::GetWorkingDir() const {
    return vx::SettingsStore::App().GetProfileString(kSettings, "WorkingDir", "");
}

ProxySettings CMyApp::GetProxySettings() const { return vx::net::ReadProxySettings(vx::SettingsStore::App()); }

void CMyApp::SetProxySettings(const ProxySettings& p) { vx::net::WriteProxySettings(vx::SettingsStore::App(), p); }

// The main window is raised and activated even when none of the files opened.
void CMyApp::OpenFiles(const QStringList& files) {
    for (const QString& f : files) main_->OpenDesignFile(vx::FromQString(f));
    main_->MainWidget()->raise();
    main_->MainWidget()->activateWindow();
}

void CMyApp::OnAppAbout() {
    CAboutDlg dlg(aboutPath_, main_->MainWidget());
    dlg.exec();
}

void CMyApp::OnHelpContents() {
    CHelpDlg dlg(FindDataFile(QStringLiteral("README.md")), main_->MainWidget());
    dlg.exec();
}
