/*
 * Implements connectors: polylines whose two ends may hang on snap points of other objects, with a
 * path the shared router recomputes when the page's geometry changes. CConnectL0 keeps the
 * vertices in outline_ relative to CentreOf(); EndAt turns the first and last into page points,
 * and CConnectorConnection reads and writes the ends through it. Update calls Reroute, which gives
 * the router a key made of page, geometry revision, grid and routing area, plus callbacks that
 * list the obstacles, then replaces the path with the result. CConnectOb adds a text label placed
 * at the middle of the path's length, drawn over the page colour, which widens the hit and repaint
 * areas.
 */
#include "shapes/ConnectOb.h"

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "command/CommandIds.h"
#include "model/AnchorFmt.h"
#include "model/Archive.h"
#include "model/DumpContext.h"
#include "model/GroupInfo.h"
#include "model/HyperPage.h"
#include "model/PropChoice.h"
#include "model/PropItems.h"
#include "model/PropOb.h"
#include "model/SnapList.h"
#include "platform/DC.h"
#include "platform/PainterDC.h"
#include "shapes/ShapePropIds.h"
#include "shapes/TextMeasure.h"

VX_IMPLEMENT_SERIAL(CConnectL0, CBasePolyOb, 0)
VX_IMPLEMENT_SERIAL(CConnectOb, CConnectL0, 0)

namespace P = vx::prop;

using vx::shapes::AlignFormat;
using vx::shapes::CanMeasureText;
using vx::shapes::MeasureSurface;

namespace {

// Cross product sign of (b - a) x (c - a), in 64 bits.
int Orientation(CPoint a, CPoint b, CPoint c) {
    // Differences of 32-bit coordinates need 33 bits, their products 66.
    const __int128 v = __int128(int64_t(b.x) - a.x) * (int64_t(c.y) - a.y) -
                       __int128(int64_t(b.y) - a.y) * (int64_t(c.x) - a.x);
    // The result is 1, -1 or 0. For a = (0,0), b = (10,0), c = (0,5) the value is 10·5 - 0·0 = 50,
    // so the result is 1.
    return (v > 0) - (v < 0);
}

bool OnSegment(CPoint a, CPoint b, CPoint p) {
    // This is only a bounding-box test; it is used only after the three points are known to be
    // collinear.
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool SegmentsCross(CPoint a, CPoint b, CPoint c, CPoint d) {
    const int o1 = Orientation(a, b, c), o2 = Orientation(a, b, d);
    const int o3 = Orientation(c, d, a), o4 = Orientation(c, d, b);
    // In the general case each segment's ends lie on opposite sides of the other. The collinear
    // checks below also count touching at an end as a crossing.
    if (o1 != o2 && o3 != o4) return true;
    return (o1 == 0 && OnSegment(a, b, c)) || (o2 == 0 && OnSegment(a, b, d)) ||
           (o3 == 0 && OnSegment(c, d, a)) || (o4 == 0 && OnSegment(c, d, b));
}

// The rectangle holds p, its right and bottom edges included.
bool Holds(const CRect& r, CPoint p) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

}  // namespace

// ---- the connection record ----

bool CConnectorConnection::GetEnds(CPoint& end0, CPoint& end1, int /*direction*/) const {
    // This fails when the owner is not a connector or has no vertices. The direction argument is
    // ignored.
    const auto* c = DynamicDowncast<CConnectL0>(owner());
    if (!c || c->PointCount() == 0) return false;
    end0 = c->EndAt(0);
    end1 = c->EndAt(1);
    return true;
}

void CConnectorConnection::SetEnds(CPoint end0, CPoint end1, int, int) {
    auto* c = DynamicDowncast<CConnectL0>(owner());
    if (!c || c->PointCount() == 0) return;
    std::vector<CPoint> pts;
    pts.reserve(size_t(c->PointCount()));
    for (int i = 0; i < c->PointCount(); ++i) pts.push_back(c->GetPointAt(i));
    // A single vertex is doubled so the two ends can be placed apart. The inner vertices keep
    // their positions.
    if (pts.size() == 1) pts.push_back(pts.front());
    pts.front() = end0;
    pts.back() = end1;
    c->SetPagePoints(pts);
}

// ---- CConnectL0 ----

CConnectL0::CConnectL0() {
    linkFlag_ = 1;
    // The tracker is created here because many members read GetTracker() without creating it.
    EnsureTracker();
}

int CConnectL0::GetToolStringId() const {
    return vx::tool::kConnector;
}

CPoint CConnectL0::EndAt(int k) const {
    // An empty outline puts both ends at (0,0). Any odd k means the last vertex, any even k the
    // first.
    if (outline_.empty()) return CPoint(0, 0);
    // Stored vertices may lie anywhere: the sum saturates.
    return CentreOf() + ((k & 1) ? outline_.back() : outline_.front());
}

const CSnapPoint* CConnectL0::SnapPointOf(int k) const {
    const CConnection::End& e = conn_.ends[k & 1];
    // The result is null when the end is free, there is no page, the target code is not found, the
    // target has no snap list, or that list has no such point id.
    if (!e.IsAttached() || !view_) return nullptr;
    CHyperOb* target = view_->FindObjectByCode(e.target);
    CSnapList* list = target ? target->GetSnapList(false) : nullptr;
    return list ? list->set().FindById(e.point) : nullptr;
}

CRect CConnectL0::RoutingArea(const CHyperPage& page) {
    // 650 by 800 is used when the page has no page object. Without scroll bars a positive client
    // size of the linked view replaces it. The guidelines then inset the area, with negative
    // guidelines counting as zero: a size of 650x800 with guidelines (10,20,30,40) gives
    // (10,20,620,760).
    CSize size(650, 800);
    const CHyperViewOb* pob = page.pageObject();
    if (pob) size = CSize(pob->scrollWidth, pob->scrollHeight);
    const bool scrolls = pob && pob->scrollBars != 0;
    if (!scrolls && page.link()) {
        const CSize client = page.link()->ClientSize();
        if (client.cx > 0 && client.cy > 0) size = client;
    }
    const CRect& g = page.guidelines;
    return CRect(std::max(0, g.left), std::max(0, g.top), size.cx - std::max(0, g.right),
                 size.cy - std::max(0, g.bottom));
}

void CConnectL0::Reroute(const CSnapPoint* snap) {
    CHyperPage* page = view_;
    // routing_ blocks re-entry. The guard clears it on every return, including the result-size
    // return below.
    if (!page || outline_.empty() || routing_) return;
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(routing_);

    vx::route::SceneKey key;
    key.owner = page;
    key.revision = page->geometryRevision();
    // Grid spacing is clamped to at least 1 so the key never holds a zero step.
    key.grid = CSize(std::max(1, page->gridSpacing.cx), std::max(1, page->gridSpacing.cy));
    key.page = RoutingArea(*page);
    auto& router = vx::route::CRouter::Instance();
    // Runs only when the page's placement changed since the last route:
    // one pass over the page, each group once with its group rectangle.
    // Objects outside groups are named, so that when only some of them
    // moved since (a drop, the routes before this one) the scene moves
    // just those.
    router.Prepare(
        key,
        [page](std::vector<vx::route::CRouter::ObstacleId>& ids) {
            std::vector<CRect> rects;
            rects.reserve(page->Count());
            ids.reserve(page->Count());
            std::unordered_map<int, CRect> groups;
            for (const auto& ob : page->objects())
                if (ob->groupId() >= 0 && ob->groupInfo())
                    groups.emplace(ob->groupId(), ob->groupInfo()->rect.Normalized());
            std::unordered_set<int> seen;
            for (const auto& ob : page->objects()) {
                if (ob->IsLine()) continue;
                // Grouped members become their group's rectangle once, with a null id. A grouped
                // object whose group info is missing falls through with its own rectangle, still
                // with a null id.
                if (ob->groupId() >= 0) {
                    if (auto g = groups.find(ob->groupId()); g != groups.end()) {
                        if (seen.insert(ob->groupId()).second) {
                            rects.push_back(g->second);
                            ids.push_back(nullptr);
                        }
                        continue;
                    }
                }
                rects.push_back(ob->Rect().Normalized());
                ids.push_back(ob->groupId() >= 0 ? nullptr : ob.get());
            }
            return rects;
        },
        [page](uint64_t since, vx::route::CRouter::MovedObstacles& out) {
            std::vector<CHyperOb*> moved;
            if (!page->PlacementChangesSince(since, moved)) return false;
            out.clear();
            out.reserve(moved.size());
            for (CHyperOb* ob : moved) {
                // A group member's move changes its group's rectangle.
                if (ob->IsLine() || ob->groupId() >= 0) return false;
                out.emplace_back(ob, ob->Rect().Normalized());
            }
            return true;
        });

    const CSnapPoint* p1 = SnapPointOf(1);
    const CSnapPoint* p0 = SnapPointOf(0);
    // The route runs from end 1 to end 0. An attached end passes its snap point's type, a free end
    // passes kFreeEnd.
    const vx::route::RouteEnd s{EndAt(1), p1 ? p1->SafeType() : vx::route::kFreeEnd};
    const vx::route::RouteEnd e{EndAt(0), p0 ? p0->SafeType() : vx::route::kFreeEnd};
    const uint32_t both = CHyperPage::kSnapToGrid | CHyperPage::kSnapToCentre;
    // Snapping to centres applies only when both grid flags are set.
    const bool toCentre = (page->gridFlags & both) == both;
    vx::route::RouteResult r = router.Route(s, e, snap ? snap->gridOffset : 0, toCentre);
    // A result with fewer than 2 or more than kMaxPoints points is dropped and the old path stays.
    if (r.points.size() < 2 || r.points.size() > kMaxPoints) return;
    // The ends stay exactly where they hang, whatever the router did.
    r.points.front() = e.at;
    r.points.back() = s.at;
    // The area is invalidated before and after the new points so that both the old and the new
    // path get repainted.
    Invalidate(nullptr);
    SetPagePoints(r.points);
    lastRouteKind_ = r.kind;
    ++routeCount_;
    Invalidate(nullptr);
}

void CConnectL0::Update(int recalc, int hint) {
    if (!GetTracker()) EnsureTracker();
    if (CanResize()) RecalcBounds(true);
    CBasePolyOb::Update(recalc, hint);
    // Routing is skipped inside a route, for recalc 0 or 2, for unrouted connectors, without a
    // page, while the page loads, and inside a group.
    if (routing_ || recalc == 0 || recalc == 2 || !IsRouted() || !view_ || view_->loading ||
        groupId() >= 0)
        return;
    // While the user edits vertices by hand the connector keeps its path.
    if (const CViewLink* link = view_->link(); link && link->IsEditingPoints()) return;
    RefreshAttachColour();
    // The snap point passed is that of end 0 when end 0 is attached, otherwise that of end 1,
    // which may be null.
    Reroute(SnapPointOf(conn_.ends[0].IsAttached() ? 0 : 1));
    // The path changed: the handles and repaint area follow, without
    // routing again.
    const bool was = routing_;
    routing_ = true;
    CBasePolyOb::Update(recalc, hint);
    routing_ = was;
}

void CConnectL0::RecalcHandles() {
    CObTracker* t = GetTracker();
    if (!t) return;
    // While the page loads, only resizeRect is updated. Otherwise the bounds are recalculated, the
    // ends re-snapped (with a repaint if they moved), and the visit mark and current handle
    // cleared.
    if (!view_ || !view_->loading) {
        RecalcBounds(true);
        if (conn_.Resnap(false)) Invalidate(nullptr);
        conn_.visitedMark = 0;
        t->currentHandle = -1;
    }
    t->resizeRect = t->rect;
}

int CConnectL0::HitTest(int x, int y) {
    const int hit = CBasePolyOb::HitTest(x, y);
    // Handle hits win on a resizable connector; an inside or empty base result is settled by the
    // path itself.
    if (hit != vx::kHitInside && hit != vx::kHitNone && CanResize()) return hit;
    // The path decides, also just outside a rectangle one unit high or wide.
    return HitBody(x, y, vx::kHitInside);
}

bool CConnectL0::IntersectsRect(const CRect& rIn) const {
    // Without vertices the base rectangle test decides.
    if (outline_.empty()) return CBasePolyOb::IntersectsRect(rIn);
    CRect r = rIn.Normalized();
    // Growing by one unit counts a path lying exactly on an edge of the rectangle.
    r.InflateRect(1, 1);
    const CPoint c = CentreOf();
    std::vector<CPoint> pts;
    pts.reserve(outline_.size());
    for (const CPoint& p : outline_) pts.emplace_back(vx::AddSat(c.x, p.x), vx::AddSat(c.y, p.y));
    for (const CPoint& p : pts)
        if (Holds(r, p)) return true;
    const CPoint corners[4] = {r.TopLeft(), CPoint(r.right, r.top), r.BottomRight(),
                               CPoint(r.left, r.bottom)};
    // No vertex lies inside, so the rectangle meets the path only where a segment crosses one of
    // its four edges. A single-vertex path has no segments and yields false.
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        for (int k = 0; k < 4; ++k)
            if (SegmentsCross(pts[i], pts[i + 1], corners[k], corners[(k + 1) % 4])) return true;
    return false;
}

void CConnectL0::DrawShape(CDC& dc) {
    if (drawingSuppressed_) return;
    CBasePolyOb::DrawShape(dc);
}

CRect CConnectL0::EndMarker(int k) const {
    const CObTracker* t = GetTracker();
    if (!t || outline_.empty()) return {};
    // A fixed number of pixels at any zoom.
    const int zoom = view_ && view_->link() ? std::max(1, view_->link()->Zoom()) : 100;
    // The marker size in page units is handleSize·100/zoom, at least 1, with zoom taken as 100
    // when there is no view. handleSize 7 at zoom 200 gives 3, spanning p-1 to p+2.
    const int size = std::max(1, t->handleSize * 100 / zoom);
    const CPoint p = EndAt(k);
    return CRect(vx::SubSat(p.x, size / 2), vx::SubSat(p.y, size / 2), vx::AddSat(p.x, size - size / 2),
                 vx::AddSat(p.y, size - size / 2));
}

void CConnectL0::DrawTracker(CDC& dc) {
    const CObTracker* t = GetTracker();
    if (!t || outline_.empty()) return;
    // Clear bit 0x80 fills the markers black, a set bit fills them white; both get a black frame.
    const bool dominant = (t->style & 0x80) == 0;
    for (int k = 0; k < 2; ++k) {
        const CRect m = EndMarker(k);
        dc.FillSolidRect(m, dominant ? vx::RGB(0, 0, 0) : vx::RGB(255, 255, 255));
        dc.FrameRect(m, vx::RGB(0, 0, 0));
    }
}

int CConnectL0::GetCursorAt(int x, int y) {
    for (int k = 0; k < 2; ++k)
        if (EndMarker(k).PtInRect(CPoint(x, y))) return kHotSpotCursor;
    return C1DOb::GetCursorAt(x, y);
}

void CConnectL0::ApplyViewDefaults() {
    SetRect(CRect(50, 50, 100, 100));
    GetTracker()->unrotatedRect = Rect();
    // The default vertices sit 25 units either way of the centre, the first down-right and the
    // last up-left.
    if (outline_.empty()) outline_ = {CPoint(25, 25), CPoint(-25, -25)};
    C1DOb::ApplyViewDefaults();
}

void CConnectL0::CopyFrom(const CHyperOb& other) {
    if (this == &other) return;
    CBasePolyOb::CopyFrom(other);
    if (const auto* o = DynamicDowncast<CConnectL0>(&other)) {
        // These two fields are copied only from another connector.
        freeEndAllowance_ = o->freeEndAllowance_;
        drawingSuppressed_ = o->drawingSuppressed_;
    }
}

void CConnectL0::Serialize(CArchive& ar) {
    // The order base, poly, connector must match between writing and reading.
    SerializeBase(ar);
    SerializePoly(ar);
    SerializeConnector(ar);
}

void CConnectL0::SerializeConnector(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteVersion(0);
        ar.WriteInt32(attachColour_);
        return;
    }
    // A negative version read leaves attachColour_ as it was.
    if (ar.ReadVersion(GetClass()) >= 0) attachColour_ = ar.ReadInt32();
}

void CConnectL0::Dump(CDumpContext& dc) const {
    CBasePolyOb::Dump(dc);
    dc.Field("ends", CRect(EndAt(0).x, EndAt(0).y, EndAt(1).x, EndAt(1).y));
}

// ---- CConnectOb ----

const std::array<CHyperDrawOb::Choice, 3> CConnectOb::kAlignChoices = {
    {{"0 - Left", kLeft}, {"1 - Center", kCentre}, {"2 - Right", kRight}}};

CPoint CConnectOb::LabelAnchor() const {
    if (outline_.empty()) return CentreOf();
    const CPoint c = CentreOf();
    const size_t n = outline_.size();
    if (n == 1) return CPoint(vx::AddSat(c.x, outline_[0].x), vx::AddSat(c.y, outline_[0].y));
    // Each segment length is truncated to an integer before it is added to the total.
    int64_t total = 0;
    for (size_t i = 0; i + 1 < n; ++i)
        total += int64_t(std::hypot(double(outline_[i + 1].x) - outline_[i].x,
                                    double(outline_[i + 1].y) - outline_[i].y));
    int64_t sum = 0;
    // This starts at the last segment, which is kept when no running sum passes half the total
    // (for example when every segment has zero length).
    size_t seg = n - 2;
    for (size_t i = 0; i + 1 < n; ++i) {
        sum += int64_t(std::hypot(double(outline_[i + 1].x) - outline_[i].x,
                                  double(outline_[i + 1].y) - outline_[i].y));
        // The anchor is the midpoint of the first segment where the running length passes half.
        // For (0,0),(10,0),(10,30) the lengths are 10 and 30, so the total is 40; after segment 0,
        // 20 > 40 fails, and after segment 1, 80 > 40 picks segment 1, whose midpoint (10,15) is
        // then offset by the centre.
        if (2 * sum > total) {
            seg = i;
            break;
        }
    }
    const int64_t mx = (int64_t(outline_[seg].x) + outline_[seg + 1].x) / 2;
    const int64_t my = (int64_t(outline_[seg].y) + outline_[seg + 1].y) / 2;
    return CPoint(vx::AddSat(c.x, mx), vx::AddSat(c.y, my));
}

CRect CConnectOb::LabelRect() const {
    // Empty text or no measuring surface gives an empty rectangle, which every caller treats as
    // having no label.
    if (text_.empty() || !CanMeasureText()) return CRect();
    CPainterDC dc(&MeasureSurface());
    LOGFONT lf = GetLogFont(true);
    // The label is measured and drawn unrotated, whatever the font's angle.
    lf.lfEscapement = lf.lfOrientation = 0;
    dc.SaveDC();
    dc.SelectObject(CFont(lf));
    // A fixed wrapping width: the label keeps its lines whatever the path's
    // extent (a vertical connector is 1 unit wide).
    CRect r(0, 0, kLabelWrapWidth, 0);
    dc.DrawText(text_, r, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT | AlignFormat(alignment_));
    dc.RestoreDC(-1);
    const CPoint p = LabelAnchor();
    const int w = r.Width(), h = r.Height();
    // The odd unit goes to the right and bottom: width 81 spans from p.x-40 to p.x+41.
    return CRect(vx::SubSat(p.x, w / 2), vx::SubSat(p.y, h / 2), vx::AddSat(p.x, w - w / 2),
                 vx::AddSat(p.y, h - h / 2));
}

void CConnectOb::Update(int recalc, int hint) {
    // The label is measured before the update because the path, and with it the label, may move.
    const CRect before = LabelRect();
    CConnectL0::Update(recalc, hint);
    if (!view_) return;
    // The label may lie outside the path's rectangle.
    if (!before.IsRectEmpty()) view_->Invalidate(before);
    const CRect after = LabelRect();
    if (!after.IsRectEmpty()) view_->Invalidate(after);
}

int CConnectOb::HitTest(int x, int y) {
    const int hit = CConnectL0::HitTest(x, y);
    if (hit != vx::kHitNone) return hit;
    const CRect label = LabelRect();
    // Outside the path, the label's rectangle also counts as an inside hit.
    return (!label.IsRectEmpty() && label.PtInRect(CPoint(x, y))) ? vx::kHitInside : vx::kHitNone;
}

CRect CConnectOb::GetInvalidRect(CDC* dc) {
    CRect r = CConnectL0::GetInvalidRect(dc);
    const CRect label = LabelRect();
    if (!label.IsRectEmpty()) r.UnionRect(r, label);
    return r;
}

int CConnectOb::GetEditStyle() const {
    // Any alignment other than left or right edits as centred.
    switch (alignment_) {
        case kLeft:
            return 0;
        case kRight:
            return 2;
        default:
            return 1;
    }
}

void CConnectOb::DrawLabel(CDC& dc) {
    const CRect r = LabelRect();
    if (r.IsRectEmpty()) return;
    // The label's rectangle is recorded as text rectangle 0 before drawing.
    setTextRect(0, r);
    LOGFONT lf = GetLogFont(true);
    lf.lfEscapement = lf.lfOrientation = 0;
    dc.SaveDC();
    // Filling with the page colour hides the path under the label.
    dc.FillSolidRect(r, GetPageColor());
    dc.SelectObject(CFont(lf));
    dc.SetTextColor(GetForeColor());
    dc.SetBkMode(TRANSPARENT);
    CRect t = r;
    dc.DrawText(text_, t, DT_WORDBREAK | DT_NOPREFIX | AlignFormat(alignment_));
    dc.RestoreDC(-1);
}

void CConnectOb::DrawShape(CDC& dc) {
    if (drawingSuppressed()) return;
    CConnectL0::DrawShape(dc);
    // The label is drawn at the page's scale at every zoom (no off-screen
    // copy below 100 percent).
    if (!text_.empty()) DrawLabel(dc);
}

void CConnectOb::ApplyViewDefaults() {
    CConnectL0::ApplyViewDefaults();
    // The alignment is taken from the view's drawing defaults only when they are enabled.
    if (const CDrawDefaults* d = view_ && view_->link() ? view_->link()->DrawDefaults() : nullptr;
        d && d->enabled)
        alignment_ = d->textAlignment;
}

std::unique_ptr<CPropOb> CConnectOb::CreateProperty(int id, bool withChoices) {
    switch (id) {
        case P::kText:
            // The text is edited as a plain string item.
            return std::make_unique<CPropStr>(id, &text_);
        case P::kAlignment: {
            auto item = std::make_unique<CPropCombo>(id, &alignment_);
            if (withChoices)
                for (const auto& c : kAlignChoices) item->AddChoice(c.text, c.value);
            return item;
        }
        default:
            return CConnectL0::CreateProperty(id, withChoices);
    }
}

void CConnectOb::AddProperties(CPropList& list, bool withChoices) {
    CConnectL0::AddProperties(list, withChoices);
    AddProperty(list, P::kText, withChoices);
    AddProperty(list, P::kAlignment, withChoices);
}

void CConnectOb::CopyFrom(const CHyperOb& other) {
    if (this == &other) return;
    CConnectL0::CopyFrom(other);
    if (const auto* o = DynamicDowncast<CConnectOb>(&other)) {
        text_ = o->text_;
        alignment_ = o->alignment_;
    }
}

void CConnectOb::Serialize(CArchive& ar) {
    CConnectL0::Serialize(ar);
    SerializeLabel(ar);
}

void CConnectOb::SerializeLabel(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteVersion(0);
        ar.WriteString(text_);
        ar.WriteInt32(alignment_);
        font().Serialize(ar);
        ar.WriteInt32(foreColorField());
        return;
    }
    // A negative version read leaves the label fields as they were.
    if (ar.ReadVersion(GetClass()) < 0) return;
    text_ = ar.ReadString();
    alignment_ = ar.ReadInt32();
    // Reading must follow the write order above: text, alignment, font, then colour.
    font().Serialize(ar);
    SetForeColor(ar.ReadInt32());
}

void CConnectOb::Dump(CDumpContext& dc) const {
    CConnectL0::Dump(dc);
    dc.Field("Text", text_);
    dc.Field("Alignment", int64_t(alignment_));
}
