// The headless command line: `vexelwork dump`, `vexelwork export`,
// `vexelwork catalogue` and `vexelwork publish`.
//
// The `vexelwork` program itself is a small launcher (app/main.cpp) that
// links Qt Core and the model libraries only: it runs the calls that need
// nothing more (LauncherRuns) and hands every other call, the editor
// included, to the full program `vexelwork-editor` (app/EditorMain.cpp),
// which adds drawing pages into images and publishing (CliExtensions).
#pragma once

#include <QStringList>
#include <functional>
#include <string>

class CHyperPage;

namespace vx {

// Exit statuses of the headless commands.
enum CliStatus { kCliOk = 0, kCliFailed = 1, kCliPartial = 2 };

// True when `args` (without the program name) start with a headless
// subcommand.
bool IsHeadlessCommand(const QStringList& args);

// True when `args` ask for the command line rather than the editor: a
// headless subcommand, or --help, -h, --version or -v anywhere.
bool IsCommandLineCall(const QStringList& args);

// True when the launcher runs `args` itself: a command line call that
// neither draws an image (export to .png, .svg or .pdf) nor publishes.
bool LauncherRuns(const QStringList& args);

// A first argument that is neither an option nor a file and looks like no
// file name is a mistyped command: says so on stderr and returns true.
bool ReportUnknownCommand(const QStringList& args);

// What the full program adds to the command line. Unset in the launcher,
// which never runs these commands.
struct CliExtensions {
    // Draws `page` as printed into `out` (.png, .svg or .pdf); returns the
    // cause in words on failure, else an empty string.
    std::function<std::string(CHyperPage& page, const std::string& out)> exportImage;
    // `vexelwork publish FILE [--category NAME]`; returns the exit status.
    std::function<int(const QString& file, const QString& category)> publish;
};
CliExtensions& Extensions();

// `vexelwork publish`: uploads the design and posts its form; kCliOk only
// when both succeeded (app/CliPublish.cpp, in the full program only).
int PublishDesign(const QString& file, const QString& category);

// Runs a headless subcommand and returns the process exit status. Output
// goes to stdout, messages to stderr. Exporting images needs a
// QGuiApplication (fonts); the other commands a QCoreApplication.
int RunHeadless(const QStringList& arguments);

// The whole program for a headless command: makes the application object
// the command needs (for image export a QGuiApplication, offscreen unless
// QT_QPA_PLATFORM says otherwise, so no display is needed) and runs it.
int RunHeadlessMain(int& argc, char** argv);

}  // namespace vx
