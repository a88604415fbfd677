/*
 * Lets the user reorder, delete and rename the objects of the view's page as one undoable change.
 * The constructor snapshots the page and turns undo recording off; each change then edits the page
 * directly and rebuilds the list with Fill. accept pushes the snapshot as one undo step when
 * anything changed, and reject applies it to restore the page. Finish, reached from both and from
 * the destructor, sets undo recording back to its earlier state once. A file-level counter of live
 * dialogs backs IsOpen.
 */
#include "sheet/TabOrderDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "model/HyperOb.h"
#include "model/HyperPage.h"
#include "model/PropIds.h"
#include "model/PropOb.h"
#include "platform/QtConv.h"
#include "view/HyperView.h"
#include "view/UndoStep.h"

namespace vx::sheet {

namespace {
// Counts dialogs constructed and not yet destroyed.
int openCount = 0;
}

bool CTabOrderDialog::IsOpen() { return openCount > 0; }

CTabOrderDialog::CTabOrderDialog(CHyperView& view, QWidget* parent) : CNSFlexDialog(parent), view_(view) {
    ++openCount;
    setObjectName(QStringLiteral("TabOrderDialog"));
    setWindowTitle(tr("Object Sheet (Tab Order)"));
    setAccessibleName(windowTitle());
    auto* grid = new QGridLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("TabOrderList"));
    list_->setAccessibleName(tr("Objects"));
    list_->setUniformItemSizes(true);
    grid->addWidget(list_, 0, 0, 4, 1);
    up_ = new QPushButton(tr(" &Up"), this);
    up_->setObjectName(QStringLiteral("Up"));
    down_ = new QPushButton(tr("&Down"), this);
    down_->setObjectName(QStringLiteral("Down"));
    delete_ = new QPushButton(tr("D&elete"), this);
    delete_->setObjectName(QStringLiteral("Delete"));
    grid->addWidget(up_, 0, 1);
    grid->addWidget(down_, 1, 1);
    grid->addWidget(delete_, 2, 1);
    auto* label = new QLabel(tr("(&ObjectCode) :"), this);
    code_ = new QLineEdit(this);
    code_->setObjectName(QStringLiteral("ObjectCode"));
    code_->setAccessibleName(tr("(ObjectCode)"));
    label->setBuddy(code_);
    grid->addWidget(label, 4, 0);
    grid->addWidget(code_, 5, 0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    grid->addWidget(buttons, 6, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &CTabOrderDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CTabOrderDialog::reject);
    connect(up_, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(down_, &QPushButton::clicked, this, [this] { Move(1); });
    connect(delete_, &QPushButton::clicked, this, [this] { DeleteCurrent(); });
    connect(code_, &QLineEdit::editingFinished, this, [this] {
        QListWidgetItem* item = list_->currentItem();
        if (item && code_->text() != item->text()) Rename(code_->text());
    });
    connect(list_, &QListWidget::currentRowChanged, this, &CTabOrderDialog::OnCurrentChanged);

    // The whole dialog is one step: the page as it was, taken now; the
    // changes below record nothing of their own.
    step_ = view_.TakeSnapshot(vx::undo::kTabOrder);
    // Saved so that Finish can restore whatever value it had before.
    undoWasEnabled_ = view_.m_bUndoEnabled;
    view_.m_bUndoEnabled = false;
    Fill(view_.DominantIndex());
}

// Also restores undo recording when the dialog is destroyed without accept or reject.
CTabOrderDialog::~CTabOrderDialog() {
    Finish();
    --openCount;
}

void CTabOrderDialog::Fill(int current) {
    // Blocks currentRowChanged while the list is rebuilt, so clearing and reselecting do not run
    // OnCurrentChanged or change the view's selection.
    const QSignalBlocker block(list_);
    list_->clear();
    CHyperPage* page = view_.page();
    if (page)
        for (size_t i = 0; i < page->Count(); ++i) list_->addItem(vx::ToQString(page->At(i)->GetCode()));
    // A row of -1 or past the end leaves no current item, and the code field is then emptied.
    list_->setCurrentRow(current);
    code_->setText(list_->currentItem() ? list_->currentItem()->text() : QString());
    UpdateButtons();
}

void CTabOrderDialog::OnCurrentChanged(int row) {
    CHyperPage* page = view_.page();
    // Keeps the view's selection on the object of the chosen row.
    if (page && row >= 0 && size_t(row) < page->Count()) view_.SelectObject(page->At(size_t(row)));
    code_->setText(list_->currentItem() ? list_->currentItem()->text() : QString());
    UpdateButtons();
}

bool CTabOrderDialog::CanSwap(int a, int b) const {
    CHyperPage* page = view_.page();
    // Out-of-range rows give false, so Up is off on the first row and Down on the last.
    if (!page || a < 0 || b < 0 || size_t(a) >= page->Count() || size_t(b) >= page->Count()) return false;
    // Connectors stay in front of the other objects.
    return page->At(size_t(a))->IsConnector() == page->At(size_t(b))->IsConnector();
}

void CTabOrderDialog::UpdateButtons() {
    const int row = list_->currentRow();
    up_->setEnabled(CanSwap(row, row - 1));
    down_->setEnabled(CanSwap(row, row + 1));
    // Delete needs a single selection in the view; the object is deleted through the view, not
    // through the list.
    delete_->setEnabled(row >= 0 && !view_.IsMultiSelection());
    code_->setEnabled(row >= 0);
}

bool CTabOrderDialog::Move(int step) {
    const int row = list_->currentRow();
    if (!CanSwap(row, row + step)) return false;
    // CanSwap has already checked that the page exists and that both rows are in range.
    CHyperPage& page = *view_.page();
    // Released before the page changes, as Rename also does before applying.
    view_.ReleasePropertyContent();
    page.MoveTo(page.At(size_t(row)), size_t(row + step));
    changed_ = true;
    view_.SyncSelection();
    // The list is rebuilt from the page, with the moved object still current.
    Fill(row + step);
    view_.viewport()->update();
    return true;
}

bool CTabOrderDialog::DeleteCurrent() {
    const int row = list_->currentRow();
    if (row < 0 || view_.IsMultiSelection()) return false;
    if (!view_.DeleteObjectAt(row)) return false;
    changed_ = true;
    view_.SyncSelection();
    // The list still has its old count here, so count - 2 is the new last row. Deleting row 2 of 3
    // selects row 1, and deleting the only object gives -1, no current row.
    Fill(std::min(row, list_->count() - 2));
    view_.viewport()->update();
    return true;
}

bool CTabOrderDialog::Rename(const QString& code) {
    const int row = list_->currentRow();
    CHyperPage* page = view_.page();
    if (!page || row < 0 || size_t(row) >= page->Count()) return false;
    CHyperOb* ob = page->At(size_t(row));
    // The object-code property of this object; the entered text is checked through Validate before
    // it is set.
    std::unique_ptr<CPropOb> item = ob->CreateProperty(vx::prop::kObjectCode, false);
    if (!item) return false;
    CPropExchange dx;
    item->Validate(dx, vx::FromQString(code));
    if (dx.refused()) {
        ShowMessage(vx::ToQString(dx.message()));
        // A refused code puts the list's text back into the field, so the next editingFinished
        // sees no difference and does not call Rename again.
        code_->setText(list_->currentItem()->text());
        return false;
    }
    if (!item->SetValueText(vx::FromQString(code))) return false;
    view_.ReleasePropertyContent();
    item->Apply();
    changed_ = true;
    view_.RenewSelectionCodes();
    // Rebuilt so the row shows the new code and stays current.
    Fill(row);
    return true;
}

void CTabOrderDialog::Finish() {
    // Runs once: accept or reject calls it first, and the destructor's later call then does
    // nothing.
    if (finished_) return;
    finished_ = true;
    view_.m_bUndoEnabled = undoWasEnabled_;
}

void CTabOrderDialog::accept() {
    // Undo recording is restored before the step is pushed.
    Finish();
    // One "Tab Order" step for everything the dialog did.
    if (changed_ && step_) view_.PushUndo(std::move(step_));
    CNSFlexDialog::accept();
}

void CTabOrderDialog::reject() {
    Finish();
    // The page as it was before the dialog.
    if (changed_ && step_) view_.ApplyUndoStep(std::move(step_), 0);
    CNSFlexDialog::reject();
}

}  // namespace vx::sheet
