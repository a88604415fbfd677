// The property sheet: the object chooser, the tabs, "&1By1" and the rows of
// what the edit view has selected, with an in-place editor or a dialog per
// row. Every committed change is applied at once to every shown object as
// one "Property" undo step (none when nothing changed).
//
// The sheet follows one view (SetView): it rebuilds its rows on the view's
// selection reports, and drops them (closing any editor without committing
// it) when the view announces an edit that deletes or replaces objects
// (releasePropertyContentSignal), rebuilding them once that edit is over.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "sheet/SheetContent.h"

#include "view/HyperView.h"
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabBar;
class QTimer;
class QTreeWidgetItem;

namespace vx::sheet {

class CChooserModel;
class CSheetRows;

class CPropertySheet : public QWidget {
    Q_OBJECT
public:
    // How the sheet is shown: in the main window's bar, as a window of its
    // own, or as a modal dialog that applies without undo steps (its caller
    // files one) and can be reverted.
    enum class Form { kDocked, kFloating, kModal };

    // `resourceId` 20100 (the application's sheet: tabs shown) or 27934;
    // `tabCount` names starting at string `firstTabId`.
    CPropertySheet(int resourceId, int tabCount, int firstTabId, QWidget* parent = nullptr);
    ~CPropertySheet() override;

    void SetForm(Form f) { form_ = f; }
    Form form() const { return form_; }
    // The view whose selection the sheet shows (null: none).
    void SetView(CHyperView* view);
    CHyperView* view() const { return view_; }

    // Shows the view's selection again.
    void Refresh();
    // The selected objects may have changed (a move, an undo, an edit
    // elsewhere): their values are shown again once the current event is
    // done, however many changes it made.
    void ObjectsChanged();
    // Drops the content at once (any editor closed without commit) and
    // shows the selection again once the current edit is over. Every edit
    // that deletes or replaces objects calls it first.
    void ReleaseContent();
    // Builds the rest of a selection's rows now (benchmarks, tests).
    void CompleteContent();
    // Shows one object of the view's page (the modal form's content).
    void ShowObjectAt(int pageIndex);
    // Commits the open editor and applies it (0x8100).
    bool CommitAndApply();
    // Undoes every change applied through this content (the modal form's
    // Escape).
    void RevertIfApplied();
    // Hidden host: content released, rows emptied, chooser and "&1By1"
    // disabled.
    void OnHostHidden();

    // ---- what tests and the host read ----
    const CSheetContent& content() const { return content_; }
    CSheetRows* rows() const { return rows_; }
    QComboBox* chooser() const { return chooser_; }
    QCheckBox* oneByOneBox() const { return oneByOne_; }
    QTabBar* tabs() const { return tabs_; }
    // The open in-place editor, or null.
    QWidget* activeEditor() const { return editor_; }
    int currentRow() const { return currentRow_; }
    // The tree row showing content row `row`, -1 when it is not shown.
    int TreeRowOf(size_t row) const;
    // The content row with this name ("PenWidth"), -1 when none is shown.
    int FindRow(const QString& name) const;
    // Selects a row (content index) and opens its editor; `drop` opens a
    // drop-down's list.
    void SelectRow(int row);
    void OpenEditor(bool drop = false, const QString& typed = QString());
    // Drops the edit of the open editor (Escape).
    void CancelEdit();

    // Library-wide: the sort switch, the last tab.
    static bool& sortRows();
    // From this many selected objects on, the rows of a selection are built
    // a slice at a time between events, so the window answers meanwhile
    // (the rows show once all are built).
    static size_t& slicedFrom();
    static int& lastTab();
    // Kind 15 rows (embedded objects): the object-properties dialog. Set by
    // the embedded-object support; true when the object changed.
    using ObjectPropertiesHook = std::function<bool(CHyperView&, CHyperOb&)>;
    static ObjectPropertiesHook& objectPropertiesHook();

signals:
    // "&Delete" in the modal form: the dialog ends with it.
    void deleteChosen();

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void BuildContent();
    // One slice of a selection's content being built; the rows once done.
    void BuildSlice();
    // Builds until `timeUp`, then shows the rows if the content is
    // complete; false when more is left.
    bool ContinueBuild(const std::function<bool()>& timeUp);
    void FillChooser();
    void FillRows();
    void UpdateRowTexts();
    void UpdateRow(size_t row);
    void OnChooserActivated(int index);
    void OnOneByOneToggled(bool on);
    void OnCurrentItemChanged(QTreeWidgetItem* item);
    void OnMoveRow(int step);
    void OnDoubleClick(int treeRow);
    void ShowContextMenu(const QPoint& global);
    // Editors (sheet/PropertySheetEdit.cpp).
    bool CommitEditor();
    void CloseEditor();
    bool CommitTextOf(size_t row, const QString& text);
    void ApplyRow(size_t row);
    void OpenRowDialog(size_t row);
    bool RunKindDialog(size_t row);
    QWidget* MakeEditor(size_t row, bool drop);
    // A choice picked in a row's drop-down closes it and commits the text.
    void CommitOnChoice(QComboBox* box, size_t row);
    void ShowMessage(const QString& text);
    bool eventFilter(QObject* watched, QEvent* e) override;

    Form form_ = Form::kDocked;
    int resourceId_;
    QStringList tabNames_;
    QPointer<CHyperView> view_;
    QMetaObject::Connection selectionConn_, releaseConn_, changedConn_, destroyedConn_;
    CSheetContent content_;
    QTimer* buildTimer_;

    QComboBox* chooser_;
    CChooserModel* chooserModel_;
    QCheckBox* oneByOne_;
    QTabBar* tabs_;
    CSheetRows* rows_;

    int currentRow_ = -1;
    QPointer<QWidget> editor_;
    int editorRow_ = -1;
    QString editorOpenText_;
    bool closingEditor_ = false;
    bool oneByOneOn_ = false;
    int oneByOneEntry_ = -2;  // the chosen entry's data in one-by-one mode
    bool refreshQueued_ = false;
    bool reloadQueued_ = false;
    bool fillingTabs_ = false;
};

}  // namespace vx::sheet
