/*
 * Hosts a CPropertySheet in a dialog of one of two forms, chosen at construction. The floating
 * form is a tool window that follows the view and remembers its place in a process-wide static.
 * The modal form is run by RunModal on a single object. reject and closeEvent route Escape and the
 * close box to the sheet's cancel, revert and commit calls, and the modal form ends with one of
 * the kEnd codes.
 */
#include "sheet/SheetWindow.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "platform/QtConv.h"
#include "platform/StringTable.h"
#include "sheet/PropertySheet.h"
#include "view/HyperView.h"

namespace vx::sheet {

namespace {
constexpr int kLibrarySheet = 27934;
constexpr int kApplicationSheet = 20100;
constexpr int kFirstLibraryTab = 27027;
constexpr int kFirstApplicationTab = 20012;
}  // namespace

QPoint& CSheetWindow::floatingPosition() {
    static QPoint at;
    return at;
}

CSheetWindow::CSheetWindow(CHyperView* view, bool modal, QWidget* parent) : CNSFlexDialog(parent), modal_(modal) {
    setObjectName(modal ? QStringLiteral("ModalPropertySheet") : QStringLiteral("FloatingPropertySheet"));
    const int resource = modal ? kLibrarySheet : kApplicationSheet;
    setWindowTitle(vx::ToQString(vx::LoadStringOr(resource, "Property Sheet")));
    setAccessibleName(windowTitle());
    if (!modal) {
        setWindowFlags(windowFlags() | Qt::Tool);
        // A tool window shown without taking activation, so the keyboard stays with the window
        // that had it.
        setAttribute(Qt::WA_ShowWithoutActivating);
        // A stored x of 0 or less counts as no stored place; moveEvent stores only positions with
        // x above 0.
        if (floatingPosition().x() > 0) move(floatingPosition());
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    sheet_ = new CPropertySheet(resource, 2, modal ? kFirstLibraryTab : kFirstApplicationTab, this);
    sheet_->SetForm(modal ? CPropertySheet::Form::kModal : CPropertySheet::Form::kFloating);
    layout->addWidget(sheet_);
    resize(260, 300);
    connect(sheet_, &CPropertySheet::deleteChosen, this, [this] { done(kEndDelete); });
    // The modal form gets its view later, in RunModal.
    if (!modal) sheet_->SetView(view);
}

int CSheetWindow::RunModal(CHyperView& view, int pageIndex, QWidget* parent) {
    CSheetWindow w(nullptr, true, parent);
    // The modal form shows one object and does not follow the selection.
    w.sheet_->SetView(&view);
    w.sheet_->ShowObjectAt(pageIndex);
    // Called after SetView and ShowObjectAt, so it removes every connection from the view's
    // selection signal to the sheet that exists by then.
    QObject::disconnect(&view, &CHyperView::selectionChangedSignal, w.sheet_, nullptr);
    return w.exec();
}

void CSheetWindow::reject() {
    // Escape: the modal form takes back what it applied.
    if (modal_) {
        sheet_->CancelEdit();
        sheet_->RevertIfApplied();
        done(kEndEscape);
        return;
    }
    // The floating form stays open on Escape; only the edit in progress is dropped.
    sheet_->CancelEdit();
}

void CSheetWindow::closeEvent(QCloseEvent* e) {
    // The close box applies what is pending.
    sheet_->CommitAndApply();
    if (modal_) {
        e->accept();
        done(kEndClose);
        return;
    }
    CNSFlexDialog::closeEvent(e);
}

void CSheetWindow::moveEvent(QMoveEvent* e) {
    CNSFlexDialog::moveEvent(e);
    if (!modal_ && pos().x() > 0) floatingPosition() = pos();
}

}  // namespace vx::sheet
