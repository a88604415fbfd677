// The entries of the sheet's object chooser. For a page it stands for every
// object by its Code (then the page entry) without copying them: the rows
// are read from the page when the list shows them, so a click on one of
// 50,000 objects does not refill anything; only a change in the number of
// objects resets the model, which costs nothing per object. For one-by-one
// mode and a multi-selection it holds a short explicit list.
#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <string>
#include <vector>

#include "view/HyperView.h"

namespace vx::sheet {

class CChooserModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kPageEntry = -1;

    explicit CChooserModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    struct Entry {
        std::string text;
        int data;  // a page index, -1 for the page, or the count of "(Group)"
    };

    // The page's objects, then the page entry (`pageText`).
    void ShowPage(CHyperView* view, const std::string& pageText);
    // A fixed list.
    void ShowList(std::vector<Entry> entries);
    void Clear() { ShowList({}); }

    // The row of the entry whose data is `data`; -1 when none.
    int RowOfData(int data) const;
    int DataOf(int row) const;
    // The page's objects were renamed: the shown texts are read again.
    void CodesChanged();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    int ObjectCount() const;

    bool pageMode_ = false;
    QPointer<CHyperView> view_;
    std::string pageText_;
    int shownCount_ = 0;
    std::vector<Entry> entries_;
};

}  // namespace vx::sheet
