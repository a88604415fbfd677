/*
 * Runs helper servers as child processes and waits for each one to say it is ready.
 * ServerProcess::Start launches a program with stdout and stderr merged. It reads the output line
 * by line until a line contains the ready text or a 20-second deadline passes, taking the port
 * from a "PORT n" line on the way. The FTP, form and silent servers are Python scripts that print
 * their own port; the proxy gets a port picked beforehand and written into its configuration. The
 * destructor kills a process that is still running, and the free functions prepare settings and a
 * design file for exchange tests.
 */
#include "support/NetServers.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <csignal>

#include "model/HyperOleDoc.h"
#include "net/ExchangeSettings.h"
#include "platform/Settings.h"
#include "support/TestSupport.h"

namespace vxtest {

namespace {

constexpr int kStartMs = 20000;
const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kTinyproxy = QStringLiteral("/usr/bin/tinyproxy");

QString Script(const char* name) { return QStringLiteral(VX_TEST_SERVERS_DIR "/") + QLatin1String(name); }

// A port nobody listens on now (tinyproxy cannot pick one itself).
int FreePort() {
    QTcpServer s;
    // Port 0 lets the system choose; the listener closes when `s` goes out of scope, so the
    // returned port is free again, and 0 means listening failed.
    return s.listen(QHostAddress::LocalHost, 0) ? s.serverPort() : 0;
}

}  // namespace

ServerProcess::~ServerProcess() {
    // The process is only killed while running, and waitForFinished gives it up to 5 seconds to be
    // reaped.
    if (proc_ && proc_->state() != QProcess::NotRunning) {
        proc_->kill();
        proc_->waitForFinished(5000);
    }
}

std::string ServerProcess::output() {
    // Without a process, nothing more can arrive, so only the stored text is returned.
    if (!proc_) return out_.toStdString();
    // What the server wrote is in the pipe already; take it without waiting.
    while (proc_->waitForReadyRead(0)) {
    }
    out_ += proc_->readAll();
    return out_.toStdString();
}

void ServerProcess::Start(const QString& program, const QStringList& args, const QString& ready) {
    proc_ = std::make_unique<QProcess>();
    proc_->setProcessChannelMode(QProcess::MergedChannels);
    // A test that dies (a sanitizer abort) takes its servers with it.
    proc_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    proc_->start(program, args);
    if (!proc_->waitForStarted(kStartMs)) {
        error_ = "cannot start " + program.toStdString();
        return;
    }
    // Starting from port_ keeps a port set before Start, as HttpProxy does, when no "PORT" line
    // arrives.
    int port = port_;
    const QDeadlineTimer deadline(kStartMs);
    while (!deadline.hasExpired()) {
        while (proc_->canReadLine()) {
            const QByteArray line = proc_->readLine();
            out_ += line;
            // A line "PORT 43127\n" gives mid(5) = "43127\n", trimmed to 43127.
            if (line.startsWith("PORT ")) port = line.mid(5).trimmed().toInt();
            // For the Python servers the ready text is "PORT " itself, so the port is taken from
            // the same line just before this check accepts it.
            if (line.contains(ready.toUtf8())) {
                port_ = port;
                return;
            }
        }
        // A server that exited cannot become ready, so the loop stops instead of waiting out the
        // deadline.
        if (proc_->state() == QProcess::NotRunning) break;
        // Near the end remainingTime can reach 0, and waitForReadyRead(0) would return at once;
        // the floor of 1 ms keeps this a real wait.
        proc_->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    out_ += proc_->readAll();
    // port_ is left unchanged here, so a script server's ok() stays false; HttpProxy clears its
    // preset port itself.
    error_ = program.toStdString() + " did not start listening: " + out_.toStdString();
}

FtpServer::FtpServer(const std::string& root, const std::string& user, const std::string& password,
                     int readLimit, const std::string& perm) {
    Start(kPython,
          {Script("ftp_server.py"), QStringLiteral("--root"), QString::fromStdString(root), QStringLiteral("--user"),
           QString::fromStdString(user), QStringLiteral("--password"), QString::fromStdString(password),
           QStringLiteral("--limit"), QString::number(readLimit), QStringLiteral("--perm"),
           QString::fromStdString(perm)},
          QStringLiteral("PORT "));
}

FormServer::FormServer(int status, const std::string& serveDir) {
    // The script appends one JSON object per request to this file, which Records reads back.
    record_ = TempDir() + "/requests.jsonl";
    QStringList args{Script("form_server.py"), QStringLiteral("--record"), QString::fromStdString(record_),
                     QStringLiteral("--status"), QString::number(status)};
    if (!serveDir.empty()) args << QStringLiteral("--serve") << QString::fromStdString(serveDir);
    Start(kPython, args, QStringLiteral("PORT "));
}

std::vector<QJsonObject> FormServer::Records() const {
    std::vector<QJsonObject> out;
    QFile f(QString::fromStdString(record_));
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty()) out.push_back(QJsonDocument::fromJson(line).object());
    return out;
}

SilentServer::SilentServer() { Start(kPython, {Script("silent_server.py")}, QStringLiteral("PORT ")); }

HttpProxy::HttpProxy(const std::string& user, const std::string& password) {
    const std::string dir = TempDir();
    const int port = FreePort();
    std::string conf = "Port " + std::to_string(port) +
                       "\nListen 127.0.0.1\nTimeout 60\nLogLevel Info\nMaxClients 50\n";
    if (!user.empty()) conf += "BasicAuth " + user + " " + password + "\n";
    WriteText(dir + "/tinyproxy.conf", conf);
    // tinyproxy prints no "PORT" line, so the chosen port is stored before Start and kept by it.
    port_ = port;
    // Line-buffered, so each log line reaches the pipe when it is written.
    Start(QStringLiteral("/usr/bin/stdbuf"),
          {QStringLiteral("-oL"), kTinyproxy, QStringLiteral("-d"), QStringLiteral("-c"), QString::fromStdString(dir + "/tinyproxy.conf")},
          QStringLiteral("Accepting connections"));
    // Cleared so that ok() is false when tinyproxy never reported accepting connections.
    if (!error_.empty()) port_ = 0;
}

void PointExchangeAt(vx::SettingsStore& store, const FtpServer& ftp, const FormServer& web, int timeout,
                     const std::string& member) {
    // The same `timeout` is passed twice, once for connecting and once for stalls.
    vx::net::WriteExchangeSettings(store, {web.url(), ftp.hostPort(), "sketcher", "lanternwick", member, timeout,
                                           timeout});
}

void WriteDesign(const std::string& path, const std::string& title, const std::string& description) {
    CMyDoc doc;
    doc.SetTitle(title);
    doc.SetDescription(description);
    doc.SetModifiedFlag(false);
    const std::string err = doc.SaveToFile(path);
    // A save error is a non-fatal failure, so the calling test carries on and shows its own checks
    // too.
    if (!err.empty()) ADD_FAILURE() << err;
}

}  // namespace vxtest
