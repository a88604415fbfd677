#include "view/UndoCopies.h"

#include <memory>
#include <new>

#include "model/HyperPage.h"
#include "view/UndoStep.h"

CUndoCopyJob::CUndoCopyJob(std::function<CHyperPage*()> page) : page_(std::move(page)) {
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (!RunFor(kSlice)) timer_.start();
    });
}

void CUndoCopyJob::Schedule() {
    next_ = 0;
    pending_ = true;
    timer_.start();
}

void CUndoCopyJob::Stop() {
    pending_ = false;
    timer_.stop();
}

bool CUndoCopyJob::RunFor(std::chrono::microseconds budget) {
    if (!pending_) return true;
    CHyperPage* page = page_ ? page_() : nullptr;
    // A page being read or restored has no settled objects to copy yet;
    // whatever finishes that schedules the job again.
    if (!page || page->loading) {
        Stop();
        return true;
    }
    // The code index, which an undo or a read leaves to be built at the
    // next lookup (the first line end snapped, the first object found).
    page->IndexCodes();
    const auto until = std::chrono::steady_clock::now() + budget;
    const size_t n = page->Count();
    try {
        while (next_ < n) {
            // The clock is read every few objects: a copy takes about a
            // microsecond.
            for (size_t end = std::min(n, next_ + 64); next_ < end; ++next_) {
                CHyperOb* ob = page->At(next_);
                if (ob->undoCopy()) continue;
                // Before the copy, so that it keeps what this prepares.
                ob->PrepareForEdit();
                // A class that cannot be made again gives no copy; the
                // snapshot records that itself.
                if (std::shared_ptr<const CHyperOb> copy = vx::undo::MakeCopy(*ob)) ob->setUndoCopy(std::move(copy));
            }
            if (next_ < n && std::chrono::steady_clock::now() >= until) return false;
        }
    } catch (const std::bad_alloc&) {
        // Short of memory: the snapshot makes the rest, or reports it.
    }
    Stop();
    return true;
}

void CUndoCopyJob::Complete() {
    while (pending_ && !RunFor(std::chrono::hours(1))) {
    }
}
