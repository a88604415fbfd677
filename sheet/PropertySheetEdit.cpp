// The sheet's in-place editors, row dialogs and applying.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTreeWidgetItem>
#include <optional>

#include "dialogs/ColorSwatch.h"
#include "dialogs/NSFlexDialog.h"
#include "model/HyperOb.h"
#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"
#include "model/PropChoice.h"
#include "model/PropIds.h"
#include "model/PropItems.h"
#include "model/PropLists.h"
#include "platform/QtConv.h"
#include "platform/StringTable.h"
#include "shapes/BitmapOb.h"
#include "sheet/ChooserModel.h"
#include "sheet/PropertySheet.h"
#include "sheet/SheetDialogs.h"
#include "sheet/SheetRows.h"
#include "view/HyperView.h"

namespace vx::sheet {

namespace {

// Property id of the FormCode row. ApplyRow refreshes the chooser's codes after this row changes,
// as it does after the object and group code rows.
constexpr int kFormCodeId = 26685;

// Colour entry text: the automatic colour shows as its string, any other colour as decimal R.G.B.
// For example, red 255, green 128 and blue 0 give "255.128.0".
QString ColourText(COLORREF c) {
    if (c == vx::kAutoColor) return vx::ToQString(vx::LoadStringOr(vx::prop::kTextAutomatic, "Automatic"));
    return QStringLiteral("%1.%2.%3").arg(vx::GetRValue(c)).arg(vx::GetGValue(c)).arg(vx::GetBValue(c));
}

// Fills a combo box with an item's choices.
class CComboChoices : public CChoiceControl {
public:
    // Holds only a reference, so the box must outlive this object, as in MakeEditor where both
    // live in one block. Each choice's data becomes the item's user data.
    explicit CComboChoices(QComboBox& box) : box_(box) {}
    void Clear() override { box_.clear(); }
    void AddChoice(const std::string& text, int32_t data) override { box_.addItem(vx::ToQString(text), data); }
    void SetCurrent(int index) override { box_.setCurrentIndex(index); }

private:
    QComboBox& box_;
};

}  // namespace

// Messages go to CNSFlexDialog's hook when one is set, else to a warning box titled with the sheet
// window's title.
void CPropertySheet::ShowMessage(const QString& text) {
    if (const auto& hook = CNSFlexDialog::messageHook()) hook(this, text);
    else QMessageBox::warning(this, window()->windowTitle(), text);
}

// Commits a combo editor on a user pick. The text is read, then the editor is closed with
// closingEditor_ set, so the focus-out from hiding it cannot commit a second time. The editor_
// check ignores picks from a box that is no longer the editor.
void CPropertySheet::CommitOnChoice(QComboBox* box, size_t row) {
    connect(box, &QComboBox::activated, this, [this, box, row](int i) {
        if (editor_ != box) return;
        closingEditor_ = true;
        const QString text = box->itemText(i);
        CloseEditor();
        closingEditor_ = false;
        CommitTextOf(row, text);
        rows_->setFocus();
    });
}

// Creates the row's editor inside the rows' viewport. Drop lists and combos get a combo box,
// editable only for kDropCombo. Colour lists get a colour combo; any other editor kind gets a
// frameless line edit with its value selected.
QWidget* CPropertySheet::MakeEditor(size_t row, bool drop) {
    CPropOb* item = content_.item(row);
    QWidget* cell = rows_->viewport();
    switch (item->editor) {
        case CPropOb::kDropList:
        case CPropOb::kDropCombo: {
            auto* box = new QComboBox(cell);
            box->setObjectName(QStringLiteral("RowCombo"));
            box->setEditable(item->editor == CPropOb::kDropCombo);
            if (auto* combo = dynamic_cast<CPropCombo*>(item)) {
                CComboChoices control(*box);
                combo->FillChoices(control);
            }
            // Only an editable combo shows the row's value text. A non-editable one keeps the
            // entry that SetCurrent chose.
            if (box->isEditable()) box->setEditText(vx::ToQString(content_.ValueText(row)));
            CommitOnChoice(box, row);
            (void)drop;
            return box;
        }
        case CPropOb::kColorList: {
            auto* box = new QComboBox(cell);
            box->setObjectName(QStringLiteral("RowColour"));
            const auto* colour = dynamic_cast<const CPropColor*>(item);
            const COLORREF current = colour ? colour->value() : vx::kAutoColor;
            // The automatic colour comes first, then the standard colours. A current value not
            // among them is appended, so the list always holds it as current.
            box->addItem(ColorSwatchIcon(vx::kAutoColor), ColourText(vx::kAutoColor), qlonglong(vx::kAutoColor));
            for (COLORREF c : vx::kStandardColors) box->addItem(ColorSwatchIcon(c), ColourText(c), qlonglong(c));
            int at = box->findData(qlonglong(current));
            if (at < 0) {
                box->addItem(ColorSwatchIcon(current), ColourText(current), qlonglong(current));
                at = box->count() - 1;
            }
            box->setCurrentIndex(at);
            CommitOnChoice(box, row);
            return box;
        }
        default: {
            auto* edit = new QLineEdit(cell);
            edit->setObjectName(QStringLiteral("RowEdit"));
            edit->setFrame(false);
            edit->setText(vx::ToQString(content_.ValueText(row)));
            edit->selectAll();
            return edit;
        }
    }
}

// Does nothing while an editor is open, for read-only rows, or when the content no longer matches
// the view. Dialog rows run their dialog instead. An undetermined row is marked synchronised
// before the editor opens, and its open text is emptied so CommitEditor can detect an untouched
// undetermined row.
void CPropertySheet::OpenEditor(bool drop, const QString& typed) {
    if (editor_ || currentRow_ < 0 || size_t(currentRow_) >= content_.rowCount()) return;
    const size_t row = size_t(currentRow_);
    if (!content_.IsEditable(row)) return;
    CHyperView* view = view_;
    if (!view || !content_.IsCurrent(*view)) return;
    const bool wasUndetermined = content_.IsUndetermined(row);
    CPropOb* item = content_.item(row);
    if (item->editor == CPropOb::kDialogButton) {
        OpenRowDialog(row);
        return;
    }
    if (wasUndetermined) {
        content_.MarkSynchronised(row);
        UpdateRow(row);
    }
    QWidget* w = MakeEditor(row, drop);
    const int at = TreeRowOf(row);
    QTreeWidgetItem* treeItem = rows_->topLevelItem(at);
    w->setAccessibleName(vx::ToQString(item->GetName()));
    w->installEventFilter(this);
    rows_->setItemWidget(treeItem, 1, w);
    editor_ = w;
    editorRow_ = int(row);
    editorOpenText_ = vx::ToQString(content_.ValueText(row));
    if (wasUndetermined) editorOpenText_.clear();
    // CancelEdit and CommitEditor read this property back to restore the undetermined state.
    w->setProperty("vxWasUndetermined", wasUndetermined);
    w->show();
    w->setFocus();
    // Text typed on the rows replaces the value in a line edit; `drop` opens a combo's list.
    if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !typed.isEmpty()) edit->setText(typed);
    if (auto* box = qobject_cast<QComboBox*>(w); box && drop) box->showPopup();
}

// editor_ is cleared first, so focus-out events raised while hiding find no editor. Removing the
// widget from its tree cell deletes it. When no cell holds it any more, as after rows were
// cleared, it is deleted later instead.
void CPropertySheet::CloseEditor() {
    QWidget* w = editor_;
    if (!w) return;
    editor_ = nullptr;
    editorRow_ = -1;
    w->removeEventFilter(this);
    w->hide();
    const int count = rows_->topLevelItemCount();
    for (int i = 0; i < count; ++i)
        if (rows_->itemWidget(rows_->topLevelItem(i), 1) == w) {
            rows_->removeItemWidget(rows_->topLevelItem(i), 1);
            return;
        }
    w->deleteLater();
}

// Closes the editor without committing. An undetermined row that was opened is set back to
// disagreement, so it shows as undetermined again.
void CPropertySheet::CancelEdit() {
    if (!editor_) return;
    const int row = editorRow_;
    const bool wasUndetermined = editor_->property("vxWasUndetermined").toBool();
    closingEditor_ = true;
    CloseEditor();
    closingEditor_ = false;
    if (row >= 0 && size_t(row) < content_.rowCount()) {
        if (wasUndetermined) content_.SetAgreement(size_t(row), false);
        UpdateRow(size_t(row));
    }
    rows_->setFocus();
}

// Returns false only when content_ refuses the text; the editor then stays open with its open text
// restored. Unchanged text closes without applying, an untouched undetermined row is cancelled,
// and stale content closes without applying.
bool CPropertySheet::CommitEditor() {
    QWidget* w = editor_;
    if (!w || closingEditor_) return true;
    const int row = editorRow_;
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) text = edit->text();
    else if (auto* box = qobject_cast<QComboBox*>(w)) text = box->currentText();
    const bool unchanged = text == editorOpenText_;
    const bool wasUndetermined = w->property("vxWasUndetermined").toBool();
    if (unchanged && !wasUndetermined) {
        // Nothing typed: nothing to apply.
        closingEditor_ = true;
        CloseEditor();
        closingEditor_ = false;
        return true;
    }
    if (unchanged && wasUndetermined && text.isEmpty()) {
        // An undetermined row left empty stays undetermined.
        CancelEdit();
        return true;
    }
    if (row < 0 || size_t(row) >= content_.rowCount()) return true;
    CHyperView* view = view_;
    if (!view || !content_.IsCurrent(*view)) {
        closingEditor_ = true;
        CloseEditor();
        closingEditor_ = false;
        return true;
    }
    // A non-empty return is the refusal message shown to the user.
    const std::string refused = content_.CommitText(size_t(row), vx::FromQString(text));
    if (!refused.empty()) {
        closingEditor_ = true;  // the message takes the focus
        ShowMessage(vx::ToQString(refused));
        closingEditor_ = false;
        if (editor_ == w) {
            if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                edit->setText(editorOpenText_);
                edit->selectAll();
            }
            w->setFocus();
        }
        return false;
    }
    closingEditor_ = true;
    CloseEditor();
    closingEditor_ = false;
    // The editor closes before applying, because ApplyRow rewrites row texts and may refill the
    // chooser.
    ApplyRow(size_t(row));
    return true;
}

// Commits a text without an editor, as for drop-down picks and double-click stepping. A refusal
// shows its message and redraws the row from content.
bool CPropertySheet::CommitTextOf(size_t row, const QString& text) {
    if (row >= content_.rowCount()) return false;
    CHyperView* view = view_;
    if (!view || !content_.IsCurrent(*view)) return false;
    const std::string refused = content_.CommitText(row, vx::FromQString(text));
    if (!refused.empty()) {
        ShowMessage(vx::ToQString(refused));
        UpdateRow(row);
        return false;
    }
    ApplyRow(row);
    return true;
}

bool CPropertySheet::CommitAndApply() { return CommitEditor(); }

// Applies committed edits to the shown objects. Stale content is rebuilt instead, and when nothing
// would change the edits are dropped and values reread. Docked and floating forms wrap the change
// in one property edit scope; the modal form sets the document's modified flag itself.
void CPropertySheet::ApplyRow(size_t row) {
    CHyperView* view = view_;
    if (!view || row >= content_.rowCount()) return;
    if (!content_.IsCurrent(*view)) {
        // The objects were replaced behind the sheet: show them again.
        Refresh();
        return;
    }
    const int propertyId = content_.item(row)->nameId;
    if (!content_.WouldChange(*view)) {
        content_.ClearEdited();
        content_.ReloadRows();
        UpdateRowTexts();
        return;
    }
    std::vector<size_t> changed;
    {
        // The scope ends at the block's close, before the chooser, view and rows are redrawn.
        std::optional<CHyperView::CEditScope> scope;
        if (form_ != Form::kModal) scope.emplace(*view, CHyperView::EditKind::kProperty);
        changed = content_.Apply(*view, propertyId);
        if (scope) scope->Changed();
    }
    if (form_ == Form::kModal && view->page() && view->page()->document) view->page()->document->SetModifiedFlag(true);
    if (propertyId == vx::prop::kObjectCode || propertyId == kFormCodeId || propertyId == vx::prop::kGroupCode) {
        view->RenewSelectionCodes();
        chooserModel_->CodesChanged();
        FillChooser();
    }
    view->viewport()->update();
    UpdateRowTexts();
}

// The row is marked synchronised while its dialog runs. On success the working value is committed
// and applied. On cancel an undetermined row reverts to disagreement and values are reread.
void CPropertySheet::OpenRowDialog(size_t row) {
    const bool wasUndetermined = content_.IsUndetermined(row);
    content_.MarkSynchronised(row);
    UpdateRow(row);
    if (RunKindDialog(row)) {
        content_.CommitValue(row);
        ApplyRow(row);
    } else {
        // Cancelled: nothing is committed, an undetermined row stays so.
        if (wasUndetermined) content_.SetAgreement(row, false);
        content_.ReloadRows();
        UpdateRow(row);
    }
    rows_->setFocus();
}

// Returns true only when the item's working value changed and still needs applying. Bitmap and
// embedded-object edits apply themselves in their own scope and return false, so OpenRowDialog
// does not apply them again.
bool CPropertySheet::RunKindDialog(size_t row) {
    CPropOb* item = content_.item(row);
    CHyperView* view = view_;
    if (!view) return false;
    const QRect cell = rows_->visualItemRect(rows_->topLevelItem(TreeRowOf(row)));
    // The popup opens just below the row, at the left edge of the value column.
    const QPoint below = rows_->viewport()->mapToGlobal(QPoint(rows_->header()->sectionSize(0), cell.bottom() + 1));
    switch (item->kind) {
        case CPropOb::kColor: {
            auto* colour = dynamic_cast<CPropColor*>(item);
            if (!colour) return false;
            // Sixteen custom colours, all zero without a page, else the page's own set.
            std::array<COLORREF, 16> custom{};
            if (view->page()) custom = view->page()->customColors;
            CColourPopup popup(colour->value(), custom, this);
            const std::optional<COLORREF> chosen = popup.Run(below);
            // Picking the same colour counts as a cancel, so nothing is applied.
            if (!chosen || *chosen == colour->value()) return false;
            colour->setValue(*chosen);
            return true;
        }
        case CPropOb::kFont: {
            auto* font = dynamic_cast<CPropFont*>(item);
            if (!font) return false;
            CFontRowDialog dialog(font->value(), this);
            if (dialog.exec() != QDialog::Accepted) return false;
            font->setValue(dialog.font());
            return true;
        }
        case CPropOb::kFileName: {
            std::string current;
            item->GetValueText(current);
            // A positive dialogTitle names the string used as the file dialog's filter; otherwise
            // no filter is passed.
            const QString filter =
                item->dialogTitle > 0 ? vx::ToQString(vx::LoadStringOr(item->dialogTitle, "")) : QString();
            const std::optional<QString> path = BrowseFile(vx::ToQString(current), filter, this);
            if (!path) return false;
            return item->SetValueText(vx::FromQString(*path));
        }
        case CPropOb::kBitmap: {
            auto* bitmap = dynamic_cast<CBitmapOb*>(content_.mainObject());
            const auto& run = CBitmapOb::EditHook();
            if (!bitmap || !run || !content_.IsCurrent(*view)) return false;
            CImageValue copy = bitmap->imageValue();
            // The hook edits a copy. Content must still match the view both before and after the
            // hook returns, or nothing is set.
            if (!run(copy, *bitmap) || !content_.IsCurrent(*view)) return false;
            // The image is the object's own; it changes as one step.
            CHyperView::CEditScope scope(*view, CHyperView::EditKind::kProperty);
            bitmap->SetImageValue(copy);
            bitmap->Update(2, 0);
            scope.Changed();
            content_.ReloadRows();
            UpdateRowTexts();
            view->viewport()->update();
            return false;
        }
        case CPropOb::kOle: {
            const auto& hook = objectPropertiesHook();
            CHyperOb* ob = content_.mainObject();
            if (!hook || !ob) return false;
            bool changed = false;
            {
                CHyperView::CEditScope scope(*view, CHyperView::EditKind::kProperty);
                changed = hook(*view, *ob);
                if (changed) scope.Changed();
            }
            // The rectangle rows take the object's new place.
            content_.ReloadRows();
            UpdateRowTexts();
            return false;
        }
        default:
            // Snap points, layers, class definitions and the other list
            // items run their own dialog on the working value.
            return item->OpenDialog();
    }
}

// Handles only the open editor's events. Escape cancels, and Enter commits except on a
// non-editable combo. Tab and Backtab commit and then move one row. F4 opens a combo's list. Focus
// leaving the editor commits, unless a popup took it or the editor is closing.
bool CPropertySheet::eventFilter(QObject* watched, QEvent* e) {
    if (watched != editor_) return QWidget::eventFilter(watched, e);
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
            case Qt::Key_Escape:
                CancelEdit();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (auto* box = qobject_cast<QComboBox*>(editor_.data()); box && !box->isEditable()) break;
                if (CommitEditor()) rows_->setFocus();
                return true;
            case Qt::Key_Tab:
            case Qt::Key_Backtab: {
                const int step = k->key() == Qt::Key_Tab ? 1 : -1;
                if (CommitEditor()) {
                    rows_->setFocus();
                    OnMoveRow(step);
                }
                return true;
            }
            case Qt::Key_F4:
                if (auto* box = qobject_cast<QComboBox*>(editor_.data())) box->showPopup();
                return true;
            default: break;
        }
    } else if (e->type() == QEvent::FocusOut) {
        auto* f = static_cast<QFocusEvent*>(e);
        // A combo's own list taking the focus is part of the edit.
        if (f->reason() != Qt::PopupFocusReason && !closingEditor_) {
            QWidget* focus = QApplication::focusWidget();
            if (!focus || !editor_->isAncestorOf(focus)) CommitEditor();
        }
    }
    return QWidget::eventFilter(watched, e);
}

// Closes any editor without commit, then undoes every applied change if the content still matches
// the view.
void CPropertySheet::RevertIfApplied() {
    CHyperView* view = view_;
    closingEditor_ = true;
    CloseEditor();
    closingEditor_ = false;
    if (!view || !content_.applied() || !content_.IsCurrent(*view)) return;
    content_.RevertAll();
    content_.ReloadRows();
    UpdateRowTexts();
    view->viewport()->update();
}

// Shows one object by page index as the modal form's content. Out-of-range indexes and a missing
// page do nothing.
void CPropertySheet::ShowObjectAt(int pageIndex) {
    CHyperView* view = view_;
    if (!view || !view->page() || pageIndex < 0 || size_t(pageIndex) >= view->page()->Count()) return;
    closingEditor_ = true;
    CloseEditor();
    closingEditor_ = false;
    content_.ShowObject(*view, *view->page()->At(size_t(pageIndex)));
    FillChooser();
    FillRows();
}

}  // namespace vx::sheet
