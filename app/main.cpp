// Entry point of the `vexelwork` program, the launcher: it links Qt Core
// and the model libraries only, so a command-line call that draws nothing
// (--version, --help, dump, export to .vxw, catalogue) starts fast and
// small. Every other call (the editor, an image export, publish) goes on
// in the full program vexelwork-editor, which takes over this process
// with the same arguments.
#include <QCoreApplication>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "app/Cli.h"
#include "app/Programs.h"
#include "model/HyperOleDoc.h"
#include "shapes/ShapeClasses.h"
#include "uml/UmlClasses.h"

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    if (vx::LauncherRuns(args)) {
        RegisterModelClasses();
        RegisterShapeClasses();
        RegisterUmlClasses();
        QCoreApplication::setApplicationName(QStringLiteral("vexelwork"));
        QCoreApplication::setApplicationVersion(QStringLiteral(VEXELWORK_VERSION));
        QCoreApplication::setOrganizationName(QStringLiteral("Ostrand"));
        return vx::RunHeadlessMain(argc, argv);
    }
    if (!vx::IsCommandLineCall(args) && vx::ReportUnknownCommand(args)) return 1;

    const std::string editor = vx::FindProgram("vexelwork-editor");
    if (editor.empty()) {
        std::fprintf(stderr, "vexelwork: the editor program vexelwork-editor is missing (looked in %s)\n",
                     vx::ProgramDir().c_str());
        return 1;
    }
    ::execv(editor.c_str(), argv);
    std::fprintf(stderr, "vexelwork: cannot start %s: %s\n", editor.c_str(), std::strerror(errno));
    return 1;
}
