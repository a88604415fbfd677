/*
 * Works out where an object's snap points lie and answers questions about them. A frame is taken
 * from the group rectangle or the owner's tracker, and each point is placed on that frame by its
 * anchor type and offset. The placed points serve hit tests, extents and connection limits.
 * Position depends on GetFrame, so points have no place until the owner has a tracker or a group
 * rectangle is set.
 */
#include "model/SnapList.h"

#include <algorithm>

#include "model/HyperOb.h"

bool CSnapList::HasConnections() const {
    for (size_t i = 0; i < set_.size(); ++i) {
        const CSnapPoint* p = set_.point(i);
        if (p->inCount > 0 || p->outCount > 0) return true;
    }
    return false;
}

void CSnapList::ResetMarks() {
    // The owner is asked to drop its undo copy before the counts are zeroed.
    if (owner_) owner_->ForgetUndoCopy();
    for (size_t i = 0; i < set_.size(); ++i) {
        set_.point(i)->inCount = 0;
        set_.point(i)->outCount = 0;
    }
}

bool CSnapList::IsFull(const CSnapPoint& p, int endIndex) {
    const int count = endIndex == 0 ? p.inCount : p.outCount;
    const int max = endIndex == 0 ? p.maxIn : p.maxOut;
    // End 0 checks the incoming count and any other end the outgoing one; a max of -1 means no
    // limit, while maxIn 2 with inCount 2 is full.
    return max != -1 && count >= max;
}

CSnapList::Frame CSnapList::GetFrame() const {
    Frame f;
    if (!owner_) return f;
    const CObTracker* t = owner_->GetTracker();
    if (!t && !groupRect_) return f;
    f.valid = true;
    // A group rectangle is used as it stands and never rotated; otherwise a rotated owner gives
    // its unrotated rectangle plus an angle that is applied after placing.
    f.rotated = !groupRect_ && owner_->IsRotated();
    f.rect = groupRect_ ? *groupRect_ : f.rotated ? t->unrotatedRect : t->rect;
    if (f.rotated) f.angle = t->rotateAngle;
    return f;
}

CPoint CSnapList::PositionIn(const Frame& f, const CSnapPoint& p) {
    const CRect& r = f.rect;
    // Widened to 64 bits so sums such as L + R and the percent products cannot overflow before the
    // final clamp to int32.
    const int64_t L = r.left, T = r.top, R = r.right, B = r.bottom;
    int64_t bx = 0, by = 0;
    switch (p.SafeType()) {
        case CSnapPoint::kTopLeft: bx = L; by = T; break;
        case CSnapPoint::kTopRight: bx = R; by = T; break;
        case CSnapPoint::kBottomRight: bx = R; by = B; break;
        case CSnapPoint::kBottomLeft: bx = L; by = B; break;
        case CSnapPoint::kTop: bx = (L + R) / 2; by = T; break;
        case CSnapPoint::kRight: bx = R; by = (T + B) / 2; break;
        case CSnapPoint::kBottom: bx = (L + R) / 2; by = B; break;
        case CSnapPoint::kLeft: bx = L; by = (T + B) / 2; break;
        default: bx = (L + R) / 2; by = (T + B) / 2; break;
    }
    int64_t x, y;
    if (p.byPixel) {
        x = bx + p.dX;
        y = by + p.dY;
    } else {
        // Percent of the width and height; integer division truncates.
        x = ((R - L) * p.dX + 49) / 100 + bx;
        y = ((B - T) * p.dY + 49) / 100 + by;
    }
    CPoint out(int32_t(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX)), int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX)));
    // Rotation is about the centre of the unrotated rectangle, by the tracker's angle.
    if (f.rotated) out = RotateAbout(out, r.CenterPoint(), f.angle);
    return out;
}

bool CSnapList::Position(const CSnapPoint& p, CPoint& out, COLORREF* colour) const {
    // The colour is reported even when there is no frame; -1 means the point has no colour of its
    // own.
    if (colour) *colour = p.useColour ? p.colour : -1;
    const Frame f = GetFrame();
    if (!f.valid) return false;
    out = PositionIn(f, p);
    return true;
}

CPoint CSnapList::Position(const CSnapPoint& p, COLORREF* colour) const {
    CPoint pt;
    // With no frame the result is a default-constructed CPoint.
    Position(p, pt, colour);
    return pt;
}

CRect CSnapList::SnapSquare(CPoint pos, int tolerance) {
    const int before = tolerance / 2;
    // A tolerance-wide square around pos, one unit larger on each side: tolerance 5 gives x-3..x+4
    // and y-3..y+4.
    CRect sq(pos.x - before, pos.y - before, pos.x - before + tolerance, pos.y - before + tolerance);
    sq.InflateRect(1, 1);
    return sq;
}

int CSnapList::PointAt(CPoint pt, int tolerance) const {
    const size_t n = Count();
    for (size_t i = 0; i < n; ++i) {
        CPoint c;
        // All points share one frame, so a missing frame on the first point means none can be
        // placed.
        if (!Position(*set_.point(i), c)) return -1;
        if (SnapSquare(c, tolerance).PtInRect(pt)) return int(i);
    }
    return -1;
}

CSize CSnapList::GetExtent() const {
    int64_t a = 0, b = 0;
    for (size_t i = 0; i < set_.size(); ++i) {
        const CSnapPoint& p = *set_.point(i);
        // Only points pushed outward on each axis count: a kLeft point at dX -30 and a kRight
        // point at 12 give a width of 30 + 10 = 40.
        switch (p.type) {
            case CSnapPoint::kLeft:
                if (p.dX < 0) a = std::max<int64_t>(a, -int64_t(p.dX));
                break;
            case CSnapPoint::kBottomRight:
            case CSnapPoint::kRight:
                if (p.dX > 0) a = std::max<int64_t>(a, p.dX);
                break;
            case CSnapPoint::kTop:
                if (p.dY < 0) b = std::max<int64_t>(b, -int64_t(p.dY));
                break;
            case CSnapPoint::kBottom:
                if (p.dY > 0) b = std::max<int64_t>(b, p.dY);
                break;
            default: break;
        }
    }
    // Offsets come from files and scripts: keep the margin within range.
    constexpr int64_t kMax = INT16_MAX;
    return CSize(int32_t(std::min(a, kMax) + 10), int32_t(std::min(b, kMax) + 10));
}

bool CSnapList::SetNumberOfPoints(long n) {
    // Out-of-range counts change nothing.
    if (n < 0 || n > kMaxPoints) return false;
    // Existing points are dropped and ids restart from 0 before n new top-left points are made.
    set_.RemoveAll();
    set_.nextId = 0;
    for (long i = 0; i < n; ++i) {
        CSnapPoint* p = set_.AddPoint(CSnapPoint::kTopLeft);
        // byPixel 0 makes later offsets from SetPointOffset read as percent of the frame.
        p->byPixel = 0;
    }
    return true;
}

bool CSnapList::SetPointOffset(long index, long dX, long dY) {
    // An index outside the list is refused without touching any point.
    if (index < 0 || size_t(index) >= set_.size()) return false;
    CSnapPoint* p = set_.point(size_t(index));
    p->dX = int32_t(dX);
    p->dY = int32_t(dY);
    return true;
}
