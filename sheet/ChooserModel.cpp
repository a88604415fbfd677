/*
 * List model for the object chooser. In page mode it has shownCount_ rows read live from the
 * view's page, followed by one page-entry row. In list mode it returns entries_ as given.
 * Qt::UserRole yields the row's data, which is a page index, kPageEntry, or an entry's own value.
 */
#include "sheet/ChooserModel.h"

#include "model/HyperPage.h"
#include "platform/QtConv.h"
#include "view/HyperView.h"

namespace vx::sheet {

int CChooserModel::ObjectCount() const {
    CHyperPage* page = view_ ? view_->page() : nullptr;
    // This is the live count, 0 without a view or page; it can differ from shownCount_.
    return page ? int(page->Count()) : 0;
}

void CChooserModel::ShowPage(CHyperView* view, const std::string& pageText) {
    const int count = view && view->page() ? int(view->page()->Count()) : 0;
    // Staying in page mode on the same view with the same count keeps the rows, and only the
    // trailing page-entry row is refreshed.
    if (pageMode_ && view_ == view && count == shownCount_) {
        // Same rows: only the page entry's text may differ.
        if (pageText_ != pageText) {
            pageText_ = pageText;
            emit dataChanged(index(count), index(count));
        }
        return;
    }
    beginResetModel();
    pageMode_ = true;
    view_ = view;
    pageText_ = pageText;
    shownCount_ = count;
    entries_.clear();
    endResetModel();
}

void CChooserModel::ShowList(std::vector<Entry> entries) {
    beginResetModel();
    pageMode_ = false;
    view_ = nullptr;
    shownCount_ = 0;
    entries_ = std::move(entries);
    endResetModel();
}

int CChooserModel::RowOfData(int data) const {
    if (pageMode_) {
        // The page entry is the last row. For example, with 3 objects it sits at row 3, and data
        // outside 0..2 gives -1.
        if (data == kPageEntry) return shownCount_;
        return data >= 0 && data < shownCount_ ? data : -1;
    }
    // The linear search returns the first entry whose data matches.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].data == data) return int(i);
    return -1;
}

int CChooserModel::DataOf(int row) const {
    // Out-of-range rows, including the page-entry row itself, map to kPageEntry.
    if (pageMode_) return row >= 0 && row < shownCount_ ? row : kPageEntry;
    return row >= 0 && size_t(row) < entries_.size() ? entries_[size_t(row)].data : kPageEntry;
}

void CChooserModel::CodesChanged() {
    const int n = rowCount();
    // With no rows nothing is emitted, since index(-1) would be invalid.
    if (n > 0) emit dataChanged(index(0), index(n - 1));
}

int CChooserModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return pageMode_ ? shownCount_ + 1 : int(entries_.size());
}

QVariant CChooserModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != Qt::UserRole))
        return {};
    const int row = index.row();
    if (role == Qt::UserRole) return DataOf(row);
    if (!pageMode_) return row < int(entries_.size()) ? vx::ToQString(entries_[size_t(row)].text) : QVariant();
    if (row == shownCount_) return vx::ToQString(pageText_);
    CHyperPage* page = view_ ? view_->page() : nullptr;
    // The page may have lost objects since the rows were counted.
    if (!page || row >= ObjectCount()) return QString();
    return vx::ToQString(page->At(size_t(row))->GetCode());
}

}  // namespace vx::sheet
