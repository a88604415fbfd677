// The edit view's input: mouse events, keys and the auto-scroll timer are
// handed to the active interaction (view/interact), or to the idle one and
// the press rules (view/HyperViewPress.cpp) when none runs; the feedback
// drawn over the page, the snap-point marker and the in-place text editor.
#include <QClipboard>
#include <QCursor>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "command/CommandIds.h"
#include "model/GroupInfo.h"
#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"
#include "model/SnapList.h"
#include "platform/LogFont.h"
#include "platform/QtConv.h"
#include "view/HyperView.h"
#include "view/InlineEditor.h"
#include "view/interact/Idle.h"

using vx::interact::CInteraction;
using vx::interact::Input;
using vx::interact::Step;

CPoint CHyperView::ToPage(CPoint client) const {
    ClientToPage(client);
    return client;
}

namespace {
// The edit-style bit of objects whose text has several lines.
constexpr int kEditWantReturn = 4096;
}  // namespace

QCursor CHyperView::DrawingCursor() const { return QCursor(Qt::CrossCursor); }

int CHyperView::HitCode(CHyperOb& ob, CPoint p) const {
    const int h = ob.HitTest(p.x, p.y);
    if (h >= 0 && h < vx::kHitInside && (!IsEditMode() || !CanResizeObject(ob))) return vx::kHitInside;
    return h;
}

CHyperOb* CHyperView::Resolve(vx::edit::CObjectRef& ref) const {
    return page() ? selection_.ResolveOne(*page(), ref) : nullptr;
}

int CHyperView::SetZoom(int zoom, const CPoint* scrollPos) {
    const int z = DoSetZoom(zoom, scrollPos);
    FollowInlineEditor();
    return z;
}

int CHyperView::ZoomToRect(const CRect& r, double factor) {
    const int z = DoZoomToRect(r, factor);
    FollowInlineEditor();
    return z;
}

// ---- the active interaction ----

void CHyperView::BeginInteraction(std::unique_ptr<CInteraction> i) {
    if (!i) return;
    active_ = std::move(i);
    if (active_->WantsAutoScroll())
        autoScrollTimer_.start(vx::edit::CAutoScroll::PeriodMs(GetGridWidth(), Zoom()));
    if (auto c = active_->Cursor()) viewport()->setCursor(*c);
}

void CHyperView::FinishInteraction() {
    autoScrollTimer_.stop();
    // No longer the active one while it applies its result (which may
    // start, or end, other things in the view).
    if (std::unique_ptr<CInteraction> done = std::move(active_)) done->Finish();
}

void CHyperView::CancelInteraction() {
    autoScrollTimer_.stop();
    if (std::unique_ptr<CInteraction> dropped = std::move(active_)) dropped->Cancel();
}

void CHyperView::Settle(Step step) {
    if (step == Step::kFinish) FinishInteraction();
    else if (step == Step::kCancel) CancelInteraction();
}

void CHyperView::Escape() {
    if (active_) CancelInteraction();
    else if (!CloseInlineEditor(false)) tools_->ReturnToSelect();
}

void CHyperView::OnAutoScrollTick() {
    if (!active_ || !active_->WantsAutoScroll()) {
        autoScrollTimer_.stop();
        return;
    }
    active_->Tick();
}

// ---- Qt events ----

Input CHyperView::InputOf(const QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    lastMods_ = e->modifiers();
    return Input{CPoint(p.x(), p.y()), e->button(), e->modifiers()};
}

bool CHyperView::event(QEvent* e) {
    // Tab moves the selection, not the focus.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) && IsEditMode()) {
            keyPressEvent(k);
            return true;
        }
    }
    return CHyperRunView::event(e);
}

void CHyperView::mousePressEvent(QMouseEvent* e) {
    const Input in = InputOf(e);
    e->accept();
    if (active_) Settle(active_->Press(in));
    else if (in.button == Qt::LeftButton) OnLButtonDown(in);
    else if (in.button == Qt::RightButton) OnRButtonDown(in.client, in.mods);
}

void CHyperView::mouseMoveEvent(QMouseEvent* e) {
    const Input in = InputOf(e);
    if (IsEditMode() && page()) {
        const CPoint p = ToPage(in.client);
        OnPageMouseEvent(p.x, p.y, false, false, in.shift(), in.control());
    }
    if (!active_) {
        idle_->Move(in);
        return;
    }
    Settle(active_->Move(in));
    if (active_)
        if (auto c = active_->Cursor()) viewport()->setCursor(*c);
}

void CHyperView::mouseReleaseEvent(QMouseEvent* e) {
    const Input in = InputOf(e);
    e->accept();
    if (active_) Settle(active_->Release(in));
}

void CHyperView::mouseDoubleClickEvent(QMouseEvent* e) {
    const Input in = InputOf(e);
    if (active_) {
        const Step step = active_->DoubleClick(in);
        if (step != Step::kPass) {
            Settle(step);
            return;
        }
        FinishInteraction();
    }
    const CPoint p = ToPage(in.client);
    OnPageMouseEvent(p.x, p.y, true, in.button == Qt::RightButton, in.shift(), in.control());
    if (in.button == Qt::RightButton) {
        OnRButtonDown(in.client, in.mods);
        return;
    }
    if (in.button != Qt::LeftButton || !IsEditMode() || !page()) return;
    // In edit-points mode the second press is one more vertex press.
    if (m_bEditPoints) {
        OnLButtonDown(in);
        return;
    }
    // The second press of a double click on the single selected object (or
    // on a member of the selected group) runs its double-click action:
    // editing the text under it in place, else the property sheet;
    // anywhere else it is an ordinary press.
    if (!in.shift() && !in.control() && tools_->IsSelectTool()) {
        const auto sel = GetSelection();
        const bool onSelection = (sel.size() == 1 || CommonGroupId(sel) >= 0) &&
                                 std::any_of(sel.begin(), sel.end(), [&](CHyperOb* ob) {
                                     return HitCode(*ob, p) == vx::kHitInside;
                                 });
        if (onSelection && !CoveredByUnselected(p)) {
            CHyperOb* target = InlineTargetAt(p);
            if (!target && sel.size() == 1) target = sel.front();
            if (!OpenInlineEditor(target)) ShowPropertySheet();
            return;
        }
    }
    OnLButtonDown(in);
}

void CHyperView::keyPressEvent(QKeyEvent* e) {
    if (active_) {
        const Step step = active_->Key(*e);
        if (step != Step::kPass) {
            Settle(step);
            return;
        }
    }
    if (!IsEditMode() || !page()) {
        CHyperRunView::keyPressEvent(e);
        return;
    }
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool control = e->modifiers() & Qt::ControlModifier;
    if (e->key() == Qt::Key_Control) {
        ControlChanged(true);
        return;
    }
    int dx = 0, dy = 0;
    switch (e->key()) {
        case Qt::Key_Tab: SelectNext(!shift); return;
        case Qt::Key_Backtab: SelectNext(false); return;
        case Qt::Key_Escape: Escape(); return;
        case Qt::Key_Delete: EraseSelection(); return;
        case Qt::Key_Left: dx = -1; break;
        case Qt::Key_Right: dx = 1; break;
        case Qt::Key_Up: dy = -1; break;
        case Qt::Key_Down: dy = 1; break;
        default: break;
    }
    if (dx != 0 || dy != 0) {
        NudgeSelection(dx, dy, 1, control, shift);
        return;
    }
    // A typed character opens the in-place editor with that character.
    const QString text = e->text();
    if (!control && !text.isEmpty() && text.at(0).isPrint())
        if (CHyperOb* ob = InlineTargetForTyping(); ob && OpenInlineEditor(ob, text)) return;
    CHyperRunView::keyPressEvent(e);
}

void CHyperView::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Control && !active_ && IsEditMode() && page()) {
        ControlChanged(false);
        return;
    }
    CHyperRunView::keyReleaseEvent(e);
}

void CHyperView::ControlChanged(bool down) {
    // In edit-points mode Control turns the vertex cursor into the delete
    // cursor at once, not at the next mouse move.
    if (!m_bEditPoints || !tools_->IsSelectTool()) return;
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    SetEditPointsCursor(ToPage(CPoint(at.x(), at.y())), down);
}

void CHyperView::focusOutEvent(QFocusEvent* e) {
    // A drag does not survive the window losing the keyboard (another
    // window came up); a menu popping up over it does not count.
    if (active_ && e->reason() != Qt::PopupFocusReason) CancelInteraction();
    CHyperRunView::focusOutEvent(e);
}

// ---- the snap-point marker ----

void CHyperView::UpdateSnapMarker(CPoint p) {
    if (!m_bShowSnapPoints) {
        if (snapMarker_.shown) {
            snapMarker_ = {};
            viewport()->update();
        }
        return;
    }
    const SnapMarker before = snapMarker_;
    snapMarker_ = {};
    const int tolerance = std::max(1, 16 * 100 / std::max(1, Zoom()));
    std::vector<CHyperOb*> targets;
    GetObjectsWithSnapPoints(targets);
    for (CHyperOb* t : targets) {
        CSnapList* list = t->GetSnapList(false);
        if (!list) continue;
        const int i = list->PointAt(p, tolerance);
        if (i < 0) continue;
        const CSnapPoint& sp = *list->set().point(size_t(i));
        if (CSnapList::IsFull(sp, 0) && CSnapList::IsFull(sp, 1)) continue;
        snapMarker_ = {true, list->Position(sp)};
        break;
    }
    if (snapMarker_.shown != before.shown || snapMarker_.at != before.at) viewport()->update();
}

// ---- painting ----

void CHyperView::DrawView(CDC& dc, const CRect& clip) {
    DrawObjects(dc, clip, m_bShowSnapPoints);
    // What an interaction is making, over the page's objects.
    if (active_) active_->DrawOnPage(dc);
}

void CHyperView::paintEvent(QPaintEvent* e) {
    CHyperRunView::paintEvent(e);
    if (!active_ && !snapMarker_.shown) return;
    QPainter painter(viewport());
    if (active_) {
        painter.save();
        active_->Paint(painter);
        painter.restore();
    }
    if (snapMarker_.shown) {
        CPoint c = snapMarker_.at;
        PageToClient(c);
        // An inverted square frame, 16 pixels outside and 10 inside.
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        QRegion frame(QRect(c.x - 8, c.y - 8, 16, 16));
        frame -= QRegion(QRect(c.x - 5, c.y - 5, 10, 10));
        for (const QRect& part : frame) painter.fillRect(part, Qt::black);
    }
}

// ---- in-place text ----

bool CHyperView::FontLargeEnough(int fontHeight, int zoom) {
    int h = std::abs(fontHeight);
    if (h == 0) h = std::abs(vx::DefaultLogFont().lfHeight);
    if (h == 0) return true;
    return int64_t(zoom) * h >= 900;
}

bool CHyperView::InlineEditorPlace(CHyperOb& ob, QRect& rect, QFont& font) const {
    const LOGFONT lf = ob.GetLogFont(true);
    if (!FontLargeEnough(lf.lfHeight, Zoom())) return false;
    int height = std::abs(lf.lfHeight);
    if (height == 0) height = std::abs(vx::DefaultLogFont().lfHeight);
    font = vx::ToQFont(lf);
    font.setPixelSize(std::max(1, vx::DeviceFontSize(int64_t(height) * Zoom() / 100)));
    CRect r = ob.textRect(0).Normalized();
    if (r.IsRectEmpty()) r = ob.Rect().Normalized();
    PageToClient(r);
    r.NormalizeRect();
    const int minHeight = QFontMetrics(font).height() + 2 * Zoom() / 100;
    if (r.Height() < minHeight) r.bottom = r.top + minHeight;
    rect = QRect(r.left, r.top, r.Width(), r.Height());
    return true;
}

bool CHyperView::OpenInlineEditor(CHyperOb* ob, const QString& initial) {
    if (!ob || !page() || !IsEditMode() || !m_bInlineEdit || !ob->CanInlineEditText()) return false;
    if (ob->groupId() >= 0)
        if (const CGroupInfo* g = ob->FindGroupInfo(); g && !g->CanInlineEditText()) return false;
    std::string text;
    if (!ob->GetText(text)) return false;
    QRect rect;
    QFont font;
    if (!InlineEditorPlace(*ob, rect, font)) return false;
    // The object's edit style says how its text lines up: 0 left, 1 centre,
    // 2 right.
    const int editStyle = ob->GetEditStyle();
    const int style = editStyle & 3;
    const Qt::Alignment align = style == 2 ? Qt::AlignRight : style == 1 ? Qt::AlignHCenter : Qt::AlignLeft;
    // The "want return" bit asks for several lines, Enter starting a new one.
    const bool multiLine = (editStyle & kEditWantReturn) != 0;
    if (!inline_) {
        inline_ = std::make_unique<CInlineEditor>(viewport());
        inline_->onClose = [this](bool commit) { CloseInlineEditor(commit); };
    }
    inline_->Open(*page(), *ob, rect, font, align, initial.isEmpty() ? vx::ToQString(text) : initial, multiLine);
    return true;
}

void CHyperView::FollowInlineEditor() {
    if (!inline_ || !inline_->isOpen()) return;
    CHyperOb* ob = inline_->object();
    QRect rect;
    QFont font;
    // Zoomed out below where the text can be edited: the text is kept.
    if (!ob || !InlineEditorPlace(*ob, rect, font)) {
        CloseInlineEditor(true);
        return;
    }
    inline_->Place(rect, font);
}

void CHyperView::scrollContentsBy(int dx, int dy) {
    CHyperRunView::scrollContentsBy(dx, dy);
    FollowInlineEditor();
}

CHyperOb* CHyperView::InlineTargetAt(CPoint p) {
    if (!m_bInlineEdit) return nullptr;
    const auto sel = GetSelection();
    if (sel.empty() || (sel.size() > 1 && CommonGroupId(sel) < 0)) return nullptr;
    for (CHyperOb* ob : sel) {
        std::string text;
        if (!ob->CanInlineEditText() || !ob->GetText(text)) continue;
        CRect r = ob->textRect(0).Normalized();
        if (r.IsRectEmpty()) r = ob->Rect().Normalized();
        if (r.PtInRect(p)) return ob;
    }
    return nullptr;
}

CHyperOb* CHyperView::InlineTargetForTyping() {
    const auto sel = GetSelection();
    if (sel.size() == 1) return sel.front();
    if (sel.empty() || CommonGroupId(sel) < 0) return nullptr;
    for (CHyperOb* ob : sel) {
        std::string text;
        if (ob->CanInlineEditText() && ob->GetText(text)) return ob;
    }
    return nullptr;
}

bool CHyperView::OnCmdMsg(int id, CCmdUI* ui) {
    using namespace vx::cmd;
    if (inline_ && inline_->isOpen()) {
        // The editor's own clipboard commands; the others the view handles
        // with the editor in mind (Delete, Undo, Redo, Select All, Escape).
        if (id == kEditCut || id == kEditCopy || id == kEditPaste) {
            if (ui) {
                const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
                ui->Enable(id == kEditPaste ? clip && clip->hasText() : inline_->hasSelectedText());
            }
            else if (id == kEditCut) inline_->cut();
            else if (id == kEditCopy) inline_->copy();
            else inline_->paste();
            return true;
        }
        const bool editorAware =
            id == kEditClear || id == kEditUndo || id == kEditRedo || id == kEditSelectAll || id == kEscape;
        // Any other command runs on the design: the text goes in first.
        if (!ui && !editorAware) CloseInlineEditor(true);
    }
    return CHyperRunView::OnCmdMsg(id, ui);
}

bool CHyperView::CloseInlineEditor(bool commit) {
    if (!inline_ || !inline_->isOpen()) return false;
    CHyperOb* ob = inline_->object();
    QString text = inline_->text();
    const bool changed = text != inline_->originalText();
    // Objects keep their line breaks as carriage return and line feed.
    if (inline_->isMultiLine()) text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    inline_->Cancel();
    setFocus(Qt::OtherFocusReason);
    if (commit && ob && changed) {
        CEditScope scope(*this, EditKind::kTextEdit);
        scope.Changed();
        ob->SetText(vx::FromQString(text));
        ob->Update(1, 0);
        if (page() && page()->document) page()->document->SetModifiedFlag(true);
    }
    return true;
}
