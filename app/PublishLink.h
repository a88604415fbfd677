// How the application opens the "Design Download" window. The window
// brings the web engine, which the editor's process does without: the
// program installs a way to open it (vexelwork-editor starts the
// vexelwork-download program, app/DownloadHelper.h); tests of the rest of
// the application leave it unset, and the command is off then.
#pragma once

#include <QString>
#include <functional>

class QWidget;

struct DownloadWindowLink {
    // Shows the download window over `parent` and returns; each design
    // downloaded while it is open is handed to `openDesign`.
    std::function<void(QWidget* parent, std::function<void(const QString&)> openDesign)> open;
    // True while the window is open (one at a time: the command is off).
    std::function<bool()> isOpen;
};
DownloadWindowLink& DownloadWindow();
