// The sheet's frame: chooser, tabs, "&1By1", the rows and what they show.
// Editing and applying are in sheet/PropertySheetEdit.cpp.
#include "sheet/PropertySheet.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "model/HyperOb.h"
#include "model/HyperPage.h"
#include "model/PropChoice.h"
#include "model/PropItems.h"
#include "model/PropLists.h"
#include "platform/QtConv.h"
#include "platform/StringTable.h"
#include "sheet/ChooserModel.h"
#include "sheet/SheetRows.h"
#include "view/HyperView.h"

namespace vx::sheet {

namespace {

// String-table ids for the chooser's group entry and the context menu's items. Each use supplies
// an English fallback.
constexpr int kGroupEntryText = 26692;      // "(Group)"
// The resource id whose sheet shows tabs. The tab bar is visible, and FillRows splits rows by
// mark, only for this id with at least one tab name.
constexpr int kApplicationSheet = 20100;
constexpr int kDrillMultiText = 27677;
constexpr int kSaveAsDefaultText = 27676;
constexpr int kClearDefaultText = 27674;
constexpr int kDeleteText = 27675;
constexpr int kSortText = 27678;
// BuildSlice stops building once this many milliseconds have passed. It then restarts the
// zero-interval timer, so queued events run between slices.
constexpr int kBuildSliceMs = 8;     // a slice of a selection's rows being built
// BuildContent compares oneByOneEntry_ with this value to show the group instead of one object.
// FillChooser makes the group entry current with it when the content is a group.
constexpr int kOneByOneEntry = -3;  // chooser data of "(Group)" is its count; entries are indexes

// Converts string-table entry `id`, or `fallback` as LoadStringOr decides, to a QString for widget
// texts. Tab names pass an empty fallback.
QString Text(int id, const char* fallback) { return vx::ToQString(vx::LoadStringOr(id, fallback)); }

}  // namespace

// Function-local statics hold one value shared by every sheet in the process. Each is created on
// first call and returned by reference so callers can assign it; the Sort menu item flips this
// one.
bool& CPropertySheet::sortRows() {
    static bool sort = false;
    return sort;
}

// Defaults to 2000. BuildContent compares with >=, so 2000 selected objects are built in slices
// and 1999 are built at once.
size_t& CPropertySheet::slicedFrom() {
    static size_t from = 2000;
    return from;
}

// Shared by all sheets. The tab bar's handler stores each user pick, and FillRows clamps it to the
// tabs shown: 3 with two tabs shown becomes 1.
int& CPropertySheet::lastTab() {
    static int tab = 0;
    return tab;
}

// Empty until set. While it is empty, RunKindDialog's kOle case returns false without showing any
// dialog.
CPropertySheet::ObjectPropertiesHook& CPropertySheet::objectPropertiesHook() {
    static ObjectPropertiesHook hook;
    return hook;
}

// Builds the widgets (chooser and 1By1 box on top, then tab bar, then rows list) and wires their
// signals. Nothing is shown until SetView supplies a view.
CPropertySheet::CPropertySheet(int resourceId, int tabCount, int firstTabId, QWidget* parent)
    : QWidget(parent), resourceId_(resourceId) {
    setObjectName(QStringLiteral("PropertySheet"));
    setAccessibleName(Text(resourceId, "Property Sheet"));
    // One name per tab from consecutive string ids. For example, tabCount 3 and firstTabId 100
    // read ids 100, 101 and 102. FillRows adds tabs from these names.
    for (int i = 0; i < tabCount; ++i) tabNames_ << Text(firstTabId + i, "");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto* top = new QHBoxLayout;
    chooser_ = new QComboBox(this);
    chooser_->setObjectName(QStringLiteral("ObjectChooser"));
    chooser_->setAccessibleName(tr("Object"));
    chooser_->view()->setAccessibleName(tr("Objects"));
    chooser_->setToolTip(tr("The object whose properties are shown"));
    // The chooser's entries come from this model, which FillChooser fills for each content shape.
    chooserModel_ = new CChooserModel(this);
    chooser_->setModel(chooserModel_);
    // Sizing the box to its entries would read every object's Code.
    chooser_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    chooser_->setMinimumContentsLength(8);
    // Uniform item sizes let the list measure one entry instead of each one, which avoids reading
    // every entry's text.
    if (auto* list = qobject_cast<QListView*>(chooser_->view())) list->setUniformItemSizes(true);
    QFont bold = chooser_->font();
    bold.setWeight(QFont::Bold);
    chooser_->setFont(bold);
    // activated fires only on a user choice, not on FillChooser's setCurrentIndex calls, so
    // filling the chooser never re-enters OnChooserActivated.
    connect(chooser_, &QComboBox::activated, this, &CPropertySheet::OnChooserActivated);
    top->addWidget(chooser_, 1);
    oneByOne_ = new QCheckBox(tr("&1By1"), this);
    oneByOne_->setObjectName(QStringLiteral("OneByOne"));
    oneByOne_->setAccessibleName(tr("One by one"));
    oneByOne_->setToolTip(tr("Show the selected objects one at a time"));
    // Stays disabled until FillChooser finds a merged selection or one-by-one mode.
    oneByOne_->setEnabled(false);
    // FillChooser blocks this box's signals while it sets the check state, so only user clicks
    // reach OnOneByOneToggled.
    connect(oneByOne_, &QCheckBox::toggled, this, &CPropertySheet::OnOneByOneToggled);
    top->addWidget(oneByOne_);
    layout->addLayout(top);

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("SheetTabs"));
    tabs_->setAccessibleName(tr("Property tabs"));
    tabs_->setExpanding(true);
    tabs_->setDrawBase(false);
    // isVisible stays false while the widget is not yet shown. For that reason FillRows also
    // treats the application sheet with tab names as tabbed when the bar is not visible.
    tabs_->setVisible(resourceId == kApplicationSheet && !tabNames_.isEmpty());
    // fillingTabs_ mutes this handler while FillRows adds, removes and selects tabs. A user switch
    // stores the tab for all sheets, drops the editor and refills the rows for that tab's mark.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int i) {
        if (fillingTabs_ || i < 0) return;
        lastTab() = i;
        CloseEditor();
        FillRows();
    });
    layout->addWidget(tabs_);

    // A single shot with zero interval makes each BuildSlice run after pending events. BuildSlice
    // restarts the timer while content remains to build.
    buildTimer_ = new QTimer(this);
    buildTimer_->setSingleShot(true);
    buildTimer_->setInterval(0);
    connect(buildTimer_, &QTimer::timeout, this, &CPropertySheet::BuildSlice);
    rows_ = new CSheetRows(this);
    layout->addWidget(rows_, 1);
    // This handler keeps currentRow_ in step. It can refuse to leave a row whose editor value was
    // rejected.
    connect(rows_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) { OnCurrentItemChanged(item); });
    // A click in the value column (1) opens the current row's editor. A click on the name only
    // changes the current row.
    connect(rows_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem*, int column) {
        if (column == 1) OpenEditor(false);
    });
    connect(rows_, &CSheetRows::moveRow, this, &CPropertySheet::OnMoveRow);
    connect(rows_, &CSheetRows::openEditor, this, [this](bool drop, const QString& typed) { OpenEditor(drop, typed); });
    // In the modal form, Escape undoes applied changes and closes the dialog's window. window() is
    // the sheet itself when it has no parent, and that case is not closed. Docked and floating
    // forms ignore Escape here.
    connect(rows_, &CSheetRows::escapePressed, this, [this] {
        if (form_ == Form::kModal) {
            RevertIfApplied();
            if (QWidget* w = window(); w != this) w->close();
        }
    });
    connect(rows_, &CSheetRows::doubleClickedRow, this, &CPropertySheet::OnDoubleClick);
    connect(rows_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { ShowContextMenu(rows_->viewport()->mapToGlobal(p)); });
    setMinimumSize(130, 150);
}

// closingEditor_ stays set during teardown, so a focus-out of an open editor is not committed
// through eventFilter.
CPropertySheet::~CPropertySheet() {
    closingEditor_ = true;
    content_.Release();
}

// Switches the followed view. It drops the old content and all four connections, resets one-by-one
// mode, connects the new view's selection, release, change and destroyed signals, then shows its
// selection. The same view does nothing; null leaves the sheet empty with the chooser disabled.
void CPropertySheet::SetView(CHyperView* view) {
    if (view_ == view) return;
    ReleaseContent();
    disconnect(selectionConn_);
    disconnect(releaseConn_);
    disconnect(changedConn_);
    disconnect(destroyedConn_);
    view_ = view;
    oneByOneOn_ = false;
    if (view) {
        selectionConn_ = connect(view, &CHyperView::selectionChangedSignal, this, &CPropertySheet::Refresh);
        releaseConn_ = connect(view, &CHyperView::releasePropertyContentSignal, this, &CPropertySheet::ReleaseContent);
        changedConn_ = connect(view, &CHyperView::objectsChangedSignal, this, &CPropertySheet::ObjectsChanged);
        // The view goes: nothing of its page may be touched any more.
        destroyedConn_ = connect(view, &QObject::destroyed, this, [this] {
            closingEditor_ = true;
            CloseEditor();
            content_.Release();
            closingEditor_ = false;
            chooserModel_->Clear();
            rows_->clear();
            currentRow_ = -1;
        });
    }
    Refresh();
}

// Queues a single Refresh after the current event. refreshQueued_ keeps repeated releases within
// one event to one queued call, and that call refreshes only if nothing has rebuilt the content
// meanwhile.
void CPropertySheet::ReleaseContent() {
    // The editor goes without committing: its objects may be gone.
    closingEditor_ = true;
    CloseEditor();
    closingEditor_ = false;
    content_.Release();
    currentRow_ = -1;
    rows_->clear();
    if (!refreshQueued_ && view_) {
        refreshQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            refreshQueued_ = false;
            if (content_.empty()) Refresh();
        });
    }
}

// Refresh calls this for a docked sheet whose host is hidden. The sheet then stays empty and
// disabled until a later Refresh finds the host visible.
void CPropertySheet::OnHostHidden() {
    ReleaseContent();
    refreshQueued_ = false;
    chooserModel_->Clear();
    chooser_->setEnabled(false);
    oneByOne_->setEnabled(false);
}

// Coalesces change reports. The first report queues one check after the current event, and later
// reports in that event return early. Refresh clears reloadQueued_, so a refresh in between makes
// the queued check do nothing.
void CPropertySheet::ObjectsChanged() {
    if (reloadQueued_ || !view_) return;
    reloadQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        // A Refresh since read the values anew.
        if (!reloadQueued_) return;
        reloadQueued_ = false;
        CHyperView* view = view_;
        // A content being built may hold values from before the change:
        // it starts again.
        if (view && content_.building()) {
            Refresh();
            return;
        }
        // Nothing is shown, or the user is changing a value: the values
        // stay as they are.
        if (!view || content_.empty() || editor_ || !content_.editedRows().empty()) return;
        // Content made for objects other than those the view now holds is rebuilt. Otherwise only
        // the rows that ReloadRows returns are redrawn.
        if (!content_.IsCurrent(*view)) {
            Refresh();
            return;
        }
        for (size_t row : content_.ReloadRows()) UpdateRow(row);
    });
}

// Clears reloadQueued_ first, because this call reads every value anew. Order matters: close the
// editor without commit, build the content, then fill the chooser and the rows, which both read
// content_.
void CPropertySheet::Refresh() {
    reloadQueued_ = false;
    if (form_ == Form::kDocked && parentWidget() && !parentWidget()->isVisible()) {
        // A hidden bar shows nothing; it is filled when shown again.
        OnHostHidden();
        return;
    }
    closingEditor_ = true;
    CloseEditor();
    closingEditor_ = false;
    BuildContent();
    FillChooser();
    FillRows();
}

// Picks the content's shape from the selection: none shows the page, one shows that object, and
// several in one-by-one mode show the group or the chosen object. A selection of slicedFrom() or
// more objects starts a sliced build; any other selection is built at once.
void CPropertySheet::BuildContent() {
    content_.Release();
    CHyperView* view = view_;
    if (!view || !view->page()) return;
    // Resolving brings the selection's page indexes up to date, so nothing
    // below walks the page to find an object.
    const std::vector<CHyperOb*> sel = view->GetSelection();
    // Page indexes parallel to sel. If the two lists differ in length the indexes are dropped, and
    // -1 or an empty list is passed on instead.
    std::vector<int> indexes;
    indexes.reserve(sel.size());
    for (const vx::edit::CObjectRef& r : view->selection().items()) indexes.push_back(r.index);
    if (indexes.size() != sel.size()) indexes.clear();
    // One-by-one needs at least two objects. A smaller selection turns it off, so the next
    // multiple selection starts merged.
    if (sel.size() < 2) oneByOneOn_ = false;
    if (sel.empty()) {
        content_.ShowPage(*view);
    } else if (sel.size() == 1) {
        content_.ShowObject(*view, *sel.front(), indexes.empty() ? -1 : indexes.front());
    } else if (oneByOneOn_) {
        // The group entry shows the group when ShowGroup succeeds. Otherwise the object whose page
        // index equals oneByOneEntry_ is shown, or sel[0] if none matches. Example: indexes {4, 9,
        // 12} with entry 9 show sel[1]; entry 7 shows sel[0].
        if (oneByOneEntry_ == kOneByOneEntry && content_.ShowGroup(*view, sel, indexes)) return;
        size_t shown = 0;
        for (size_t k = 0; k < sel.size() && k < indexes.size(); ++k)
            if (indexes[k] == oneByOneEntry_) shown = k;
        content_.ShowObject(*view, *sel[shown], indexes.empty() ? -1 : indexes[shown]);
    } else if (sel.size() >= slicedFrom()) {
        content_.BeginSelection(*view, sel, indexes);
        buildTimer_->start();
    } else {
        content_.ShowSelection(*view, sel, indexes);
    }
}

// Builds for up to kBuildSliceMs per timer shot. While ContinueBuild reports work left, the timer
// is started again, so events run between slices.
void CPropertySheet::BuildSlice() {
    QElapsedTimer clock;
    clock.start();
    if (!ContinueBuild([&clock] { return clock.elapsed() >= kBuildSliceMs; })) buildTimer_->start();
}

// Stops the slicing and builds the rest in one go, because this timeUp callback never reports time
// up.
void CPropertySheet::CompleteContent() {
    buildTimer_->stop();
    ContinueBuild([] { return false; });
}

// Returns true when there is nothing to build (no view, or no build running), so callers stop
// restarting the timer. The chooser and rows are refilled only once the build completes.
bool CPropertySheet::ContinueBuild(const std::function<bool()>& timeUp) {
    if (!view_ || !content_.building()) return true;
    if (!content_.BuildSome(timeUp)) return false;
    FillChooser();
    FillRows();
    return true;
}

// Fills the chooser for the content's shape. Entry data are page indexes,
// CChooserModel::kPageEntry for the page, or kOneByOneEntry for the group, and RowOfData finds the
// current entry.
void CPropertySheet::FillChooser() {
    CHyperView* view = view_;
    chooser_->setEnabled(view != nullptr);
    if (!view || (content_.empty() && !content_.building())) {
        chooserModel_->Clear();
        oneByOne_->setEnabled(false);
        return;
    }
    // Blocks the 1By1 box's toggled signal while its state is set below, so filling never calls
    // OnOneByOneToggled.
    const QSignalBlocker block(oneByOne_);
    if (content_.building()) {
        chooserModel_->ShowList({{content_.caption(), 0}});
        chooser_->setCurrentIndex(0);
        chooser_->setEnabled(false);
        oneByOne_->setEnabled(false);
        return;
    }
    // The modal form lists only its own object, so no other object can be picked there.
    if (form_ == Form::kModal) {
        chooserModel_->ShowList({{content_.caption(), content_.MainIndex()}});
        chooser_->setCurrentIndex(0);
    } else if (content_.shape() == CSheetContent::Shape::kMulti) {
        chooserModel_->ShowList({{content_.caption(), 0}});
        chooser_->setCurrentIndex(0);
        chooser_->setEnabled(false);
    } else if (oneByOneOn_) {
        std::vector<CChooserModel::Entry> entries;
        const std::vector<CHyperOb*> sel = view->GetSelection();
        const auto& refs = view->selection().items();
        // k stops at the shorter of the two lists, the same pairing BuildContent uses.
        for (size_t k = 0; k < sel.size() && k < refs.size(); ++k) entries.push_back({sel[k]->GetCode(), refs[k].index});
        if (view->CommonGroupId(sel) >= 0) {
            entries.push_back({vx::LoadStringOr(kGroupEntryText, "(Group)"), kOneByOneEntry});
        }
        chooserModel_->ShowList(std::move(entries));
        const int data = content_.shape() == CSheetContent::Shape::kGroup ? kOneByOneEntry : content_.MainIndex();
        chooser_->setCurrentIndex(chooserModel_->RowOfData(data));
    } else {
        // The page's own entry: its FormCode, else "frame/page".
        CHyperPage& page = *view->page();
        std::string pageText = page.pageObject()->GetFormCode();
        if (pageText.empty()) pageText = CSheetContent::PageEntryText(*view);
        chooserModel_->ShowPage(view, pageText);
        const int data = content_.shape() == CSheetContent::Shape::kPage ? CChooserModel::kPageEntry
                                                                         : content_.MainIndex();
        chooser_->setCurrentIndex(chooserModel_->RowOfData(data));
    }
    // The box is enabled for a merged selection, to turn one-by-one on, or while one-by-one is on,
    // to turn it off. For any other content it is disabled.
    oneByOne_->setEnabled(content_.shape() == CSheetContent::Shape::kMulti || oneByOneOn_);
    oneByOne_->setChecked(oneByOneOn_);
}

// Rebuilds every tree row from content_, with updates held off meanwhile. Each item stores its
// content row in kRowIndexRole, because tab filtering and sorting make tree position differ from
// content row.
void CPropertySheet::FillRows() {
    rows_->setUpdatesEnabled(false);
    rows_->clear();
    currentRow_ = -1;
    const size_t n = content_.rowCount();
    int highestMark = 0;
    // The highest mark decides how many tabs show. Marks 0 to 2 give three tabs, capped at the
    // number of tab names.
    for (size_t i = 0; i < n; ++i) highestMark = std::max(highestMark, content_.item(i)->GetMark());
    const bool tabbed = tabs_->isVisible() || (resourceId_ == kApplicationSheet && !tabNames_.isEmpty());
    int tab = 0;
    if (tabbed) {
        fillingTabs_ = true;
        const int shown = std::min(highestMark + 1, int(tabNames_.size()));
        while (tabs_->count() > shown) tabs_->removeTab(tabs_->count() - 1);
        while (tabs_->count() < shown) tabs_->addTab(tabNames_[tabs_->count()]);
        for (int i = 0; i < tabs_->count(); ++i) tabs_->setTabToolTip(i, tabNames_[i]);
        // The current tab is the last one any sheet picked, clamped to those shown: lastTab 4 with
        // two tabs gives 1.
        tab = std::clamp(lastTab(), 0, std::max(shown - 1, 0));
        tabs_->setCurrentIndex(tab);
        fillingTabs_ = false;
    }
    std::vector<size_t> order;
    for (size_t i = 0; i < n; ++i)
        if (!tabbed || content_.item(i)->GetMark() == tab) order.push_back(i);
    // stable_sort by case-insensitive name keeps content order among equal names.
    if (sortRows()) {
        std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
            return QString::compare(vx::ToQString(content_.item(a)->GetName()),
                                    vx::ToQString(content_.item(b)->GetName()), Qt::CaseInsensitive) < 0;
        });
    }
    QList<QTreeWidgetItem*> items;
    for (size_t i : order) {
        auto* item = new QTreeWidgetItem;
        item->setData(0, kRowIndexRole, qulonglong(i));
        items << item;
    }
    rows_->addTopLevelItems(items);
    // Texts and roles are set only after the items are in the tree, because UpdateRow finds each
    // item through TreeRowOf.
    for (size_t i : order) UpdateRow(i);
    // The divider argument is 90 in the docked form and 120 otherwise.
    rows_->PlaceDivider(form_ == Form::kDocked ? 90 : 120);
    rows_->setUpdatesEnabled(true);
    // Making the first row current fires currentItemChanged, which sets currentRow_ again after
    // the reset to -1 above.
    if (!items.isEmpty()) rows_->setCurrentItem(items.front());
}

// Linear search for the item storing `row`. It returns -1 when the row is not on the shown tab.
int CPropertySheet::TreeRowOf(size_t row) const {
    for (int i = 0; i < rows_->topLevelItemCount(); ++i)
        if (rows_->topLevelItem(i)->data(0, kRowIndexRole).toULongLong() == row) return i;
    return -1;
}

// The first match in content order wins. A name whose row sits on another tab gives -1.
int CPropertySheet::FindRow(const QString& name) const {
    for (size_t i = 0; i < content_.rowCount(); ++i)
        if (vx::ToQString(content_.item(i)->GetName()) == name && TreeRowOf(i) >= 0) return int(i);
    return -1;
}

// Sets one tree row's texts, tooltips, accessible text and the roles CSheetRows paints from. It
// does nothing when the row is not shown.
void CPropertySheet::UpdateRow(size_t row) {
    const int at = TreeRowOf(row);
    if (at < 0 || row >= content_.rowCount()) return;
    QTreeWidgetItem* item = rows_->topLevelItem(at);
    CPropOb* prop = content_.item(row);
    const QString name = vx::ToQString(prop->GetName());
    const bool undetermined = content_.IsUndetermined(row);
    const QString value = vx::ToQString(content_.ValueText(row));
    const bool editable = content_.IsEditable(row);
    item->setText(0, name);
    item->setText(1, value);
    const QString access = name + QStringLiteral(": ") + value;
    item->setData(0, Qt::AccessibleTextRole, access);
    item->setData(1, Qt::AccessibleTextRole, access);
    item->setToolTip(0, name);
    item->setToolTip(1, value);
    // Read-only rows get no glyph. On editable rows the undetermined mark takes priority over the
    // drop-down or dialog glyph.
    int glyph = CSheetRows::kNoGlyph;
    if (editable) {
        if (undetermined) glyph = CSheetRows::kUndetermined;
        else if (prop->editor == CPropOb::kDropList || prop->editor == CPropOb::kDropCombo ||
                 prop->editor == CPropOb::kColorList)
            glyph = CSheetRows::kDropDown;
        else if (prop->editor == CPropOb::kDialogButton) glyph = CSheetRows::kDialog;
    }
    for (int c = 0; c < 2; ++c) {
        item->setData(c, kGlyphRole, glyph);
        item->setData(c, kEditableRole, editable);
    }
    // A colour row gets a swatch of its value unless it is undetermined. All other cases clear the
    // role, so a row that turns undetermined loses its swatch on the next update.
    const auto* colour = dynamic_cast<const CPropColor*>(prop);
    if (colour && !undetermined && (colour->ShowsSwatch() || colour->HasSwatch()))
        item->setData(1, kSwatchRole, qlonglong(colour->value()));
    else
        item->setData(1, kSwatchRole, QVariant());
    // Basic rows whose value IsSet are flagged for highlighting in the name column.
    bool highlighted = false;
    if (const auto* basic = dynamic_cast<const CPropBasic*>(prop)) highlighted = basic->value().IsSet();
    item->setData(0, kHighlightRole, highlighted);
}

// Updates every content row; rows not on the shown tab return early inside UpdateRow.
void CPropertySheet::UpdateRowTexts() {
    for (size_t i = 0; i < content_.rowCount(); ++i) UpdateRow(i);
}

// Moving off a row with an open editor commits it first. A refused commit puts the old row back
// with signals blocked, so this handler is not re-entered and currentRow_ keeps its value.
void CPropertySheet::OnCurrentItemChanged(QTreeWidgetItem* item) {
    const int row = item ? int(item->data(0, kRowIndexRole).toULongLong()) : -1;
    // The editor taking the focus makes its own cell current: same row.
    if (editor_ && row == editorRow_) return;
    if (editor_ && !closingEditor_ && !CommitEditor()) {
        // A refused value keeps the row current.
        const int at = TreeRowOf(size_t(editorRow_));
        if (at >= 0) {
            const QSignalBlocker block(rows_);
            rows_->setCurrentItem(rows_->topLevelItem(at));
        }
        return;
    }
    currentRow_ = row;
}

// Makes content row `row` current when it is shown. A negative or hidden row does nothing.
void CPropertySheet::SelectRow(int row) {
    const int at = row >= 0 ? TreeRowOf(size_t(row)) : -1;
    if (at >= 0) rows_->setCurrentItem(rows_->topLevelItem(at));
}

// Steps the current tree row by `step` (+1 for Tab, -1 for Backtab), clamped to the ends: from the
// last of 5 rows, a step of 1 stays on tree row 4. A refused commit cancels the move.
void CPropertySheet::OnMoveRow(int step) {
    if (editor_ && !CommitEditor()) return;
    const int count = rows_->topLevelItemCount();
    if (count == 0) return;
    int at = rows_->currentItem() ? rows_->indexOfTopLevelItem(rows_->currentItem()) : -1;
    at = std::clamp(at + step, 0, count - 1);
    rows_->setCurrentItem(rows_->topLevelItem(at));
    rows_->setFocus();
}

// On rows that are not editable a double-click only makes the row current. An editable drop-down
// row with choices steps to its next choice and applies it at once; other editable rows open their
// editor or dialog.
void CPropertySheet::OnDoubleClick(int treeRow) {
    QTreeWidgetItem* item = rows_->topLevelItem(treeRow);
    if (!item) return;
    rows_->setCurrentItem(item);
    const size_t row = size_t(item->data(0, kRowIndexRole).toULongLong());
    if (row >= content_.rowCount() || !content_.IsEditable(row)) return;
    auto* combo = dynamic_cast<CPropCombo*>(content_.item(row));
    if (editor_ || !combo || combo->choices().empty() || content_.item(row)->editor == CPropOb::kDialogButton) {
        if (!editor_) OpenEditor(false);
        return;
    }
    // A drop-down row steps to its next choice (after the last, the first).
    int i = combo->IndexOfValue(combo->value());
    // Wraps round: with 3 choices and the value at index 2, i becomes 0.
    i = (i + 1) % int(combo->choices().size());
    // Marked synchronised before CommitTextOf, as OpenEditor does for an undetermined row.
    content_.MarkSynchronised(row);
    CommitTextOf(row, vx::ToQString(combo->choices()[size_t(i)].text));
}

// In one-by-one mode a pick only changes the shown entry. Otherwise, inside one selection batch,
// the view's selection becomes that object alone, or nothing for data outside the page's range.
void CPropertySheet::OnChooserActivated(int index) {
    CHyperView* view = view_;
    if (!view || !view->page()) return;
    const int data = chooserModel_->DataOf(index);
    if (oneByOneOn_) {
        oneByOneEntry_ = data;
        Refresh();
        return;
    }
    // The entry chosen becomes the selection alone (-1: the page).
    CHyperPage& page = *view->page();
    view->BeginSelectionBatch();
    if (data >= 0 && size_t(data) < page.Count()) view->SelectObject(page.At(size_t(data)));
    else view->DeselectAll(false);
    view->EndSelectionBatch();
    Refresh();
}

// Turning on picks the group entry when the selection shares a group, else the view's
// DominantIndex. Turning off resets the entry to -2.
void CPropertySheet::OnOneByOneToggled(bool on) {
    if (on == oneByOneOn_) return;
    oneByOneOn_ = on;
    CHyperView* view = view_;
    oneByOneEntry_ = -2;
    if (on && view && view->page()) {
        const std::vector<CHyperOb*> sel = view->GetSelection();
        oneByOneEntry_ = view->CommonGroupId(sel) >= 0 ? kOneByOneEntry : view->DominantIndex();
    }
    Refresh();
}

// The menu is built from the current state each time. Its actions and their lambda connections
// live only as long as this local menu.
void CPropertySheet::ShowContextMenu(const QPoint& global) {
    rows_->setFocus();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("SheetMenu"));
    const bool one = content_.shape() == CSheetContent::Shape::kObject;
    const int row = currentRow_;
    const bool rowOk = row >= 0 && size_t(row) < content_.rowCount();
    QAction* drill = menu.addAction(Text(kDrillMultiText, "Drill &Multi"));
    // Drill Multi toggles the 1By1 box, so the switch goes through OnOneByOneToggled. It is
    // enabled only on an editable undetermined row.
    drill->setEnabled(rowOk && content_.IsUndetermined(size_t(row)) && content_.IsEditable(size_t(row)));
    connect(drill, &QAction::triggered, this, [this] { oneByOne_->setChecked(!oneByOne_->isChecked()); });
    QAction* save = menu.addAction(Text(kSaveAsDefaultText, "Save As De&fault"));
    save->setEnabled(one);
    // Commits any editor, then applies the current row if anything would change, then stores the
    // object's values as defaults. Stale content does nothing.
    connect(save, &QAction::triggered, this, [this] {
        if (editor_ && !CommitEditor()) return;
        CHyperView* view = view_;
        if (!view || !content_.IsCurrent(*view)) return;
        if (CHyperOb* ob = content_.mainObject()) {
            if (content_.WouldChange(*view)) ApplyRow(size_t(std::max(currentRow_, 0)));
            ob->SaveAsDefaults();
        }
    });
    QAction* clear = menu.addAction(Text(kClearDefaultText, "&Clear Default"));
    CHyperView* view = view_;
    const bool current = view && content_.IsCurrent(*view);
    // Enabled only for one object in current content whose PersistToFile(-2) returns non-zero. The
    // action itself calls PersistToFile(-1).
    clear->setEnabled(one && current && content_.mainObject()->PersistToFile(-2) != 0);
    connect(clear, &QAction::triggered, this, [this] {
        CHyperView* v = view_;
        if (v && content_.IsCurrent(*v))
            if (CHyperOb* ob = content_.mainObject()) ob->PersistToFile(-1);
    });
    QAction* del = menu.addAction(Text(kDeleteText, "&Delete"));
    del->setEnabled(one || content_.shape() == CSheetContent::Shape::kMulti);
    // The modal form reverts its applied changes and lets its caller end the dialog through
    // deleteChosen. Other forms pass a command id to the view.
    connect(del, &QAction::triggered, this, [this] {
        if (form_ == Form::kModal) {
            RevertIfApplied();
            emit deleteChosen();
            return;
        }
        if (CHyperView* v = view_) v->OnCmdMsg(57632, nullptr);
    });
    QAction* sort = menu.addAction(Text(kSortText, "&Sort"));
    sort->setCheckable(true);
    sort->setChecked(sortRows());
    // Flips the shared switch and refills the rows. The editor is closed without commit first,
    // because FillRows clears its tree item.
    connect(sort, &QAction::triggered, this, [this] {
        sortRows() = !sortRows();
        closingEditor_ = true;
        CloseEditor();
        closingEditor_ = false;
        FillRows();
    });
    menu.exec(global);
}

// Right-clicks on the sheet outside the rows list arrive here; the list's own requests come
// through customContextMenuRequested.
void CPropertySheet::contextMenuEvent(QContextMenuEvent* e) { ShowContextMenu(e->globalPos()); }

void CPropertySheet::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A child that had the focus gives it to the rows list.
    if (QWidget* f = focusWidget(); f && f != rows_ && isAncestorOf(f) && f != editor_) rows_->setFocus();
}

}  // namespace vx::sheet
