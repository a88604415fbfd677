// The one place that knows the application's main window by its class:
// the application makes it here and otherwise talks to it through
// CMainWindowLink.
#include "app/MainFrame.h"
#include "app/MyApp.h"

std::unique_ptr<CMainWindowLink> CMyApp::MakeMainWindow() { return std::make_unique<CMainFrame>(this, &recent_); }

CMainFrame* CMyApp::mainFrame() const { return static_cast<CMainFrame*>(main_.get()); }
