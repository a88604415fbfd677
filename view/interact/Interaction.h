// One way of working with the mouse in the edit view: a drag, a stroke, a
// chain of clicks. The view holds at most one active interaction and hands
// it every mouse event, key and auto-scroll tick until it ends; with none
// active, the idle interaction (hover cursor, snap marker) takes the input
// and a press chooses the next one (CHyperView::ChooseInteraction).
//
// An interaction is made on the press that starts it, fed moves, and then
// finished (its result goes into the page as one undo step) or cancelled
// (the page stays as it was). The handlers answer what should happen next;
// the view does the ending, in one place, so that Escape, focus loss, an
// undo or a new page cancel every kind alike. While an interaction is
// finished or cancelled it is no longer the view's active one.
//
// Interactions hold no pointers to design objects: an object they work on
// is kept as a CObjectRef and resolved when it is needed.
#pragma once

#include <Qt>
#include <optional>

#include "edit/Tracking.h"
#include "platform/Geometry.h"

class CDC;
class CHyperView;
class QKeyEvent;
class QPainter;

namespace vx::interact {

// One mouse event, in client pixels.
struct Input {
    CPoint client;
    Qt::MouseButton button = Qt::NoButton;
    Qt::KeyboardModifiers mods;
    bool shift() const { return mods & Qt::ShiftModifier; }
    bool control() const { return mods & Qt::ControlModifier; }
    bool alt() const { return mods & Qt::AltModifier; }
};

// What the view does after a handler.
enum class Step {
    kContinue,  // the interaction goes on
    kFinish,    // end it and apply its result
    kCancel,    // end it and leave the page as it was
    // Not the interaction's event. A key is handled as it would be with no
    // interaction (the interaction goes on); a double click finishes the
    // interaction first.
    kPass,
};

class CInteraction {
public:
    explicit CInteraction(CHyperView& view) : view_(view) {}
    virtual ~CInteraction() = default;
    CInteraction(const CInteraction&) = delete;
    CInteraction& operator=(const CInteraction&) = delete;

    // A further press while it runs (the one that started it has been
    // handled when it was made).
    virtual Step Press(const Input&) { return Step::kContinue; }
    virtual Step Move(const Input&) { return Step::kContinue; }
    virtual Step Release(const Input&) { return Step::kContinue; }
    virtual Step DoubleClick(const Input&) { return Step::kPass; }
    // Escape cancels by default; other keys are not the interaction's.
    virtual Step Key(const QKeyEvent& e);
    // Ends the interaction: its result goes into the page.
    virtual void Finish() {}
    // Ends it without a result.
    virtual void Cancel() {}

    // Drags near the window's edge scroll the page: one timer tick.
    virtual bool WantsAutoScroll() const { return false; }
    virtual void Tick() {}
    // Feedback over the page, in client pixels.
    virtual void Paint(QPainter&) {}
    // Drawing that belongs with the page's objects (page units).
    virtual void DrawOnPage(CDC&) {}
    // The cursor while it runs; none: the view's is kept.
    virtual std::optional<Qt::CursorShape> Cursor() const { return std::nullopt; }

protected:
    // One auto-scroll tick for the cursor at `client`: scrolls the page a
    // line towards the window edge it is near; true when the page moved.
    bool ScrollTowards(vx::edit::CAutoScroll& scroll, CPoint client);

    CHyperView& view_;
};

}  // namespace vx::interact
