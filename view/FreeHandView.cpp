/*
 * Adds freehand strokes and multi-part polyline chains to the edit view. ChooseInteraction starts
 * a CFreehandStroke or a CPolylineChain before CHyperView's own press rules get a turn. The query
 * methods (stroke, CreatingStep, CreateAnchor, partCount) look at the active interaction through
 * dynamic_cast, so they return empty values when no interaction of that kind runs. freehandMode_
 * is the view's only state of its own: the command toggles it, and together with the current tool
 * it decides the cursor and whether a press starts a stroke.
 */
#include "view/FreeHandView.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

#include "command/CommandIds.h"
#include "model/HyperPage.h"
#include "view/interact/FreehandStroke.h"
#include "view/interact/PolylineChain.h"

using vx::interact::CFreehandStroke;
using vx::interact::CPolylineChain;

// The command's UI handler enables and checks it only in edit mode, so outside edit mode it shows
// unchecked even while freehandMode_ is set.
CFreeHandView::CFreeHandView(QWidget* parent) : CHyperView(parent) {
    commands_.On(
        vx::cmd::kFreehandMode, [this] { SetFreehandMode(!freehandMode_); },
        [this](CCmdUI& ui) {
            ui.Enable(IsEditMode());
            ui.SetCheck(IsEditMode() && freehandMode_);
        });
    // Picking another tool ends a chain with what was drawn.
    connect(this, &CHyperView::toolChanged, this, [this](int tool) {
        // chain() is null when no chain runs, so a tool change then does nothing; switching to the
        // chain's own tool leaves the chain running.
        if (CPolylineChain* c = chain(); c && tool != c->tool()) FinishInteraction();
    });
}

CFreeHandView::~CFreeHandView() = default;

void CFreeHandView::SetFreehandMode(bool on) {
    freehandMode_ = on;
    // Turning the mode off gives the arrow directly rather than DrawingCursor, even while the
    // freehand tool is current.
    viewport()->setCursor(on ? DrawingCursor() : QCursor(Qt::ArrowCursor));
}

QCursor CFreeHandView::DrawingCursor() const {
    if (freehandMode_ || CurrentTool() == vx::tool::kFreehand) return PenCursor();
    return CHyperView::DrawingCursor();
}

const QCursor& CFreeHandView::PenCursor() {
    // The lambda runs on the first call only, and every view shares the result; the hot spot (1,
    // 31) is the tip, the first point of the body polygon.
    static const QCursor cursor = [] {
        // A pencil leaning right, drawn once: white body, black outline,
        // its tip at the bottom left.
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const QPolygonF body({QPointF(1, 31), QPointF(4, 22), QPointF(22, 4), QPointF(28, 10), QPointF(10, 28)});
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(Qt::white);
        p.drawPolygon(body);
        p.drawLine(QPointF(4, 22), QPointF(10, 28));
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygonF({QPointF(1, 31), QPointF(2.5, 26.5), QPointF(5.5, 29.5)}));
        return QCursor(pixmap, 1, 31);
    }();
    return cursor;
}

bool CFreeHandView::StartsStroke() const {
    return IsEditMode() && page() && (freehandMode_ || CurrentTool() == vx::tool::kFreehand);
}

// An Alt press skips both of this view's interactions and goes to CHyperView; when both could
// start, a stroke wins over a chain.
std::unique_ptr<vx::interact::CInteraction> CFreeHandView::ChooseInteraction(const vx::interact::Input& in) {
    if (!in.alt()) {
        if (StartsStroke()) return std::make_unique<CFreehandStroke>(*this, in.client);
        if (IsEditMode() && page() && IsMultiPartTool(CurrentTool()))
            return std::make_unique<CPolylineChain>(*this, in.client, CurrentTool());
    }
    return CHyperView::ChooseInteraction(in);
}

// Example: a usable rect with left 10 and right 110 clamps x to 10..109, because right is
// exclusive; max keeps the upper bound from falling below the lower one, which std::clamp needs.
// An empty rect returns the point unchanged.
CPoint CFreeHandView::LimitToUsable(CPoint client) const {
    CRect u = GetUsableRect(true);
    PageToClient(u);
    u.NormalizeRect();
    if (u.IsRectEmpty()) return client;
    client.x = std::clamp(client.x, u.left, std::max(u.left, u.right - 1));
    client.y = std::clamp(client.y, u.top, std::max(u.top, u.bottom - 1));
    return client;
}

bool CFreeHandView::IsDrawingStroke() const {
    return dynamic_cast<const CFreehandStroke*>(activeInteraction()) != nullptr;
}

// With no stroke running, the function-static empty vector is returned, so callers can always read
// through the reference.
const std::vector<CPoint>& CFreeHandView::stroke() const {
    static const std::vector<CPoint> none;
    const auto* s = dynamic_cast<const CFreehandStroke*>(activeInteraction());
    return s ? s->points() : none;
}

CPolylineChain* CFreeHandView::chain() const { return dynamic_cast<CPolylineChain*>(activeInteraction()); }

// Example: a chain that has just started with no parts gives 1, so the value is already non-zero
// before the first part is drawn.
int CFreeHandView::CreatingStep() const {
    const CPolylineChain* c = chain();
    return c ? int(c->partCount()) + 1 : 0;
}

CPoint CFreeHandView::CreateAnchor() const {
    const CPolylineChain* c = chain();
    return c ? c->anchor() : CPoint();
}

size_t CFreeHandView::partCount() const {
    const CPolylineChain* c = chain();
    return c ? c->partCount() : 0;
}

// Does nothing unless the active interaction is a chain, so a running freehand stroke is not ended
// here.
void CFreeHandView::FinishParts() {
    if (chain()) FinishInteraction();
}

// Like FinishParts, this leaves any other active interaction alone.
void CFreeHandView::CancelParts() {
    if (chain()) CancelInteraction();
}
