// The application: start-up, the settings store, the recent-file list and
// the application-wide commands (About, New, Open, recent files, Exit).
#pragma once

#include <QObject>
#include <QStringList>
#include <memory>
#include <string>

#include "command/CmdTarget.h"
#include "command/MainWindowLink.h"
#include "app/RecentFileList.h"
#include "net/ExchangeSettings.h"

class CMainFrame;
class CPublishDlg;
using ProxySettings = vx::net::ProxySettings;

class CMyApp : public QObject, public CCmdTarget {
    Q_OBJECT
public:
    CMyApp();
    ~CMyApp() override;

    // Start-up in order: settings, working directory, main window, the
    // about-box path, the command line. False ends the program.
    bool InitInstance(const QStringList& files, bool showWindow = true);

    // The main window; the application itself reaches it only through
    // CMainWindowLink.
    CMainFrame* mainFrame() const;
    CRecentFileList& recentFiles() { return recent_; }
    void AddToRecentFileList(const std::string& path);
    const QString& aboutPath() const { return aboutPath_; }
    // Help > Vexelwork Help: the user sections of the README.
    void OnHelpContents();

    std::string GetWorkingDir() const;
    ProxySettings GetProxySettings() const;
    void SetProxySettings(const ProxySettings& p);

    // Opens designs another instance handed over.
    void OpenFiles(const QStringList& files);
    void OnAppAbout();
    // The publish dialog, made with the main window and kept as long.
    CPublishDlg* publishDialog() const { return publishDlg_.get(); }

private:
    void AddExchangeCommands();
    // Makes the main window (the one place that knows its class).
    std::unique_ptr<CMainWindowLink> MakeMainWindow();

    std::unique_ptr<CMainWindowLink> main_;
    CRecentFileList recent_{4};
    QString aboutPath_;
    std::unique_ptr<CPublishDlg> publishDlg_;
};
