// A printed page's pixels drawn band by band on several threads. The page
// is laid out once, on the calling thread (the objects' own drawing code
// runs only there), into a display list; each band then plays the calls
// that reach into it, on whichever thread draws the band, into a buffer of
// the band's rows. The band is drawn as a window onto the whole page's
// image (the raster engine clips lines and figures at the image's edges,
// not the band's), so the bands join into exactly the pixels of the page
// drawn at once.
#pragma once

#include <QImage>
#include <QSize>
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/DisplayList.h"

class CPagePainter;

namespace vx {

class CPrintedBands {
public:
    // Lays out `painter`'s page as printed (RenderAsPrinted at `jobScale`)
    // on an image of `size` pixels at `dotsPerMeter`.
    CPrintedBands(const CPagePainter& painter, QSize size, const std::optional<double>& jobScale, int dotsPerMeter);

    QSize size() const { return size_; }
    // Draws rows [top, top + rows) of the page into rows 1 ... rows of
    // `buffer` (made Format_RGB32, the page's width, rows + 1 high, when it
    // is not), and the row above the band, when there is one, into row 0.
    // Any thread; several at once.
    void Draw(QImage& buffer, int top, int rows) const;

private:
    CDisplayList list_;
    QSize size_;
    int dotsPerMeter_;
};

// Makes `count` results with `make(k, worker)` for k = 0 ... count - 1 on
// up to `threads` threads (worker 0 ... threads - 1 says which), and hands
// each to `take` on the calling thread, in order of k, with at most
// `window` results made ahead of the one taken. Stops making once `take`
// returns false. Returns false when `take` did, or when making threw (the
// exception is in `failure`).
template <class R>
bool InOrder(int count, int threads, int window, const std::function<R(int, int)>& make,
             const std::function<bool(R&&)>& take, std::exception_ptr& failure) {
    threads = std::clamp(threads, 1, std::max(1, count));
    if (threads == 1) {
        for (int k = 0; k < count; ++k) {
            std::optional<R> r;
            try {
                r.emplace(make(k, 0));
            } catch (...) {
                failure = std::current_exception();
                return false;
            }
            if (!take(std::move(*r))) return false;
        }
        return true;
    }
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::optional<R>> done(static_cast<size_t>(count));
    int next = 0, taken = 0;
    bool stop = false;
    const auto work = [&](int worker) {
        for (;;) {
            int k;
            {
                std::unique_lock lock(m);
                cv.wait(lock, [&] { return stop || next >= count || next < taken + window; });
                if (stop || next >= count) return;
                k = next++;
            }
            std::optional<R> r;
            try {
                r.emplace(make(k, worker));
            } catch (...) {
                std::lock_guard lock(m);
                if (!failure) failure = std::current_exception();
                stop = true;
                cv.notify_all();
                return;
            }
            std::lock_guard lock(m);
            done[size_t(k)] = std::move(r);
            cv.notify_all();
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) pool.emplace_back(work, i);
    bool ok = true;
    for (int k = 0; k < count && ok; ++k) {
        std::optional<R> r;
        {
            std::unique_lock lock(m);
            cv.wait(lock, [&] { return stop || done[size_t(k)].has_value(); });
            if (!done[size_t(k)]) {
                ok = false;
                break;
            }
            r = std::move(done[size_t(k)]);
            done[size_t(k)].reset();
            taken = k + 1;
        }
        cv.notify_all();
        ok = take(std::move(*r));
    }
    {
        std::lock_guard lock(m);
        stop = true;
    }
    cv.notify_all();
    for (std::thread& t : pool) t.join();
    return ok && !failure;
}

}  // namespace vx
