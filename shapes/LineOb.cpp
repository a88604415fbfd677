/*
 * Keeps a straight line as its tracker rectangle plus a diagonal code and a direction flag held in
 * CLineConnection. CodePoints turns a code and rectangle into two points, GetEnds orders them by
 * the direction flag, and SetEnds turns two ends back into an unnormalised rectangle that
 * DeriveFromRect normalises while re-deriving code and flag. CLineOb reads its ends only through
 * GetEnds. RecalcHandles re-derives the geometry after a drag and recomputes the slope angle that
 * the rotate property and SetRotateAngleRaw work on. Storage reads four older record versions, and
 * automation exposes the ends as X1, Y1, X2, Y2 and SetEndPoints.
 */
#include "shapes/LineOb.h"

#include <cmath>
#include <cstdlib>

#include "command/CommandIds.h"
#include "model/Archive.h"
#include "model/DumpContext.h"
#include "model/HyperPage.h"
#include "model/PropIds.h"
#include "model/PropItems.h"
#include "platform/DC.h"
#include "platform/IntMath.h"
#include "shapes/ShapePropIds.h"

VX_IMPLEMENT_SERIAL(CLineOb, C1DOb, 0)

namespace P = vx::prop;

// ---- the line's connection record ----

void CLineConnection::CodePoints(int code, const CRect& r, CPoint& start, CPoint& end) {
    // The midpoint rounds toward left and top, e.g. rectangle (0, 0, 5, 3) gives midX 2 and midY
    // 1.
    const int midX = r.left + (r.right - r.left) / 2, midY = r.top + (r.bottom - r.top) / 2;
    switch (code) {
        case kDiagUp: start = {r.right, r.top}; end = {r.left, r.bottom}; break;
        case kHorizontal: start = {r.left, midY}; end = {r.right, midY}; break;
        case kVertical: start = {midX, r.top}; end = {midX, r.bottom}; break;
        // kDiagDown and any unknown code both take the top-left to bottom-right diagonal.
        default: start = {r.left, r.top}; end = {r.right, r.bottom}; break;
    }
}

// Each handle pair matches the start and end points that CodePoints returns for the same code.
void CLineConnection::CodeHandles(int code, int& startHandle, int& endHandle) {
    switch (code) {
        case kDiagUp: startHandle = 1; endHandle = 3; break;
        case kHorizontal: startHandle = 7; endHandle = 5; break;
        case kVertical: startHandle = 4; endHandle = 6; break;
        default: startHandle = 0; endHandle = 2; break;
    }
}

// Returns false without an owner or tracker and leaves both outputs untouched. A nonzero direction
// makes the diagonal's start the first end. For example, kDiagDown on (0, 0, 10, 5) with direction
// 1 gives end1 (0, 0) and end0 (10, 5); direction 0 swaps them.
bool CLineConnection::GetEnds(CPoint& end0, CPoint& end1, int direction) const {
    const CObTracker* t = owner() ? owner()->GetTracker() : nullptr;
    if (!t) return false;
    CPoint start, end;
    CodePoints(resizeCode, t->rect, start, end);
    // End 1 is the first end (X1, Y1), end 0 the second (X2, Y2).
    const CPoint first = direction ? start : end, second = direction ? end : start;
    end0 = second;
    end1 = first;
    return true;
}

// The handle arguments are ignored. The rectangle runs from the first end to the second,
// unnormalised, and the reset to kDiagDown with direction 1 lets DeriveFromRect read the ends'
// order from the signs. Example: end1 (10, 0), end0 (0, 5) give r = (10, 0, 0, 5); the negative
// width turns the code into kDiagUp, r normalises to (0, 0, 10, 5), and GetEnds then returns (10,
// 0) as the first end again.
void CLineConnection::SetEnds(CPoint end0, CPoint end1, int, int) {
    if (!owner()) return;
    CRect r(end1.x, end1.y, end0.x, end0.y);
    resizeCode = kDiagDown;
    directionFlag = 1;
    DeriveFromRect(r, false);
    owner()->SetRect(r);
}

void CLineConnection::DeriveFromRect(CRect& r, bool oddHandle) {
    // Width and height are taken in 64 bits from the rectangle before it is normalised, so their
    // signs still say which way the ends lie.
    const int64_t w = int64_t(r.right) - r.left, h = int64_t(r.bottom) - r.top;
    const bool flat = std::llabs(h) <= 1, thin = std::llabs(w) <= 1;
    int code = resizeCode;
    bool toggle = false;
    // A negative height on a non-horizontal line means the ends were dragged past each other
    // vertically, so the flag flips. Example: kDiagDown with r = (0, 10, 10, 0) sets the flag to 0
    // and the code to kDiagUp, and (0, 10) stays the first end.
    if (!flat && code != kHorizontal && h < 0) toggle = true;
    else if (!flat && code == kHorizontal && ((oddHandle && h > 0) || (!oddHandle && h < 0))) toggle = true;
    else if (flat && (((code == kHorizontal || code == kDiagDown) && w < 0) || (code == kDiagUp && w > 0))) toggle = true;
    if (toggle) directionFlag = directionFlag ? 0 : 1;

    // Any rectangle at most one pixel high or wide becomes a horizontal line one pixel high, or
    // else a vertical one a pixel wide, which is why the tracker allows a 1 by 1 minimum.
    if (flat || thin) {
        r.NormalizeRect();
        if (r.Height() <= 1) {
            code = kHorizontal;
            r.bottom = r.top + 1;
        } else {
            code = kVertical;
            r.right = r.left + 1;
        }
    } else {
        if (code == kHorizontal || code == kVertical) {
            // Leaving horizontal or vertical picks the diagonal from the signs: equal signs of
            // width and height give kDiagDown. An odd handle inverts the choice.
            code = (w * h >= 1) ? kDiagDown : kDiagUp;
            if (oddHandle) code = code == kDiagDown ? kDiagUp : kDiagDown;
        } else if (code == kDiagDown || code == kDiagUp) {
            // Each negative axis mirrors the diagonal once, so when both are negative the code
            // stays the same.
            if (w < 0) code = code == kDiagDown ? kDiagUp : kDiagDown;
            if (h < 0) code = code == kDiagDown ? kDiagUp : kDiagDown;
        }
        r.NormalizeRect();
    }
    resizeCode = code;
}

// ---- the line ----

CLineOb::CLineOb() {
    shapeFlag_ = 1;
    // The tracker must exist before the ends can be read, since GetEnds fails without one.
    EnsureTracker();
}

void CLineOb::EnsureTracker() {
    CHyperOb::EnsureTracker();
    // Set after the base tracker is made so the one-pixel side that DeriveFromRect produces is
    // accepted.
    GetTracker()->minSize = CSize(1, 1);
}

// Both ends are re-read from the rectangle, code and flag on every call.
CPoint CLineOb::FirstEnd() const {
    CPoint e0, e1;
    conn_.GetEnds(e0, e1);
    return e1;
}

CPoint CLineOb::SecondEnd() const {
    CPoint e0, e1;
    conn_.GetEnds(e0, e1);
    return e0;
}

void CLineOb::SetEndPoints(int x1, int y1, int x2, int y2) {
    SetRect(CRect(x1, y1, x2, y2));
    // kDiagDown with direction 1 makes (x1, y1) the start of the diagonal before anything derives
    // the code from the rectangle's signs.
    conn_.resizeCode = CLineConnection::kDiagDown;
    conn_.directionFlag = 1;
    Update(1, 0);
}

void CLineOb::SetEndCoordinate(int which, int value) {
    // Both ends are read first so the end not named by `which` keeps its position. 0 and 1 are the
    // first end's x and y, 2 and 3 the second end's; any other value changes nothing.
    CPoint first = FirstEnd(), second = SecondEnd();
    switch (which) {
        case 0: first.x = value; break;
        case 1: first.y = value; break;
        case 2: second.x = value; break;
        case 3: second.y = value; break;
        default: return;
    }
    SetEndPoints(first.x, first.y, second.x, second.y);
}

bool CLineOb::PageHasSelection() const {
    // Counted by the page: a copy or paste of many lines walked the page
    // for each line.
    return view_ && view_->HasSelectedObject();
}

void CLineOb::Update(int recalc, int hint) {
    // Without heads the direction does not show: the first end becomes the
    // start point of the diagonal again.
    if ((arrowhead_ == 0 || arrowhead_ == 3) && !PageHasSelection()) conn_.directionFlag = 1;
    C1DOb::Update(recalc, hint);
    RefreshAttachColour();
}

void CLineOb::RecalcHandles() {
    CObTracker* t = GetTracker();
    if (!t) return;
    // While the view loads, the stored rectangle and code are kept as read. Otherwise a drag
    // re-derives them, and an odd current handle (negative means none) inverts diagonal choices.
    if (!view_ || !view_->loading) {
        const bool odd = t->currentHandle >= 0 && (t->currentHandle & 1) != 0;
        CRect r = t->rect;
        conn_.DeriveFromRect(r, odd);
        t->rect = r;
        t->unrotatedRect = r;
        // Ends that lie on snap points attach to them (SetEnds derives again
        // when they moved).
        conn_.Resnap(false);
    }
    t->resizeRect = t->rect;
    // The angle is the slope, from the end with the smaller x.
    CPoint a = FirstEnd(), b = SecondEnd();
    // The ends are ordered by x, so the angle lies from -90 to 90 degrees with y growing downward.
    // For example, (0, 0) to (10, 10) gives 45, and a vertical line gives 90 or -90 depending on
    // which end is higher.
    if (b.x < a.x) std::swap(a, b);
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    t->rotateAngle = (dx == 0.0 && dy == 0.0) ? 0.0 : std::atan2(dy, dx) * 180.0 / M_PI;
}

void CLineOb::SetRotateAngleRaw(double angle) {
    CObTracker* t = GetTracker();
    // A non-finite angle is ignored.
    if (!t || !std::isfinite(angle)) return;
    // Both ends turn by the difference from the stored angle about their midpoint biased by one.
    // For example, ends (0, 0) and (10, 0) turn about (5, 0).
    const double delta = angle - t->rotateAngle;
    const CPoint e1 = FirstEnd(), e2 = SecondEnd();
    const CPoint c((e1.x + 1 + e2.x) / 2, (e1.y + 1 + e2.y) / 2);
    const CPoint oldCentre = t->rect.CenterPoint();
    conn_.SetEnds(RotateAbout(e2, c, delta), RotateAbout(e1, c, delta));
    t->rotateAngle = angle;
    const CPoint newCentre = t->rect.CenterPoint();
    // Rounding in SetEnds can shift the rectangle's centre, so the line is moved back onto its old
    // centre.
    if (newCentre != oldCentre) Move(oldCentre.x - newCentre.x, oldCentre.y - newCentre.y);
}

void CLineOb::BuildOutline() {
    const CPoint c = Rect().CenterPoint();
    // The outline is the two ends relative to the rectangle's centre.
    outline_ = {FirstEnd() - c, SecondEnd() - c};
}

int CLineOb::HitTest(int x, int y) {
    // Lines in a group hit test as the base shape.
    if (groupId() >= 0) return CHyperOb::HitTest(x, y);
    CObTracker* tr = GetTracker();
    const int tol = HitTolerance();
    const CRect r = tr->rect.Normalized();
    // A line narrower than the tolerance in either direction is hit within its rectangle grown by
    // the tolerance. The growth applies only for tracker style 0, and the rectangle is restored
    // before returning.
    if (r.Width() < tol || r.Height() < tol) {
        // Nearly horizontal or vertical: the rectangle grown by the tolerance.
        const CRect saved = tr->rect;
        if (tr->style == 0) tr->rect.InflateRect(tol, tol);
        const int hit = CHyperOb::HitTest(x, y);
        tr->rect = saved;
        return hit;
    }
    const int hit = CHyperOb::HitTest(x, y);
    if (hit == vx::kHitNone) return vx::kHitNone;
    const int code = conn_.resizeCode;
    // On a diagonal, base hits farther than the tolerance from the segment are rejected with -1.
    if (code != CLineConnection::kDiagDown && code != CLineConnection::kDiagUp) return hit;
    return vx::shapes::LineDistance(CPoint(x, y), FirstEnd(), SecondEnd()) > tol ? -1 : hit;
}

bool CLineOb::OffersHandle(int code) const {
    // Inside a group every handle is offered; otherwise only the two that CodeHandles gives for
    // the current code.
    if (groupId() >= 0) return true;
    int start = 0, end = 0;
    CLineConnection::CodeHandles(conn_.resizeCode, start, end);
    return code == start || code == end;
}

void CLineOb::DrawShape(CDC& dc) {
    CPoint first = FirstEnd(), second = SecondEnd();
    // On a kDiagUp line both drawn ends sit one pixel higher, and the arrowheads use these shifted
    // points too.
    if (conn_.resizeCode == CLineConnection::kDiagUp) {
        first.y -= 1;
        second.y -= 1;
    }
    dc.SaveDC();
    dc.SelectObject(MakePen(dc));
    dc.SetBkMode(TRANSPARENT);
    // Always stroke from left to right so that dash patterns do not depend
    // on the direction the line was drawn in.
    if (first.x < second.x) {
        dc.MoveTo(first);
        dc.LineTo(second);
    } else {
        dc.MoveTo(second);
        dc.LineTo(first);
    }
    const int heads = EffectiveArrowhead();
    if (heads != 0) {
        const int style = EffectiveArrowheadStyle();
        // A filled head uses a black brush and an outlined head uses the page colour. RestoreDC
        // below undoes the pen and brush selections.
        if (style == kArrowFill) dc.SelectObject(CBrush(vx::RGB(0, 0, 0)));
        else if (style == kArrowOutline) dc.SelectObject(CBrush(GetPageColor()));
        // Each head is drawn at the point it names, pointing away from the other end.
        if (heads & kHeadAtSecond) DrawArrowhead(dc, first, second, arrowheadHeight_, style);
        if (heads & kHeadAtFirst) DrawArrowhead(dc, second, first, arrowheadHeight_, style);
    }
    dc.RestoreDC(-1);
}

void CLineOb::ApplyViewDefaults() {
    // A new line starts as a 20 by 20 rectangle. The minimum size is set again after the base
    // defaults so the line keeps its 1 by 1 minimum.
    GetTracker()->rect = CRect(0, 0, 20, 20);
    GetTracker()->unrotatedRect = CRect(0, 0, 20, 20);
    C1DOb::ApplyViewDefaults();
    GetTracker()->minSize = CSize(1, 1);
    conn_.directionFlag = 1;
    // A line made while the polyline tool is current starts with no arrowhead and pen width 1.
    if (view_ && view_->link() && view_->link()->CurrentTool() == vx::tool::kPolyline) {
        arrowhead_ = 0;
        penWidth_ = 1;
    }
}

int CLineOb::GetToolStringId() const { return vx::tool::kLine; }

void CLineOb::CopyFrom(const CHyperOb& other) { C1DOb::CopyFrom(other); }

std::unique_ptr<CPropOb> CLineOb::CreateProperty(int id, bool withChoices) {
    // The angle property edits the tracker's rotateAngle directly.
    if (id == P::kRotateAngle) return std::make_unique<CPropAngleDbl>(id, &GetTracker()->rotateAngle, view_);
    return C1DOb::CreateProperty(id, withChoices);
}

// ---- storage ----

void CLineOb::Serialize(CArchive& ar) {
    SerializeBase(ar);
    if (ar.IsStoring()) {
        // Version 3 writes seven fields, and the reader below must take them in the same order.
        // The arrowhead height is written as a checked 16-bit value.
        ar.WriteVersion(3);
        ar.WriteInt32(penStyle_);
        ar.WriteInt32(penWidth_);
        ar.WriteInt32(foreColorField());
        ar.WriteInt32(arrowhead_);
        ar.WriteInt16Checked(arrowheadHeight_, "an arrowhead height");
        ar.WriteInt32(attachColour_);
        ar.WriteInt32(arrowheadStyle_);
        return;
    }
    const int version = ar.ReadVersion(GetClass());
    penStyle_ = ar.ReadInt32();
    penWidth_ = ar.ReadInt32();
    SetForeColor(ar.ReadInt32());
    // Only version 0 records hold the diagonal code, right after the foreground colour. Fields
    // that an older version lacks keep their current values.
    if (version <= 0) conn_.resizeCode = ar.ReadInt32();
    if (version >= 1) {
        arrowhead_ = ar.ReadInt32();
        arrowheadHeight_ = ar.ReadInt16();
    }
    if (version >= 2) attachColour_ = ar.ReadInt32();
    if (version >= 3) arrowheadStyle_ = ar.ReadInt32();
}

void CLineOb::Dump(CDumpContext& dc) const {
    CHyperOb::Dump(dc);
    dc.Field("PenStyle", int64_t(penStyle_));
    dc.Field("PenWidth", int64_t(penWidth_));
    dc.Field("Arrowhead", int64_t(arrowhead_));
    dc.Field("ArrowheadHeight", int64_t(arrowheadHeight_));
    dc.Field("AttachColour", int64_t(attachColour_));
    dc.Field("ArrowheadStyle", int64_t(arrowheadStyle_));
    const CPoint a = FirstEnd(), b = SecondEnd();
    // The ends are dumped as a rectangle from the first end to the second.
    dc.Field("ends", CRect(a.x, a.y, b.x, b.y));
}

// ---- automation ----

namespace {

using vx::DispArgs;
using vx::DispMethod;
using vx::DispProp;
using vx::Variant;
using T = Variant::Type;

vx::DispMember EndCoordinate(const char* name, int id, int which) {
    return DispProp<CLineOb>(
        name, id, T::Long,
        [which](CLineOb& o) {
            // Values 0 and 1 read the first end and 2 and 3 the second; odd values give y. Writes
            // go through SetEndCoordinate.
            const CPoint p = which < 2 ? o.FirstEnd() : o.SecondEnd();
            return Variant(int32_t((which & 1) ? p.y : p.x));
        },
        [which](CLineOb& o, const Variant& v) { o.SetEndCoordinate(which, v.ToLong()); });
}

}  // namespace

const vx::DispatchTable& CLineOb::DispatchTableOf() {
    // The table is built once, chained to C1DOb's members. SetEndPoints takes four arguments in
    // the order X1, Y1, X2, Y2 and returns an empty variant.
    static const vx::DispatchTable table(
        &C1DOb::DispatchTableOf(),
        {
            EndCoordinate("X1", 1345, 0),
            EndCoordinate("Y1", 1346, 1),
            EndCoordinate("X2", 1347, 2),
            EndCoordinate("Y2", 1348, 3),
            DispMethod<CLineOb>("SetEndPoints", 1349, T::Empty, 4,
                                [](CLineOb& o, DispArgs a) {
                                    o.SetEndPoints(a[0].ToLong(), a[1].ToLong(), a[2].ToLong(), a[3].ToLong());
                                    return Variant();
                                }),
        });
    return table;
}

const vx::DispatchTable& CLineOb::GetDispatchTable() const { return DispatchTableOf(); }
