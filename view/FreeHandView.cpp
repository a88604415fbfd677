#include "view/FreeHandView.h"

#include <algorithm>

#include "command/CommandIds.h"
#include "model/HyperPage.h"
#include "view/interact/FreehandStroke.h"
#include "view/interact/PolylineChain.h"

using vx::interact::CFreehandStroke;
using vx::interact::CPolylineChain;

CFreeHandView::CFreeHandView(QWidget* parent) : CHyperView(parent) {
    commands_.On(
        vx::cmd::kFreehandMode, [this] { SetFreehandMode(!freehandMode_); },
        [this](CCmdUI& ui) {
            ui.Enable(IsEditMode());
            ui.SetCheck(IsEditMode() && freehandMode_);
        });
    // Picking another tool ends a chain with what was drawn.
    connect(this, &CHyperView::toolChanged, this, [this](int tool) {
        if (CPolylineChain* c = chain(); c && tool != c->tool()) FinishInteraction();
    });
}

CFreeHandView::~CFreeHandView() = default;

void CFreeHandView::SetFreehandMode(bool on) {
    freehandMode_ = on;
    viewport()->setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
}

bool CFreeHandView::StartsStroke() const {
    return IsEditMode() && page() && (freehandMode_ || CurrentTool() == vx::tool::kFreehand);
}

std::unique_ptr<vx::interact::CInteraction> CFreeHandView::ChooseInteraction(const vx::interact::Input& in) {
    if (!in.alt()) {
        if (StartsStroke()) return std::make_unique<CFreehandStroke>(*this, in.client);
        if (IsEditMode() && page() && IsMultiPartTool(CurrentTool()))
            return std::make_unique<CPolylineChain>(*this, in.client, CurrentTool());
    }
    return CHyperView::ChooseInteraction(in);
}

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

const std::vector<CPoint>& CFreeHandView::stroke() const {
    static const std::vector<CPoint> none;
    const auto* s = dynamic_cast<const CFreehandStroke*>(activeInteraction());
    return s ? s->points() : none;
}

CPolylineChain* CFreeHandView::chain() const { return dynamic_cast<CPolylineChain*>(activeInteraction()); }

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

void CFreeHandView::FinishParts() {
    if (chain()) FinishInteraction();
}

void CFreeHandView::CancelParts() {
    if (chain()) CancelInteraction();
}
