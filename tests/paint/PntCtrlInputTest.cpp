// The paint control as a user drives it: clicks that drag nothing, Escape
// in the middle of a drag, the clipboard keys, undo across a resize and the
// text tool's click-and-type.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "paint/PntTextFmtBar.h"
#include "support/PaintTestSupport.h"
#include "support/Pixels.h"
#include "support/PaintWidgetTestSupport.h"
#include "support/WidgetTestSupport.h"

using vx::RGB;
using vxtest::ArtOf;
using Art = std::vector<std::string>;

namespace {

using vxtest::kBlack;
using vxtest::kRed;
using vxtest::kWhite;

// A 24 x 24 image, a red 4 x 4 block at (2, 2), and a green 4 x 4 block at
// (12, 12), shown at 300 percent.
class PntInput : public ::testing::Test {
protected:
    void SetUp() override {
        Art art(24, std::string(24, '.'));
        for (int y = 2; y < 6; ++y) art[size_t(y)].replace(2, 4, "rrrr");
        for (int y = 12; y < 16; ++y) art[size_t(y)].replace(12, 4, "gggg");
        ctrl.SetImage(vxtest::ImageFromArt(art));
        ctrl.SetMagnification(300);
        ctrl.resize(200, 200);
        ctrl.show();
    }
    int Count(COLORREF c) const { return vxtest::CountColor(ctrl.image(), c); }
    vxtest::TestPntCtrl ctrl;
};

}  // namespace

TEST_F(PntInput, AClickWithTheSelectToolSelectsTheWholeImage) {
    ctrl.SelectTool(CPntCtrl::kToolSelect);
    vxtest::Drag(ctrl, {2, 2}, {5, 5});
    ASSERT_EQ(ctrl.selectionRect(), CRect(2, 2, 6, 6));
    // Outside the selection, press and release on one pixel.
    vxtest::Click(ctrl, {20, 3});
    EXPECT_EQ(ctrl.selectionRect(), ctrl.image().bounds());
    EXPECT_FALSE(ctrl.floatingSelection());
    // So Delete clears everything, not one pixel.
    vxtest::Key(ctrl, Qt::Key_Delete);
    EXPECT_EQ(Count(kWhite), 24 * 24);
    ctrl.Undo();
    // A real drag of one pixel's width still makes a selection.
    vxtest::Drag(ctrl, {7, 3}, {8, 3});
    EXPECT_EQ(ctrl.selectionRect(), CRect(7, 3, 9, 4));
}

TEST_F(PntInput, EscapeDuringASelectionDragPutsTheOldSelectionBack) {
    ctrl.SelectTool(CPntCtrl::kToolSelect);
    vxtest::Drag(ctrl, {2, 2}, {5, 5});
    // Rubber band over the green block, cancelled.
    vxtest::Press(ctrl, {12, 12});
    vxtest::MoveTo(ctrl, {15, 15});
    vxtest::Key(ctrl, Qt::Key_Escape);
    vxtest::Release(ctrl, {15, 15});
    EXPECT_EQ(ctrl.selectionRect(), CRect(2, 2, 6, 6));
    // Moving the selection now moves the red block, not the green one.
    vxtest::Drag(ctrl, {3, 3}, {3, 8});
    EXPECT_EQ(ArtOf(ctrl.image())[13], "............gggg........") << "the green block stays";
    EXPECT_EQ(ArtOf(ctrl.image())[2], "........................");
    EXPECT_EQ(ArtOf(ctrl.image())[8], "..rrrr..................");
    EXPECT_EQ(Count(kRed), 16);

    // The same after a cancelled handle resize of the floating selection.
    const CRect sel = ctrl.selectionRect();
    // The lower right handle lies just outside the rectangle.
    vxtest::Press(ctrl, sel.BottomRight());
    vxtest::MoveTo(ctrl, {20, 20});
    vxtest::Key(ctrl, Qt::Key_Escape);
    vxtest::Release(ctrl, {20, 20});
    EXPECT_EQ(ctrl.selectionRect(), sel);
    EXPECT_TRUE(ctrl.floatingSelection());
    vxtest::Drag(ctrl, {3, 8}, {3, 9});
    EXPECT_EQ(ArtOf(ctrl.image())[9], "..rrrr..................");
    EXPECT_EQ(Count(kRed), 16) << "the floating pixels moved on whole";
}

TEST_F(PntInput, EscapeTakesBackTheStrokeOrFillOfThisPress) {
    for (int tool : {CPntCtrl::kToolPen, CPntCtrl::kToolEraser, CPntCtrl::kToolFill}) {
        ctrl.SelectTool(tool);
        ctrl.SetFillColor(kBlack);
        const Art before = ArtOf(ctrl.image());
        vxtest::Press(ctrl, {2, 2});
        vxtest::MoveTo(ctrl, {10, 10});
        ASSERT_NE(ArtOf(ctrl.image()), before) << tool;
        vxtest::Key(ctrl, Qt::Key_Escape);
        vxtest::Release(ctrl, {10, 10});
        EXPECT_EQ(ArtOf(ctrl.image()), before) << tool;
    }
}

TEST_F(PntInput, EscapeWithAnIdleAirbrushUndoesNothing) {
    ctrl.SelectTool(CPntCtrl::kToolPen);
    vxtest::Click(ctrl, {20, 20});
    ctrl.SelectTool(CPntCtrl::kToolAirbrush);
    vxtest::Key(ctrl, Qt::Key_Escape);
    EXPECT_EQ(ctrl.image().PixelAt(20, 20), kBlack) << "the earlier dot stays";
    // With the pen idle Escape is still Undo.
    ctrl.SelectTool(CPntCtrl::kToolPen);
    vxtest::Key(ctrl, Qt::Key_Escape);
    EXPECT_EQ(ctrl.image().PixelAt(20, 20), kWhite);
}

TEST_F(PntInput, ClipboardKeysCutCopyAndPaste) {
    QApplication::clipboard()->clear();
    ctrl.SelectTool(CPntCtrl::kToolSelect);
    vxtest::Drag(ctrl, {2, 2}, {5, 5});
    const int changes = ctrl.imageChanges;
    vxtest::Key(ctrl, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->image().size(), QSize(4, 4));
    EXPECT_GT(ctrl.imageChanges, changes) << "the tool bar hears of it";
    ctrl.SetSelectionRect(CRect(18, 18, 22, 22));
    vxtest::Key(ctrl, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Count(kRed), 32);
    EXPECT_TRUE(ctrl.floatingSelection());
    ctrl.SelectTool(CPntCtrl::kToolSelect);
    vxtest::Drag(ctrl, {12, 12}, {15, 15});
    vxtest::Key(ctrl, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Count(RGB(0, 255, 0)), 0);
    EXPECT_EQ(QApplication::clipboard()->image().pixel(0, 0), qRgb(0, 255, 0));
    // With nothing on the clipboard, Paste is refused as its command is.
    QApplication::clipboard()->clear();
    ctrl.Undo();
    const Art before = ArtOf(ctrl.image());
    vxtest::Key(ctrl, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ArtOf(ctrl.image()), before);
}

TEST_F(PntInput, UndoAcrossAResizeRecomputesTheScrollRanges) {
    ctrl.SetMagnification(100);
    ctrl.NewImage(600, 400, 24);
    ctrl.SetCentered(true);
    const int wide = ctrl.horizontalScrollBar()->maximum();
    ASSERT_GT(wide, 0);
    ctrl.answer = CPntDimensions{40, 40, 24, false, false};
    ASSERT_TRUE(ctrl.ResizeImage());
    EXPECT_EQ(ctrl.horizontalScrollBar()->maximum(), 0);
    const QPoint small = ctrl.viewMargin();
    ASSERT_TRUE(ctrl.Undo());
    EXPECT_EQ(ctrl.image().width(), 600);
    EXPECT_EQ(ctrl.horizontalScrollBar()->maximum(), wide);
    EXPECT_NE(ctrl.viewMargin(), small) << "centred for the large image again";
    ASSERT_TRUE(ctrl.Redo());
    EXPECT_EQ(ctrl.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(ctrl.viewMargin(), small);
}

TEST_F(PntInput, TheTextToolWritesAtAClick) {
    ctrl.SetPenColor(kBlack);
    ctrl.SelectTool(CPntCtrl::kToolText);
    vxtest::Click(ctrl, {1, 8});
    EXPECT_FALSE(ctrl.textPlaced()) << "a click alone places nothing";
    EXPECT_FALSE(ctrl.CanUndo());
    EXPECT_EQ(ctrl.selectionRect(), ctrl.image().bounds());
    ASSERT_NE(ctrl.textBar(), nullptr);
    EXPECT_TRUE(ctrl.textBar()->isVisible());
    // Typing in the text window draws at the click point, live.
    ctrl.textBar()->edit()->setPlainText(QStringLiteral("W"));
    EXPECT_TRUE(ctrl.textPlaced());
    EXPECT_EQ(ctrl.selectionRect(), CRect(1, 8, 24, 24));
    int inked = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            if (ctrl.image().PixelAt(x, y) == kBlack) {
                ++inked;
                EXPECT_GE(x, 1);
                EXPECT_GE(y, 8);
            }
    EXPECT_GT(inked, 3);
    // Keys typed on the canvas reach the text too.
    QKeyEvent w(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier, QStringLiteral("W"));
    QApplication::sendEvent(&ctrl, &w);
    EXPECT_EQ(ctrl.toolText(), QStringLiteral("WW"));
    // The text stays when the tool changes; one undo step takes it away.
    ctrl.SelectTool(CPntCtrl::kToolPen);
    EXPECT_GT(Count(kBlack), inked);
    ASSERT_TRUE(ctrl.Undo());
    EXPECT_EQ(Count(kBlack), 0);
    EXPECT_FALSE(ctrl.CanUndo());
}
