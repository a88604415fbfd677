// Makes the undo copies of a page's objects while the window has nothing
// else to do.
//
// A snapshot (CUndoStep) copies every object that changed since the one
// before, and selecting or editing an object drops its copy: the first
// edit after Select All on a big page would copy all of it while the user
// waits. This job makes the missing copies in short slices between events
// instead (a drag in progress included), so that the edit's snapshot finds
// them made. A copy is the object as it stands; whatever changes it later
// drops the copy again (CHyperBaseOb::ForgetUndoCopy), exactly as for the
// copies the snapshots make.
//
// The same slices do ahead what the next edit would otherwise start with:
// each object copied is prepared first (CHyperOb::PrepareForEdit: a class
// box read from a file measures its texts, so a move of thousands of them
// does not), and the page's code index is built if a read or an undo left
// it to be built.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

#include <QTimer>

class CHyperPage;

class CUndoCopyJob {
public:
    // `page` names the page to work on at each slice (none: nothing to do).
    explicit CUndoCopyJob(std::function<CHyperPage*()> page);
    CUndoCopyJob(const CUndoCopyJob&) = delete;
    CUndoCopyJob& operator=(const CUndoCopyJob&) = delete;

    // Starts again from the page's first object, at the next idle moment.
    void Schedule();
    void Stop();
    bool Pending() const { return pending_; }
    // Works for at most `budget`; false when objects are left.
    bool RunFor(std::chrono::microseconds budget);
    // Makes every missing copy now.
    void Complete();

    // How long one slice may hold the window.
    static constexpr std::chrono::microseconds kSlice{4000};

private:
    std::function<CHyperPage*()> page_;
    QTimer timer_;
    size_t next_ = 0;
    bool pending_ = false;
};
