/*
 * Runs the download window as a child process and turns its standard output into design paths.
 * Open starts the process and connects its output and its end. ReadDesigns cuts out the zero-ended
 * paths and hands each to the callback. Finished reads the last output and clears the state. A
 * non-null process_ marks the window as open.
 */
#include "app/DownloadHelper.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QWidget>

CDownloadHelper::CDownloadHelper(QString program, QStringList arguments, QObject* parent)
    : QObject(parent), program_(std::move(program)), arguments_(std::move(arguments)) {}

CDownloadHelper::~CDownloadHelper() {
    if (!process_) return;
    // This is disconnected first, so the process ending here cannot run Finished while the object
    // is being destroyed.
    process_->disconnect(this);
    process_->terminate();
    if (!process_->waitForFinished(5000)) {
        process_->kill();
        process_->waitForFinished(2000);
    }
    delete process_;
}

bool CDownloadHelper::Open(QWidget* parent, std::function<void(const QString&)> openDesign) {
    if (process_ || program_.isEmpty()) return false;
    openDesign_ = std::move(openDesign);
    pending_.clear();
    QStringList args = arguments_;
    // Only X11 can make a window of another process stay above ours.
    if (parent && QGuiApplication::platformName() == QLatin1String("xcb"))
        args << QStringLiteral("--transient-for=%1").arg(parent->window()->winId());
    process_ = new QProcess(this);
    // The web engine's own messages go where the editor's go.
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(process_, &QProcess::readyReadStandardOutput, this, &CDownloadHelper::ReadDesigns);
    connect(process_, &QProcess::finished, this, &CDownloadHelper::Finished);
    process_->start(program_, args);
    // On failure the process is deleted and cleared at once, so IsOpen stays false and a later
    // Open may try again.
    if (!process_->waitForStarted(10000)) {
        const QString why = process_->errorString();
        delete process_;
        process_ = nullptr;
        QMessageBox::warning(parent, tr("Design Download"),
                             tr("The download window could not be opened: %1").arg(why));
        return false;
    }
    return true;
}

void CDownloadHelper::ReadDesigns() {
    if (!process_) return;
    pending_ += process_->readAllStandardOutput();
    // Output may stop in the middle of a path. Each complete path up to its zero byte is taken,
    // the tail waits in pending_ for the next read, and empty paths are skipped.
    for (qsizetype end; (end = pending_.indexOf('\0')) >= 0;) {
        const QString path = QString::fromUtf8(pending_.left(end));
        pending_.remove(0, end + 1);
        if (!path.isEmpty() && openDesign_) openDesign_(path);
    }
}

void CDownloadHelper::Finished() {
    ReadDesigns();
    // deleteLater is used because this runs inside the process's own finished signal.
    process_->deleteLater();
    process_ = nullptr;
    openDesign_ = nullptr;
    emit closed();
}
