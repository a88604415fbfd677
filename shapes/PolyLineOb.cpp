/*
 * Stores a polyline's vertices in outline_ relative to the centre of its tracker rectangle (the
 * unrotated rectangle while rotated). RecalcBounds moves between page and relative coordinates: it
 * sets the rectangle to the vertices' bounds and re-expresses them about the new centre. A figure
 * is closed when it has more than two vertices and its last equals its first, which decides
 * filling, hatch, shadow, arrowheads and deletion limits. Drawing shifts the vertices to page
 * coordinates in place and back, so arrowheads, which read page points through GetPointAt, must
 * come after the shift back. CPolyLineOb adds a snap-point set, reading of older records and
 * fitting of the vertices to a resized rectangle on Update.
 */
#include "shapes/PolyLineOb.h"

#include <algorithm>
#include <cmath>

#include "model/Archive.h"
#include "model/DumpContext.h"
#include "model/HyperPage.h"
#include "platform/DC.h"
#include "platform/IntMath.h"

VX_IMPLEMENT_SERIAL(CBasePolyOb, C1DOb, 0)
VX_IMPLEMENT_SERIAL(CPolyLineOb, CBasePolyOb, 0)

namespace {

// Drawing turns the vertices into page coordinates in place and back;
// modulo 2^32 the way back is exact even for vertices stored far out.
CPoint WrapAdd(CPoint p, CPoint c, int sign) {
    // Unsigned arithmetic makes the addition wrap instead of overflowing. For example, x = INT_MAX
    // plus 1 wraps to INT_MIN, and subtracting 1 the same way gives INT_MAX back.
    const uint32_t dx = sign > 0 ? uint32_t(c.x) : 0u - uint32_t(c.x);
    const uint32_t dy = sign > 0 ? uint32_t(c.y) : 0u - uint32_t(c.y);
    return CPoint(int32_t(uint32_t(p.x) + dx), int32_t(uint32_t(p.y) + dy));
}

void CheckedWord(int64_t v, const char* field) {
    // The exception carries -1 as its position.
    if (v < 0 || v > 65535)
        throw CArchiveException(std::string(field) + " " + std::to_string(v) +
                                    " is outside the range a design file can store (0 to 65535)",
                                -1);
}

}  // namespace

// ---- vertices ----

CPoint CBasePolyOb::Centre() {
    // Centre creates the tracker if needed. CentreOf returns (0, 0) without one and rounds toward
    // left and top.
    if (!GetTracker()) EnsureTracker();
    return CentreOf();
}

CPoint CBasePolyOb::CentreOf() const {
    const CObTracker* t = GetTracker();
    if (!t) return CPoint(0, 0);
    const CRect& r = IsRotated() ? t->unrotatedRect : t->rect;
    return CPoint(r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2);
}

CRect CBasePolyOb::BoundsOf(const std::vector<CPoint>& pts) {
    // An empty list yields the inverted rectangle (999999, 999999, -999999, -999999).
    int minX = 999999, minY = 999999, maxX = -999999, maxY = -999999;
    for (const CPoint& p : pts) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    CRect r(minX, minY, maxX, maxY);
    // A single column or row still gets a width or height of 1, e.g. (0, 0) and (0, 5) give (0, 0,
    // 1, 5). Nonempty bounds therefore never have a zero side.
    if (maxX == minX) r.right = maxX + 1;
    if (maxY == minY) r.bottom = maxY + 1;
    return r;
}

void CBasePolyOb::RecalcBounds(bool relative) {
    if (outline_.empty()) return;
    // With relative set, the vertices are first made absolute with the old centre; without it they
    // must already be page coordinates.
    if (relative) {
        const CPoint c = Centre();
        for (CPoint& p : outline_) p = p + c;
    }
    SetRect(BoundsOf(outline_));
    if (!IsRotated()) GetTracker()->unrotatedRect = Rect();
    const CPoint c = Centre();
    // The vertices are made relative to the new centre, with saturating subtraction.
    for (CPoint& p : outline_) p = CPoint(vx::SubSat(p.x, c.x), vx::SubSat(p.y, c.y));
}

bool CBasePolyOb::SetPagePoints(const std::vector<CPoint>& pts) {
    outline_ = pts;
    // The points are taken as page coordinates, and the call always reports success.
    RecalcBounds(false);
    return true;
}

void CBasePolyOb::FitPointsToRect() {
    // After a resize the relative vertices are scaled so their bounds match the rectangle; skipped
    // when empty, rotated or already matching. Example: a rectangle 100 wide over bounds 50 wide
    // doubles every x, so -24 becomes -48.
    if (outline_.empty() || IsRotated()) return;
    const CPoint c = Centre();
    const CRect& rect = Rect();
    const CRect r(rect.left - c.x, rect.top - c.y, rect.right - c.x, rect.bottom - c.y);
    const CRect b = BoundsOf(outline_);
    if (r.Width() == b.Width() && r.Height() == b.Height()) return;
    // BoundsOf never returns a zero side for a nonempty list, so the divisions are defined. The
    // products are truncated toward zero.
    const double sx = double(r.Width()) / b.Width(), sy = double(r.Height()) / b.Height();
    for (CPoint& p : outline_) p = CPoint(vx::TruncInt(p.x * sx), vx::TruncInt(p.y * sy));
}

CPoint CBasePolyOb::GetPointAt(int index) {
    // An out-of-range index gives (0, 0), and rotated figures read the rotated outline.
    if (index < 0 || index >= PointCount()) return CPoint(0, 0);
    if (IsRotated()) return GetRotatedPoint(index);
    const CPoint c = Centre();
    return c + outline_[size_t(index)];
}

void CBasePolyOb::SetPointAt(int index, int x, int y) {
    // Ignored while rotated or when the index is out of range. x and y are page coordinates.
    if (IsRotated() || index < 0 || index >= PointCount()) return;
    const CPoint c = Centre();
    outline_[size_t(index)] = CPoint(x - c.x, y - c.y);
}

bool CBasePolyOb::IsClosed() const {
    return outline_.size() > 2 && outline_.front() == outline_.back();
}

bool CBasePolyOb::IsTransparent() const {
    // Transparent means the background colour field is -1 and there is no hatch.
    return backColorField() == -1 && hatchStyle_ == kNoHatch;
}

bool CBasePolyOb::CanDeletePoint() const {
    // A closed figure keeps at least three vertices counting the closing copy, an open one at
    // least two.
    return PointCount() > (IsClosed() ? 3 : 2);
}

int CBasePolyOb::DeletePoint(int index) {
    const int n = PointCount();
    if (index < 0 || index >= n) return 1;
    // In a closed ring, deleting the last vertex deletes the first instead, and the closing slot
    // takes vertex 1 so the ring stays closed. Example: A, B, C, A with index 0 becomes B, C, B.
    // Bounds are not recalculated here, and the result is always 1.
    if (IsClosed()) {
        if (index == n - 1) index = 0;
        if (index == 0) outline_[size_t(n - 1)] = outline_[1];
    }
    outline_.erase(outline_.begin() + index);
    return 1;
}

void CBasePolyOb::ToggleClosed(CPoint point) {
    const int n = PointCount();
    if (n == 0) return;
    if (IsClosed()) {
        int k = -1;
        // The first vertex whose box from p - 2 to p + 2 (right and bottom excluded) holds the
        // point is where the ring opens.
        for (int i = 0; i < n && k < 0; ++i) {
            const CPoint p = GetPointAt(i);
            if (point.x >= p.x - 2 && point.x < p.x + 2 && point.y >= p.y - 2 && point.y < p.y + 2)
                k = i;
        }
        if (k > 0) {
            // Rotate the ring so that vertex k comes first, dropping the old
            // closing vertex, and close it again on the new first vertex.
            std::vector<CPoint> ring;
            ring.reserve(size_t(n));
            // Example: ring A, B, C, A with k = 1 becomes B, C, A, B.
            for (int i = 0; i < n - 1; ++i) ring.push_back(outline_[size_t((k + i) % (n - 1))]);
            ring.push_back(ring.front());
            outline_ = std::move(ring);
        }
        const CRect& r = Rect();
        // Moving the first vertex a quarter of the way toward the rectangle's middle makes it
        // differ from the last vertex, which opens the figure.
        const CPoint m((r.left + r.right + 1) / 2, (r.top + r.bottom + 1) / 2);
        const CPoint first = GetPointAt(0);
        SetPointAt(0, (3 * first.x + m.x) / 4, (3 * first.y + m.y) / 4);
    } else {
        // Closing appends a copy of the first vertex unless the list has reached kMaxPoints.
        if (outline_.size() >= kMaxPoints) return;
        outline_.push_back(outline_.front());
    }
    // The outline is relative here, so bounds are recomputed with relative set before the update.
    RecalcBounds(true);
    Update(1, 0);
}

// ---- hit testing ----

int CBasePolyOb::HitBody(int x, int y, int code) {
    if (outline_.empty()) return vx::kHitNone;
    const CPoint c = Centre();
    // A closed, filled figure hits anywhere inside. Otherwise the point must lie within the
    // tolerance of some segment, tested in coordinates relative to the centre.
    if (IsClosed() && !IsTransparent())
        return vx::shapes::PointInPolygon(outline_, CPoint(vx::SubSat(x, c.x), vx::SubSat(y, c.y))) ? code : vx::kHitNone;
    const int tol = HitTolerance();
    const CPoint p(vx::SubSat(x, c.x), vx::SubSat(y, c.y));
    for (size_t i = 0; i + 1 < outline_.size(); ++i)
        if (vx::shapes::LineDistance(p, outline_[i], outline_[i + 1]) <= tol) return code;
    return vx::kHitNone;
}

// ---- drawing ----

void CBasePolyOb::DrawShadow(CDC& dc) {
    DrawShadowWith(dc, [&](CSize off) {
        // The shadow is drawn from an offset copy, so outline_ itself is not moved.
        std::vector<CPoint> copy = outline_;
        for (CPoint& p : copy) p = CPoint(p.x + off.cx, p.y + off.cy);
        dc.Polygon(copy.data(), int(copy.size()));
    });
}

void CBasePolyOb::DrawArrowheads(CDC& dc) {
    const int heads = EffectiveArrowhead();
    const int n = PointCount();
    // Arrowheads are drawn only on open figures with at least two vertices. Bit 1 puts a head on
    // the first vertex, pointing from vertex 1, and bit 2 puts one on the last.
    if (heads == 0 || IsClosed() || n < 2) return;
    const int style = EffectiveArrowheadStyle();
    dc.SaveDC();
    if (style == kArrowFill) dc.SelectObject(CBrush(vx::RGB(0, 0, 0)));
    dc.SelectObject(CPen(PS_SOLID, 1, GetForeColor()));
    if (heads & 1) DrawArrowhead(dc, GetPointAt(1), GetPointAt(0), arrowheadHeight_, style);
    if (heads & 2) DrawArrowhead(dc, GetPointAt(n - 2), GetPointAt(n - 1), arrowheadHeight_, style);
    dc.RestoreDC(-1);
}

void CBasePolyOb::DrawFigure(CDC& dc) {
    const COLORREF fill = GetBackColor();
    COLORREF line = GetForeColor();
    const int hatch = hatchStyle_;
    const int width = penWidth_;
    // With no pen width and no hatch, the outline takes the fill colour.
    if (width == 0 && hatch == kNoHatch) line = fill;
    // A transparent figure with pen width 0 draws nothing, not even arrowheads.
    if (IsTransparent() && width == 0) return;
    // Shadow and figure in page coordinates; the shadow takes the offset
    // relative to the centre.
    const CPoint c = Centre();
    for (CPoint& p : outline_) p = WrapAdd(p, c, 1);
    DrawShadow(dc);
    dc.SaveDC();
    // Width 0, or width 1 below 100% zoom, uses a pen of width 0.
    const bool thin = width == 0 || (width == 1 && ZoomOf(dc) < 100);
    dc.SelectObject(CPen(EffectivePenStyle(), thin ? 0 : DrawWidth(width), line));
    // Open or transparent figures are stroked as a polyline; closed filled ones are filled with
    // winding fill.
    if (!IsClosed() || IsTransparent()) {
        dc.SetBkMode(TRANSPARENT);
        dc.Polyline(outline_.data(), PointCount());
    } else {
        dc.SelectObject(MakeBrush());
        dc.SetBkColor(fill);
        dc.SetPolyFillMode(WINDING);
        dc.Polygon(outline_.data(), PointCount());
    }
    dc.RestoreDC(-1);
    // Vertices go back to relative coordinates before the arrowheads, because GetPointAt adds the
    // centre again.
    for (CPoint& p : outline_) p = WrapAdd(p, c, -1);
    DrawArrowheads(dc);
}

void CBasePolyOb::DrawShape(CDC& dc) {
    // A rotated figure draws its rotated outline and arrowheads instead of the stored vertices.
    if (IsRotated()) {
        DrawOutline(dc);
        DrawArrowheads(dc);
        return;
    }
    if (outline_.empty()) return;
    DrawFigure(dc);
}

// ---- copying and storage ----

void CBasePolyOb::CopyFrom(const CHyperOb& other) {
    if (this == &other) return;
    C1DOb::CopyFrom(other);
    // Vertices are copied only when the source is a CBasePolyOb as well.
    if (const auto* o = DynamicDowncast<CBasePolyOb>(&other)) outline_ = o->outline_;
}

void CBasePolyOb::Serialize(CArchive& ar) {
    SerializeBase(ar);
    SerializePoly(ar);
}

void CBasePolyOb::SerializePoly(CArchive& ar) {
    if (ar.IsStoring()) {
        // Refuse before writing anything of this part: a wrapped count would
        // make the rest of the file unreadable.
        CheckedWord(int64_t(outline_.size()), "a polyline's vertex count");
        // All three checks run before the first write, so a failing figure leaves this part
        // unwritten.
        CheckedWord(hatchStyle_, "a HatchStyle");
        CheckedWord(shadowStyle_, "a ShadowStyle");
        ar.WriteVersion(0);
        ar.WriteInt32(penStyle_);
        ar.WriteInt32(penWidth_);
        ar.WriteInt32(backColorField());
        ar.WriteInt32(foreColorField());
        ar.WriteInt32(arrowhead_);
        ar.WriteWordChecked(arrowheadHeight_, "an arrowhead height");
        // Hatch and shadow share one dword, hatch in the low 16 bits; e.g. hatch 3 with shadow 1
        // gives 0x00010003.
        ar.WriteDword(uint32_t(hatchStyle_) | (uint32_t(shadowStyle_) << 16));
        ar.WriteWord(uint16_t(outline_.size()));
        for (const CPoint& p : outline_) {
            ar.WriteInt32(p.x);
            ar.WriteInt32(p.y);
        }
        return;
    }
    ar.ReadVersion(GetClass());
    penStyle_ = ar.ReadInt32();
    penWidth_ = ar.ReadInt32();
    SetBackColor(ar.ReadInt32());
    SetForeColor(ar.ReadInt32());
    arrowhead_ = ar.ReadInt32();
    arrowheadHeight_ = ar.ReadWord();
    const uint32_t hs = ar.ReadDword();
    hatchStyle_ = int32_t(hs & 0xFFFF);
    shadowStyle_ = int32_t(hs >> 16);
    // The vertex count is a 16-bit word read just before the points.
    outline_ = vx::shapes::ReadPoints(ar, ar.ReadWord(), "polyline vertices");
}

void CBasePolyOb::Dump(CDumpContext& dc) const {
    C1DOb::Dump(dc);
    dc.Field("Points", int64_t(outline_.size()));
}

// ---- CPolyLineOb ----

CPolyLineOb::CPolyLineOb() {
    snaps_.setOwner(this);
}

void CPolyLineOb::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // Version 99 is written ahead of the common record.
        ar.WriteVersion(99);
        SerializeBase(ar);
        SerializePoly(ar);
        return;
    }
    const int version = ar.PeekVersion(GetClass());
    // A version of 99 or more is consumed here. From 0 to 98 the peeked value belongs to the
    // common record, which is then read with the legacy flag set.
    if (version >= 99) ar.ReadVersion(GetClass());
    // An older record starts with the common record's own tag and holds no
    // snap-point set.
    legacyRecord_ = version >= 0 && version <= 98;
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{legacyRecord_};
    SerializeBase(ar);
    SerializePoly(ar);
}

void CPolyLineOb::SerializeShapeData(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteDword(kShapeDataMarker);
        return;
    }
    // The marker alone means nothing follows. Otherwise the dword just read opens an older
    // section: a byte, a 16-bit count, then a 16-bit value and a string per entry, all discarded.
    if (ar.ReadDword() == kShapeDataMarker) return;
    // A section of an older release: read and dropped.
    ar.ReadByte();
    const int m = ar.ReadInt16();
    if (m < 0)
        throw CArchiveException("a negative shape-data count " + std::to_string(m),
                                int64_t(ar.Tell()));
    // The count is checked against the archive before the loop reads entries.
    ar.CheckCount(uint64_t(m), 3, "shape-data entries");
    for (int i = 0; i < m; ++i) {
        ar.ReadInt16();
        ar.ReadString();
    }
}

void CPolyLineOb::Update(int recalc, int hint) {
    // Fitting is skipped while rotated or while a rotated outline exists.
    if (!IsRotated() && rotatedOutline_.empty()) FitPointsToRect();
    CBasePolyOb::Update(recalc, hint);
}

void CPolyLineOb::Refresh(int recalc) {
    // FitPointsToRect itself returns early when rotated. The base update runs with hint 0.
    FitPointsToRect();
    CBasePolyOb::Update(recalc, 0);
}

int CPolyLineOb::HitTest(int x, int y) {
    const int hit = CBasePolyOb::HitTest(x, y);
    // An inside hit on an unrotated figure is narrowed to the body, or to its segments when open.
    if (hit == vx::kHitInside && !IsRotated()) return HitBody(x, y, vx::kHitInside);
    return hit;
}

void CPolyLineOb::ApplyViewDefaults() {
    if (outline_.empty()) {
        // A new figure is a closed triangle in a 50 by 50 rectangle centred on (75, 75), with
        // vertices from 51 to 100 on the page.
        SetRect(CRect(50, 50, 100, 100));
        GetTracker()->unrotatedRect = Rect();
        outline_ = {CPoint(-24, -24), CPoint(25, -24), CPoint(-24, 25), CPoint(-24, -24)};
    }
    snaps_.Rebuild(0);
    CHyperDrawOb::ApplyViewDefaults();
}

bool CPolyLineOb::GetHatchStyle(int& out) const {
    out = hatchStyle_;
    // The result says whether hatch applies: only to closed figures.
    return IsClosed();
}

bool CPolyLineOb::GetShadowStyle(int& out) const {
    out = shadowStyle_;
    // Shadow applies only to closed, unrotated figures.
    return IsClosed() && !IsRotated();
}

CPoint CPolyLineOb::GetRotatedPoint(int index) {
    // Out-of-range indexes give (0, 0).
    if (index < 0 || size_t(index) >= rotatedOutline_.size()) return CPoint(0, 0);
    return rotatedOutline_[size_t(index)];
}

void CPolyLineOb::CopyFrom(const CHyperOb& other) {
    if (this == &other) return;
    CBasePolyOb::CopyFrom(other);
}
