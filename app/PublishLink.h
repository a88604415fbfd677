// The "Design Download" window is installed by the program: it brings the
// web engine, which tests of the rest of the application do without.
#pragma once

#include <QString>
#include <functional>

class QWidget;

// Shows the download window modally over `parent`; a downloaded design is
// handed to `openDesign`.
using DownloadWindowRunner = std::function<void(QWidget* parent, std::function<void(const QString&)> openDesign)>;
DownloadWindowRunner& DownloadWindow();
