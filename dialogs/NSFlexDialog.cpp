/*
 * Dialogs report messages and ask questions through two replaceable hooks that all dialogs share.
 * When a hook is empty, the dialog falls back to a Qt message box titled with its own window
 * title. Before the normal show handling, a dialog widens itself to fit its title and centres
 * itself on its parent.
 */
#include "dialogs/NSFlexDialog.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <QShowEvent>

CNSFlexDialog::CNSFlexDialog(QWidget* parent) : QDialog(parent) {}

CNSFlexDialog::MessageHook& CNSFlexDialog::messageHook() {
    // A function-local static, so there is one hook for all dialogs, made on first use and empty
    // until someone assigns it.
    static MessageHook hook;
    return hook;
}

CNSFlexDialog::QuestionHook& CNSFlexDialog::questionHook() {
    static QuestionHook hook;
    return hook;
}

void CNSFlexDialog::ShowMessage(const QString& text) {
    // An empty std::function tests false, so the message box appears unless a hook was set.
    if (messageHook()) messageHook()(this, text);
    else QMessageBox::warning(this, windowTitle(), text);
}

bool CNSFlexDialog::AskOkCancel(const QString& text) {
    if (questionHook()) return questionHook()(this, text);
    return QMessageBox::question(this, windowTitle(), text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

void CNSFlexDialog::FitTitle(QWidget* window) {
    // The caption font is usually a little larger and bolder than the
    // dialog's; the window buttons and the icon take about 110 pixels.
    const int need = window->fontMetrics().horizontalAdvance(window->windowTitle()) * 6 / 5 + 110;
    // This only raises the minimum width; a wider minimum that is already set stays.
    if (window->minimumWidth() < need) window->setMinimumWidth(need);
}

void CNSFlexDialog::showEvent(QShowEvent* e) {
    FitTitle(this);
    if (QWidget* p = parentWidget()) {
        QRect r = frameGeometry();
        // Frame geometry includes the window decorations, so the whole framed window is centred on
        // the parent's framed window.
        r.moveCenter(p->frameGeometry().center());
        move(r.topLeft());
    }
    QDialog::showEvent(e);
}
