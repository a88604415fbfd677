#include "view/PagePainter.h"

#include <vector>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "model/HyperPage.h"
#include "model/HyperViewOb.h"
#include "model/SnapList.h"
#include "platform/PainterDC.h"

namespace {

int Zoomed(int v, int zoom) { return int(int64_t(v) * zoom / 100); }

}  // namespace

CPrintColourScope::CPrintColourScope(CHyperViewOb* ob) : ob_(ob) {
    if (ob_) saved_ = std::exchange(ob_->color, vx::RGB(255, 255, 255));
}

CPrintColourScope::~CPrintColourScope() {
    if (ob_) ob_->color = saved_;
}

bool CPagePainter::Scrolls() const { return page_.pageObject() && page_.pageObject()->scrollBars != 0; }

CSize CPagePainter::PageSize() const {
    const CHyperViewOb* ob = page_.pageObject();
    return ob ? CSize(ob->scrollWidth, ob->scrollHeight) : CSize();
}

void CPagePainter::PrepareScreenDC(CDC& dc, const CPaintContext& ctx) const {
    dc.SetMapMode(MM_ANISOTROPIC);
    const bool scrolls = Scrolls();
    const int zoom = scrolls ? std::max(1, ctx.zoom) : 100;
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(zoom, zoom);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(scrolls ? CPoint(-ctx.scroll.x, -ctx.scroll.y) : CPoint());
}

double CPagePainter::PrintScale(const std::optional<double>& jobScale) const {
    if (jobScale && std::isfinite(*jobScale) && *jobScale > 0) return *jobScale;
    return page_.pageObject() ? page_.pageObject()->EffectivePrintScale() : 1.0;
}

void CPagePainter::PreparePrintDC(CDC& dc, const std::optional<double>& jobScale) const {
    const double scale = PrintScale(jobScale);
    const int px = dc.GetDeviceCaps(LOGPIXELSX), py = dc.GetDeviceCaps(LOGPIXELSY);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(kScreenDpi, kScreenDpi);
    const int vx = std::max(1, int(std::floor(px * scale + 0.5)));
    const int vy = std::max(1, int(std::floor(py * scale + 0.5)));
    dc.SetViewportExt(vx, vy);
}

void CPagePainter::EraseBackground(CDC& dc) const {
    const CHyperViewOb* ob = page_.pageObject();
    if (!ob) return;
    CRect box;
    dc.GetClipBox(box);
    const CBrush old = dc.SelectObject(CBrush(ob->GetColor()));
    dc.PatBlt(box.left, box.top, box.Width(), box.Height(), PATCOPY);
    dc.SelectObject(old);
}

void CPagePainter::ShadeBeyondPage(CDC& dc, const CPaintContext& ctx) const {
    if (!Scrolls()) return;
    const int zoom = std::max(1, ctx.zoom);
    const CSize size = PageSize();
    const CPoint oldOrg = dc.OffsetViewportOrg(-ctx.scroll.x, -ctx.scroll.y);
    CRect clip;
    dc.GetClipBox(clip);
    const int right = Zoomed(size.cx, zoom) + 1, bottom = Zoomed(size.cy, zoom) + 1;
    if (clip.right > right) dc.FillSolidRect(CRect(std::max(clip.left, right), clip.top, clip.right, clip.bottom), kBeyondPageColor);
    if (clip.bottom > bottom)
        dc.FillSolidRect(CRect(clip.left, std::max(clip.top, bottom), std::min(clip.right, right), clip.bottom),
                         kBeyondPageColor);
    dc.SetViewportOrg(oldOrg);
}

void CPagePainter::DrawGrid(CDC& dc, const CPaintContext& ctx) const {
    if (!page_.editMode || !page_.pageObject()) return;
    const bool show = (page_.gridFlags & CHyperPage::kShowGrid) != 0;
    const int gw = show ? page_.gridSpacing.cx : 1;
    const int gh = show ? page_.gridSpacing.cy : 1;
    if (gw <= 1 || gh <= 1) return;

    const bool scrolls = Scrolls();
    const int zoom = scrolls ? std::max(1, ctx.zoom) : 100;
    CSize pageSize = ctx.client;
    CPoint oldOrg;
    if (scrolls) {
        pageSize = PageSize();
        oldOrg = dc.OffsetViewportOrg(-ctx.scroll.x, -ctx.scroll.y);
    } else {
        oldOrg = dc.GetViewportOrg();
    }
    CRect clip;
    dc.GetClipBox(clip);

    // Grid dots: the clipping box in page units, grown by a grid step and
    // started on grid lines.
    if (Zoomed(gw, zoom) > 4 && Zoomed(gh, zoom) > 4) {
        CRect box(int(int64_t(clip.left) * 100 / zoom), int(int64_t(clip.top) * 100 / zoom),
                  int(int64_t(clip.right) * 100 / zoom), int(int64_t(clip.bottom) * 100 / zoom));
        box.InflateRect(gw, gh);
        box.left -= box.left % gw;
        box.top -= box.top % gh;
        // No dots beyond a scrolling page's edges: there is no room there.
        if (scrolls) {
            box.right = std::min(box.right, pageSize.cx);
            box.bottom = std::min(box.bottom, pageSize.cy);
        }
        const int oldRop = dc.SetROP2(R2_NOT);
        const int64_t sx = int64_t(box.left) * zoom, sy = int64_t(box.top) * zoom;
        const int64_t stepX = int64_t(gw) * zoom, stepY = int64_t(gh) * zoom;
        std::vector<CPoint> dots;
        for (int64_t y = sy; y <= int64_t(box.bottom) * zoom; y += stepY)
            for (int64_t x = sx; x <= int64_t(box.right) * zoom; x += stepX) dots.emplace_back(int(x / 100), int(y / 100));
        dc.SetPixels(dots, 0);
        dc.SetROP2(oldRop);
    }

    const int oldBk = dc.SetBkMode(TRANSPARENT);
    const CRect& g = page_.guidelines;
    const CRect inner(Zoomed(g.left, zoom), Zoomed(g.top, zoom), Zoomed(pageSize.cx - g.right, zoom),
                      Zoomed(pageSize.cy - g.bottom, zoom));
    // Guidelines (blue) from the page's top and left to the visible area's
    // edge, or to the page's edge when that comes first.
    const int lineRight = scrolls ? std::min(clip.right, Zoomed(pageSize.cx, zoom)) : clip.right;
    const int lineBottom = scrolls ? std::min(clip.bottom, Zoomed(pageSize.cy, zoom)) : clip.bottom;
    CPen old = dc.SelectObject(CPen(PS_DOT, 1, kGuideColor));
    if (g.top > 0) dc.MoveTo(0, inner.top), dc.LineTo(lineRight, inner.top);
    if (g.bottom > 0) dc.MoveTo(0, inner.bottom), dc.LineTo(lineRight, inner.bottom);
    if (g.left > 0) dc.MoveTo(inner.left, 0), dc.LineTo(inner.left, lineBottom);
    if (g.right > 0) dc.MoveTo(inner.right, 0), dc.LineTo(inner.right, lineBottom);
    // The page's right and bottom edges (red).
    if (scrolls) {
        dc.SelectObject(CPen(PS_DOT, 1, kEdgeColor));
        const int right = Zoomed(pageSize.cx, zoom), bottom = Zoomed(pageSize.cy, zoom);
        dc.MoveTo(right, clip.top);
        dc.LineTo(right, clip.bottom);
        dc.MoveTo(clip.left, bottom);
        dc.LineTo(clip.right, bottom);
    }
    dc.SelectObject(old);
    dc.SetBkMode(oldBk);
    dc.SetViewportOrg(oldOrg);
}

namespace {

// Pages with fewer objects are walked: asking the index costs about as
// much. Checked builds ask it for every page, so that every test repainting
// a page compares its answer with the walk (below).
#ifdef NDEBUG
constexpr size_t kIndexFrom = 512;
#else
constexpr size_t kIndexFrom = 1;
constexpr size_t kCheckUpTo = 4000;
#endif

}  // namespace

bool CPagePainter::Reaches(CDC& dc, CHyperOb& ob, const CRect& clip, const CPaintContext& ctx, bool& draw) {
    CRect r = ob.GetInvalidRect(&dc);
    dc.LPtoDP(r);
    r.NormalizeRect();
    r.InflateRect(1, 1);
    draw = r.Intersects(clip);
    if (draw || ctx.handleReach < 0) return true;
    r.InflateRect(ctx.handleReach, ctx.handleReach);
    return r.Intersects(clip);
}

void CPagePainter::WalkPlan(CDC& dc, const CRect& clip, const CPaintContext& ctx, std::vector<Step>& plan) const {
    plan.clear();
    for (size_t i = page_.Count(); i-- > 0;) {
        CHyperOb* ob = page_.At(i);
        if (!ob->IsVisible()) continue;
        bool draw = false;
        if (Reaches(dc, *ob, clip, ctx, draw)) plan.push_back({ob, draw});
    }
}

bool CPagePainter::IndexPlan(CDC& dc, const CRect& clip, const CPaintContext& ctx, std::vector<Step>& plan) const {
    plan.clear();
#ifdef NDEBUG
    // Just after the page was handed a new list (an undo or redo of a big
    // edit) the places would be worked out for the whole page, and the
    // index filed again, which together cost more than one walk: this
    // repaint walks, and the index is asked again once the places are known.
    if (!page_.PlacesKnown()) return false;
#endif
    // The clip in page units, grown by the handles' reach and a few pixels
    // of rounding each way.
    CRect area = clip;
    const int reach = std::max(ctx.handleReach, 0) + 2;
    area.InflateRect(reach, reach);
    dc.DPtoLP(area);
    area.NormalizeRect();
    CSize pixels(4, 4);
    dc.DPtoLP(pixels);
    area.InflateRect(std::abs(pixels.cx) + 1, std::abs(pixels.cy) + 1);
    std::vector<CHyperOb*> found;
    page_.PaintCandidates(area, found);
    // Back to front, as the walk goes: by place, the back-most first.
    std::vector<std::pair<int64_t, CHyperOb*>> placed;
    placed.reserve(found.size());
    for (CHyperOb* ob : found) {
        int64_t place = 0;
        if (!page_.PlaceOf(ob, place)) return false;
        placed.emplace_back(place, ob);
    }
    std::sort(placed.begin(), placed.end(), std::greater<>());
    placed.erase(std::unique(placed.begin(), placed.end()), placed.end());
    if (ctx.handleReach >= 0) {
        for (const auto& [place, ob] : placed) {
            bool draw = false;
            if (ob->IsVisible() && Reaches(dc, *ob, clip, ctx, draw)) plan.push_back({ob, draw});
        }
        return true;
    }
    // Every visible object is listed: those the index does not offer are
    // off the clip. The page is walked for the list only, without measuring.
    size_t k = 0;
    for (size_t i = page_.Count(); i-- > 0;) {
        CHyperOb* ob = page_.At(i);
        const bool offered = k < placed.size() && placed[k].second == ob;
        if (offered) ++k;
        if (!ob->IsVisible()) continue;
        bool draw = false;
        if (offered) Reaches(dc, *ob, clip, ctx, draw);
        plan.push_back({ob, draw});
    }
    return k == placed.size();
}

std::vector<CHyperOb*> CPagePainter::DrawObjects(CDC& dc, const CRect& clip, const CPaintContext& ctx) const {
    const bool printing = dc.IsPrinting();
    std::vector<Step> plan;
    if (printing) {
        // Paper takes every object.
        for (size_t i = page_.Count(); i-- > 0;)
            if (CHyperOb* ob = page_.At(i); ob->IsVisible()) plan.push_back({ob, true});
    } else if (ctx.walkAll || page_.Count() < kIndexFrom || !IndexPlan(dc, clip, ctx, plan)) {
        // A window takes only the objects in its repaint area, which a big
        // page's paint index finds without measuring them all.
        WalkPlan(dc, clip, ctx, plan);
    } else {
#ifndef NDEBUG
        // Checked builds compare the index's plan with the walk over every
        // object it stands in for.
        if (page_.Count() <= kCheckUpTo) {
            std::vector<Step> walked;
            WalkPlan(dc, clip, ctx, walked);
            if (walked != plan) {
                size_t at = 0;
                while (at < walked.size() && at < plan.size() && walked[at] == plan[at]) ++at;
                const CHyperOb* ob = at < walked.size() ? walked[at].ob : plan[at].ob;
                const CRect r = const_cast<CHyperOb*>(ob)->GetInvalidRect(&dc);
                std::fprintf(stderr,
                             "paint index disagrees with the page walk at step %zu of %zu: %s (%s) at %d,%d,%d,%d, "
                             "clip %d,%d,%d,%d\n",
                             at, walked.size(), ob->GetCode().c_str(), ob->GetTypeName().c_str(), int(r.left),
                             int(r.top), int(r.right), int(r.bottom), int(clip.left), int(clip.top), int(clip.right),
                             int(clip.bottom));
                std::abort();
            }
        }
#endif
    }
    std::vector<CHyperOb*> drawn;
    drawn.reserve(plan.size());
    for (const Step& step : plan) {
        if (step.draw) {
            step.ob->Draw(dc);
            // The repaint area holds the snap points too (GetInvalidRect).
            if (ctx.zoom >= 50 && ctx.showSnapPoints && !printing && step.ob->GetSnapList(false))
                DrawSnapPoints(dc, *step.ob);
        }
        drawn.push_back(step.ob);
    }
    return drawn;
}

void CPagePainter::DrawSnapPoints(CDC& dc, CHyperOb& ob) const {
    CSnapList* list = ob.GetSnapList(false);
    if (!list || list->IsEmpty()) return;
    dc.SaveDC();
    // Squares are screen pixels whatever the zoom: draw in device units.
    std::vector<std::pair<CPoint, COLORREF>> points;
    for (size_t i = 0; i < list->Count(); ++i) {
        const CSnapPoint* sp = list->set().point(i);
        if (!sp) continue;
        COLORREF colour = -1;
        CPoint p = list->Position(*sp, &colour);
        dc.LPtoDP(p);
        points.emplace_back(p, colour);
    }
    dc.SetMapMode(MM_TEXT);
    dc.SetViewportOrg(0, 0);
    dc.SetWindowOrg(0, 0);
    dc.SetROP2(R2_COPYPEN);
    dc.SetBkMode(TRANSPARENT);
    for (const auto& [p, colour] : points) {
        const COLORREF c = colour != -1 ? colour : vx::RGB(0, 0, 255);
        dc.SelectObject(CPen(PS_SOLID, 0, c));
        dc.SelectObject(CBrush(vx::GetSysColor(vx::SysColor::Window)));
        dc.Rectangle(p.x - 2, p.y - 2, p.x + 3, p.y + 3);
        dc.MoveTo(p.x - 2, p.y);
        dc.LineTo(p.x + 3, p.y);
        dc.MoveTo(p.x, p.y - 2);
        dc.LineTo(p.x, p.y + 3);
    }
    dc.RestoreDC(-1);
}

void CPagePainter::PrintObjects(CDC& dc) const {
    const CPrintColourScope white(page_.pageObject());
    CPaintContext ctx;
    ctx.showSnapPoints = false;
    CRect clip;
    dc.GetClipBox(clip);
    DrawObjects(dc, clip, ctx);
}

CSize CPagePainter::PrintExtent() const {
    CSize size = PageSize();
    if (Scrolls() && size.cx > 0 && size.cy > 0) return size;
    CRect all;
    for (size_t i = 0; i < page_.Count(); ++i) all.UnionRect(all, page_.At(i)->GetInvalidRect(nullptr).Normalized());
    return CSize(std::max(1, all.right), std::max(1, all.bottom));
}

void CPagePainter::RenderAsPrinted(QPaintDevice* device, const std::optional<double>& jobScale) const {
    CPainterDC dc(device);
    dc.SetPrinting(true);
    RenderAsPrinted(dc, jobScale);
}

void CPagePainter::RenderAsPrinted(CDC& dc, const std::optional<double>& jobScale) const {
    dc.FillSolidRect(CRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)), vx::RGB(255, 255, 255));
    PreparePrintDC(dc, jobScale);
    PrintObjects(dc);
}
