// Edits of many objects at once on a generated design with connectors,
// attached lines and groups: deleting a selection gives the same design as
// deleting its objects one by one, every undo and redo gives back the
// design's exact bytes, and lines attached after the page's lines were
// last gathered still follow their objects.
#include <gtest/gtest.h>

#include <memory>

#include "model/Connection.h"
#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"
#include "model/SnapList.h"
#include "shapes/BorderOb.h"
#include "shapes/CircleOb.h"
#include "shapes/ConnectOb.h"
#include "shapes/LineOb.h"
#include "shapes/RectOb.h"
#include "shapes/ShapeClasses.h"
#include "samples/SampleShapes.h"
#include "support/EditViewSetup.h"
#include "uml/ClassOb.h"
#include "uml/UmlClasses.h"
#include "view/HyperView.h"

namespace {

using vxsample::Add;
using vxsample::Join;
using vxsample::SnapPointOf;

struct Design {
    CMyDoc doc;
    CHyperView view;

    Design() {
        RegisterShapeClasses();
        RegisterUmlClasses();
        vxtest::ShowEditView(view, doc, 900, 700);
        CHyperPage& page = doc.mainPage();
        page.gridFlags &= ~CHyperPage::kSnapToGrid;
        // Twelve cells: a class, a box, two borders joined by a connector,
        // an ellipse with a line to the second border, a free line.
        for (int c = 0; c < 12; ++c) {
            const int x = 20 + (c % 4) * 210, y = 20 + (c / 4) * 220;
            const std::string s = std::to_string(c + 1);
            CClassOb* k = Add<CClassOb>(page, "Class" + s, CRect(x, y, x + 80, y + 90));
            k->SetText("Class" + s);
            Add<CRectOb>(page, "Box" + s, CRect(x + 100, y, x + 180, y + 30))->SetText("Box " + s);
            CBorderOb* a = Add<CBorderOb>(page, "BorderA" + s, CRect(x, y + 110, x + 40, y + 140));
            CBorderOb* b = Add<CBorderOb>(page, "BorderB" + s, CRect(x + 140, y + 150, x + 180, y + 180));
            Join<CConnectOb>(page, "Connector" + s, *a, 1, *b, 3);
            CCircleOb* e = Add<CCircleOb>(page, "Ellipse" + s, CRect(x + 60, y + 100, x + 120, y + 140));
            Join<CLineOb>(page, "Link" + s, *e, 0, *b, 0);
            Add<CLineOb>(page, "Line" + s, CRect(x + 90, y + 80, x + 190, y + 81));
        }
        // Two groups: a class with its box, and a whole cell's borders.
        Group({"Class2", "Box2"});
        Group({"BorderA5", "BorderB5", "Ellipse5"});
        view.DeselectAll(false);
    }
    CHyperPage& page() { return doc.mainPage(); }
    CHyperOb* Find(const std::string& code) { return page().FindObjectByCode(code); }
    void Select(const std::vector<std::string>& codes) {
        view.DeselectAll(false);
        for (const std::string& c : codes) view.AddToSelection(Find(c));
    }
    void Group(const std::vector<std::string>& codes) {
        Select(codes);
        view.GroupSelection(false);
    }
};

// Every third object, then a few whose lines stay behind.
std::vector<std::string> ManyCodes(Design& d) {
    std::vector<std::string> codes;
    for (size_t i = 0; i < d.page().Count(); i += 3) codes.push_back(d.page().At(i)->GetCode());
    for (const char* c : {"BorderA7", "Ellipse9", "Class2", "BorderB5"}) codes.push_back(c);
    return codes;
}

TEST(BatchEdit, DeletingASelectionMatchesDeletingItsObjectsOneByOne) {
    Design batch, single;
    ASSERT_EQ(batch.doc.SaveToBytes(), single.doc.SaveToBytes());
    const std::vector<std::string> codes = ManyCodes(batch);

    batch.Select(codes);
    std::vector<std::string> order;
    for (CHyperOb* ob : batch.view.GetSelection()) order.push_back(ob->GetCode());
    const int deleted = batch.view.EraseSelection();

    int one = 0;
    for (const std::string& c : order)
        if (CHyperOb* ob = single.Find(c); ob && single.view.DeleteObjectAt(single.page().IndexOf(ob))) ++one;

    EXPECT_GT(deleted, 10);
    EXPECT_EQ(deleted, one);
    EXPECT_EQ(batch.page().Count(), single.page().Count());
    EXPECT_EQ(batch.doc.SaveToBytes(), single.doc.SaveToBytes());
    // The Code index forgot the deleted objects and still finds the rest.
    for (const std::string& c : order) EXPECT_EQ(batch.Find(c), nullptr) << c;
    for (size_t i = 0; i < batch.page().Count(); ++i)
        EXPECT_EQ(batch.Find(batch.page().At(i)->GetCode()), batch.page().At(i));
    EXPECT_TRUE(batch.view.GetSelection().empty());
}

TEST(BatchEdit, UndoAndRedoGiveBackTheExactBytesOfEachState) {
    Design d;
    const std::vector<uint8_t> start = d.doc.SaveToBytes();

    d.view.SelectAll();
    d.view.MoveSelection(7, 5, false);
    const std::vector<uint8_t> moved = d.doc.SaveToBytes();
    ASSERT_NE(moved, start);
    d.view.Undo();
    EXPECT_EQ(d.doc.SaveToBytes(), start);
    d.view.Redo();
    EXPECT_EQ(d.doc.SaveToBytes(), moved);

    d.view.SelectAll();
    ASSERT_GT(d.view.EraseSelection(), 0);
    EXPECT_EQ(d.page().Count(), 0u);
    d.view.Undo();
    EXPECT_EQ(d.doc.SaveToBytes(), moved);
    d.view.Undo();
    EXPECT_EQ(d.doc.SaveToBytes(), start);

    // One object with lines hanging on it.
    d.Select({"BorderB3"});
    d.view.MoveSelection(-4, 9, false);
    EXPECT_NE(d.doc.SaveToBytes(), start);
    d.view.Undo();
    EXPECT_EQ(d.doc.SaveToBytes(), start);
}

TEST(BatchEdit, LinesAttachedLaterStillFollowTheirObject) {
    Design d;
    CHyperOb* border = d.Find("BorderA1");
    d.Select({"BorderA1"});
    // The first move gathers the page's lines.
    d.view.MoveSelection(5, 0, false);
    CHyperOb* target = d.Find("Class1");
    CConnectOb* late = Join<CConnectOb>(d.page(), "Late", *border, 2, *target, 1);
    ASSERT_TRUE(late->GetConnection()->HangsOn("BorderA1"))
        << late->GetConnection()->ends[0].target << " " << late->GetConnection()->ends[1].target;
    d.Select({"BorderA1"});
    d.view.MoveSelection(0, 6, false);
    border = d.Find("BorderA1");
    late = dynamic_cast<CConnectOb*>(d.Find("Late"));
    ASSERT_NE(late, nullptr);
    CPoint e0, e1;
    ASSERT_TRUE(late->GetConnection()->GetEnds(e0, e1));
    EXPECT_EQ(e0, SnapPointOf(*border, 2));

    // A deleted line is no longer gathered: moving its object again
    // touches nothing that is gone.
    d.Select({"Late"});
    ASSERT_EQ(d.view.EraseSelection(), 1);
    d.Select({"BorderA1"});
    d.view.MoveSelection(0, 3, false);
    EXPECT_EQ(d.page().ConnectionOwners().size(), 36u);
}

}  // namespace
