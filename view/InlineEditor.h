// The in-place text editor of the edit view, placed over an object's text
// area with the object's font (scaled by the zoom) and alignment. Objects
// with a one-line text get a single line: Enter and losing the focus commit,
// Escape drops. Objects whose edit style asks for several lines (design
// elements) get a multi-line editor: Enter starts a new line, Ctrl+Enter or
// losing the focus commits. Either way the view is told through `onClose`.
#pragma once

#include <QTextEdit>
#include <functional>

#include "edit/Selection.h"

class CHyperOb;
class CHyperPage;

class CInlineEditor : public QTextEdit {
    Q_OBJECT
public:
    explicit CInlineEditor(QWidget* parent);

    // Shows the editor at `deviceRect` (client pixels) on `ob`'s text.
    void Open(CHyperPage& page, CHyperOb& ob, const QRect& deviceRect, const QFont& font, Qt::Alignment align,
              const QString& text, bool multiLine = false);
    bool isOpen() const { return open_; }
    bool isMultiLine() const { return multiLine_; }
    // Moves the open editor to `deviceRect` with `font` (the page scrolled
    // or zoomed under it); the text and its selection stay.
    void Place(const QRect& deviceRect, const QFont& font);
    // The object being edited (null when closed or gone).
    CHyperOb* object() const;
    // The text as it was when the editor opened.
    const QString& originalText() const { return original_; }
    // Closes without telling the view (it is closing the editor itself).
    void Cancel();

    // The text, lines joined by line feeds.
    QString text() const { return toPlainText(); }
    void setText(const QString& text);
    bool hasSelectedText() const { return textCursor().hasSelection(); }
    bool HasSelectedText() const { return open_ && hasSelectedText(); }
    void DeleteSelectedText();
    // Selects `length` characters from `start`.
    void setSelection(int start, int length);
    bool isUndoAvailable() const;
    bool isRedoAvailable() const;

    // Asked to close: true = commit, false = drop.
    std::function<void(bool commit)> onClose;

    // Pasted or dropped text; a single-line editor takes line breaks as
    // spaces.
    void insertFromMimeData(const QMimeData* source) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
private:
    void RequestClose(bool commit);

    CHyperPage* page_ = nullptr;
    mutable vx::edit::CObjectRef ref_;
    QString original_;
    bool open_ = false;
    bool closing_ = false;
    bool multiLine_ = false;
};
