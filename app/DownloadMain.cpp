// Entry point of vexelwork-download, the "Design Download" window in a
// program of its own: the only Vexelwork program that loads the web
// engine. The editor starts it (app/DownloadHelper.h); it reads the
// exchange and proxy settings as the editor does, shows the window, and
// writes the path of every design it downloaded to its standard output,
// each followed by a zero byte. It ends when the window closes, or with
// the editor that started it.
//
//   vexelwork-download [--transient-for=WINDOW-ID] [--download-folder=DIR]
#include <QApplication>
#include <QWindow>
#include <csignal>
#include <cstdio>

#ifdef __linux__
#include <sys/prctl.h>
#endif

#include "publish/DownloadDlg.h"

int main(int argc, char** argv) {
#ifdef __linux__
    // Ends with the editor that started it.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
    PrepareDownloadWindow();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vexelwork"));
    QCoreApplication::setOrganizationName(QStringLiteral("Ostrand"));
    WId transientFor = 0;
    QString folder;
    for (const QString& a : app.arguments().mid(1)) {
        if (a.startsWith(QLatin1String("--transient-for="))) transientFor = WId(a.mid(16).toULongLong());
        else if (a.startsWith(QLatin1String("--download-folder="))) folder = a.mid(18);
    }
    CDownloadDlg dlg([](const QString& path) {
        const QByteArray bytes = path.toUtf8();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        std::fputc('\0', stdout);
        std::fflush(stdout);
    });
    if (!folder.isEmpty()) dlg.SetDownloadFolder(folder);
    if (transientFor) {
        // Above the editor's main window and placed over it, as its own
        // dialog was.
        dlg.winId();
        if (QWindow* parent = QWindow::fromWinId(transientFor)) dlg.windowHandle()->setTransientParent(parent);
    }
    dlg.exec();
    return 0;
}
