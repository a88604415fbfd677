// What the application object asks of its main window. The main window
// implements it, so the application reaches the window only through this
// and neither includes the other.
#pragma once

#include <string>

class CPublishHost;
class QWidget;

class CMainWindowLink {
public:
    virtual ~CMainWindowLink() = default;
    // Makes the bars and docks them; false when the window cannot be made.
    virtual bool CreateWindow() = 0;
    // The window itself: the parent of the application's dialogs.
    virtual QWidget* MainWidget() = 0;
    virtual void NewDesign() = 0;
    // Opens (or activates) a design; false when it could not be opened
    // (that was reported).
    virtual bool OpenDesignFile(const std::string& path) = 0;
    virtual int DesignCount() const = 0;
    // Menus and buttons follow the routing chain again.
    virtual void RefreshCommands() = 0;
    // The active design, as the publish dialog sees it.
    virtual CPublishHost* PublishHost() = 0;
};
