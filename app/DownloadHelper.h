// The editor's side of the "Design Download" window, which runs in the
// program vexelwork-download (app/DownloadMain.cpp) so that the web engine
// is loaded only while the window is open and never in the editor's
// process.
//
// The helper program shows the window and writes the path of every design
// it downloaded to its standard output, each followed by a zero byte; the
// editor opens each as it arrives. One window at a time; it closes with
// the editor. On X11 the window is kept above the editor's main window
// (`--transient-for=WINDOW-ID`).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QProcess;
class QWidget;

class CDownloadHelper : public QObject {
    Q_OBJECT
public:
    // `program` with `arguments` before the ones the helper adds (tests
    // run a stand-in).
    explicit CDownloadHelper(QString program, QStringList arguments = {}, QObject* parent = nullptr);
    // Closes a window still open.
    ~CDownloadHelper() override;

    const QString& program() const { return program_; }
    // Starts the helper over `parent` unless one is open; every design it
    // reports is handed to `openDesign`. False when it is open already or
    // could not start (a message says why).
    bool Open(QWidget* parent, std::function<void(const QString&)> openDesign);
    bool IsOpen() const { return process_ != nullptr; }

signals:
    // The window closed (the helper ended).
    void closed();

private:
    void ReadDesigns();
    void Finished();

    QString program_;
    QStringList arguments_;
    QProcess* process_ = nullptr;
    // Bytes of a path not yet ended by its zero byte.
    QByteArray pending_;
    std::function<void(const QString&)> openDesign_;
};
