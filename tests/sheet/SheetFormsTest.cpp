// The sheet's other forms (modal, floating), the Tab Order dialog, and
// numbers read and shown with a decimal point in a decimal-comma locale.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <clocale>

#include "model/PropItems.h"
#include "shapes/LineOb.h"
#include "shapes/RectOb.h"
#include "sheet/SheetWindow.h"
#include "sheet/TabOrderDialog.h"
#include "support/SheetTestSupport.h"
#include "support/WidgetTestSupport.h"
#include "view/UndoStep.h"

using vxtest::SheetFixture;
using vx::sheet::CSheetWindow;
using vx::sheet::CTabOrderDialog;

namespace {

// Switches the process to a decimal-comma locale for one test.
class CommaLocale {
public:
    // Sets Qt's default locale to German, then tries each C locale name in turn and keeps the
    // first one that `setlocale` accepts. If none is installed, only Qt's default changes and
    // `active_` stays false.
    CommaLocale() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"})
            if (std::setlocale(LC_NUMERIC, name)) {
                active_ = true;
                break;
            }
    }
    // Puts both the C numeric locale and Qt's default back to "C", so later tests in the process
    // read and write decimal points whatever this test did.
    ~CommaLocale() {
        std::setlocale(LC_NUMERIC, "C");
        QLocale::setDefault(QLocale::c());
    }
    bool active() const { return active_; }

private:
    bool active_ = false;
};

}  // namespace

// Even under a comma locale the item reads and writes "1.5", and rejects "1,5". A signed exponent
// parses: "+2e3" gives 2000. Empty text, trailing characters, inf, nan and hex are all refused.
TEST(SheetNumbers, DecimalPointInACommaLocale) {
    CommaLocale comma;
    double member = 0;
    CPropDbl item(27049, &member);
    ASSERT_TRUE(item.SetValueText("1.5"));
    EXPECT_EQ(item.value(), 1.5);
    std::string text;
    item.GetValueText(text);
    EXPECT_EQ(text, "1.5");
    EXPECT_FALSE(item.SetValueText("1,5"));
    EXPECT_TRUE(item.SetValueText("+2e3"));
    EXPECT_EQ(item.value(), 2000.0);
    for (const char* bad : {"", "1.5x", "inf", "nan", "0x10"}) EXPECT_FALSE(item.SetValueText(bad)) << bad;
    // The test still counts without a comma C locale, so it logs that only Qt's locale was
    // switched.
    if (!comma.active()) GTEST_LOG_(INFO) << "no decimal-comma C locale installed; Qt's default locale only";
}

using SheetForms = SheetFixture;

// Tests the two ways of ending the modal form; neither one may add undo steps. In the first run,
// Return commits 4 and then reject reverts it, so the pen width stays 1. In the second run, close
// applies the pending editor text without Return, so the pen width becomes 4.
TEST_F(SheetForms, ModalFormAppliesWithoutStepsAndEscapeReverts) {
    CLineOb* line = Add<CLineOb>(CRect(20, 20, 120, 80));
    const int index = view.page()->IndexOf(line);
    const size_t steps = view.undoCount();
    // The callback drives the form from inside its modal loop; a failed ASSERT returns only from
    // the lambda.
    WhenShown([](QWidget* w) {
        auto* window = qobject_cast<CSheetWindow*>(w);
        ASSERT_NE(window, nullptr);
        vx::sheet::CPropertySheet* s = window->sheet();
        EXPECT_FALSE(s->tabs()->isVisible());
        s->SelectRow(s->FindRow("PenWidth"));
        s->OpenEditor();
        auto* edit = qobject_cast<QLineEdit*>(s->activeEditor());
        ASSERT_NE(edit, nullptr);
        edit->setText("4");
        QTest::keyClick(edit, Qt::Key_Return);
        window->reject();  // Escape
    });
    EXPECT_EQ(CSheetWindow::RunModal(view, index), CSheetWindow::kEndEscape);
    EXPECT_EQ(line->penWidth(), 1);
    EXPECT_EQ(view.undoCount(), steps);

    WhenShown([](QWidget* w) {
        auto* window = qobject_cast<CSheetWindow*>(w);
        ASSERT_NE(window, nullptr);
        vx::sheet::CPropertySheet* s = window->sheet();
        s->SelectRow(s->FindRow("PenWidth"));
        s->OpenEditor();
        qobject_cast<QLineEdit*>(s->activeEditor())->setText("4");
        window->close();  // the close box applies what is pending
    });
    EXPECT_EQ(CSheetWindow::RunModal(view, index), CSheetWindow::kEndClose);
    EXPECT_EQ(line->penWidth(), 4);
    EXPECT_EQ(view.undoCount(), steps);
}

// The second argument false makes a floating form, which shows whatever the view selects. Moving
// it updates the shared floating position.
TEST_F(SheetForms, FloatingFormFollowsTheView) {
    CLineOb* line = Add<CLineOb>(CRect(20, 20, 120, 80));
    CSheetWindow window(&view, false);
    window.show();
    Select({line});
    EXPECT_EQ(window.sheet()->content().shape(), vx::sheet::CSheetContent::Shape::kObject);
    window.move(50, 60);
    EXPECT_GT(CSheetWindow::floatingPosition().x(), 0);
}

// A whole accepted dialog session becomes one kTabOrder step. `Move(1)` sends row 0 down to index
// 1, where it is renamed "First". Undo restores both original codes.
TEST_F(SheetForms, TabOrderIsOneStepAndCancelPutsThePageBack) {
    Add<CRectOb>(CRect(20, 20, 120, 80));
    Add<CRectOb>(CRect(40, 100, 140, 160));
    const std::string code0 = view.page()->At(0)->GetCode(), code1 = view.page()->At(1)->GetCode();
    const size_t steps = view.undoCount();
    {
        CTabOrderDialog dialog(view);
        ASSERT_EQ(dialog.list()->count(), 2);
        dialog.list()->setCurrentRow(0);
        EXPECT_FALSE(dialog.upButton()->isEnabled());
        EXPECT_TRUE(dialog.downButton()->isEnabled());
        EXPECT_TRUE(dialog.Move(1));
        EXPECT_TRUE(dialog.Rename("First"));
        EXPECT_TRUE(CTabOrderDialog::IsOpen());
        dialog.accept();
    }
    EXPECT_FALSE(CTabOrderDialog::IsOpen());
    ASSERT_EQ(view.undoCount(), steps + 1);
    EXPECT_EQ(view.currentUndo()->action(), vx::undo::kTabOrder);
    EXPECT_EQ(view.page()->At(1)->GetCode(), "First");
    view.Undo();
    EXPECT_EQ(view.page()->At(0)->GetCode(), code0);
    EXPECT_EQ(view.page()->At(1)->GetCode(), code1);

    // `Rename` refuses code0 because another object uses it, and its message box takes the queued
    // Ok. `DeleteCurrent` removes the object from the page at once (count 1). Reject then restores
    // both objects, adds no step and turns undo back on.
    const size_t before = view.undoCount();
    {
        CTabOrderDialog dialog(view);
        dialog.list()->setCurrentRow(1);
        vxtest::AnswerNext(QMessageBox::Ok);
        EXPECT_FALSE(dialog.Rename(vx::ToQString(code0)));  // in use
        EXPECT_TRUE(dialog.DeleteCurrent());
        EXPECT_EQ(view.page()->Count(), 1u);
        dialog.reject();
    }
    EXPECT_EQ(view.page()->Count(), 2u);
    EXPECT_EQ(view.undoCount(), before);
    EXPECT_TRUE(view.m_bUndoEnabled);
}
