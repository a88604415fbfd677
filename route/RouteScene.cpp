/*
 * Builds and answers questions about the router's obstacle index for one page. Build normalises
 * the object rectangles, grows each by the margin and files the grown boxes in a uniform bucket
 * grid. The grid is stored as prefix offsets (starts_) into one array of obstacle indices
 * (items_), and boxes too big to file are kept in a separate list. Every query goes through
 * AnyNear, which checks the large and replaced obstacles and then the buckets under the area.
 * Build must come first. Replace patches single obstacles afterwards, and the move-flag cache is
 * cleared by Build, SetContainers or its size cap.
 */
#include "route/RouteScene.h"

#include <algorithm>
#include <cmath>

#include "route/Router.h"

namespace vx::route {

namespace {

// Buckets per side at most; the bucket side is chosen so that there are
// about as many buckets as obstacles.
constexpr int64_t kMaxBucketsPerSide = 2048;
// An obstacle spanning more buckets than this goes to the large list.
constexpr int64_t kMaxBucketsPerObstacle = 64;
// The move-flag cache starts afresh beyond this many grid points, so many
// routes on one huge page cannot make it grow without bound.
constexpr size_t kMaxCachedFlags = size_t(1) << 20;

// Open interval (lo, hi) against the closed range [a, b]; a point range
// must lie strictly inside, a proper range must overlap with some length.
bool Overlaps(int64_t a, int64_t b, int64_t lo, int64_t hi) {
    // Example: the point range a = b = 10 against (10, 20) fails because 10 < 10 is false, so a
    // segment along an obstacle's edge is free; [5, 10] fails on 10 > 10, while [5, 11] overlaps.
    return a == b ? (lo < a && a < hi) : (a < hi && b > lo);
}

}  // namespace

void CRouteScene::Clear() {
    containers_.clear();
    objects_.clear();
    grown_.clear();
    starts_.clear();
    items_.clear();
    large_.clear();
    moved_.clear();
    movedList_.clear();
    flags_.clear();
    // cols_ = 0 means an empty grid: AnyNear then checks only the large and moved lists.
    cols_ = rows_ = 0;
}

void CRouteScene::Build(CSize grid, const CRect& page, const std::vector<CRect>& rects) {
    Clear();
    cw_ = std::max<int64_t>(1, grid.cx);
    ch_ = std::max<int64_t>(1, grid.cy);
    page_ = page;
    objects_.reserve(rects.size());
    grown_.reserve(rects.size());
    int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
    std::vector<int64_t> sides;
    sides.reserve(rects.size());
    moved_.assign(rects.size(), false);
    for (const CRect& r : rects) {
        const CRect n = r.Normalized();
        objects_.push_back(n);
        // The growth is done in 64 bits, so rectangles near the 32-bit limits cannot overflow.
        const Box g{int64_t(n.left) - kObstacleMargin, int64_t(n.top) - kObstacleMargin,
                    int64_t(n.right) + kObstacleMargin, int64_t(n.bottom) + kObstacleMargin};
        grown_.push_back(g);
        minX = std::min(minX, g.l);
        minY = std::min(minY, g.t);
        maxX = std::max(maxX, g.r);
        maxY = std::max(maxY, g.b);
        sides.push_back(std::max(g.r - g.l, g.b - g.t));
    }
    // With no obstacles the bucket grid stays empty, as Clear left it.
    if (grown_.empty()) return;

    // Bucket side: at least the typical obstacle size (so an obstacle
    // touches a few buckets) and large enough that the buckets number
    // about as many as the obstacles.
    std::nth_element(sides.begin(), sides.begin() + ptrdiff_t(sides.size() / 2), sides.end());
    const double w = double(maxX - minX) + 1, h = double(maxY - minY) + 1;
    int64_t side = std::max<int64_t>(sides[sides.size() / 2], 1);
    // Example: 100 obstacles spread over 0..1000 with a median side of 30 give ceil(sqrt(1001 *
    // 1001 / 100)) = 101, so cols_ = rows_ = 1000 / 101 + 1 = 10, which is 100 buckets.
    side = std::max(side, int64_t(std::ceil(std::sqrt(w * h / double(grown_.size())))));
    // These caps keep cols_ and rows_ at 2048 or fewer, however far the obstacles spread.
    side = std::max(side, int64_t(std::ceil(w / double(kMaxBucketsPerSide))));
    side = std::max(side, int64_t(std::ceil(h / double(kMaxBucketsPerSide))));
    bucket_ = side;
    originX_ = minX;
    originY_ = minY;
    cols_ = (maxX - minX) / side + 1;
    rows_ = (maxY - minY) / side + 1;

    // Two passes: count per bucket, then fill.
    std::vector<uint32_t> counts(size_t(cols_ * rows_) + 1, 0);
    auto span = [&](const Box& g, int64_t& i0, int64_t& i1, int64_t& j0, int64_t& j1) {
        i0 = (g.l - originX_) / bucket_;
        i1 = (g.r - originX_) / bucket_;
        j0 = (g.t - originY_) / bucket_;
        j1 = (g.b - originY_) / bucket_;
        // Indices are never negative, because the origin is the minimum corner. Example: a box
        // touching 9 by 8 buckets (72 > 64) goes to large_.
        return (i1 - i0 + 1) * (j1 - j0 + 1) <= kMaxBucketsPerObstacle;
    };
    for (size_t k = 0; k < grown_.size(); ++k) {
        int64_t i0, i1, j0, j1;
        if (!span(grown_[k], i0, i1, j0, j1)) {
            large_.push_back(uint32_t(k));
            continue;
        }
        for (int64_t j = j0; j <= j1; ++j)
            for (int64_t i = i0; i <= i1; ++i) ++counts[size_t(j * cols_ + i)];
    }
    starts_.assign(counts.size(), 0);
    uint32_t sum = 0;
    // Exclusive prefix sums: the obstacles of bucket k sit in items_[starts_[k], starts_[k + 1]).
    for (size_t k = 0; k + 1 < counts.size(); ++k) {
        starts_[k] = sum;
        sum += counts[k];
    }
    starts_.back() = sum;
    items_.resize(sum);
    std::vector<uint32_t> fill(starts_.begin(), starts_.end() - 1);
    for (size_t k = 0; k < grown_.size(); ++k) {
        int64_t i0, i1, j0, j1;
        if (!span(grown_[k], i0, i1, j0, j1)) continue;
        for (int64_t j = j0; j <= j1; ++j)
            for (int64_t i = i0; i <= i1; ++i) items_[fill[size_t(j * cols_ + i)]++] = uint32_t(k);
    }
}

void CRouteScene::Replace(uint32_t k, const CRect& rect) {
    if (k >= objects_.size()) return;
    const CRect n = rect.Normalized();
    const Box old = grown_[k];
    objects_[k] = n;
    grown_[k] = Box{int64_t(n.left) - kObstacleMargin, int64_t(n.top) - kObstacleMargin,
                    int64_t(n.right) + kObstacleMargin, int64_t(n.bottom) + kObstacleMargin};
    ForgetFlagsNear(old);
    ForgetFlagsNear(grown_[k]);
    // Large obstacles were never filed and are already checked by every query; a moved obstacle is
    // listed only once.
    if (moved_[k] || std::find(large_.begin(), large_.end(), k) != large_.end()) return;
    moved_[k] = true;
    movedList_.push_back(k);
}

void CRouteScene::ForgetFlagsNear(const Box& g) {
    if (flags_.empty()) return;
    // A point's flags look one cell to each side of it.
    const int64_t x0 = FloorDiv(g.l - cw_, cw_), x1 = CeilDiv(g.r + cw_, cw_);
    const int64_t y0 = FloorDiv(g.t - ch_, ch_), y1 = CeilDiv(g.b + ch_, ch_);
    // When the range holds more points than the cache has entries, scanning the map is cheaper.
    // The product is computed in double so that it cannot overflow.
    if (double(x1 - x0 + 1) * double(y1 - y0 + 1) > double(flags_.size())) {
        for (auto it = flags_.begin(); it != flags_.end();) {
            // Keys hold cx in the high 32 bits and cy in the low 32 bits; casting through int32_t
            // brings back negative indices.
            const int64_t cx = int32_t(uint32_t(it->first >> 32)), cy = int32_t(uint32_t(it->first));
            if (cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1) it = flags_.erase(it);
            else ++it;
        }
        return;
    }
    for (int64_t cx = x0; cx <= x1; ++cx)
        for (int64_t cy = y0; cy <= y1; ++cy) flags_.erase((uint64_t(uint32_t(cx)) << 32) | uint32_t(cy));
}

template <typename Fn>
bool CRouteScene::AnyNear(int64_t l, int64_t t, int64_t r, int64_t b, Fn&& hit) const {
    for (uint32_t k : large_)
        if (hit(k)) return true;
    for (uint32_t k : movedList_)
        if (hit(k)) return true;
    if (cols_ == 0) return false;
    // The indices are clamped to the grid; an area wholly past one side gives an empty loop.
    const int64_t i0 = std::max<int64_t>(0, FloorDiv(l - originX_, bucket_));
    const int64_t i1 = std::min<int64_t>(cols_ - 1, FloorDiv(r - originX_, bucket_));
    const int64_t j0 = std::max<int64_t>(0, FloorDiv(t - originY_, bucket_));
    const int64_t j1 = std::min<int64_t>(rows_ - 1, FloorDiv(b - originY_, bucket_));
    for (int64_t j = j0; j <= j1; ++j)
        for (int64_t i = i0; i <= i1; ++i) {
            const size_t cell = size_t(j * cols_ + i);
            for (uint32_t n = starts_[cell]; n < starts_[cell + 1]; ++n)
                if (!moved_[items_[n]] && hit(items_[n])) return true;
        }
    return false;
}

int CRouteScene::FindOwner(CPoint p) const {
    // Of nested objects the innermost (smallest) is the one the end is on.
    int best = -1;
    int64_t bestArea = 0;
    AnyNear(p.x, p.y, p.x, p.y, [&](uint32_t k) {
        CRect r = objects_[k];
        r.InflateRect(1, 1);
        if (!r.PtInRect(p)) return false;
        const int64_t area = int64_t(r.Width()) * r.Height();
        // Ties on area go to the lower index, so repeated visits and bucket order do not change
        // the result.
        if (best < 0 || area < bestArea || (area == bestArea && int(k) < best)) {
            best = int(k);
            bestArea = area;
        }
        return false;  // keep looking
    });
    return best;
}

bool CRouteScene::AreaFree(int64_t l, int64_t t, int64_t r, int64_t b) const {
    if (l < page_.left || r > page_.right || t < page_.top || b > page_.bottom) return false;
    return !AnyNear(l, t, r, b, [&](uint32_t k) {
        const Box& g = grown_[k];
        if (!Overlaps(l, r, g.l, g.r) || !Overlaps(t, b, g.t, g.b)) return false;
        // A hit on a container is ignored; binary_search relies on containers_ being sorted.
        return containers_.empty() || !std::binary_search(containers_.begin(), containers_.end(), k);
    });
}

std::vector<uint32_t> CRouteScene::HoldersOf(CPoint p, int owner) const {
    std::vector<uint32_t> out;
    AnyNear(p.x, p.y, p.x, p.y, [&](uint32_t k) {
        CRect r = objects_[k];
        r.InflateRect(1, 1);
        if (int(k) != owner && r.PtInRect(p)) out.push_back(k);
        return false;
    });
    // Removes the repeats that come from obstacles filed in several buckets.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void CRouteScene::SetContainers(std::vector<uint32_t> ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    // An unchanged set keeps the cache, because the flags depend only on which obstacles are
    // ignored.
    if (ids == containers_) return;
    containers_ = std::move(ids);
    flags_.clear();
}

uint8_t CRouteScene::Flags(int64_t cx, int64_t cy) {
    const uint64_t key = (uint64_t(uint32_t(cx)) << 32) | uint32_t(cy);
    auto it = flags_.find(key);
    if (it != flags_.end()) return it->second;
    if (flags_.size() >= kMaxCachedFlags) flags_.clear();
    // Example: cw_ = ch_ = 10 and (3, 2) give the point (30, 20). kMoveUp tests (30, 10)-(30, 20),
    // and kCellFree tests 30..40 x 20..30.
    const int64_t x = cx * cw_, y = cy * ch_;
    uint8_t f = 0;
    if (AreaFree(x, y - ch_, x, y)) f |= kMoveUp;
    if (AreaFree(x, y, x + cw_, y)) f |= kMoveRight;
    if (AreaFree(x, y, x, y + ch_)) f |= kMoveDown;
    if (AreaFree(x - cw_, y, x, y)) f |= kMoveLeft;
    if (AreaFree(x, y, x + cw_, y + ch_)) f |= kCellFree;
    flags_.emplace(key, f);
    return f;
}

bool CRouteScene::SegmentFree(CPoint a, CPoint b) const {
    if (a == b) return true;
    const int64_t x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const int64_t y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    const bool onColumn = FloorDiv(x0, cw_) * cw_ == x0;
    const bool onRow = FloorDiv(y0, ch_) * ch_ == y0;
    if (y0 == y1 && onRow) return AreaFree(x0, y0, x1, y0);
    if (x0 == x1 && onColumn) return AreaFree(x0, y0, x0, y1);
    // Between grid lines (or slanted): the cells it runs through.
    const int64_t l = FloorDiv(x0, cw_) * cw_, t = FloorDiv(y0, ch_) * ch_;
    const int64_t r = std::max(CeilDiv(x1, cw_) * cw_, l + cw_);
    const int64_t btm = std::max(CeilDiv(y1, ch_) * ch_, t + ch_);
    return AreaFree(l, t, r, btm);
}

}  // namespace vx::route
