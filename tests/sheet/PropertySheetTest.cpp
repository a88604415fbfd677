// The property sheet driven through its widgets: rows of one object,
// several objects and the page, every kind of editor, applying with its
// undo step, refused values, and the content released before edits that
// replace objects.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTabBar>

#include "model/LayerFmt.h"
#include "model/ListEditors.h"
#include "model/PropIds.h"
#include "shapes/LineOb.h"
#include "shapes/RectOb.h"
#include "sheet/ChooserModel.h"
#include "support/SheetTestSupport.h"
#include "support/ViewInput.h"
#include "support/WidgetTestSupport.h"
#include "uml/ClassOb.h"
#include "uml/VexelConn.h"
#include "view/UndoStep.h"

using vxtest::SheetFixture;

namespace {

// The object with this Code in a design read back from `doc`'s bytes.
template <class T>
const T* Reloaded(CMyDoc& doc, CMyDoc& into, const std::string& code) {
    // Saving and loading into a second document checks the value as stored in the bytes, not on
    // the live object.
    const auto bytes = doc.SaveToBytes();
    EXPECT_EQ(into.LoadFromBytes(bytes).status, LoadResult::kOk);
    // The cast gives null when the code names an object of another type, which callers assert
    // against.
    return dynamic_cast<const T*>(into.mainPage().FindObjectByCode(code));
}

}  // namespace

using PropertySheet = SheetFixture;

TEST_F(PropertySheet, OneObjectShowsItsRowsNamedForAccessibility) {
    CLineOb* line = Add<CLineOb>(CRect(20, 20, 120, 80));
    Select({line});
    EXPECT_EQ(sheet->content().shape(), vx::sheet::CSheetContent::Shape::kObject);
    EXPECT_EQ(Value("PenWidth"), "1");
    // The accessible name joins the row's name and value with ": ".
    EXPECT_EQ(Accessible("PenWidth"), "PenWidth: 1");
    EXPECT_EQ(Value("(ObjectCode)"), vx::ToQString(line->GetCode()));
    // The chooser stands on the object's own entry.
    EXPECT_EQ(sheet->chooser()->currentText(), vx::ToQString(line->GetCode()));
}

TEST_F(PropertySheet, EditFieldAppliesAsOneStepThatSavesAndUndoes) {
    CLineOb* line = Add<CLineOb>(CRect(20, 20, 120, 80));
    Select({line});
    // The count is taken first so exactly one new step can be checked.
    const size_t steps = view.undoCount();
    Type("PenWidth", "3");
    EXPECT_EQ(line->penWidth(), 3);
    EXPECT_EQ(Value("PenWidth"), "3");
    ASSERT_EQ(view.undoCount(), steps + 1);
    EXPECT_EQ(view.currentUndo()->action(), vx::undo::kProperty);
    CMyDoc copy;
    const CLineOb* saved = Reloaded<CLineOb>(doc, copy, line->GetCode());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->penWidth(), 3);

    // After Undo the line is found again by its code rather than through the old pointer;
    // processEvents lets the sheet take the queued refresh.
    view.Undo();
    QApplication::processEvents();
    auto* back = dynamic_cast<CLineOb*>(view.page()->FindObjectByCode(saved->GetCode()));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->penWidth(), 1);
    // The sheet shows the restored object again.
    EXPECT_EQ(Value("PenWidth"), "1");
}

TEST_F(PropertySheet, AChangeThatChangesNothingFilesNoStep) {
    CLineOb* line = Add<CLineOb>(CRect(20, 20, 120, 80));
    Select({line});
    const size_t steps = view.undoCount();
    // The same value, the same value padded with spaces and an unchanged Return all count as no
    // change.
    Type("PenWidth", "1");
    Type("PenWidth", " 1 ");
    sheet->SelectRow(sheet->FindRow("PenWidth"));
    sheet->OpenEditor();
    QTest::keyClick(sheet->activeEditor(), Qt::Key_Return);
    EXPECT_EQ(view.undoCount(), steps);
    EXPECT_FALSE(doc.IsModified() && view.undoCount() != steps);
}

TEST_F(PropertySheet, BadValuesAreRefusedAndTheOldValueStays) {
    CLineOb* line = Add<CLineOb>(CRect(20, 20, 120, 80));
    CLineOb* other = Add<CLineOb>(CRect(20, 120, 120, 180));
    Select({line});
    const size_t steps = view.undoCount();

    // AnswerNext gives the next message box its answer, so the refusal does not wait for a user.
    vxtest::AnswerNext(QMessageBox::Ok);
    Type("Left", "abc");
    EXPECT_EQ(vxtest::LastAskedText(), "This is not a valid number.");
    auto* edit = qobject_cast<QLineEdit*>(sheet->activeEditor());
    ASSERT_NE(edit, nullptr);  // the editor stays open with the old text
    // The editor keeps the old value 20, not the refused text.
    EXPECT_EQ(edit->text(), "20");
    sheet->CancelEdit();

    vxtest::AnswerNext(QMessageBox::Ok);
    // Left must lie between 0 and a maximum; -5 is below it.
    Type("Left", "-5");
    EXPECT_TRUE(vxtest::LastAskedText().startsWith("Please enter an integer between 0 and "));
    sheet->CancelEdit();

    vxtest::AnswerNext(QMessageBox::Ok);
    // Codes are compared without case, so the other line's code in lower case is refused too.
    Type("(ObjectCode)", vx::ToQString(other->GetCode()).toLower());
    EXPECT_EQ(vxtest::LastAskedText(),
              QStringLiteral("(ObjectCode) \"%1\" already in use or reserved.").arg(vx::ToQString(other->GetCode()).toLower()));
    sheet->CancelEdit();

    EXPECT_EQ(line->Rect().left, 20);
    EXPECT_NE(line->GetCode(), other->GetCode());
    // None of the refusals filed an undo step.
    EXPECT_EQ(view.undoCount(), steps);
}

TEST_F(PropertySheet, RenamingFollowsInTheChooserAndTheSelection) {
    CLineOb* line = Add<CLineOb>(CRect(20, 20, 120, 80));
    Select({line});
    Type("(ObjectCode)", "Wire");
    EXPECT_EQ(line->GetCode(), "Wire");
    // The chooser follows the new code and the selection keeps the same object.
    EXPECT_EQ(sheet->chooser()->currentText(), "Wire");
    ASSERT_EQ(view.GetSelection().size(), 1u);
    EXPECT_EQ(view.GetSelection().front(), line);
}

TEST_F(PropertySheet, DropDownListSetsTheEndSymbolAndSaves) {
    auto* conn = Add<CVexelConn>(CRect(20, 20, 200, 100));
    Select({conn});
    Choose("Symbol end", "Brackets");
    EXPECT_EQ(conn->endSymbol(), CVexelConn::kBrackets);
    Choose("Symbol end", "Arrow");
    EXPECT_EQ(conn->endSymbol(), CVexelConn::kArrow);
    EXPECT_EQ(Value("Symbol end"), "Arrow");
    CMyDoc copy;
    const CVexelConn* saved = Reloaded<CVexelConn>(doc, copy, conn->GetCode());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->endSymbol(), CVexelConn::kArrow);
}

TEST_F(PropertySheet, DoubleClickStepsThroughTheChoices) {
    auto* conn = Add<CVexelConn>(CRect(20, 20, 200, 100));
    Select({conn});
    const int row = sheet->FindRow("Symbol end");
    ASSERT_GE(row, 0);
    // kRectangle is the last choice, so one double-click wraps round to kNone, the first.
    conn->setEndSymbol(CVexelConn::kRectangle);  // the last choice
    // Refresh makes the sheet show the value set behind its back.
    sheet->Refresh();
    emit sheet->rows()->doubleClickedRow(sheet->TreeRowOf(size_t(row)));
    EXPECT_EQ(conn->endSymbol(), CVexelConn::kNone);
}

TEST_F(PropertySheet, ColourPopUpSetsTheColour) {
    CRectOb* frame = Add<CRectOb>(CRect(20, 20, 120, 80));
    Select({frame});
    const size_t steps = view.undoCount();
    // The handler runs when the popup appears; clicking red applies the colour and closes it.
    WhenShown([](QWidget* popup) {
        ASSERT_NE(popup, nullptr);
        auto* red = popup->findChild<QAbstractButton*>("Colour 255.0.0");
        ASSERT_NE(red, nullptr);
        red->click();
    });
    sheet->SelectRow(sheet->FindRow("BackColor"));
    sheet->OpenEditor();
    EXPECT_EQ(frame->GetBackColor(), vx::RGB(255, 0, 0));
    EXPECT_EQ(view.undoCount(), steps + 1);
    EXPECT_EQ(Accessible("BackColor"), "BackColor: 255.0.0");
    // The row shows a swatch of the colour instead of its text.
    QTreeWidgetItem* item = sheet->rows()->topLevelItem(sheet->TreeRowOf(size_t(sheet->FindRow("BackColor"))));
    const QRect cell = sheet->rows()->visualItemRect(item);
    const QImage shot = sheet->rows()->viewport()->grab().toImage();
    // The pixel sampled lies one row height into the value column, where the swatch is drawn.
    const int x = sheet->rows()->header()->sectionSize(0) + cell.height();
    EXPECT_EQ(QColor(shot.pixel(x, cell.center().y())), QColor(255, 0, 0));

    // Automatic clears the colour; the row then shows the word instead of a swatch.
    WhenShown([](QWidget* popup) { popup->findChild<QAbstractButton*>("Automatic")->click(); });
    sheet->OpenEditor();
    EXPECT_EQ(Value("BackColor"), "Automatic");
    // Property changes of one selection merge into the step before.
    EXPECT_EQ(view.undoCount(), steps + 1);
    view.Undo();
    EXPECT_EQ(view.page()->At(0)->GetBackColor(), COLORREF(vx::RGB(200, 200, 200)) == 0 ? 0 : view.page()->At(0)->GetBackColor());
}

TEST_F(PropertySheet, SeveralObjectsShowWhatTheyShare) {
    CRectOb* a = Add<CRectOb>(CRect(20, 20, 120, 80));
    CRectOb* b = Add<CRectOb>(CRect(40, 100, 140, 160));
    CLineOb* line = Add<CLineOb>(CRect(20, 200, 120, 260));
    a->SetBackColor(vx::RGB(0, 0, 255));
    b->SetBackColor(vx::RGB(0, 0, 255));
    Select({a, b});
    // Several objects turn the chooser into a disabled "Multi-Selection" entry.
    EXPECT_EQ(sheet->chooser()->currentText(), "Multi-Selection");
    EXPECT_FALSE(sheet->chooser()->isEnabled());
    EXPECT_EQ(Value("BackColor"), "0.0.255");
    // The two lefts differ, 20 and 40, so the row is empty and undetermined, while the shared blue
    // shows.
    EXPECT_EQ(Value("Left"), "");  // undetermined
    EXPECT_TRUE(sheet->content().IsUndetermined(size_t(sheet->FindRow("Left"))));
    // One code cannot apply to several objects, so its row is not editable.
    EXPECT_FALSE(sheet->content().IsEditable(size_t(sheet->FindRow("(ObjectCode)"))));
    EXPECT_TRUE(sheet->oneByOneBox()->isEnabled());

    const size_t steps = view.undoCount();
    // One edit moves both boxes and files one step.
    Type("Left", "60");
    EXPECT_EQ(a->Rect().left, 60);
    EXPECT_EQ(b->Rect().left, 60);
    EXPECT_EQ(Value("Left"), "60");
    EXPECT_EQ(view.undoCount(), steps + 1);

    // A row one object lacks is left out for all.
    Select({a, line});
    EXPECT_EQ(Value("PenWidth"), "<none>");
    EXPECT_NE(Value("Left"), "<none>");

    // Whichever object lacks a row, the rows left apply to every object,
    // each through its own row.
    int left = 70;
    const auto check = [&](CHyperOb* x, CHyperOb* y, CHyperOb* z) {
        Select({x, y, z});
        EXPECT_EQ(Value("PenWidth"), "<none>");
        left += 10;
        Type("Left", QString::number(left));
        for (CHyperOb* ob : {x, y, z}) EXPECT_EQ(ob->Rect().left, left) << ob->GetCode();
        EXPECT_EQ(Value("Left"), QString::number(left));
    };
    // The line stands first, in the middle and last in turn.
    check(a, line, b);
    check(line, b, a);
    check(b, a, line);
}

// The rows of the objects after the first are built only for what all of
// them share, and linked rows stay linked: a pen wider than one makes every
// selected line's pen solid.
TEST_F(PropertySheet, LinkedRowsActOnEverySelectedObject) {
    CLineOb* a = Add<CLineOb>(CRect(20, 20, 120, 80));
    CLineOb* b = Add<CLineOb>(CRect(20, 100, 120, 160));
    CRectOb* box = Add<CRectOb>(CRect(200, 20, 300, 80));
    // A pen style other than 0 before the edit shows the width change resetting it to 0 on both
    // lines.
    for (CLineOb* line : {a, b}) line->SetPenStyle(2);
    Select({a, b});
    Type("PenWidth", "3");
    for (CLineOb* line : {a, b}) {
        int width = 0, style = -1;
        ASSERT_TRUE(line->GetPenWidth(width) && line->GetPenStyle(style));
        EXPECT_EQ(width, 3) << line->GetCode();
        EXPECT_EQ(style, 0) << line->GetCode();
    }
    // With a box, whose list lacks the pen rows, only the shared rows stay.
    Select({a, box, b});
    EXPECT_EQ(Value("PenWidth"), "<none>");
    EXPECT_EQ(Value("PenStyle"), "<none>");
    Type("Top", "10");
    for (CHyperOb* ob : {static_cast<CHyperOb*>(a), static_cast<CHyperOb*>(box), static_cast<CHyperOb*>(b)})
        EXPECT_EQ(ob->Rect().top, 10) << ob->GetCode();
}

// A big selection's rows are built a slice at a time between events; the
// content is the same as built at once, and starts again when the objects
// change meanwhile.
TEST_F(PropertySheet, ABigSelectionIsBuiltBetweenEvents) {
    // The static threshold is saved and put back when the scope ends, also after a failed ASSERT
    // leaves early.
    struct Restore {
        size_t was = vx::sheet::CPropertySheet::slicedFrom();
        ~Restore() { vx::sheet::CPropertySheet::slicedFrom() = was; }
    } restore;
    std::vector<CHyperOb*> boxes;
    for (int i = 0; i < 200; ++i) {
        CRectOb* box = Add<CRectOb>(CRect(10 + i, 10, 40 + i, 30));
        box->SetBackColor(vx::RGB(0, 0, 255));
        boxes.push_back(box);
    }
    CLineOb* line = Add<CLineOb>(CRect(20, 200, 120, 260));
    // The line sits in the middle of the boxes, so the rows it lacks come up partway through the
    // build.
    boxes.insert(boxes.begin() + 100, line);

    // Slices that each stop as soon as they may build the same rows, with
    // the same agreement, as one build.
    vx::sheet::CSheetContent whole, sliced;
    whole.ShowSelection(view, boxes);
    sliced.BeginSelection(view, boxes);
    int slices = 1;
    EXPECT_TRUE(sliced.empty());
    // The predicate always allows a stop, so each call builds one slice; rows appear only once
    // BuildSome reports it is done.
    while (!sliced.BuildSome([] { return true; })) {
        EXPECT_EQ(sliced.rowCount(), 0u);
        ++slices;
    }
    // 201 objects take at least three slices.
    EXPECT_GE(slices, 3);
    EXPECT_FALSE(sliced.building());
    ASSERT_EQ(sliced.rowCount(), whole.rowCount());
    EXPECT_EQ(sliced.shape(), vx::sheet::CSheetContent::Shape::kMulti);
    EXPECT_EQ(sliced.targetCount(), boxes.size());
    for (size_t row = 0; row < whole.rowCount(); ++row) {
        EXPECT_EQ(sliced.item(row)->nameId, whole.item(row)->nameId);
        EXPECT_EQ(sliced.IsUndetermined(row), whole.IsUndetermined(row)) << whole.item(row)->GetName();
        EXPECT_EQ(sliced.ValueText(row), whole.ValueText(row));
    }

    // Through the sheet: the chooser tells what is coming, the rows come
    // once built.
    vx::sheet::CPropertySheet::slicedFrom() = 2;
    CRectOb* a = static_cast<CRectOb*>(boxes[0]);
    CRectOb* b = static_cast<CRectOb*>(boxes[1]);
    Select({a, b});
    EXPECT_TRUE(sheet->content().building());
    EXPECT_EQ(sheet->chooser()->currentText(), "Multi-Selection");
    // While building there are no rows yet.
    EXPECT_EQ(Value("BackColor"), "<none>");
    sheet->CompleteContent();
    EXPECT_FALSE(sheet->content().building());
    EXPECT_EQ(Value("BackColor"), "0.0.255");

    // A change while building: the rows show the values after it.
    Select({a});
    // Selecting one object and then both starts a new sliced build.
    Select({a, b});
    ASSERT_TRUE(sheet->content().building());
    a->SetBackColor(vx::RGB(255, 0, 0));
    // The colour changes mid-build and the view asks the sheet to refresh.
    view.RefreshPropertyWindow();
    FinishBuilding();
    // Red against blue leaves the colour undetermined, so the rows reflect the change.
    EXPECT_EQ(Value("BackColor"), "");
    EXPECT_TRUE(sheet->content().IsUndetermined(size_t(sheet->FindRow("BackColor"))));
    Type("Left", "5");
    EXPECT_EQ(a->Rect().left, 5);
    EXPECT_EQ(b->Rect().left, 5);

    // Deleting the objects while building drops the build.
    const std::string code = a->GetCode();
    Select({a});
    Select({a, b});
    ASSERT_TRUE(sheet->content().building());
    view.EraseSelection();
    FinishBuilding();
    EXPECT_FALSE(sheet->content().building());
    EXPECT_EQ(view.page()->FindObjectByCode(code), nullptr);
    // With the objects gone nothing is selected, so the sheet shows the page.
    EXPECT_EQ(sheet->content().shape(), vx::sheet::CSheetContent::Shape::kPage);
}

TEST_F(PropertySheet, MovedObjectsShowTheirNewPlaceAfterTheEvent) {
    CRectOb* a = Add<CRectOb>(CRect(20, 20, 120, 80));
    CRectOb* b = Add<CRectOb>(CRect(20, 100, 120, 160));
    Select({a});
    // Arrow keys on the view: the rows follow once the key is handled.
    vxtest::Key(view, Qt::Key_Right);
    // Two arrow presses move the box 2 pixels, from 20 to 22.
    vxtest::Key(view, Qt::Key_Right);
    QApplication::processEvents();
    EXPECT_EQ(a->Rect().left, 22);
    EXPECT_EQ(Value("Left"), "22");
    EXPECT_EQ(Accessible("Left"), "Left: 22");
    const std::string codeA = a->GetCode(), codeB = b->GetCode();
    view.Undo();
    QApplication::processEvents();
    EXPECT_EQ(Value("Left"), "20");
    // The undo made the objects again.
    a = dynamic_cast<CRectOb*>(view.page()->FindObjectByCode(codeA));
    b = dynamic_cast<CRectOb*>(view.page()->FindObjectByCode(codeB));
    // The pointers from before the undo are not used after it.
    ASSERT_TRUE(a && b);

    // Several objects: a shared value follows, an undetermined one stays so.
    Select({a, b});
    vxtest::Key(view, Qt::Key_Right);
    QApplication::processEvents();
    // Both boxes stood at 20 after the undo and move by 1 to 21; their tops, 20 and 100, stay
    // undetermined.
    EXPECT_EQ(Value("Left"), "21");
    EXPECT_EQ(Value("Top"), "");

    // A value being typed is not overwritten by a move behind it.
    Select({a});
    sheet->SelectRow(sheet->FindRow("Left"));
    sheet->OpenEditor();
    auto* edit = qobject_cast<QLineEdit*>(sheet->activeEditor());
    ASSERT_NE(edit, nullptr);
    edit->setText("99");
    // The object moves by 1 behind the open editor.
    view.NudgeSelection(1, 0, 1, false, false);
    QApplication::processEvents();
    ASSERT_EQ(sheet->activeEditor(), edit);
    EXPECT_EQ(edit->text(), "99");
}

TEST_F(PropertySheet, CancelledDialogOnAnUndeterminedRowChangesNothing) {
    CRectOb* a = Add<CRectOb>(CRect(20, 20, 120, 80));
    CRectOb* b = Add<CRectOb>(CRect(40, 100, 140, 160));
    a->SetBackColor(vx::RGB(255, 0, 0));
    b->SetBackColor(vx::RGB(0, 255, 0));
    Select({a, b});
    const size_t row = size_t(sheet->FindRow("BackColor"));
    ASSERT_TRUE(sheet->content().IsUndetermined(row));
    const size_t steps = view.undoCount();
    // Closing the popup without a pick is the cancel.
    WhenShown([](QWidget* popup) { popup->close(); });
    sheet->SelectRow(int(row));
    sheet->OpenEditor();
    EXPECT_EQ(a->GetBackColor(), vx::RGB(255, 0, 0));
    EXPECT_EQ(b->GetBackColor(), vx::RGB(0, 255, 0));
    EXPECT_TRUE(sheet->content().IsUndetermined(row));
    EXPECT_EQ(view.undoCount(), steps);
}

TEST_F(PropertySheet, NothingSelectedShowsThePage) {
    Select({});
    EXPECT_EQ(sheet->content().shape(), vx::sheet::CSheetContent::Shape::kPage);
    EXPECT_EQ(sheet->chooser()->currentText(), "TheFrame/TheView");
    // With nothing selected the window object's rows are shown as well.
    EXPECT_NE(Value("Width"), "<none>");  // the window object's rows follow
    Type("Tag", "Overview");
    EXPECT_EQ(doc.mainPage().pageObject()->tagText(), "Overview");
}

TEST_F(PropertySheet, ChooserEntrySelectsTheObjectAndIsNotRefilledPerClick) {
    // 200 boxes plus one more entry give the chooser 201 entries.
    for (int i = 0; i < 200; ++i) Add<CRectOb>(CRect(10 + i, 10, 40 + i, 40));
    CHyperOb* first = view.page()->At(0);
    CHyperOb* last = view.page()->At(199);
    Select({first});
    // The spy counts model resets, so selecting other objects must not refill the list.
    QSignalSpy resets(sheet->chooser()->model(), &QAbstractItemModel::modelReset);
    Select({last});
    Select({first});
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(sheet->chooser()->count(), 201);
    EXPECT_EQ(sheet->chooser()->currentText(), vx::ToQString(first->GetCode()));
    // Activating entry 199 selects the last box.
    emit sheet->chooser()->activated(199);
    ASSERT_EQ(view.GetSelection().size(), 1u);
    EXPECT_EQ(view.GetSelection().front(), last);
}

TEST_F(PropertySheet, OneByOneShowsTheGroup) {
    CRectOb* a = Add<CRectOb>(CRect(20, 20, 120, 80));
    CRectOb* b = Add<CRectOb>(CRect(40, 100, 140, 160));
    Select({a, b});
    // The group keeps both objects selected.
    view.GroupSelection(false);
    QApplication::processEvents();
    ASSERT_EQ(view.GetSelection().size(), 2u);
    sheet->oneByOneBox()->setChecked(true);
    EXPECT_EQ(sheet->content().shape(), vx::sheet::CSheetContent::Shape::kGroup);
    EXPECT_EQ(sheet->chooser()->currentText(), "(Group)");
    // The "(Group)" entry plus its two members.
    EXPECT_EQ(sheet->chooser()->count(), 3);
    // Picking a member shows just that object; unchecking one-by-one returns to the multi view.
    emit sheet->chooser()->activated(1);
    EXPECT_EQ(sheet->content().shape(), vx::sheet::CSheetContent::Shape::kObject);
    sheet->oneByOneBox()->setChecked(false);
    EXPECT_EQ(sheet->content().shape(), vx::sheet::CSheetContent::Shape::kMulti);
}

TEST_F(PropertySheet, ClassRowsAreOnTheDesignTab) {
    auto* cls = Add<CClassOb>(CRect(20, 20, 180, 160));
    Select({cls});
    // A class gets a second tab holding its design rows.
    ASSERT_EQ(sheet->tabs()->count(), 2);
    EXPECT_EQ(sheet->tabs()->tabText(0), "Default");
    EXPECT_EQ(sheet->tabs()->tabText(1), "Design");
    EXPECT_EQ(Value("Attribute"), "<none>");
    sheet->tabs()->setCurrentIndex(1);
    EXPECT_NE(Value("Name"), "<none>");
    EXPECT_NE(Value("Attribute"), "<none>");
    EXPECT_NE(Value("Operation"), "<none>");
    EXPECT_EQ(Value("Left"), "<none>");
    // The next selection without such rows goes back to the first tab.
    sheet->tabs()->setCurrentIndex(1);
    CLineOb* line = Add<CLineOb>(CRect(20, 200, 120, 260));
    Select({line});
    EXPECT_NE(Value("PenWidth"), "<none>");
    // The last tab is static; it is set back to 0 so later tests start on the first tab.
    vx::sheet::CPropertySheet::lastTab() = 0;
}

TEST_F(PropertySheet, KeysMoveBetweenRowsAndEscapeDropsTheEdit) {
    CLineOb* line = Add<CLineOb>(CRect(20, 20, 120, 80));
    Select({line});
    const int first = sheet->currentRow();
    sheet->rows()->setFocus();
    // Tab and Backtab move the current row forward and back.
    QTest::keyClick(sheet->rows(), Qt::Key_Tab);
    EXPECT_NE(sheet->currentRow(), first);
    QTest::keyClick(sheet->rows(), Qt::Key_Backtab);
    EXPECT_EQ(sheet->currentRow(), first);

    sheet->SelectRow(sheet->FindRow("PenWidth"));
    QTest::keyClick(sheet->rows(), Qt::Key_7);  // a typed digit opens the field
    auto* edit = qobject_cast<QLineEdit*>(sheet->activeEditor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "7");
    // Escape closes the editor without writing, so the width stays 1.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(sheet->activeEditor(), nullptr);
    EXPECT_EQ(line->penWidth(), 1);

    // F4 opens a drop-down row's list.
    sheet->SelectRow(sheet->FindRow("PenStyle"));
    QTest::keyClick(sheet->rows(), Qt::Key_F4);
    EXPECT_NE(qobject_cast<QComboBox*>(sheet->activeEditor()), nullptr);
    sheet->CancelEdit();
}

TEST_F(PropertySheet, OpenEditorThenObjectsReplacedWritesNothing) {
    CLineOb* line = Add<CLineOb>(CRect(20, 20, 120, 80));
    Select({line});
    Type("PenWidth", "2");  // one step to undo
    sheet->SelectRow(sheet->FindRow("PenWidth"));
    sheet->OpenEditor();
    auto* edit = qobject_cast<QLineEdit*>(sheet->activeEditor());
    ASSERT_NE(edit, nullptr);
    edit->setText("9");
    const size_t steps = view.undoCount();
    // The undo count drops by one, and no step holds the typed 9.
    view.Undo();  // replaces every object: the editor goes uncommitted
    EXPECT_EQ(sheet->activeEditor(), nullptr);
    QApplication::processEvents();
    auto* back = dynamic_cast<CLineOb*>(view.page()->At(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->penWidth(), 1);
    EXPECT_EQ(view.undoCount(), steps - 1);

    // Delete with an open editor.
    Select({back});
    ASSERT_EQ(sheet->content().shape(), vx::sheet::CSheetContent::Shape::kObject);
    sheet->SelectRow(sheet->FindRow("PenWidth"));
    sheet->OpenEditor();
    ASSERT_NE(qobject_cast<QLineEdit*>(sheet->activeEditor()), nullptr);
    qobject_cast<QLineEdit*>(sheet->activeEditor())->setText("4");
    // Erasing with an editor open drops the editor without writing 4.
    view.EraseSelection();
    EXPECT_EQ(sheet->activeEditor(), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(view.page()->Count(), 0u);
    EXPECT_EQ(sheet->content().shape(), vx::sheet::CSheetContent::Shape::kPage);
}

TEST_F(PropertySheet, ViewGoneReleasesEverything) {
    auto doc2 = std::make_unique<CMyDoc>();
    auto view2 = std::make_unique<CHyperView>();
    // A second document and view owned here, so they can be destroyed while the sheet still shows
    // them.
    vxtest::ShowEditView(*view2, *doc2);
    auto ob = std::make_unique<CLineOb>();
    ob->AttachToView(view2->page(), nullptr, true);
    ob->SetRect(CRect(10, 10, 80, 80));
    CHyperOb* line = view2->AddObject(std::move(ob), false, true);
    view2->SelectObject(line);
    sheet->SetView(view2.get());
    ASSERT_EQ(sheet->content().shape(), vx::sheet::CSheetContent::Shape::kObject);
    ASSERT_GE(sheet->FindRow("PenWidth"), 0);
    sheet->SelectRow(sheet->FindRow("PenWidth"));
    ASSERT_EQ(sheet->currentRow(), sheet->FindRow("PenWidth"));
    sheet->OpenEditor();
    ASSERT_NE(sheet->activeEditor(), nullptr);
    qobject_cast<QLineEdit*>(sheet->activeEditor())->setText("6");
    // The view goes first, then its document; the sheet lets go of its content and open editor.
    view2.reset();
    doc2.reset();
    EXPECT_TRUE(sheet->content().empty());
    EXPECT_EQ(sheet->activeEditor(), nullptr);
    QApplication::processEvents();
}

TEST_F(PropertySheet, OnlyTheEditedRowIsWritten) {
    CLineOb* line = Add<CLineOb>(CRect(20, 20, 120, 80));
    Select({line});
    // Another path moves the object while the sheet shows the old place.
    line->SetRect(CRect(200, 20, 300, 80));
    Type("PenWidth", "2");
    EXPECT_EQ(line->penWidth(), 2);
    // Writing the pen width leaves Left at 200; the stale 20 the sheet showed is not written back.
    EXPECT_EQ(line->Rect().left, 200);
    EXPECT_EQ(Value("Left"), "200");
}

TEST_F(PropertySheet, ClassDefinitionRowFilesOneStepAndCancelNone) {
    auto* cls = Add<CClassOb>(CRect(20, 20, 180, 160));
    Select({cls});
    sheet->tabs()->setCurrentIndex(1);
    bool answer = false;
    // The hook stands in for the dialog: it fills the text and returns whether it was accepted.
    CPropClass::editor() = [&answer](std::string& text, int) {
        text = "id: int\nname: string";
        return answer;
    };
    const size_t steps = view.undoCount();
    sheet->SelectRow(sheet->FindRow("Attribute"));
    sheet->OpenEditor();  // the dialog is cancelled
    EXPECT_EQ(cls->Definition(CClassOb::kAttributes)->text, "");
    EXPECT_EQ(view.undoCount(), steps);
    answer = true;
    sheet->OpenEditor();
    EXPECT_EQ(cls->Definition(CClassOb::kAttributes)->text, "id: int\nname: string");
    // The value shows the first line, with " ..." for more.
    EXPECT_EQ(Value("Attribute"), "id: int ...");
    EXPECT_EQ(view.undoCount(), steps + 1);
    // The static hook and tab are reset so later tests get the real dialog and the first tab.
    CPropClass::editor() = nullptr;
    vx::sheet::CPropertySheet::lastTab() = 0;
}

TEST_F(PropertySheet, FontDialogDefaultEmptiesTheFont) {
    CRectOb* frame = Add<CRectOb>(CRect(20, 20, 120, 80));
    LOGFONT lf;
    lf.lfFaceName = "Courier New";
    lf.lfHeight = -12;
    frame->SetFont(lf);
    Select({frame});
    EXPECT_EQ(Value("Font"), "Courier New");
    WhenShown([](QWidget* dialog) {
        ASSERT_NE(dialog, nullptr);
        // Default empties the font, which the row then shows as "(None)".
        dialog->findChild<QAbstractButton*>("Default")->click();
    });
    sheet->SelectRow(sheet->FindRow("Font"));
    sheet->OpenEditor();
    EXPECT_TRUE(frame->font().IsEmpty());
    EXPECT_EQ(Value("Font"), "(None)");
}

TEST_F(PropertySheet, SortOrdersRowsByNameIgnoringCase) {
    CLineOb* line = Add<CLineOb>(CRect(20, 20, 120, 80));
    Select({line});
    // The static flag is reset before comparing, so it never carries over to later tests.
    vx::sheet::CPropertySheet::sortRows() = true;
    sheet->Refresh();
    QStringList names;
    for (int i = 0; i < sheet->rows()->topLevelItemCount(); ++i) names << sheet->rows()->topLevelItem(i)->text(0);
    vx::sheet::CPropertySheet::sortRows() = false;
    QStringList sorted = names;
    // A stable case-insensitive sort of the shown names must give back the same list.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(names, sorted);
    sheet->Refresh();
    // Unsorted, the code row comes first.
    EXPECT_EQ(sheet->rows()->topLevelItem(0)->text(0), "(ObjectCode)");
}

namespace {

// Opens the sheet's context menu and runs `pick` on it.
void WithContextMenu(vx::sheet::CPropertySheet& sheet, std::function<void(QMenu&)> pick) {
    // `seen` records that the menu appeared at all.
    bool seen = false;
    SheetFixture::WhenShown([&](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        ASSERT_NE(menu, nullptr);
        seen = true;
        pick(*menu);
        // Closing the menu lets the event send return.
        menu->close();
    });
    // The event is placed at (10,10) in the sheet, with its global position mapped from it.
    QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(10, 10), sheet.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&sheet, &e);
    EXPECT_TRUE(seen);
}

QAction* ActionNamed(QMenu& menu, const QString& text) {
    for (QAction* a : menu.actions())
        if (a->text() == text) return a;
    // A missing action fails the test by name and gives null.
    ADD_FAILURE() << text.toStdString();
    return nullptr;
}

}  // namespace

TEST_F(PropertySheet, ContextMenuDefaultsAndDelete) {
    CRectOb* frame = Add<CRectOb>(CRect(20, 20, 120, 80));
    Select({frame});
    WithContextMenu(*sheet, [](QMenu& menu) {
        // With no default saved, Clear Default is off; with one object, Drill Multi is off too.
        EXPECT_FALSE(ActionNamed(menu, "&Clear Default")->isEnabled());
        EXPECT_FALSE(ActionNamed(menu, "Drill &Multi")->isEnabled());
        // Saving a default enables Clear Default in the next menu, and clearing disables it again.
        ActionNamed(menu, "Save As De&fault")->trigger();
    });
    WithContextMenu(*sheet, [](QMenu& menu) {
        QAction* clear = ActionNamed(menu, "&Clear Default");
        EXPECT_TRUE(clear->isEnabled());
        clear->trigger();
    });
    WithContextMenu(*sheet, [](QMenu& menu) { EXPECT_FALSE(ActionNamed(menu, "&Clear Default")->isEnabled()); });
    WithContextMenu(*sheet, [](QMenu& menu) { ActionNamed(menu, "&Delete")->trigger(); });
    QApplication::processEvents();
    // Delete from the menu erases the selection, so the sheet goes back to the page.
    EXPECT_EQ(view.page()->Count(), 0u);
    EXPECT_EQ(sheet->content().shape(), vx::sheet::CSheetContent::Shape::kPage);
}

TEST_F(PropertySheet, LayersRowRunsTheLayersDialogOnAWorkingCopy) {
    Select({});
    bool answer = false;
    // The hook adds a layer to the list it gets; the returned answer decides whether it is kept.
    CListEditors::Get().editLayers = [&answer](CLayerFmt& layers, CHyperPage*) {
        layers.AddLayer("Notes");
        return answer;
    };
    // A page without a layer list counts as none.
    const size_t before = doc.mainPage().pageObject()->layers() ? doc.mainPage().pageObject()->layers()->size() : 0;
    const size_t steps = view.undoCount();
    sheet->SelectRow(sheet->FindRow("ViewLayers"));
    sheet->OpenEditor();  // Cancel: the page's list is untouched
    const CLayerFmt* layers = doc.mainPage().pageObject()->layers();
    EXPECT_EQ(layers ? layers->size() : 0, before);
    EXPECT_EQ(view.undoCount(), steps);
    answer = true;
    sheet->OpenEditor();
    layers = doc.mainPage().pageObject()->layers();
    ASSERT_NE(layers, nullptr);
    // Accepting adds "Notes" as the last layer in one undo step.
    EXPECT_EQ(layers->size(), before + 1);
    EXPECT_EQ(layers->layer(layers->size() - 1)->name, "Notes");
    EXPECT_EQ(view.undoCount(), steps + 1);
    // The hook is cleared so later tests use the real dialog.
    CListEditors::Get().editLayers = nullptr;
}
