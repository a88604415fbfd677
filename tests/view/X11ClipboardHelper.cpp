// A small program for the X11 clipboard test: it opens a design in an edit
// view on the display it is given, selects everything and copies it, prints
// "ready" and the private block's size, and keeps serving the clipboard
// until its standard input closes (or a minute has passed).
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

#include "command/CommandIds.h"
#include "model/HyperOleDoc.h"
#include "shapes/ShapeClasses.h"
#include "uml/UmlClasses.h"
#include "view/HyperOleView.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    RegisterModelClasses();
    RegisterShapeClasses();
    RegisterUmlClasses();
    CMyDoc doc;
    if (doc.LoadFromFile(argv[1]).status != LoadResult::kOk) return 3;
    CHyperOleView view;
    view.SetDocument(&doc);
    view.resize(400, 300);
    view.show();
    view.OnInitialUpdate();
    view.SelectAll();
    view.OnCmdMsg(vx::cmd::kEditCopy, nullptr);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) return 4;
    std::printf("ready %lld\n", static_cast<long long>(data->data(QStringLiteral("application/x-vexelwork-objects")).size()));
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char c;
        if (::read(STDIN_FILENO, &c, 1) <= 0) app.quit();
    });
    QTimer::singleShot(60000, &app, &QApplication::quit);
    return app.exec();
}
