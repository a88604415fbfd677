/*
 * Start copies the request into a worker thread that runs RunPublish. Progress and the final
 * result come back to the thread owning the task through queued invokeMethod calls, so connected
 * slots run there. The worker checks cancel_ at each progress call. The destructor sets cancel_
 * and then joins.
 */
#include "net/PublishTask.h"

#include "platform/QtConv.h"

namespace vx::net {

PublishTask::PublishTask(QObject* parent) : QObject(parent) { InitTransfers(); }

PublishTask::~PublishTask() {
    cancel_ = true;
    if (thread_.joinable()) thread_.join();
}

bool PublishTask::Start(const PublishRequest& request) {
    if (running_) return false;
    // A std::thread still joinable when assigned over terminates the program, so any leftover
    // worker is joined first.
    if (thread_.joinable()) thread_.join();
    cancel_ = false;
    running_ = true;
    uploaded_ = false;
    lastStage_ = -1;
    lastPercent_ = -2;
    thread_ = std::thread([this, request] {
        const TransferResult r = RunPublish(request, [this](PublishStage stage, int64_t done, int64_t total) {
            const int s = int(stage);
            // Integer percent: 512 of 2048 bytes gives 25. A total of 0 gives -1.
            const int percent = total > 0 ? int(done * 100 / total) : -1;
            // A signal goes out only when the stage or the percent changes, so many callbacks at
            // the same percent post nothing.
            if (s != lastStage_ || percent != lastPercent_) {
                lastStage_ = s;
                lastPercent_ = percent;
                QMetaObject::invokeMethod(this, [this, s, percent] { emit progress(s, percent); },
                                          Qt::QueuedConnection);
            }
            // Returning false makes the running transfer stop.
            return !cancel_.load();
        });
        const int status = int(r.status);
        const QString message = ToQString(r.message);
        const bool uploaded = r.uploaded;
        QMetaObject::invokeMethod(
            this,
            [this, status, message, uploaded] {
                running_ = false;
                uploaded_ = uploaded;
                // Runs on the owner's thread; the worker returns right after queueing this, so the
                // join waits only briefly.
                if (thread_.joinable()) thread_.join();
                emit finished(status, message);
            },
            Qt::QueuedConnection);
    });
    return true;
}

}  // namespace vx::net
