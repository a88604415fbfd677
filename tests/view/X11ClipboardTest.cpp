// The real X11 clipboard: a program that copied a design offers our
// private type and a PNG picture to other programs. Runs a private Xvfb
// server, a helper that copies there (tests/view/X11ClipboardHelper.cpp)
// and xclip as the other program. Skipped, with the reason, where Xvfb or
// xclip is not installed (the project's set-up installs both).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace {

struct Process {
    QProcess p;
    ~Process() {
        if (p.state() != QProcess::NotRunning) {
            p.closeWriteChannel();
            p.terminate();
            if (!p.waitForFinished(5000)) {
                p.kill();
                p.waitForFinished(5000);
            }
        }
    }
};

// A line of output, or empty after `ms` milliseconds.
QByteArray ReadLine(QProcess& p, int ms) {
    QElapsedTimer t;
    t.start();
    while (!p.canReadLine() && t.elapsed() < ms && p.state() != QProcess::NotRunning) p.waitForReadyRead(200);
    return p.canReadLine() ? p.readLine().trimmed() : QByteArray();
}

}  // namespace

TEST(X11Clipboard, CopyOffersThePrivateTypeAndAPictureToOtherPrograms) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
    if (xvfb.isEmpty() || xclip.isEmpty()) GTEST_SKIP() << "Xvfb or xclip is not installed";

    Process server;
    server.p.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                          QStringLiteral("0"), QStringLiteral("640x480x24"), QStringLiteral("-nolisten"),
                          QStringLiteral("tcp")});
    ASSERT_TRUE(server.p.waitForStarted(10000));
    const QByteArray display = ReadLine(server.p, 20000);
    ASSERT_FALSE(display.isEmpty()) << "Xvfb gave no display number";

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));

    Process helper;
    helper.p.setProcessEnvironment(env);
    helper.p.start(QStringLiteral(VX_X11_HELPER), {QStringLiteral(VX_SAMPLES_DIR "/shapes.vxw")});
    ASSERT_TRUE(helper.p.waitForStarted(10000));
    const QByteArray ready = ReadLine(helper.p, 30000);
    ASSERT_TRUE(ready.startsWith("ready ")) << "the helper did not copy: " << helper.p.readAllStandardError().toStdString();
    const qint64 blockSize = ready.mid(6).toLongLong();
    ASSERT_GT(blockSize, 2);

    const auto paste = [&](const QString& target) {
        QProcess x;
        x.setProcessEnvironment(env);
        x.start(xclip, {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), target,
                        QStringLiteral("-o")});
        EXPECT_TRUE(x.waitForFinished(20000)) << target.toStdString();
        EXPECT_EQ(x.exitCode(), 0) << x.readAllStandardError().toStdString();
        return x.readAllStandardOutput();
    };
    const QByteArray targets = paste(QStringLiteral("TARGETS"));
    EXPECT_TRUE(targets.contains("application/x-vexelwork-objects")) << targets.toStdString();
    EXPECT_TRUE(targets.contains("image/png")) << targets.toStdString();
    EXPECT_TRUE(paste(QStringLiteral("image/png")).startsWith("\x89PNG"));
    EXPECT_EQ(paste(QStringLiteral("application/x-vexelwork-objects")).size(), blockSize);
}
