// The "Layers Sheet" driven through its widgets: naming of new layers, the
// rules of the first layer, deleting a used layer and what Cancel leaves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "dialogs/Dialogs.h"
#include "dialogs/LayersSheet.h"
#include "model/AnchorFmt.h"
#include "model/HyperPage.h"
#include "model/ListEditors.h"
#include "support/WidgetTestSupport.h"
#include "support/ScopedHook.h"
#include "support/PageObjects.h"

namespace {

// Reads the row texts of the sheet's own list widget in row order, which is the sheet's working
// copy rather than the page's layers.
QStringList Names(const CLayersSheet& sheet) {
    QStringList names;
    for (int row = 0; row < sheet.list()->count(); ++row) names << sheet.list()->item(row)->text();
    return names;
}

// Reads the layer names of a CLayerFmt by index; used after OK or Cancel to see what actually
// reached the page.
QStringList Names(const CLayerFmt& layers) {
    QStringList names;
    for (size_t i = 0; i < layers.size(); ++i) names << QString::fromStdString(layers.layer(i)->name);
    return names;
}

}  // namespace

// Default has id 0 and the two adds give ids 1 and 2; after Layer1 is deleted the next add is
// named Layer3, not Layer1 again, because names come from ids that are never reused.
TEST(LayersSheet, NewLayersAreNumberedByIdsThatOnlyGrow) {
    CHyperPage page;
    CLayersSheet sheet(*page.layers(), &page);
    EXPECT_EQ(sheet.currentIndex(), 0);
    EXPECT_EQ(sheet.insertionLabel()->text(), "Default");
    QTest::mouseClick(sheet.addButton(), Qt::LeftButton);
    QTest::mouseClick(sheet.addButton(), Qt::LeftButton);
    EXPECT_EQ(Names(sheet), (QStringList{"Default", "Layer1", "Layer2"}));
    sheet.list()->setCurrentRow(1);
    // Row 1 is Layer1, which holds no objects, so no message box is recorded.
    QTest::mouseClick(sheet.deleteButton(), Qt::LeftButton);
    EXPECT_TRUE(vxtest::AskedTexts().isEmpty());  // an empty layer goes without asking
    QTest::mouseClick(sheet.addButton(), Qt::LeftButton);
    EXPECT_EQ(Names(sheet), (QStringList{"Default", "Layer2", "Layer3"}));
    EXPECT_EQ(sheet.currentIndex(), 2);

    // OK copies the sheet's list back into page.layers().
    QTest::mouseClick(sheet.okButton(), Qt::LeftButton);
    EXPECT_EQ(Names(*page.layers()), (QStringList{"Default", "Layer2", "Layer3"}));
    // Ids 0 to 3 have been handed out, so the next free id is 4.
    EXPECT_EQ(page.layers()->nextId, 4);
    // The selected line became the insertion layer.
    EXPECT_EQ(page.layers()->GetInsertionLayerId(), 3);
}

TEST(LayersSheet, TheFirstLayerCanBeNeitherRenamedDeletedNorMoved) {
    CHyperPage page;
    page.layers()->AddLayer("A");
    page.layers()->AddLayer("B");
    CLayersSheet sheet(*page.layers(), &page);
    sheet.list()->setCurrentRow(0);
    EXPECT_FALSE(sheet.nameEdit()->isEnabled());
    EXPECT_FALSE(sheet.deleteButton()->isEnabled());
    EXPECT_FALSE(sheet.upButton()->isEnabled());
    EXPECT_FALSE(sheet.downButton()->isEnabled());
    EXPECT_TRUE(sheet.selectButton()->isEnabled());
    // The slots are called directly, past the disabled buttons; the unchanged list shows that they
    // refuse the first layer themselves.
    sheet.OnDelete();
    sheet.OnDown();
    EXPECT_EQ(Names(sheet), (QStringList{"Default", "A", "B"}));

    sheet.list()->setCurrentRow(1);
    EXPECT_TRUE(sheet.nameEdit()->isEnabled());
    EXPECT_FALSE(sheet.upButton()->isEnabled());  // cannot move above the first layer
    EXPECT_TRUE(sheet.downButton()->isEnabled());
    // The typed name goes with the row when it moves, so moving row 1 below B gives Default, B,
    // Notes.
    sheet.nameEdit()->setText("Notes");
    sheet.OnDown();
    EXPECT_EQ(Names(sheet), (QStringList{"Default", "B", "Notes"}));
    sheet.list()->setCurrentRow(2);
    EXPECT_TRUE(sheet.upButton()->isEnabled());

    // Locking the layer disables "Select".
    QTest::mouseClick(sheet.lockBox(), Qt::LeftButton);
    EXPECT_FALSE(sheet.selectButton()->isEnabled());
    sheet.accept();
    EXPECT_EQ(Names(*page.layers()), (QStringList{"Default", "B", "Notes"}));
    // Index 2 is "Notes", the row that was current when the lock box was clicked.
    EXPECT_TRUE(page.layers()->layer(2)->locked);
}

TEST(LayersSheet, DeletingAUsedLayerAsksAndMovesItsObjectsAtOnce) {
    CHyperPage page;
    page.layers()->AddLayer("Layer1");
    page.layers()->AddLayer("Layer2");
    // a sits on layer id 2 (Layer2) and b on id 0 (Default), so only a is affected by deleting
    // Layer2.
    CHyperOb* a = vxtest::AddOnLayer(page, "", 2);
    CHyperOb* b = vxtest::AddOnLayer(page, "", 0);
    {
        CLayersSheet sheet(*page.layers(), &page);
        sheet.list()->setCurrentRow(2);
        // AnswerNext sets the reply of the next message box and AskedTexts records each question's
        // text.
        vxtest::AnswerNext(QMessageBox::Cancel);
        sheet.OnDelete();
        ASSERT_EQ(vxtest::AskedTexts().size(), 1);
        EXPECT_EQ(vxtest::AskedTexts()[0], "Delete layer \"Layer2\" and reassign its objects to layer \"Layer1\"?");
        EXPECT_EQ(sheet.list()->count(), 3);  // Cancel stops
        EXPECT_EQ(a->layerId(), 2);

        vxtest::AnswerNext(QMessageBox::Ok);
        // The objects are reassigned as soon as the deletion is confirmed, before OK or Cancel.
        sheet.OnDelete();
        EXPECT_EQ(Names(sheet), (QStringList{"Default", "Layer1"}));
        EXPECT_EQ(a->layerId(), 1);
        EXPECT_EQ(b->layerId(), 0);
        sheet.reject();
    }
    // The list is as it was, but the objects stay on the layer above.
    EXPECT_EQ(Names(*page.layers()), (QStringList{"Default", "Layer1", "Layer2"}));
    EXPECT_EQ(a->layerId(), 1);
}

// Both layers end up hidden even though A was already hidden by ToggleLineVisible, so
// ToggleAllVisible sets every layer to one state rather than flipping each.
TEST(LayersSheet, DoubleClickTogglesOneLineOrEveryLayer) {
    CHyperPage page;
    page.layers()->AddLayer("A");
    CLayersSheet sheet(*page.layers(), &page);
    sheet.ToggleLineVisible(1);
    sheet.ToggleLineLocked(0);
    EXPECT_TRUE(sheet.lockBox()->isChecked());  // line 0 is the current one
    sheet.ToggleAllVisible();
    sheet.accept();
    const CLayerFmt& l = *page.layers();
    EXPECT_FALSE(l.layer(0)->visible);
    EXPECT_FALSE(l.layer(1)->visible);
    EXPECT_TRUE(l.layer(0)->locked);
    EXPECT_FALSE(l.layer(1)->locked);
}

TEST(LayersSheet, SelectAsksTheViewForTheLayersObjects) {
    CHyperPage page;
    page.layers()->AddLayer("A");
    CLayersSheet sheet(*page.layers(), &page);
    int selected = -1;
    // The sheet hands the layer id of the current row to selectLayer; row 1 is layer "A" with id
    // 1.
    sheet.selectLayer = [&](int id) { selected = id; };
    sheet.list()->setCurrentRow(1);
    QTest::mouseClick(sheet.selectButton(), Qt::LeftButton);
    EXPECT_EQ(selected, 1);
}

TEST(ListDialogs, InstalledAsTheModelsListEditors) {
    CListEditors& editors = CListEditors::Get();
    vxtest::ScopedHook restore(editors);
    InstallListDialogs();
    ASSERT_TRUE(editors.editLayers);
    ASSERT_TRUE(editors.editAnchors);
    // Close whichever dialog opens with Cancel.
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget()) static_cast<QDialog*>(w)->reject();
    });
    CAnchorFmt set;
    EXPECT_FALSE(editors.editAnchors(set));
}
