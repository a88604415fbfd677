// The edit view's interactions, one kind at a time (offscreen): which kind
// a press starts, that it runs until its release, and that every way of
// ending it early (Escape, the right button, focus loss, an undo) leaves
// the page and the undo history as they were. Also the undo history on its
// own: merging, redo, the depth limit.
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <memory>

#include "command/CommandIds.h"
#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"
#include "model/ObTracker.h"
#include "shapes/ShapeClasses.h"
#include "support/EditViewSetup.h"
#include "support/ViewInput.h"
#include "view/HyperView.h"
#include "view/InlineEditor.h"
#include "view/UndoHistory.h"
#include "view/interact/CreateDrag.h"
#include "view/interact/ObjectDrag.h"
#include "view/interact/OutlineDrag.h"
#include "view/interact/RubberBand.h"
#include "view/interact/ZoomDrag.h"

using vxtest::Key;
using vxtest::MoveTo;
using vxtest::Press;
using vxtest::Release;

namespace {

struct InteractionFixture : ::testing::Test {
    void SetUp() override {
        RegisterShapeClasses();
        view = std::make_unique<CHyperView>();
        vxtest::ShowEditView(*view, doc);
        doc.mainPage().gridFlags &= ~CHyperPage::kSnapToGrid;
        a = vxtest::AddFrame(*view, CRect(20, 20, 60, 60))->GetCode();
        b = vxtest::AddFrame(*view, CRect(100, 20, 140, 60))->GetCode();
    }
    CRect RectOf(const std::string& code) {
        CHyperOb* ob = doc.mainPage().FindObjectByCode(code);
        return ob ? ob->Rect() : CRect(-1, -1, -1, -1);
    }
    template <class T>
    bool Active() const {
        return dynamic_cast<const T*>(view->activeInteraction()) != nullptr;
    }

    CMyDoc doc;
    std::unique_ptr<CHyperView> view;
    std::string a, b;
};

TEST_F(InteractionFixture, APressOnEmptyPageRunsARubberBandThatReportsItsSelectionOnce) {
    QSignalSpy changed(view.get(), &CHyperView::selectionChangedSignal);
    Press(*view, {10, 10});
    EXPECT_TRUE(Active<vx::interact::CRubberBand>());
    MoveTo(*view, {80, 80});
    MoveTo(*view, {150, 70});
    EXPECT_EQ(changed.count(), 0);  // nothing reported while the band runs
    Release(*view, {150, 70});
    EXPECT_EQ(view->activeInteraction(), nullptr);
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(view->GetSelection().size(), 2u);
    EXPECT_EQ(view->undoCount(), 0u);
}

TEST_F(InteractionFixture, EveryWayOfEndingAMoveEarlyLeavesThePageAsItWas) {
    const CRect before = RectOf(a);
    // Escape, the right button and focus loss all cancel; the release that
    // follows changes nothing.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        Press(*view, {30, 30});
        ASSERT_TRUE(Active<vx::interact::CObjectDrag>());
        MoveTo(*view, {70, 90});
        if (way == 0) {
            Key(*view, Qt::Key_Escape);
        } else if (way == 1) {
            Press(*view, {70, 90}, {}, Qt::RightButton);
        } else {
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QCoreApplication::sendEvent(view.get(), &out);
        }
        EXPECT_EQ(view->activeInteraction(), nullptr);
        Release(*view, {70, 90});
        EXPECT_EQ(RectOf(a), before);
        EXPECT_EQ(view->undoCount(), 0u);
    }
    // The same drag released: one "Move/Resize" step.
    Press(*view, {30, 30});
    MoveTo(*view, {70, 90});
    Release(*view, {70, 90});
    EXPECT_EQ(RectOf(a), CRect(60, 80, 100, 120));
    EXPECT_EQ(view->undoCount(), 1u);
}

TEST_F(InteractionFixture, AMenuPoppingUpDoesNotCancelADrag) {
    Press(*view, {30, 30});
    MoveTo(*view, {50, 40});
    QFocusEvent out(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(view.get(), &out);
    EXPECT_TRUE(Active<vx::interact::CObjectDrag>());
    Release(*view, {50, 40});
    EXPECT_EQ(RectOf(a), CRect(40, 30, 80, 70));
}

TEST_F(InteractionFixture, AnUndoDuringADragCancelsItAndRestoresTheStep) {
    vxtest::Drag(*view, {30, 30}, {40, 30});  // a: one step
    ASSERT_EQ(RectOf(a), CRect(30, 20, 70, 60));
    Press(*view, {110, 30});
    MoveTo(*view, {160, 120});
    ASSERT_TRUE(Active<vx::interact::CObjectDrag>());
    view->OnCmdMsg(vx::cmd::kEditUndo, nullptr);
    EXPECT_EQ(view->activeInteraction(), nullptr);
    Release(*view, {160, 120});
    EXPECT_EQ(RectOf(a), CRect(20, 20, 60, 60));
    EXPECT_EQ(RectOf(b), CRect(100, 20, 140, 60));
}

TEST_F(InteractionFixture, ADrawingToolRunsACreationThatTheRightButtonDrops) {
    view->tools().SetTool(vx::tool::kFrame);
    const size_t count = doc.mainPage().Count();
    Press(*view, {200, 100});
    EXPECT_TRUE(Active<vx::interact::CCreateDrag>());
    MoveTo(*view, {260, 160});
    Press(*view, {260, 160}, {}, Qt::RightButton);
    Release(*view, {260, 160});
    EXPECT_EQ(doc.mainPage().Count(), count);
    EXPECT_EQ(view->undoCount(), 0u);
    // Drawn to the end: one object, one "Insert" step, the tool back to Select.
    view->tools().SetTool(vx::tool::kFrame);
    vxtest::Drag(*view, {200, 100}, {260, 160});
    ASSERT_EQ(doc.mainPage().Count(), count + 1);
    EXPECT_EQ(view->GetSingleSelection()->Rect(), CRect(200, 100, 260, 160));
    EXPECT_EQ(view->undoCount(), 1u);
    EXPECT_TRUE(view->tools().IsSelectTool());
}

TEST_F(InteractionFixture, ShapesDrawnAcrossTheUsableEdgeMoveInsideWholeOrAreNotMade) {
    // The usable area is the page (400 x 300) inside 10-unit guidelines.
    ASSERT_EQ(view->GetUsableRect(true), CRect(10, 10, 390, 290));
    const size_t count = doc.mainPage().Count();
    // A diagonal line across the right guideline keeps its slope and size.
    view->tools().SetTool(vx::tool::kLine);
    vxtest::Drag(*view, {370, 100}, {395, 150});
    ASSERT_EQ(doc.mainPage().Count(), count + 1);
    CHyperOb* line = view->GetSingleSelection();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Rect().Normalized(), CRect(365, 100, 390, 150));
    // A border across the bottom guideline keeps its size.
    view->tools().SetTool(vx::tool::kBorder);
    vxtest::Drag(*view, {200, 250}, {260, 298});
    ASSERT_EQ(doc.mainPage().Count(), count + 2);
    EXPECT_EQ(view->GetSingleSelection()->Rect(), CRect(200, 242, 260, 290));
    // Taller than the usable area: no object, no step.
    const size_t steps = view->undoCount();
    view->tools().SetTool(vx::tool::kBorder);
    vxtest::Drag(*view, {100, 2}, {150, 299});
    EXPECT_EQ(doc.mainPage().Count(), count + 2);
    EXPECT_EQ(view->undoCount(), steps);
    EXPECT_TRUE(view->tools().IsSelectTool());
}

TEST_F(InteractionFixture, AMultiSelectionMovesAsOneOutlineAndOneStep) {
    view->SelectAll();
    Press(*view, {30, 30});
    EXPECT_TRUE(Active<vx::interact::COutlineDrag>());
    MoveTo(*view, {40, 50});
    Release(*view, {40, 50});
    EXPECT_EQ(RectOf(a), CRect(30, 40, 70, 80));
    EXPECT_EQ(RectOf(b), CRect(110, 40, 150, 80));
    EXPECT_EQ(view->undoCount(), 1u);
}

TEST_F(InteractionFixture, ArrowKeysWhileDraggingDoNotNudge) {
    Press(*view, {30, 30});
    MoveTo(*view, {35, 30});
    Key(*view, Qt::Key_Right);
    EXPECT_TRUE(Active<vx::interact::CObjectDrag>());
    Release(*view, {35, 30});
    EXPECT_EQ(RectOf(a), CRect(25, 20, 65, 60));  // the drag's five units, no nudge
}

TEST_F(InteractionFixture, AltDragOnAScrollingPageZoomsToTheBand) {
    view->SetZoom(100);
    ASSERT_TRUE(view->HasScrollBars());
    Press(*view, {100, 100}, Qt::AltModifier);
    EXPECT_TRUE(Active<vx::interact::CZoomDrag>());
    MoveTo(*view, {200, 175}, Qt::AltModifier);
    Release(*view, {200, 175}, Qt::AltModifier);
    EXPECT_EQ(view->activeInteraction(), nullptr);
    EXPECT_GT(view->Zoom(), 100);
    EXPECT_EQ(view->undoCount(), 0u);
}

TEST_F(InteractionFixture, TheInPlaceEditorStaysOverItsTextWhenThePageScrollsOrZooms) {
    view->SetZoom(200);
    ASSERT_TRUE(view->HasScrollBars());
    CHyperOb* ob = doc.mainPage().FindObjectByCode(b);
    ASSERT_TRUE(view->OpenInlineEditor(ob));
    CInlineEditor* ed = view->inlineEditor();
    const QRect before = ed->geometry();
    const int pixels = ed->font().pixelSize();
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value() + 40);
    EXPECT_EQ(ed->geometry(), before.translated(-40, 0));
    // Zoomed out, the editor keeps to the text at half the size.
    view->SetZoom(100);
    ASSERT_TRUE(ed->isOpen());
    EXPECT_NEAR(ed->font().pixelSize() * 2, pixels, 2);
    CRect text = ob->textRect(0).Normalized();
    if (text.IsRectEmpty()) text = ob->Rect().Normalized();
    view->PageToClient(text);
    EXPECT_EQ(ed->geometry().topLeft(), QPoint(text.Normalized().left, text.Normalized().top));
}

// ---- the one selection path ----

TEST_F(InteractionFixture, TheObjectsMarksFollowEverySelectionChange) {
    const auto marks = [this] {
        // 0 not selected, 1 dominant, 2 selected but not dominant.
        std::vector<int> out;
        for (size_t i = 0; i < doc.mainPage().Count(); ++i) {
            const CObTracker* t = doc.mainPage().At(i)->GetTracker();
            out.push_back(!t || !t->IsSelected() ? 0 : (t->style & 0x80) ? 2 : 1);
        }
        return out;
    };
    CHyperOb* obA = doc.mainPage().FindObjectByCode(a);
    CHyperOb* obB = doc.mainPage().FindObjectByCode(b);
    const int ia = doc.mainPage().IndexOf(obA), ib = doc.mainPage().IndexOf(obB);
    QSignalSpy changed(view.get(), &CHyperView::selectionChangedSignal);
    view->SelectAll();
    EXPECT_EQ(changed.count(), 1);  // one report for the whole batch
    std::vector<int> m = marks();
    EXPECT_EQ(m[size_t(ia)] + m[size_t(ib)], 3);  // one dominant, one not
    view->MakeDominant(obA);
    m = marks();
    EXPECT_EQ(m[size_t(ia)], 1);
    EXPECT_EQ(m[size_t(ib)], 2);
    EXPECT_EQ(view->GetDominant(), obA);
    // The dominant one leaves: the other takes over, marked as such.
    view->RemoveFromSelection(obA);
    m = marks();
    EXPECT_EQ(m[size_t(ia)], 0);
    EXPECT_EQ(m[size_t(ib)], 1);
    view->DeselectAll(false);
    EXPECT_EQ(marks(), std::vector<int>(doc.mainPage().Count(), 0));
    EXPECT_TRUE(view->selection().IsEmpty());
}

// ---- the undo history ----

std::unique_ptr<CUndoStep> Step(CHyperPage& page, int action, std::vector<int> sel = {0}) {
    return std::make_unique<CUndoStep>(page, nullptr, sel, action);
}

TEST_F(InteractionFixture, TheHistoryMergesRepeatsFilesRedoAndKeepsTwentyOlderSteps) {
    CHyperPage& page = doc.mainPage();
    CUndoHistory h;
    using vx::undo::kMoveResizeKeys;
    using vx::undo::kMoveResizeMouse;
    EXPECT_TRUE(h.PushUndo(Step(page, kMoveResizeKeys), false));
    // A repeat of the same nudge merges; a mouse move of one object only
    // merges for a multi-selection.
    auto next = Step(page, kMoveResizeKeys);
    EXPECT_TRUE(CUndoHistory::CanMerge(next.get(), h.currentUndo(), false));
    EXPECT_FALSE(h.PushUndo(std::move(next), true));
    EXPECT_EQ(h.undoCount(), 1u);
    auto mouse = Step(page, kMoveResizeMouse), mouse2 = Step(page, kMoveResizeMouse);
    EXPECT_FALSE(CUndoHistory::CanMerge(mouse2.get(), mouse.get(), false));
    EXPECT_TRUE(CUndoHistory::CanMerge(mouse2.get(), mouse.get(), true));
    // Another selection shape never merges.
    auto other = Step(page, kMoveResizeKeys, {1});
    EXPECT_FALSE(CUndoHistory::CanMerge(other.get(), h.currentUndo(), false));

    // Redo steps survive a redo's own undo step but not a new edit.
    h.PushRedo(Step(page, vx::undo::kDelete));
    EXPECT_TRUE(h.PushUndo(Step(page, vx::undo::kInsert), false, true));
    EXPECT_EQ(h.redoCount(), 1u);
    EXPECT_TRUE(h.PushUndo(Step(page, vx::undo::kInsert), false));
    EXPECT_EQ(h.redoCount(), 0u);

    for (int i = 0; i < 30; ++i) h.PushUndo(Step(page, vx::undo::kProperty, {i}), false);
    EXPECT_EQ(h.undoCount(), vx::undo::kHistoryLimit + 1);
    std::unique_ptr<CUndoStep> newest = h.TakeUndo();
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->dominant(), -1);  // index 29 is not on the page: none kept
    EXPECT_EQ(h.undoCount(), vx::undo::kHistoryLimit);
    h.Clear();
    EXPECT_EQ(h.undoCount(), 0u);
    EXPECT_EQ(h.TakeUndo(), nullptr);
}

}  // namespace
