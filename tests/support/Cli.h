// Runs the built `vexelwork` binary as a separate process, the way a shell
// would. A binary that does not start, crashes or hangs fails the calling
// test here: its exit code means nothing then, and a test that checks only
// for status 0 must not pass on it.
//
//     const vxtest::CliRun r = vxtest::Vexelwork({"dump", path});
//     EXPECT_EQ(r.status, 0) << r.Err();
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <string>

#include <gtest/gtest.h>

namespace vxtest {

struct CliRun {
    // The exit status; -1 when the process did not end normally.
    int status = -1;
    QString out, err;
    std::string Out() const { return out.toStdString(); }
    std::string Err() const { return err.toStdString(); }
};

struct CliOptions {
    // As from a shell without a session: no display, no runtime folder.
    bool noDisplay = false;
    // Variables set on top of the test's own environment.
    QProcessEnvironment extra;
    int timeoutMs = 60000;
};

inline CliRun RunProgram(const QString& binary, const QStringList& args, const CliOptions& options = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (options.noDisplay) {
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
            env.remove(QString::fromLatin1(name));
    }
    env.insert(options.extra);
    p.setProcessEnvironment(env);
    p.start(binary, args);
    CliRun r;
    if (!p.waitForStarted(options.timeoutMs)) {
        ADD_FAILURE() << binary.toStdString() << " did not start: " << p.errorString().toStdString();
        return r;
    }
    if (!p.waitForFinished(options.timeoutMs)) {
        ADD_FAILURE() << binary.toStdString() << " " << args.join(QLatin1Char(' ')).toStdString()
                      << " did not finish within " << options.timeoutMs << " ms";
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    if (p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << binary.toStdString() << " " << args.join(QLatin1Char(' ')).toStdString()
                      << " crashed; it wrote: " << r.Err();
        return r;
    }
    r.status = p.exitCode();
    return r;
}

#ifdef VEXELWORK_BINARY
// The application binary of this build.
inline CliRun Vexelwork(const QStringList& args, const CliOptions& options = {}) {
    return RunProgram(QStringLiteral(VEXELWORK_BINARY), args, options);
}
#endif

}  // namespace vxtest
