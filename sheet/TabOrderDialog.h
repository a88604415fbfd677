// "Object Sheet (Tab Order)": the page's objects by Code in list order.
// Choosing one selects it alone; " &Up" and "&Down" move it one place,
// "D&elete" deletes it, "(&ObjectCode) :" renames it. Everything done in
// the dialog is one "Tab Order" undo step: OK files it, Cancel puts the
// page back as it was.
#pragma once

#include <memory>

#include "dialogs/NSFlexDialog.h"

class CHyperView;
class CUndoStep;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vx::sheet {

class CTabOrderDialog : public CNSFlexDialog {
    Q_OBJECT
public:
    CTabOrderDialog(CHyperView& view, QWidget* parent = nullptr);
    ~CTabOrderDialog() override;

    QListWidget* list() const { return list_; }
    QLineEdit* codeField() const { return code_; }
    QPushButton* upButton() const { return up_; }
    QPushButton* downButton() const { return down_; }
    QPushButton* deleteButton() const { return delete_; }
    // True while a dialog is open (the command's check mark).
    static bool IsOpen();

    void accept() override;
    void reject() override;

    // Moves the current object one place (-1 up, +1 down); false when the
    // move is not allowed.
    bool Move(int step);
    bool DeleteCurrent();
    // Renames the current object; false (with the message shown) when the
    // Code is refused.
    bool Rename(const QString& code);

private:
    void Fill(int current);
    void OnCurrentChanged(int row);
    void UpdateButtons();
    bool CanSwap(int a, int b) const;
    void Finish();

    CHyperView& view_;
    std::unique_ptr<CUndoStep> step_;
    bool changed_ = false;
    bool undoWasEnabled_ = true;
    bool finished_ = false;
    QListWidget* list_;
    QLineEdit* code_;
    QPushButton* up_;
    QPushButton* down_;
    QPushButton* delete_;
};

}  // namespace vx::sheet
