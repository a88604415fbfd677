// Property-sheet widget tests: an edit view of a document's page with a
// sheet following it, and helpers that edit rows through the sheet's
// widgets as a user would.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "support/EditViewSetup.h"
#include "platform/QtConv.h"
#include "sheet/PropertySheet.h"
#include "sheet/SheetRows.h"

namespace vxtest {

class SheetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ShowEditView(view, doc);
        sheet = std::make_unique<vx::sheet::CPropertySheet>(20100, 2, 20012);
        sheet->resize(320, 480);
        sheet->show();
        sheet->SetView(&view);
    }

    // A shape of class T placed in `r` by the view (named, no undo step).
    template <class T>
    T* Add(const CRect& r) {
        auto ob = std::make_unique<T>();
        ob->AttachToView(view.page(), nullptr, true);
        ob->ApplyViewDefaults();
        ob->SetRect(r);
        return static_cast<T*>(view.AddObject(std::move(ob), false, true));
    }

    void Select(std::initializer_list<CHyperOb*> objects) {
        view.BeginSelectionBatch();
        view.DeselectAll(false);
        for (CHyperOb* ob : objects) view.AddToSelection(ob);
        view.EndSelectionBatch();
    }

    // Lets a selection's rows being built between events finish.
    void FinishBuilding() {
        for (int i = 0; i < 10000 && sheet->content().building(); ++i) QApplication::processEvents();
    }

    // The text a row shows in its value column; "<none>" when not shown.
    QString Value(const QString& name) const {
        const int row = sheet->FindRow(name);
        if (row < 0) return QStringLiteral("<none>");
        return sheet->rows()->topLevelItem(sheet->TreeRowOf(size_t(row)))->text(1);
    }
    QString Accessible(const QString& name) const {
        const int row = sheet->FindRow(name);
        if (row < 0) return {};
        return sheet->rows()->topLevelItem(sheet->TreeRowOf(size_t(row)))->data(0, Qt::AccessibleTextRole).toString();
    }

    // Opens the row's edit field, types `text` and presses Enter.
    void Type(const QString& name, const QString& text) {
        const int row = sheet->FindRow(name);
        ASSERT_GE(row, 0) << name.toStdString();
        sheet->SelectRow(row);
        sheet->OpenEditor();
        auto* edit = qobject_cast<QLineEdit*>(sheet->activeEditor());
        ASSERT_NE(edit, nullptr) << name.toStdString();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Opens the row's drop-down and chooses the entry with this text.
    void Choose(const QString& name, const QString& entry) {
        const int row = sheet->FindRow(name);
        ASSERT_GE(row, 0) << name.toStdString();
        sheet->SelectRow(row);
        sheet->OpenEditor();
        auto* box = qobject_cast<QComboBox*>(sheet->activeEditor());
        ASSERT_NE(box, nullptr) << name.toStdString();
        const int i = box->findText(entry);
        ASSERT_GE(i, 0) << entry.toStdString();
        box->setCurrentIndex(i);
        emit box->activated(i);
    }

public:
    // Runs `answer` once the next modal dialog or pop-up is up.
    static void WhenShown(std::function<void(QWidget*)> answer) {
        QTimer::singleShot(0, [answer] {
            QWidget* w = QApplication::activePopupWidget();
            if (!w) w = QApplication::activeModalWidget();
            answer(w);
        });
    }

protected:
    CMyDoc doc;
    CHyperView view;
    std::unique_ptr<vx::sheet::CPropertySheet> sheet;
};

}  // namespace vxtest
