/*
 * Shows a CHyperPage in a scrolling Qt widget and serves it as the page's link: setting a page or
 * document links the view to the page, and OnInitialUpdate sizes the scroll bars and enters the
 * view in a process-wide list of open views. Coordinates pass between client pixels and page units
 * through a DC prepared exactly as for painting, but only when the page object has scroll bars;
 * without them the two are the same and zoom stays at 100. Painting runs paintEvent, OnEraseBkgnd,
 * OnPrepareDC, OnDraw, and object drawing and grids go through CPagePainter. A tool map from tool
 * ids to registry classes is filled once, on first creation. Object queries append to the caller's
 * vector and return its new size.
 */
#include "view/HyperRunView.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <utility>

#include "command/CommandIds.h"
#include "model/Archive.h"
#include "model/HyperFrameOb.h"
#include "model/HyperOb.h"
#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"
#include "model/HyperViewOb.h"
#include "model/Object.h"
#include "platform/PainterDC.h"
#include "platform/QtConv.h"
#include "platform/Text.h"
#include "view/PageZoom.h"

namespace {

// Built on the first call; views enter it through Register in OnInitialUpdate and leave through
// Unregister in the destructor or in SetPage(nullptr).
std::vector<CHyperRunView*>& OpenViewList() {
    static std::vector<CHyperRunView*> views;
    return views;
}

// Gives a member a value for the rest of a scope and the old value back
// when the scope ends, also by an exception.
template <class T>
class CScopedValue {
public:
    // std::exchange stores the member's old value and sets the new one in the initialiser, so the
    // swap is complete before the body runs.
    CScopedValue(T& member, T value) : member_(member), saved_(std::exchange(member, value)) {}
    ~CScopedValue() { member_ = saved_; }
    // Copies are deleted so the saved value is written back exactly once.
    CScopedValue(const CScopedValue&) = delete;
    CScopedValue& operator=(const CScopedValue&) = delete;

private:
    T& member_;
    T saved_;
};

// The library's drawing tools: tool id and the class it creates.
struct ToolEntry {
    uint16_t id;
    const char* className;
};
// RegisterTools looks each class name up in the class registry and skips names it does not find;
// several tools may share one class, as kLine and kPolyline both create CLineOb.
constexpr ToolEntry kLibraryTools[] = {
    {vx::tool::kConnector, "CConnectOb"}, {vx::tool::kLine, "CLineOb"},
    {vx::tool::kPolyline, "CLineOb"},     {vx::tool::kFreehand, "CPolyLineOb"},
    {vx::tool::kBorder, "CBorderOb"},     {vx::tool::kArc, "CArcOb"},
    {vx::tool::kEllipse, "CCircleOb"},    {vx::tool::kFrame, "CRectOb"},
    {vx::tool::kText, "CTextOb"},         {vx::tool::kBitmap, "CBitmapOb"},
    {vx::tool::kHilite, "CHiliteOb"},
};

}  // namespace

CHyperRunView::CHyperRunView(QWidget* parent) : QAbstractScrollArea(parent) {
    // The viewport paints every pixel itself (OnEraseBkgnd clears the background), so Qt is told
    // not to fill it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    setFrameShape(QFrame::NoFrame);
    // Named for screen readers and for tools that find widgets by name.
    setAccessibleName(tr("Design page"));
    viewport()->setAccessibleName(tr("Page area"));
    horizontalScrollBar()->setAccessibleName(tr("Horizontal page scroll bar"));
    verticalScrollBar()->setAccessibleName(tr("Vertical page scroll bar"));
}

CHyperRunView::~CHyperRunView() {
    // Leaving the open-view list first means it never holds a pointer to a destroyed view.
    Unregister();
    // The page's link is cleared only while it still names this view, since another view may have
    // taken the page since.
    if (page_ && page_->link() == this) page_->setLink(nullptr);
}

const std::vector<CHyperRunView*>& CHyperRunView::OpenViews() { return OpenViewList(); }

void CHyperRunView::Register() {
    auto& all = OpenViewList();
    // OnInitialUpdate runs on every page load, so the check keeps the list free of duplicates.
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void CHyperRunView::Unregister() {
    auto& all = OpenViewList();
    // Erase-remove drops every entry for this view and does nothing when there is none.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void CHyperRunView::EnsureCreated() {
    if (created_) return;
    created_ = true;
    // The library tools are added only when the map is still empty, so if any tool was registered
    // before the first call, none of them are added.
    if (m_toolMap.empty()) RegisterTools();
}

void CHyperRunView::showEvent(QShowEvent* e) {
    EnsureCreated();
    QAbstractScrollArea::showEvent(e);
}

// ---- document and page ----

void CHyperRunView::SetDocument(CMyDoc* doc) {
    doc_ = doc;
    SetPage(doc ? &doc->mainPage() : nullptr);
}

void CHyperRunView::SetPage(CHyperPage* page) {
    // Same guard as in the destructor: the old page is unlinked only if it still points here.
    if (page_ && page_->link() == this) page_->setLink(nullptr);
    page_ = page;
    // With no page the view leaves the open-view list and repaints empty.
    if (!page_) {
        Unregister();
        viewport()->update();
        return;
    }
    page_->setLink(this);
    OnInitialUpdate();
}

bool CHyperRunView::IsEditMode() const { return page_ && page_->editMode; }

void CHyperRunView::SerializePage(CArchive& ar) {
    if (!page_) return;
    m_bSerializing = true;
    // Clears m_bSerializing when the scope ends, also when Serialize throws.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_bSerializing};
    page_->Serialize(ar);
    // After a load, a page without a page object gets a new one before it is relinked and the
    // scroll sizes are recomputed.
    if (!ar.IsStoring()) {
        if (!page_->pageObject()) CreateViewOb();
        page_->setLink(this);
        OnInitialUpdate();
    }
}

void CHyperRunView::OnInitialUpdate() {
    EnsureCreated();
    if (!page_) return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    viewport()->update();
    // Scroll sizes are zeroed first; the zoom clamp below depends on the page object's scroll
    // size.
    SetScrollSizes(CSize(), CSize(), CSize());
    if (m_nZoom > MaxZoomLevel()) m_nZoom = MaxZoomLevel();
    // With scroll bars the extent is the zoomed page size; without them it is just the client
    // area, giving no scroll range.
    if (HasScrollBars()) SetPageSize(GetViewOb()->scrollWidth, GetViewOb()->scrollHeight);
    else SetScrollSizes(ClientSize(), CSize(), CSize());
    Register();
    // Each object records its current bounds as its starting state.
    for (size_t i = 0; i < page_->Count(); ++i) page_->At(i)->SaveBounds();
    // Pairs with the wait cursor set above.
    QGuiApplication::restoreOverrideCursor();
}

// ---- page object and page rectangle ----

CHyperViewOb* CHyperRunView::GetViewOb() const { return page_ ? page_->pageObject() : nullptr; }

CHyperViewOb* CHyperRunView::CreateViewOb() {
    if (!page_) return nullptr;
    page_->SetPageObject(CHyperPage::NewPageObject());
    return page_->pageObject();
}

bool CHyperRunView::HasScrollBars() const { return GetViewOb() && GetViewOb()->scrollBars != 0; }

// Without a page each guide margin defaults to 10.
CRect CHyperRunView::GetGuides() const { return page_ ? page_->guidelines : CRect(10, 10, 10, 10); }

// Example without scroll bars: a client of 800 by 600 and guides of 10 on every side give (10, 10,
// 790, 590); ClientToPage changes nothing there. With pageExtent and scroll bars the full scroll
// width and height are used instead.
CRect CHyperRunView::GetUsableRect(bool pageExtent) const {
    CRect r;
    if (pageExtent && HasScrollBars()) {
        r = CRect(0, 0, GetViewOb()->scrollWidth, GetViewOb()->scrollHeight);
    } else {
        const CSize c = ClientSize();
        r = CRect(0, 0, c.cx, c.cy);
        ClientToPage(r);
    }
    const CRect g = GetGuides();
    return CRect(r.left + g.left, r.top + g.top, r.right - g.right, r.bottom - g.bottom);
}

int CHyperRunView::GetGridWidth() const { return page_ ? page_->gridSpacing.cx : 10; }
int CHyperRunView::GetGridHeight() const { return page_ ? page_->gridSpacing.cy : 10; }
// These four getters return the grid spacing only while the grid is shown or snapping is on, and 1
// otherwise.
int CHyperRunView::GetDrawGridWidth() const { return IsShowGrid() ? GetGridWidth() : 1; }
int CHyperRunView::GetDrawGridHeight() const { return IsShowGrid() ? GetGridHeight() : 1; }
int CHyperRunView::GetSnapGridWidth() const { return IsSnapToGrid() ? GetGridWidth() : 1; }
int CHyperRunView::GetSnapGridHeight() const { return IsSnapToGrid() ? GetGridHeight() : 1; }
bool CHyperRunView::IsShowGrid() const { return page_ && (page_->gridFlags & CHyperPage::kShowGrid); }
bool CHyperRunView::IsSnapToGrid() const { return page_ && (page_->gridFlags & CHyperPage::kSnapToGrid); }

// Centre snapping needs the snap-to-grid flag as well as its own flag.
bool CHyperRunView::IsSnapToCenter() const {
    return page_ && (page_->gridFlags & CHyperPage::kSnapToGrid) && (page_->gridFlags & CHyperPage::kSnapToCentre);
}

const COLORREF* CHyperRunView::GetCustomColorTable() const { return page_ ? page_->customColors.data() : nullptr; }

// ---- tools ----

void CHyperRunView::RegisterTool(uint16_t toolId, const CClassInfo* objectClass) {
    // A null class is ignored; registering an id again replaces its class.
    if (objectClass) m_toolMap[toolId] = objectClass;
}

void CHyperRunView::RegisterTools() {
    const CClassRegistry& registry = CClassRegistry::Instance();
    for (const ToolEntry& t : kLibraryTools)
        if (const CClassInfo* info = registry.Find(t.className)) RegisterTool(t.id, info);
}

const CClassInfo* CHyperRunView::GetToolClass(uint16_t toolId) const {
    const auto it = m_toolMap.find(toolId);
    // Unknown tool ids give nullptr, which KindOfDrop and CreateRequestedObject treat as "no such
    // tool".
    return it == m_toolMap.end() ? nullptr : it->second;
}

// ---- coordinates ----

CPoint CHyperRunView::GetScrollPosition() const {
    // Scroll bar values, so in client pixels.
    return CPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

CSize CHyperRunView::ClientSize() const { return CSize(viewport()->width(), viewport()->height()); }

CPaintContext CHyperRunView::PaintContext() const {
    CPaintContext ctx;
    ctx.zoom = m_nZoom;
    ctx.scroll = GetScrollPosition();
    ctx.client = ClientSize();
    return ctx;
}

void CHyperRunView::OnPrepareDC(CDC& dc) const {
    if (!page_) return;
    const CPagePainter painter(*page_);
    // Printing prepares the DC for paper with no scroll context; the screen uses this view's zoom,
    // scroll position and client size.
    if (dc.IsPrinting()) painter.PreparePrintDC(dc, std::nullopt);
    else painter.PrepareScreenDC(dc, PaintContext());
}

// A fresh DC prepared as for painting is used for each conversion, so conversions match what is
// drawn; without scroll bars the point is left as it is.
void CHyperRunView::ClientToPage(CPoint& p) const {
    if (!HasScrollBars()) return;
    CDC dc;
    OnPrepareDC(dc);
    dc.DPtoLP(p);
}

void CHyperRunView::ClientToPage(CRect& r) const {
    if (!HasScrollBars()) return;
    CDC dc;
    OnPrepareDC(dc);
    dc.DPtoLP(r);
}

// Inverse of ClientToPage, under the same rule about scroll bars.
void CHyperRunView::PageToClient(CPoint& p) const {
    if (!HasScrollBars()) return;
    CDC dc;
    OnPrepareDC(dc);
    dc.LPtoDP(p);
}

void CHyperRunView::PageToClient(CRect& r) const {
    if (!HasScrollBars()) return;
    CDC dc;
    OnPrepareDC(dc);
    dc.LPtoDP(r);
}

// ---- zoom ----

int CHyperRunView::NextZoomLevel(int zoom) const { return vx::NextZoomLevel(m_zoomLevels, zoom); }
int CHyperRunView::PrevZoomLevel(int zoom) const { return vx::PrevZoomLevel(m_zoomLevels, zoom); }
int CHyperRunView::MinZoomLevel() const { return vx::MinZoomLevel(m_zoomLevels); }

int CHyperRunView::MaxZoomLevel() const {
    const CHyperViewOb* ob = GetViewOb();
    // Without a page object the limit is computed for a page of zero size.
    return vx::MaxZoomLevel(m_zoomLevels, ob ? ob->scrollWidth : 0, ob ? ob->scrollHeight : 0);
}

void CHyperRunView::SnapToGridValue(int& v, int g) { vx::SnapToGridValue(v, g); }

void CHyperRunView::SetPageSize(int width, int height) {
    const vx::ScrollSizes s =
        vx::ComputeScrollSizes(CSize(width, height), m_nZoom, ClientSize(), CSize(GetGridWidth(), GetGridHeight()));
    // Scroll sizes are applied only in edit mode or when the page object has scroll bars.
    if (IsEditMode() || HasScrollBars()) SetScrollSizes(s.total, s.page, s.line);
}

void CHyperRunView::SetScrollSizes(CSize total, CSize pageStep, CSize lineStep) {
    const CSize client = ClientSize();
    const bool scrolls = HasScrollBars();
    setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // The range is the part of the total that does not fit, never negative: a total of 2000 wide
    // in an 800-pixel client scrolls from 0 to 1200.
    h->setRange(0, std::max(0, total.cx - client.cx));
    v->setRange(0, std::max(0, total.cy - client.cy));
    // Steps are kept at least 1 even when zero sizes are passed, as OnInitialUpdate does.
    h->setPageStep(std::max(1, pageStep.cx));
    v->setPageStep(std::max(1, pageStep.cy));
    h->setSingleStep(std::max(1, lineStep.cx));
    v->setSingleStep(std::max(1, lineStep.cy));
}

void CHyperRunView::ScrollToPosition(CPoint pos) {
    horizontalScrollBar()->setValue(pos.x);
    verticalScrollBar()->setValue(pos.y);
}

// Returns the current zoom unchanged; the work is done in DoSetZoom.
int CHyperRunView::SetZoom(int, const CPoint*) { return m_nZoom; }

int CHyperRunView::ZoomToRect(const CRect&, double) { return m_nZoom; }

int CHyperRunView::DoSetZoom(int zoom, const CPoint* scrollPos) {
    CHyperViewOb* ob = GetViewOb();
    if (!ob) return m_nZoom;
    const int lo = MinZoomLevel(), hi = MaxZoomLevel();
    // A zoom out of range changes nothing and returns the nearest bound.
    if (zoom < lo) return lo;
    if (zoom > hi) return hi;
    // Any zoom other than 100 first turns scroll bars on in the page object, announced through
    // OnBeforePropertyChange, because zoom only works with scroll bars.
    if (!HasScrollBars() && zoom != 100) {
        OnBeforePropertyChange();
        ob->scrollBars = 1;
        ob->Update(0, 0);
    }
    const CSize client = ClientSize();
    if (HasScrollBars()) {
        // The new scroll position is computed from the old zoom, so it must come before m_nZoom is
        // overwritten.
        const CPoint pos = vx::ScrollForZoom(m_nZoom, zoom, GetScrollPosition(),
                                             scrollPos ? std::optional<CPoint>(*scrollPos) : std::nullopt, client,
                                             CSize(ob->scrollWidth, ob->scrollHeight), CSize(GetGridWidth(), GetGridHeight()));
        m_nZoom = zoom;
        SetPageSize(ob->scrollWidth, ob->scrollHeight);
        ScrollToPosition(pos);
    } else {
        // Reached only for a zoom of 100, since any other zoom turned scroll bars on above.
        m_nZoom = 100;
        ScrollToPosition(CPoint());
        SetPageSize(client.cx, client.cy);
    }
    emit zoomChanged(m_nZoom);
    viewport()->update();
    return m_nZoom;
}

int CHyperRunView::DoZoomToRect(const CRect& r, double factor) {
    // ZoomForRect returns both the zoom and the scroll position that frames the rectangle.
    const vx::ZoomTarget t = vx::ZoomForRect(m_nZoom, r, ClientSize(), factor, MinZoomLevel(), MaxZoomLevel());
    return DoSetZoom(t.zoom, &t.scroll);
}

// ---- painting ----

void CHyperRunView::OnEraseBkgnd(CDC& dc) {
    if (page_) CPagePainter(*page_).EraseBackground(dc);
}

void CHyperRunView::DrawGrid(CDC& dc) {
    if (page_) CPagePainter(*page_).DrawGrid(dc, PaintContext());
}

void CHyperRunView::OnDraw(CDC& dc) {
    CHyperViewOb* ob = GetViewOb();
    if (!ob) return;
    const bool printing = dc.IsPrinting();
    {
        // A page prints on white at zoom 100; both come back when the pass
        // ends, also when an object's drawing throws.
        const CPrintColourScope white(printing ? ob : nullptr);
        // Printing draws at zoom 100; the view's own zoom comes back when the block ends.
        const CScopedValue zoom(m_nZoom, printing ? 100 : m_nZoom);
        CRect clip;
        dc.GetClipBox(clip);
        // On screen the clip box is converted to client pixels before DrawView uses it.
        if (!printing) PageToClient(clip);
        DrawView(dc, clip);
    }
    if (printing) {
        CRgn area;
        // After printing, the clip is reset to the whole printable area of the device.
        area.CreateRectRgn(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        dc.SelectClipRgn(&area);
    }
}

// Draws nothing here.
void CHyperRunView::DrawView(CDC&, const CRect&) {}

namespace {
// Pixels a selected object's handles reach beyond its rectangle, with room
// to spare (the trackers' handles are 7 pixels).
constexpr int kHandleReach = 32;
}  // namespace

void CHyperRunView::DrawObjects(CDC& dc, const CRect& clip, bool showSnapPoints) {
    if (!page_) return;
    const CPagePainter painter(*page_);
    CPaintContext ctx = PaintContext();
    ctx.showSnapPoints = showSnapPoints;
    // Saved before m_bActive is forced to false for the object pass.
    const bool active = m_bActive;
    // Handles are a few pixels round the tracker rectangle, which lies in
    // the repaint rectangle: objects farther off need not be looked at.
    ctx.handleReach = kHandleReach;
    std::vector<CHyperOb*> drawn;
    {
        // Objects leave their handles to the pass below.
        const CScopedValue inactive(m_bActive, false);
        drawn = painter.DrawObjects(dc, clip, ctx);
    }
    // Handles are drawn only in an active view in edit mode, and never on paper.
    if (!active || !IsEditMode() || dc.IsPrinting()) return;
    for (CHyperOb* ob : drawn) {
        const CObTracker* t = ob->GetTracker();
        if (!t || !t->IsSelected()) continue;
        // Handles sit on the tracker rectangle and stick out of it by their
        // size in pixels; those of objects off the repaint area are not
        // drawn (a big selection has most of its handles off screen).
        CRect r = t->rect;
        // The tracker rectangle is in page units; it is moved to device pixels and grown by the
        // handle size plus 2 before it is tested against the clip.
        dc.LPtoDP(r);
        r.NormalizeRect();
        r.InflateRect(t->handleSize + 2, t->handleSize + 2);
        if (r.Intersects(clip)) ob->DrawTracker(dc);
    }
}

void CHyperRunView::RedrawObjectsFrom(CDC& dc, const CRect& r, int start) {
    if (!page_ || page_->Count() == 0 || r.IsRectEmpty()) return;
    std::vector<CHyperOb*> list;
    // A negative start counts as 0; only visible objects whose invalid rectangle meets r are kept.
    for (size_t i = size_t(std::max(0, start)); i < page_->Count(); ++i) {
        CHyperOb* ob = page_->At(i);
        if (ob->IsVisible() && ob->GetInvalidRect(&dc).Normalized().Intersects(r)) list.push_back(ob);
    }
    DrawObjectList(dc, r, list);
}

bool CHyperRunView::DrawObjectList(CDC& dc, const CRect& r, const std::vector<CHyperOb*>& list) {
    if (r.IsRectEmpty() || list.empty()) return false;
    // Drawn from the last entry to the first.
    for (size_t i = list.size(); i-- > 0;) list[i]->Draw(dc);
    return true;
}

void CHyperRunView::paintEvent(QPaintEvent* e) {
    QPainter painter(viewport());
    CPainterDC dc(&painter);
    const QRect u = e->rect();
    // Qt's right and bottom edges are inclusive, hence the +1.
    dc.IntersectClipRect(u.left(), u.top(), u.right() + 1, u.bottom() + 1);
    // The background is erased in a saved DC state, so the mapping that OnPrepareDC sets applies
    // only to drawing.
    dc.SaveDC();
    OnEraseBkgnd(dc);
    dc.RestoreDC(-1);
    OnPrepareDC(dc);
    OnDraw(dc);
}

void CHyperRunView::OnUpdate(const CRect* hint) {
    if (hint) viewport()->update(vx::ToQRect(hint->Normalized()));
    else viewport()->update();
}

void CHyperRunView::OnActivateView(bool active) {
    const bool changed = m_bActive != active;
    m_bActive = active;
    // Only edit mode repaints on activation, since handles are drawn only in an active view.
    if (changed && IsEditMode()) viewport()->update();
}

void CHyperRunView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    if (!page_) return;
    // Without scroll bars the extent follows the client size, so the ranges stay at zero.
    if (HasScrollBars()) SetPageSize(GetViewOb()->scrollWidth, GetViewOb()->scrollHeight);
    else SetScrollSizes(CSize(std::max(0, ClientSize().cx), std::max(0, ClientSize().cy)), CSize(), CSize());
}

// Painting reads the scroll bars' values, so any scroll just repaints the whole viewport.
void CHyperRunView::scrollContentsBy(int, int) { viewport()->update(); }

// ---- object queries ----

int CHyperRunView::GetObjectsInRect(std::vector<CHyperOb*>& out, const CRect& r, bool invalidRects) const {
    // The output is appended to, not cleared, so the count includes entries the caller already
    // had.
    if (page_)
        for (size_t i = 0; i < page_->Count(); ++i) {
            CHyperOb* ob = page_->At(i);
            CRect obr = (invalidRects ? ob->GetInvalidRect(nullptr) : ob->GetRect(nullptr)).Normalized();
            // An empty rectangle, such as a straight horizontal line's, is grown by 1 so it can
            // still meet r.
            if (obr.IsRectEmpty()) obr.InflateRect(1, 1);
            if (obr.Intersects(r.Normalized())) out.push_back(ob);
        }
    return int(out.size());
}

int CHyperRunView::GetGroupMembers(int groupId, std::vector<CHyperOb*>& out) const {
    if (page_)
        for (size_t i = 0; i < page_->Count(); ++i)
            if (page_->At(i)->groupId() == groupId) out.push_back(page_->At(i));
    return int(out.size());
}

int CHyperRunView::GetGroupedObjects(const std::vector<CHyperOb*>& source, std::vector<CHyperOb*>& out) const {
    for (CHyperOb* ob : source)
        if (ob && ob->groupId() >= 0) out.push_back(ob);
    return int(out.size());
}

int CHyperRunView::GetObjectsWithSnapPoints(std::vector<CHyperOb*>& out) const {
    if (page_)
        for (size_t i = page_->Count(); i-- > 0;)
            if (page_->At(i)->GetSnapList(false)) out.push_back(page_->At(i));
    return int(out.size());
}

int CHyperRunView::IndexOfObject(const std::vector<CHyperOb*>& list, const CHyperOb* ob) const {
    const auto it = std::find(list.begin(), list.end(), ob);
    // -1 when the object is not in the list.
    return it == list.end() ? -1 : int(it - list.begin());
}

CHyperBaseOb* CHyperRunView::FindObjectByCode(std::string_view code, const CClassInfo* objectClass) const {
    if (!page_) return nullptr;
    auto fits = [&](const CHyperBaseOb* ob) { return !objectClass || ob->IsKindOf(*objectClass); };
    // Outside edit mode an exact code match is tried first; then a case-insensitive search of the
    // objects, then the page object, then the document's frame object.
    if (!page_->editMode)
        if (CHyperOb* ob = page_->FindObjectByCode(code); ob && fits(ob)) return ob;
    if (CHyperOb* ob = page_->FindObjectByCodeNoCase(code, objectClass)) return ob;
    if (CHyperViewOb* vo = page_->pageObject(); vo && vx::EqualsNoCaseUtf8(vo->GetCode(), code) && fits(vo)) return vo;
    if (doc_)
        if (CHyperFrameOb* fo = doc_->frameObject(); fo && vx::EqualsNoCaseUtf8(fo->GetCode(), code) && fits(fo))
            return fo;
    return nullptr;
}

// ---- input ----

void CHyperRunView::OnPageMouseEvent(int, int, bool, bool, bool, bool) {}

bool CHyperRunView::IsAltOnly() const {
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    // Alt counts only while Shift is not held; other modifiers are ignored.
    return (m & Qt::AltModifier) && !(m & Qt::ShiftModifier);
}

void CHyperRunView::ShowContextMenu(QMenu* menu, CPoint clientPoint) {
    if (menu) menu->exec(viewport()->mapToGlobal(QPoint(clientPoint.x, clientPoint.y)));
}

// ---- CViewLink ----

void CHyperRunView::InvalidatePageRect(const CRect& r) {
    CRect d = r.Normalized();
    PageToClient(d);
    d.NormalizeRect();
    // Grown by 2 pixels so that rounding from the zoom does not leave edge pixels unpainted.
    d.InflateRect(2, 2);  // rounding of the zoom
    viewport()->update(vx::ToQRect(d));
}

void CHyperRunView::InvalidateAll() { viewport()->update(); }

void CHyperRunView::ReportPosition(const CRect& r) { emit positionReported(r.left, r.top, r.Width(), r.Height()); }

void CHyperRunView::RequestOpen(const std::string& path) { emit openRequested(vx::ToQString(path)); }

void CHyperRunView::OnPageSettingsChanged(bool recalc, int) {
    CHyperViewOb* ob = GetViewOb();
    if (!recalc || !ob) return;
    // Without scroll bars the view returns to zoom 100 at the origin with client-size extents and
    // emits no zoom change.
    if (!HasScrollBars()) {
        m_nZoom = 100;
        ScrollToPosition(CPoint());
        SetScrollSizes(ClientSize(), CSize(), CSize());
        return;
    }
    // The zoom is clamped to the new page size's limit before the scroll sizes are recomputed.
    m_nZoom = std::min(m_nZoom, MaxZoomLevel());
    SetPageSize(ob->scrollWidth, ob->scrollHeight);
    emit zoomChanged(m_nZoom);
}
