/*
 * Implements the ellipse shape, which counts as a circle when its unrotated rectangle is square.
 * An upright ellipse is drawn and hit-tested straight from its normalized rectangle. A rotated one
 * uses the base outline, and BuildOutline supplies that outline as a polygon of kOutlinePoints
 * points about the centre, made by EllipseOutline. CanRotate offers rotation to a circle only
 * inside a group, and Update sets the angle of any circle back to zero. Serialize writes a
 * version-0 block of the draw fields after the base record.
 */
#include "shapes/CircleOb.h"

#include <algorithm>
#include <cmath>

#include "command/CommandIds.h"
#include "model/Archive.h"
#include "model/HyperPage.h"
#include "platform/DC.h"
#include "platform/IntMath.h"
#include "shapes/ShapePropIds.h"

VX_IMPLEMENT_SERIAL(CCircleOb, CHyperDrawOb, 0)

CCircleOb::CCircleOb() {
    snaps_.setOwner(this);
    // The margin starts one unit wider than the pen.
    innerMargin_ = penWidth_ + 1;
}

bool CCircleOb::IsCircle() const {
    const CObTracker* t = GetTracker();
    // With no tracker the shape counts as a circle. Absolute sizes are used, so a 40 by -40
    // rectangle is still a circle.
    if (!t) return true;
    const CRect& r = t->rotateAngle != 0.0 ? t->unrotatedRect : t->rect;
    return std::abs(r.Width()) == std::abs(r.Height());
}

bool CCircleOb::CanRotate() const { return dfltCanRot() && (!IsCircle() || groupId() >= 0); }

bool CCircleOb::GetShadowStyle(int& out) const {
    const CObTracker* t = GetTracker();
    // A rotated ellipse reports no shadow.
    if (t && t->rotateAngle != 0.0) return false;
    out = shadowStyle_;
    return true;
}

int CCircleOb::GetToolStringId() const { return vx::tool::kEllipse; }

void CCircleOb::Update(int recalc, int hint) {
    CObTracker* t = GetTracker();
    // A circle looks the same at every angle: it keeps none, also in a group.
    if (t && t->rotateAngle != 0.0 && IsCircle()) t->rotateAngle = 0.0;
    CHyperDrawOb::Update(recalc, hint);
}

void CCircleOb::RecalcHandles() {
    SetPenMinSize();
    CHyperDrawOb::RecalcHandles();
}

void CCircleOb::ApplyViewDefaults() { ApplyBoxDefaults(snaps_, kDefaultSnapMask); }

void CCircleOb::CopyFrom(const CHyperOb& other) {
    if (this == &other) return;
    CHyperDrawOb::CopyFrom(other);
    // Only the margin is specific to ellipses; other sources contribute the base fields alone.
    if (const auto* o = DynamicDowncast<CCircleOb>(&other)) innerMargin_ = o->innerMargin_;
}

int CCircleOb::HitTest(int x, int y) {
    if (IsRotated()) return CHyperDrawOb::HitTest(x, y);
    // Points inside the rectangle are tested against the ellipse equation. For the rect
    // (0,0,100,50) we get a = 50 and b = 25; the point (95,45) gives dx = 0.9 and dy = 0.8, so
    // 0.81 + 0.64 = 1.45 > 1 and the result is no hit.
    const int hit = CHyperOb::HitTest(x, y);
    if (hit != vx::kHitInside) return hit;
    const CRect r = Rect().Normalized();
    const double a = r.Width() / 2.0, b = r.Height() / 2.0;
    // A rectangle with no width or height keeps the rectangle hit.
    if (a <= 0 || b <= 0) return hit;
    const double dx = (x - (r.left + a)) / a, dy = (y - (r.top + b)) / b;
    return dx * dx + dy * dy <= 1.0 ? hit : vx::kHitNone;
}

void CCircleOb::DrawShape(CDC& dc) {
    if (IsRotated()) {
        DrawOutline(dc);
        return;
    }
    const CRect r = Rect().Normalized();
    dc.SaveDC();
    if (r.Width() == 0 || r.Height() == 0) {
        // Degenerate: a line (or a point) with the outline pen.
        dc.SelectObject(MakePen(dc));
        dc.MoveTo(r.left, r.top);
        dc.LineTo(r.right, r.bottom);
        dc.LineTo(r.right + (r.Width() == 0 ? 0 : 1), r.bottom + (r.Width() == 0 ? 1 : 0));
        dc.RestoreDC(-1);
        return;
    }
    // The shadow is an ellipse of the same rectangle moved by the offset DrawShadowWith gives.
    DrawShadowWith(dc, [&](CSize d) {
        CRect s = r;
        s.OffsetRect(d.cx, d.cy);
        dc.Ellipse(s);
    });
    dc.SelectObject(MakePen(dc));
    dc.SelectObject(MakeBrush());
    if (IsTransparent()) {
        dc.SetBkMode(TRANSPARENT);
        const CPoint p(r.left, (r.top + r.bottom + 1) / 2);
        // An arc whose start and end are the same left-middle point traces the whole ellipse
        // without filling it, which keeps the inside transparent.
        dc.Arc(r, p, p);
    } else {
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(GetBackColor());
        dc.Ellipse(r);
    }
    dc.RestoreDC(-1);
}

std::vector<CPoint> CCircleOb::EllipseOutline(int ai, int bi) {
    std::vector<CPoint> pts(kOutlinePoints);
    const int n = kOutlinePoints - 1;
    const double a = ai, b = bi;
    // ai and bi are semi-axes. This branch and the one below both return n+1 points, the last at
    // angle 2π.
    if (ai == bi || ai <= 0 || bi <= 0) {
        // A circle, or an ellipse without area (its points on a line).
        for (int i = 0; i <= n; ++i) {
            const double t = i * 2 * M_PI / n;
            pts[size_t(i)] = CPoint(vx::TruncInt(a * std::cos(-t)), vx::TruncInt(b * std::sin(-t)));
        }
        return pts;
    }
    // Points about the left focus at steps inversely proportional to the
    // distance from it, which spaces them about evenly along the curve.
    const double A = std::max(a, b);
    const double c = std::sqrt(std::fabs(a * a - b * b));
    const double e = c / A;
    const double p = A / e - c;
    auto r = [&](double t) { return p * e / (1 - e * std::cos(t)); };
    // w[0] and w[n+1] stay zero, and the weights summed over 1..n make the angle steps add up to
    // exactly 2π after n steps.
    std::vector<double> w(size_t(n) + 2, 0.0);
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        w[size_t(i)] = 1.0 / r(i * 2 * M_PI / n);
        sum += w[size_t(i)];
    }
    double t = 0;
    for (int j = 0; j <= n; ++j) {
        const double rt = r(t);
        pts[size_t(j)] = CPoint(vx::TruncInt(rt * std::cos(-t) - c), vx::TruncInt(rt * std::sin(-t)));
        t += w[size_t(j) + 1] * 2 * M_PI / sum;
    }
    pts[size_t(n)].y += 1;
    // The curve is built with the major axis along x; swapping the coordinates makes it run
    // vertically when b is the larger.
    if (a < b)
        for (CPoint& q : pts) std::swap(q.x, q.y);
    return pts;
}

void CCircleOb::BuildOutline() {
    // This expects a tracker and takes half of the absolute unrotated width and height as the
    // semi-axes.
    const CRect& u = GetTracker()->unrotatedRect;
    outline_ = EllipseOutline(std::abs(u.Width()) / 2, std::abs(u.Height()) / 2);
}

void CCircleOb::Serialize(CArchive& ar) {
    SerializeBase(ar);
    if (ar.IsStoring()) {
        ar.WriteVersion(0);
        ar.WriteInt32(backColorField());
        ar.WriteInt32(foreColorField());
        ar.WriteInt32(penWidth_);
        ar.WriteInt32(penStyle_);
        ar.WriteWordChecked(hatchStyle_, "an ellipse's hatch style");
        ar.WriteWordChecked(shadowStyle_, "an ellipse's shadow style");
        return;
    }
    // The read order must match the write order above.
    ar.ReadVersion(GetClass());
    SetBackColor(ar.ReadInt32());
    SetForeColor(ar.ReadInt32());
    penWidth_ = ar.ReadInt32();
    penStyle_ = ar.ReadInt32();
    hatchStyle_ = ar.ReadWord();
    shadowStyle_ = ar.ReadWord();
}
