// The sheet as a window of its own: the floating form, which follows a view
// until its close box is used, and the modal form on one object, which
// applies at once without undo steps (its caller files one), reverts on
// Escape and ends with 1 (close box), 2 (Escape) or 27675 ("&Delete").
#pragma once

#include <QPoint>

#include "dialogs/NSFlexDialog.h"

class CHyperView;

namespace vx::sheet {

class CPropertySheet;

class CSheetWindow : public CNSFlexDialog {
    Q_OBJECT
public:
    static constexpr int kEndClose = 1;
    static constexpr int kEndEscape = 2;
    static constexpr int kEndDelete = 27675;

    // `modal`: the modal form (resource 27934, no tabs).
    CSheetWindow(CHyperView* view, bool modal, QWidget* parent = nullptr);
    CPropertySheet* sheet() const { return sheet_; }

    // Runs the modal form on the object at `pageIndex`.
    static int RunModal(CHyperView& view, int pageIndex, QWidget* parent = nullptr);
    // Where the floating sheet was last placed (x above 0 only).
    static QPoint& floatingPosition();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    CPropertySheet* sheet_;
    bool modal_;
};

}  // namespace vx::sheet
