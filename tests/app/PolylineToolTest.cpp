// The design view joins lines into polylines: the "Polyline" tool draws a
// chain of parts that becomes one polyline (one undo step; Escape and the
// right button drop it), and Group joins selected lines that chain instead
// of grouping them.
#include <gtest/gtest.h>

#include <QImage>

#include "app/MyView.h"
#include "command/CommandIds.h"
#include "model/AnchorFmt.h"
#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"
#include "model/SnapList.h"
#include "shapes/BorderOb.h"
#include "shapes/LineOb.h"
#include "shapes/PolyLineOb.h"
#include "shapes/ShapeClasses.h"
#include "support/EditViewSetup.h"
#include "support/ViewInput.h"
#include "uml/UmlClasses.h"

using vxtest::Click;
using vxtest::Key;
using Pts = std::vector<CPoint>;

namespace {

// Each test gets a fresh document and view. The shape and UML classes are registered before the
// view is built and shown, so the tools and objects the tests use can be created.
struct PolylineFixture : ::testing::Test {
    void SetUp() override {
        RegisterShapeClasses();
        RegisterUmlClasses();
        view = std::make_unique<CMyView>(&doc, nullptr);
        vxtest::ShowEditView(*view, doc);
    }
    CHyperPage& page() { return doc.mainPage(); }
    // Returns nullptr unless the page holds exactly one object and that object is a polyline, so a
    // stray extra object fails the test's ASSERT_NE.
    CPolyLineOb* OnlyPolyline() {
        if (page().Count() != 1) return nullptr;
        return DynamicDowncast<CPolyLineOb>(page().At(0));
    }
    // Collects the points in index order, so comparisons against a Pts list check the order of the
    // vertices as well as their values.
    static Pts Vertices(CPolyLineOb& ob) {
        Pts out;
        for (int i = 0; i < ob.PointCount(); ++i) out.push_back(ob.GetPointAt(i));
        return out;
    }
    // A line placed by the program, not selected, no undo step.
    CHyperOb* AddLine(CPoint a, CPoint b) {
        auto line = std::make_unique<CLineOb>();
        line->AttachToView(&page(), nullptr, true);
        // The line runs from the rectangle's first corner to its second, as the joined vertices in
        // the Group test show; a degenerate rectangle such as CRect(120, 20, 120, 120) gives a
        // vertical line.
        line->SetRect(CRect(a.x, a.y, b.x, b.y));
        return view->AddObject(std::move(line), false, true);
    }
    void SelectBoth(CHyperOb* a, CHyperOb* b) {
        view->DeselectAll(false);
        view->AddToSelection(a);
        view->AddToSelection(b);
        // An ASSERT inside a void helper only returns from the helper, so the calling test carries
        // on after this failure.
        ASSERT_TRUE(view->IsMultiSelection());
    }

    // The view is declared after the document, so it is destroyed before the document it points
    // at.
    CMyDoc doc;
    std::unique_ptr<CMyView> view;
};

}  // namespace

TEST_F(PolylineFixture, ThePolylineToolChainsItsPartsIntoOnePolyline) {
    ASSERT_TRUE(view->tools().SetTool(vx::tool::kPolyline));
    Click(*view, {40, 40});
    // The first click only fixes the start; CreatingStep 1 means a chain is in progress.
    EXPECT_EQ(view->CreatingStep(), 1);
    Click(*view, {140, 40});
    Click(*view, {140, 140});
    // Each click after the first ends a part at the clicked point: three clicks give two parts,
    // and the anchor is the last click.
    EXPECT_EQ(view->partCount(), 2u);
    EXPECT_EQ(view->CreateAnchor(), CPoint(140, 140));
    EXPECT_EQ(page().Count(), 0u);  // the parts are not on the page yet
    // They are drawn meanwhile.
    const QImage shown = view->viewport()->grab().toImage();
    // These samples sit on the midpoints of the two pending parts, (90, 40) and (140, 90); (93,
    // 87) lies on neither part and must stay white.
    EXPECT_NE(shown.pixelColor(90, 40), QColor(Qt::white));
    EXPECT_NE(shown.pixelColor(140, 90), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(93, 87), QColor(Qt::white));
    // The double click adds a last part ending at (240, 140) and closes the chain, giving four
    // vertices.
    vxtest::DoubleClick(*view, {240, 140});
    EXPECT_EQ(view->CreatingStep(), 0);
    CPolyLineOb* ob = OnlyPolyline();
    ASSERT_NE(ob, nullptr);
    EXPECT_EQ(Vertices(*ob), (Pts{{40, 40}, {140, 40}, {140, 140}, {240, 140}}));
    EXPECT_EQ(ob->penWidth(), 1);
    EXPECT_EQ(ob->arrowhead(), 0);
    EXPECT_EQ(view->GetSingleSelection(), ob);
    EXPECT_TRUE(view->tools().IsSelectTool());
    // The whole chain is one insert step, so a single Undo removes the polyline.
    ASSERT_EQ(view->undoCount(), 1u);
    EXPECT_EQ(view->currentUndo()->action(), vx::undo::kInsert);
    view->Undo();
    EXPECT_EQ(page().Count(), 0u);
}

TEST_F(PolylineFixture, PartsEndWhereTheyAreDrawnNotOnSnapPoints) {
    // Grid snapping is turned off so the clicked points are stored exactly and only snap points
    // could move them.
    page().gridFlags &= ~CHyperPage::kSnapToGrid;
    auto border = std::make_unique<CBorderOb>();
    border->AttachToView(&page(), nullptr, true);
    border->SetRect(CRect(200, 150, 300, 250));
    CHyperOb* b = view->AddObject(std::move(border), false, true);
    ASSERT_NE(b, nullptr);
    CSnapList* snaps = b->GetSnapList(false);
    ASSERT_TRUE(snaps && !snaps->IsEmpty());
    // A part ending 6 units from the border's left snap point (200, 200).
    ASSERT_TRUE(view->tools().SetTool(vx::tool::kPolyline));
    Click(*view, {100, 200});
    Click(*view, {194, 200});
    Click(*view, {194, 100});
    Key(*view, Qt::Key_Return);
    // The border and the polyline; the polyline is expected at index 0.
    ASSERT_EQ(page().Count(), 2u);
    auto* ob = DynamicDowncast<CPolyLineOb>(page().At(0));
    ASSERT_NE(ob, nullptr);
    EXPECT_EQ(Vertices(*ob), (Pts{{100, 200}, {194, 200}, {194, 100}}));
    // Zero in and out counts on every snap point show that no part end was attached to the border.
    for (size_t i = 0; i < snaps->Count(); ++i) {
        EXPECT_EQ(snaps->set().point(i)->inCount, 0);
        EXPECT_EQ(snaps->set().point(i)->outCount, 0);
    }
}

TEST_F(PolylineFixture, PartsCanBeDraggedAndEnterEndsTheChain) {
    ASSERT_TRUE(view->tools().SetTool(vx::tool::kPolyline));
    vxtest::Drag(*view, {50, 50}, {150, 50});
    vxtest::Drag(*view, {150, 50}, {150, 150});
    // Too short to count: no part.
    Click(*view, {152, 152});
    EXPECT_EQ(view->partCount(), 2u);
    // Return closes the chain without adding a part, so three vertices remain.
    Key(*view, Qt::Key_Return);
    CPolyLineOb* ob = OnlyPolyline();
    ASSERT_NE(ob, nullptr);
    EXPECT_EQ(Vertices(*ob), (Pts{{50, 50}, {150, 50}, {150, 150}}));
}

TEST_F(PolylineFixture, EscapeAndTheRightButtonDropThePendingParts) {
    // The same chain is cancelled twice, once with Escape and once with the right button. The
    // first pass leaves an empty page and the select tool, so both passes start alike.
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape);
        ASSERT_TRUE(view->tools().SetTool(vx::tool::kPolyline));
        Click(*view, {40, 40});
        Click(*view, {140, 40});
        ASSERT_EQ(view->partCount(), 1u);
        if (escape)
            Key(*view, Qt::Key_Escape);
        else
            vxtest::Press(*view, {200, 200}, {}, Qt::RightButton);
        EXPECT_EQ(view->CreatingStep(), 0);
        EXPECT_EQ(page().Count(), 0u);
        EXPECT_EQ(view->undoCount(), 0u);
        EXPECT_TRUE(view->tools().IsSelectTool());
    }
}

TEST_F(PolylineFixture, GroupJoinsChainedLinesIntoOnePolylineInOneStep) {
    // The first line starts outside the usable area (guidelines at 10):
    // the polyline stays where the lines were.
    CHyperOb* a = AddLine({0, 20}, {120, 20});
    CHyperOb* b = AddLine({120, 20}, {120, 120});
    SelectBoth(a, b);
    ASSERT_TRUE(vxtest::Enabled(*view, vx::cmd::kGroup));
    // The false argument is grouping without Control, which joins chained lines.
    view->GroupSelection(false);
    CPolyLineOb* ob = OnlyPolyline();
    ASSERT_NE(ob, nullptr);
    EXPECT_EQ(Vertices(*ob), (Pts{{0, 20}, {120, 20}, {120, 120}}));
    // The polyline is expected to hold group id -1, unlike the grouped lines in the next test,
    // which get ids of 0 or more.
    EXPECT_EQ(ob->groupId(), -1);
    EXPECT_EQ(view->GetSingleSelection(), ob);
    ASSERT_EQ(view->undoCount(), 1u);
    // The join is recorded as one delete step, and undoing it restores both lines.
    EXPECT_EQ(view->currentUndo()->action(), vx::undo::kDelete);
    // One undo brings both lines back.
    view->Undo();
    ASSERT_EQ(page().Count(), 2u);
    EXPECT_NE(DynamicDowncast<CLineOb>(page().At(0)), nullptr);
    EXPECT_NE(DynamicDowncast<CLineOb>(page().At(1)), nullptr);
}

TEST_F(PolylineFixture, GroupOfLinesThatDoNotChainOrWithControlMakesAGroup) {
    CHyperOb* a = AddLine({20, 20}, {120, 20});
    // Line b starts at (200, 100), not at a's end (120, 20), so the two lines do not chain and
    // Group falls back to a group.
    CHyperOb* b = AddLine({200, 100}, {300, 100});
    SelectBoth(a, b);
    view->GroupSelection(false);
    ASSERT_EQ(page().Count(), 2u);
    EXPECT_GE(a->groupId(), 0);
    EXPECT_EQ(a->groupId(), b->groupId());
    EXPECT_EQ(view->currentUndo()->action(), vx::undo::kGroupUngroup);

    // Control groups even lines that chain.
    CHyperOb* c = AddLine({20, 200}, {120, 200});
    CHyperOb* d = AddLine({120, 200}, {120, 280});
    SelectBoth(c, d);
    // Passing true stands for Control: lines c and d chain at (120, 200) but are still only
    // grouped.
    view->GroupSelection(true);
    ASSERT_EQ(page().Count(), 4u);
    EXPECT_GE(c->groupId(), 0);
    EXPECT_EQ(c->groupId(), d->groupId());
}
