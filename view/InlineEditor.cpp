/*
 * Implements the in-place text editor declared in the header. Open ties the editor to an object by
 * an index-based reference, normalizes the incoming text, records it as the original and shows the
 * widget. Keys, pasted text and loss of focus are all filtered so that a single-line editor never
 * holds a line break. Every close the user asks for goes through RequestClose, which calls onClose
 * once and then hides the editor.
 */
#include "view/InlineEditor.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "model/HyperPage.h"

// Plain text only and no scroll bars; Tab moves focus rather than inserting a tab. The editor
// stays hidden until Open.
CInlineEditor::CInlineEditor(QWidget* parent) : QTextEdit(parent) {
    setFrameStyle(QFrame::NoFrame);
    setAcceptRichText(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    document()->setDocumentMargin(1);
    setAccessibleName(QStringLiteral("Text"));
    hide();
}

void CInlineEditor::Open(CHyperPage& page, CHyperOb& ob, const QRect& deviceRect, const QFont& font,
                         Qt::Alignment align, const QString& text, bool multiLine) {
    page_ = &page;
    // Keeps a reference instead of the pointer, so object() resolves it again each time and
    // returns null once the object is gone.
    ref_ = vx::edit::RefOf(page, page.IndexOf(&ob));
    multiLine_ = multiLine;
    setLineWrapMode(multiLine ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    setFont(font);
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(align);
    document()->setDefaultTextOption(option);
    setText(text);
    // Taken after setText has normalized the text, so comparing text() with originalText() is not
    // thrown off by CRLF pairs or joined lines.
    original_ = toPlainText();
    // The editor's own undo starts at the opened text: Ctrl+Z cannot step back into an earlier
    // edit.
    document()->clearUndoRedoStacks();
    setGeometry(deviceRect);
    open_ = true;
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    moveCursor(QTextCursor::End);
}

void CInlineEditor::setText(const QString& text) {
    QString plain = text;
    // For example "a\r\nb" becomes "a\nb", and a single-line editor turns that into "a b".
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!multiLine_) plain.replace(QLatin1Char('\n'), QLatin1Char(' '));
    setPlainText(plain);
    moveCursor(QTextCursor::End);
}

void CInlineEditor::DeleteSelectedText() {
    QTextCursor c = textCursor();
    c.removeSelectedText();
    setTextCursor(c);
}

void CInlineEditor::setSelection(int start, int length) {
    QTextCursor c = textCursor();
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

bool CInlineEditor::isUndoAvailable() const { return document()->isUndoAvailable(); }
bool CInlineEditor::isRedoAvailable() const { return document()->isRedoAvailable(); }

void CInlineEditor::Place(const QRect& deviceRect, const QFont& font) {
    if (!open_) return;
    setFont(font);
    setGeometry(deviceRect);
}

CHyperOb* CInlineEditor::object() const {
    if (!open_ || !page_) return nullptr;
    vx::edit::CSelectionModel resolver;
    return resolver.ResolveOne(*page_, ref_);
}

void CInlineEditor::Cancel() {
    open_ = false;
    hide();
}

void CInlineEditor::RequestClose(bool commit) {
    // onClose may move the focus, which runs focusOutEvent; closing_ keeps that from calling
    // onClose a second time.
    if (!open_ || closing_) return;
    closing_ = true;
    if (onClose) onClose(commit);
    closing_ = false;
    // Hidden only after the callback, so the view can still read text() and object() while it
    // commits.
    Cancel();
}

void CInlineEditor::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Several lines: Enter starts a new one, Ctrl+Enter commits.
        if (!multiLine_ || (e->modifiers() & Qt::ControlModifier)) {
            RequestClose(true);
            return;
        }
        textCursor().insertText(QStringLiteral("\n"));
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        RequestClose(false);
        return;
    }
    QTextEdit::keyPressEvent(e);
}

void CInlineEditor::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) return;
    QString text = source->text();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!multiLine_) text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    textCursor().insertText(text);
}

void CInlineEditor::focusOutEvent(QFocusEvent* e) {
    QTextEdit::focusOutEvent(e);
    // A menu opening (the editor's own or the window's) and another
    // application coming up do not leave the editor; its commands act on it.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason) return;
    RequestClose(true);
}
