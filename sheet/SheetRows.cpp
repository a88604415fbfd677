/*
 * Shows the property rows in a two-column tree and turns editing keys, Tab focus moves and
 * double-clicks into signals, leaving the editors to whoever listens. The name column's width is
 * kept in one process-wide value. Dragging the header edge stores it, and PlaceDivider reads it
 * when laying out a sheet. CSheetRowDelegate paints each cell from the item data roles, reserving
 * room for a glyph and drawing colour swatches in place of value text.
 */
#include "sheet/SheetRows.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

#include "dialogs/ColorSwatch.h"

namespace vx::sheet {

CSheetRows::CSheetRows(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("SheetRows"));
    setAccessibleName(tr("Properties"));
    setColumnCount(2);
    setHeaderLabels({tr("Property"), tr("Value")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's built-in edit triggers are off; Enter, F4 and typing ask for an editor through
    // openEditor instead.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new CSheetRowDelegate(this));
    setContextMenuPolicy(Qt::CustomContextMenu);
    header()->setStretchLastSection(true);
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    header()->setMinimumSectionSize(30);
    // A drag of the name column's edge becomes the shared place for every sheet; PlaceDivider
    // hides its own resizes from this.
    connect(header(), &QHeaderView::sectionResized, this, [](int section, int, int size) {
        if (section == 0) sharedDivider() = size;
    });
}

// A function-local static, so all CSheetRows instances read and write the same value.
int& CSheetRows::sharedDivider() {
    static int divider = 0;
    return divider;
}

void CSheetRows::PlaceDivider(int minimum) {
    const int width = viewport()->width();
    int x = sharedDivider();
    // Example: viewport 400 wide, no shared place, minimum 100: 400*2/5 = 160, which is kept
    // because it is above 100.
    if (x <= 0) x = std::max(width * 2 / 5, minimum);
    // Capped at 16 pixels short of the width but not below 30: at width 400 the cap is 384, at
    // width 40 it is 30. The cap applies after the minimum, so it can win over it.
    x = std::min(x, std::max(width - 16, 30));
    // resizeSection fires sectionResized, which would store the clamped width. Restoring the saved
    // value keeps the user's place, or keeps 0 so later sheets still use the two-fifths rule.
    const int keep = sharedDivider();
    header()->resizeSection(0, x);
    sharedDivider() = keep;
}

void CSheetRows::keyPressEvent(QKeyEvent* e) {
    const bool alt = e->modifiers() & Qt::AltModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
        case Qt::Key_Tab:
            // Ctrl+Tab is consumed here without moving.
            if (!ctrl) emit moveRow(1);
            return;
        case Qt::Key_Backtab: emit moveRow(-1); return;
        case Qt::Key_Return:
        case Qt::Key_Enter: emit openEditor(false, QString()); return;
        case Qt::Key_F4: emit openEditor(true, QString()); return;
        case Qt::Key_Down:
            // Alt+Down opens the drop-down; plain Down falls through to the list's own navigation.
            if (alt) {
                emit openEditor(true, QString());
                return;
            }
            break;
        case Qt::Key_Escape: emit escapePressed(); return;
        default: break;
    }
    const QString text = e->text();
    // A printable character opens the editor with that character as its first input; Ctrl and Alt
    // combinations are left as shortcuts.
    if (!ctrl && !alt && !text.isEmpty() && text.at(0).isPrint()) {
        emit openEditor(false, text);
        return;
    }
    QTreeWidget::keyPressEvent(e);
}

bool CSheetRows::focusNextPrevChild(bool next) {
    // Tab moves between rows; past the last (or before the first) row the
    // focus leaves the list as usual.
    const int at = currentItem() ? indexOfTopLevelItem(currentItem()) : -1;
    // With no current row, at is -1, so Tab goes to row 0 if there is one. With 5 rows and row 4
    // current, Tab tests 5 < 5, which is false, and the focus leaves.
    const bool inside = next ? at + 1 < topLevelItemCount() : at > 0;
    if (inside) {
        emit moveRow(next ? 1 : -1);
        return true;
    }
    return QTreeWidget::focusNextPrevChild(next);
}

void CSheetRows::mouseDoubleClickEvent(QMouseEvent* e) {
    // The base handler is not called, so Qt's own double-click behaviour does not run; a
    // double-click below the last row emits nothing.
    const QModelIndex at = indexAt(e->position().toPoint());
    if (at.isValid()) emit doubleClickedRow(at.row());
}

void CSheetRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QPalette& pal = option.palette;
    const bool editable = index.data(kEditableRole).toBool();
    // Read-only value cells get the button colour first and the item is drawn over it; selected
    // cells keep the selection colour.
    if (index.column() == 1 && !editable && !(option.state & QStyle::State_Selected))
        painter->fillRect(option.rect, pal.color(QPalette::Button));
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    if (index.column() == 0 && index.data(kHighlightRole).toBool()) opt.palette.setColor(QPalette::Text, QColor(0, 0, 255));
    const QVariant swatch = index.data(kSwatchRole);
    const int glyph = index.data(kGlyphRole).toInt();
    // Value cells with a glyph lose 14 pixels on the right, where the glyph is drawn after the
    // item.
    const int glyphWidth = index.column() == 1 && glyph != CSheetRows::kNoGlyph ? 14 : 0;
    if (index.column() == 1) {
        opt.rect.setRight(opt.rect.right() - glyphWidth);
        // A colour row draws its swatch instead of its text.
        if (swatch.isValid()) opt.text.clear();
    }
    // Drawn from the prepared option (the base class would prepare it again
    // and bring back the text a swatch replaces).
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    if (index.column() == 1 && swatch.isValid()) {
        QRect r = opt.rect;
        // The swatch is at most three times as wide as it is high: in a 17-pixel row it is at most
        // 51 pixels wide.
        r.setWidth(std::min(r.width(), 3 * r.height()));
        DrawColorSwatch(*painter, r, COLORREF(swatch.toLongLong()));
    }
    // Grid lines in the button-face colour.
    painter->save();
    painter->setPen(pal.color(QPalette::Button));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    // The vertical line on the name column's right edge marks the divider between the columns.
    if (index.column() == 0) painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    if (glyphWidth > 0) {
        // The glyph box lies inside the reserved strip, one pixel in from each side, so it is 12
        // pixels wide.
        const QRect g(option.rect.right() - glyphWidth + 1, option.rect.top(), glyphWidth - 2, option.rect.height());
        painter->setPen(pal.color(QPalette::ButtonText));
        painter->setRenderHint(QPainter::Antialiasing);
        const QPoint c = g.center();
        if (glyph == CSheetRows::kDropDown) {
            painter->setBrush(pal.color(QPalette::ButtonText));
            // A filled triangle 8 pixels wide and 4 high, pointing down.
            const QPoint tri[3] = {c + QPoint(-4, -2), c + QPoint(4, -2), c + QPoint(0, 2)};
            painter->drawPolygon(tri, 3);
        } else if (glyph == CSheetRows::kDialog) {
            painter->setBrush(pal.color(QPalette::ButtonText));
            // Three dots, 4 pixels apart.
            for (int dx : {-4, 0, 4}) painter->drawEllipse(c + QPoint(dx, 2), 1, 1);
        } else if (glyph == CSheetRows::kUndetermined) {
            painter->drawText(g, Qt::AlignCenter, QStringLiteral("?"));
        }
    }
    // Undoes the pen, brush and antialiasing set since save(), so the next cell starts from the
    // painter's earlier state.
    painter->restore();
}

QSize CSheetRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The width comes from the base class; only the height is replaced.
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // The text height of the list's font plus 3 pixels.
    s.setHeight(option.fontMetrics.height() + 3);
    return s;
}

}  // namespace vx::sheet
