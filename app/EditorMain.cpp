// Entry point of vexelwork-editor, the full program: the editor (handing
// the files to a running editor when there is one) and every headless
// command, image export and publish included. The `vexelwork` launcher
// (app/main.cpp) hands it every call it does not run itself. The web
// engine stays out of this process: Download > Designs... starts the
// vexelwork-download program (app/DownloadHelper.h).
#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

#include "app/Cli.h"
#include "app/DownloadHelper.h"
#include "app/MainFrame.h"
#include "app/MyApp.h"
#include "app/Programs.h"
#include "app/PublishLink.h"
#include "app/SingleInstance.h"
#include "model/HyperOleDoc.h"
#include "shapes/ShapeClasses.h"
#include "uml/UmlClasses.h"
#include "view/PageExport.h"

int main(int argc, char** argv) {
    RegisterModelClasses();
    RegisterShapeClasses();
    RegisterUmlClasses();
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    QCoreApplication::setApplicationName(QStringLiteral("vexelwork"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VEXELWORK_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral("Ostrand"));
    if (vx::IsCommandLineCall(args)) {
        vx::Extensions().exportImage = [](CHyperPage& page, const std::string& out) { return vx::ExportPage(page, out); };
        vx::Extensions().publish = vx::PublishDesign;
        return vx::RunHeadlessMain(argc, argv);
    }

    // A bare word that names no file is a mistyped command, not a design.
    if (vx::ReportUnknownCommand(args)) return 1;

    QApplication app(argc, argv);
    // The download window runs in a program of its own when it is there.
    CDownloadHelper download(QString::fromStdString(vx::FindProgram("vexelwork-download")));
    if (!download.program().isEmpty()) {
        DownloadWindow().open = [&download](QWidget* parent, std::function<void(const QString&)> openDesign) {
            download.Open(parent, std::move(openDesign));
        };
        DownloadWindow().isOpen = [&download] { return download.IsOpen(); };
    }
    Q_INIT_RESOURCE(vexelwork);
    QStringList files;
    bool newInstance = false;
    QString screenshot;  // --screenshot=FILE: save a picture of the window and quit
    for (const QString& a : app.arguments().mid(1)) {
        if (a == QLatin1String("--new-instance")) newInstance = true;
        else if (a.startsWith(QLatin1String("--screenshot="))) screenshot = a.mid(13), newInstance = true;
        else if (!a.startsWith(QLatin1Char('-'))) files << QFileInfo(a).absoluteFilePath();
    }

    CSingleInstance instance;
    if (!newInstance && !files.isEmpty() && instance.SendToRunning(files)) return 0;

    CMyApp theApp;
    if (!theApp.InitInstance(files)) return 1;
    if (!screenshot.isEmpty()) {
        QTimer::singleShot(1500, &app, [&] {
            const bool ok = theApp.mainFrame()->grab().save(screenshot);
            theApp.mainFrame()->close();
            app.exit(ok ? 0 : 1);
        });
    }
    if (!newInstance && instance.Listen())
        QObject::connect(&instance, &CSingleInstance::filesReceived, &theApp, &CMyApp::OpenFiles);
    const int status = app.exec();
    DownloadWindow() = {};
    return status;
}
