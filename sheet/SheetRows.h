// The rows list of the property sheet: one row per item, the name in the
// first column and the value in the second, the header's section edge as
// the movable divider. Each row carries its accessible name ("PenWidth: 1")
// so screen readers and scripted tests can read the sheet.
#pragma once

#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "platform/Color.h"

namespace vx::sheet {

// Data roles of a row's items.
enum RowRole {
    kRowIndexRole = Qt::UserRole + 1,  // the content's row index
    kGlyphRole,                        // CSheetRows::Glyph
    kSwatchRole,                       // COLORREF as qlonglong, when it shows one
    kEditableRole,                     // bool
    kHighlightRole,                    // bool: an event row whose code is set
};

class CSheetRows : public QTreeWidget {
    Q_OBJECT
public:
    enum Glyph { kNoGlyph = 0, kUndetermined, kDropDown, kDialog };

    explicit CSheetRows(QWidget* parent = nullptr);

    // The divider's place (the name column's width); shared by all sheets
    // of the process, 0 until the user set it.
    static int& sharedDivider();
    // Places the divider: the shared place, else two fifths of the width,
    // at least `minimum` and never within 16 pixels of the right edge.
    void PlaceDivider(int minimum);

signals:
    // Tab / Shift+Tab, Enter, F4 or Alt+Down, a typed character, Escape.
    void moveRow(int step);
    void openEditor(bool dropDown, const QString& typed);
    void escapePressed();
    void doubleClickedRow(int row);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
};

// Draws the value column: the swatch of colour rows, the button-face cell of
// rows that cannot be edited, and the glyph on the right.
class CSheetRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace vx::sheet
