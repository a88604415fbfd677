// Connectors in the edit view: drawn from snap point to snap point with the
// Connector tool, their ends dragged off and onto snap points, and their
// paths following the objects they join.
#include <gtest/gtest.h>

#include <memory>

#include "command/CommandIds.h"
#include "model/Connection.h"
#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"
#include "model/SnapList.h"
#include "shapes/BorderOb.h"
#include "shapes/ConnectOb.h"
#include "shapes/ShapeClasses.h"
#include "uml/ClassOb.h"
#include "uml/DesignElements.h"
#include "support/EditViewSetup.h"
#include "support/ViewInput.h"
#include "view/HyperView.h"

using vxtest::Drag;

namespace {

struct ConnectorView : ::testing::Test {
    void SetUp() override {
        RegisterShapeClasses();
        vxtest::ShowEditView(view, doc);
        // Snapping to the grid would move the pressed points off the snap
        // points; the router still works on the grid.
        doc.mainPage().gridFlags &= ~CHyperPage::kSnapToGrid;
    }
    CBorderOb* AddBorder(const CRect& r) {
        auto ob = std::make_unique<CBorderOb>();
        ob->AttachToView(view.page(), nullptr, true);
        // Filled: a transparent border is hit only near its edges.
        ob->SetBackColor(vx::RGB(200, 200, 200));
        ob->SetRect(r);
        return dynamic_cast<CBorderOb*>(view.AddObject(std::move(ob), false, true));
    }
    // The snap point of `ob` nearest to `near`.
    static CPoint SnapNear(CHyperOb& ob, CPoint near) {
        CSnapList* list = ob.GetSnapList(false);
        CPoint best(-1, -1);
        long bestD = -1;
        for (size_t i = 0; list && i < list->Count(); ++i) {
            const CPoint p = list->Position(*list->set().point(i));
            const long d = std::labs(p.x - near.x) + std::labs(p.y - near.y);
            if (bestD < 0 || d < bestD) bestD = d, best = p;
        }
        return best;
    }
    // The connector's path in page coordinates.
    static std::vector<CPoint> Path(CConnectL0& c) {
        std::vector<CPoint> pts;
        for (int i = 0; i < c.PointCount(); ++i) pts.push_back(c.GetPointAt(i));
        return pts;
    }
    // No segment of the path comes within `gap` units of `r`.
    static bool Avoids(const std::vector<CPoint>& path, CRect r, int gap) {
        r.InflateRect(gap - 1, gap - 1);
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            const CPoint a = path[i], b = path[i + 1];
            const CRect seg(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
            CRect cut;
            if (cut.IntersectRect(seg, r)) return false;
        }
        return true;
    }
    static bool Orthogonal(const std::vector<CPoint>& path) {
        for (size_t i = 0; i + 1 < path.size(); ++i)
            if (path[i].x != path[i + 1].x && path[i].y != path[i + 1].y) return false;
        return true;
    }
    static vx::route::RouteResult Routed(CConnectL0& c) {
        vx::route::RouteResult r;
        r.kind = c.lastRouteKind();
        return r;
    }
    CConnectL0* DrawConnector(CPoint from, CPoint to) {
        EXPECT_TRUE(view.tools().SetTool(vx::tool::kConnector));
        Drag(view, {from.x, from.y}, {to.x, to.y});
        EXPECT_EQ(view.tools().GetTool(), vx::tool::kSelect);
        return dynamic_cast<CConnectL0*>(view.GetSingleSelection());
    }

    CMyDoc doc;
    CHyperView view;
};

}  // namespace

TEST_F(ConnectorView, ADrawnConnectorHangsOnBothSnapPointsAndFollowsAMovedBorder) {
    CBorderOb* a = AddBorder(CRect(40, 40, 100, 100));
    CBorderOb* b = AddBorder(CRect(280, 40, 340, 100));
    const CPoint from = SnapNear(*a, CPoint(100, 70)), to = SnapNear(*b, CPoint(280, 70));
    CConnectL0* c = DrawConnector(from, to);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(view.page()->IndexOf(c), 0);  // connectors stay in front
    CConnection* conn = c->GetConnection();
    EXPECT_TRUE(conn->ends[0].IsAttached());
    EXPECT_TRUE(conn->ends[1].IsAttached());
    EXPECT_EQ(c->EndAt(0), from);
    EXPECT_EQ(c->EndAt(1), to);
    EXPECT_TRUE(Orthogonal(Path(*c)));

    // Moving the right border takes the connector's end along and lays the
    // path out again.
    view.SelectObject(b);
    const int routes = c->routeCount();
    Drag(view, {310, 70}, {310, 170});
    ASSERT_EQ(b->Rect(), CRect(280, 140, 340, 200));
    EXPECT_GT(c->routeCount(), routes);
    EXPECT_EQ(c->EndAt(0), from);
    EXPECT_EQ(c->EndAt(1), SnapNear(*b, CPoint(280, 170)));
    EXPECT_TRUE(Orthogonal(Path(*c)));

    // Undo puts the border and the path back as they were.
    view.Undo();
    auto* back = dynamic_cast<CConnectL0*>(view.page()->At(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->EndAt(1), to);
}

TEST_F(ConnectorView, TheRouteGoesAroundABorderBetweenTheEndsAndStaysClearOfItWhenAnEndMoves) {
    CBorderOb* a = AddBorder(CRect(40, 40, 100, 100));
    CBorderOb* b = AddBorder(CRect(300, 40, 360, 100));
    // A wall between them with a way round below it.
    CBorderOb* wall = AddBorder(CRect(170, 20, 230, 230));
    CConnectL0* c = DrawConnector(SnapNear(*a, CPoint(100, 70)), SnapNear(*b, CPoint(300, 70)));
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(Routed(*c).FellBack());
    EXPECT_TRUE(Avoids(Path(*c), wall->Rect(), 10));
    EXPECT_TRUE(Orthogonal(Path(*c)));

    view.SelectObject(b);
    Drag(view, {330, 70}, {330, 120});
    EXPECT_EQ(c->EndAt(1), SnapNear(*b, CPoint(300, 120)));
    EXPECT_FALSE(Routed(*c).FellBack());
    EXPECT_TRUE(Avoids(Path(*c), wall->Rect(), 10));
    EXPECT_TRUE(Orthogonal(Path(*c)));
}

// A move of several objects lays the shapes out before the connectors
// route: a class box that grows as it lays itself out after the move is
// routed around as it ends up, not as it was before its layout.
TEST_F(ConnectorView, AMoveOfSeveralObjectsRoutesConnectorsAroundTheShapesAsTheyEndUp) {
    CBorderOb* a = AddBorder(CRect(40, 200, 100, 260));
    CBorderOb* b = AddBorder(CRect(300, 200, 360, 260));
    CConnectL0* c = DrawConnector(SnapNear(*a, CPoint(100, 230)), SnapNear(*b, CPoint(300, 230)));
    ASSERT_NE(c, nullptr);
    auto owned = std::make_unique<CClassOb>();
    owned->AttachToView(view.page(), nullptr, true);
    owned->SetRect(CRect(170, 20, 230, 60));
    auto* cls = dynamic_cast<CClassOb*>(view.AddObject(std::move(owned), false, true));
    ASSERT_NE(cls, nullptr);
    ASSERT_TRUE(Avoids(Path(*c), cls->Rect(), 1));
    // More attributes than the box holds: its next layout grows it down
    // across the connector's straight way.
    cls->attributes().text = "- a : int\n- b : int\n- c : int\n- d : int\n- e : int\n- f : int\n- g : int\n- h : int\n"
                             "- i : int\n- j : int\n- k : int\n- l : int\n- m : int\n- n : int";
    // Everything selected afresh: the connector, in front, comes first.
    view.DeselectAll(false);
    view.SelectAll();
    view.MoveSelection(10, 0, false);
    EXPECT_GT(cls->Rect().bottom, 240);
    EXPECT_TRUE(Avoids(Path(*c), cls->Rect(), 1));
    EXPECT_FALSE(Routed(*c).FellBack());
    EXPECT_TRUE(Orthogonal(Path(*c)));
}

TEST_F(ConnectorView, DraggingAnEndOffAndOntoSnapPointsIsOneSnapStepEach) {
    CBorderOb* a = AddBorder(CRect(40, 40, 100, 100));
    CBorderOb* b = AddBorder(CRect(280, 40, 340, 100));
    CBorderOb* d = AddBorder(CRect(280, 180, 340, 240));
    const CPoint to = SnapNear(*b, CPoint(280, 70));
    CConnectL0* c = DrawConnector(SnapNear(*a, CPoint(100, 70)), to);
    ASSERT_NE(c, nullptr);
    const size_t steps = view.undoCount();

    // Off the point into free space: the end is free and stays there.
    Drag(view, {to.x, to.y}, {200, 150});
    EXPECT_FALSE(c->GetConnection()->ends[1].IsAttached());
    EXPECT_EQ(c->EndAt(1), CPoint(200, 150));
    EXPECT_EQ(view.undoCount(), steps + 1);
    EXPECT_EQ(view.currentUndo()->action(), vx::undo::kSnapUnsnap);

    // Onto the other border's top point.
    const CPoint top = SnapNear(*d, CPoint(310, 180));
    Drag(view, {200, 150}, {top.x + 3, top.y - 2});
    EXPECT_TRUE(c->GetConnection()->ends[1].IsAttached());
    EXPECT_EQ(c->GetConnection()->ends[1].target, d->GetCode());
    EXPECT_EQ(c->EndAt(1), top);

    // Deleting the border leaves the connector whole with that end free.
    const std::string code = d->GetCode();
    view.SelectObject(d);
    vxtest::Key(view, Qt::Key_Delete);
    EXPECT_EQ(view.page()->FindObjectByCode(code), nullptr);
    EXPECT_FALSE(c->GetConnection()->ends[1].IsAttached());
    EXPECT_EQ(c->EndAt(1), top);
    EXPECT_TRUE(c->GetConnection()->ends[0].IsAttached());
}

TEST_F(ConnectorView, ANewConnectorTakesTheDirectRouteAndHasNoLabel) {
    CBorderOb* a = AddBorder(CRect(40, 40, 100, 100));
    CBorderOb* b = AddBorder(CRect(280, 120, 340, 180));
    CConnectL0* c = DrawConnector(SnapNear(*a, CPoint(100, 70)), SnapNear(*b, CPoint(280, 150)));
    ASSERT_NE(c, nullptr);
    // Out of the right side, across, into the left side: the path never
    // runs back left, and it is the route a later move would give it.
    const std::vector<CPoint> path = Path(*c);
    for (size_t i = 0; i + 1 < path.size(); ++i) EXPECT_LE(path[i].x, path[i + 1].x) << i;
    EXPECT_LE(path.size(), 4u);
    c->Reroute(nullptr);
    EXPECT_EQ(Path(*c), path);
    // The Code names it; the label stays empty until the user types one.
    std::string label;
    EXPECT_TRUE(c->GetText(label));
    EXPECT_EQ(label, "");
    EXPECT_FALSE(c->GetCode().empty());
}

TEST_F(ConnectorView, GroupJoinsTheSelectedObjectsAndLeavesConnectorsOutside) {
    CBorderOb* a = AddBorder(CRect(40, 40, 100, 100));
    CBorderOb* b = AddBorder(CRect(280, 40, 340, 100));
    CBorderOb* d = AddBorder(CRect(160, 200, 220, 260));
    CConnectL0* c = DrawConnector(SnapNear(*a, CPoint(100, 70)), SnapNear(*b, CPoint(280, 70)));
    ASSERT_NE(c, nullptr);
    view.SelectAll();
    ASSERT_EQ(view.GetSelection().size(), 4u);
    EXPECT_TRUE(vxtest::Enabled(view, vx::cmd::kGroup));
    view.OnCmdMsg(vx::cmd::kGroup, nullptr);
    EXPECT_GE(a->groupId(), 0);
    EXPECT_EQ(b->groupId(), a->groupId());
    EXPECT_EQ(d->groupId(), a->groupId());
    EXPECT_EQ(c->groupId(), -1);
    // The connector still joins the two borders.
    EXPECT_TRUE(c->GetConnection()->ends[0].IsAttached());
    EXPECT_TRUE(c->GetConnection()->ends[1].IsAttached());
    // A connector and one object: nothing to group.
    view.OnCmdMsg(vx::cmd::kUngroup, nullptr);
    view.DeselectAll(false);
    view.SelectObject(c);
    view.AddToSelection(d);
    EXPECT_FALSE(vxtest::Enabled(view, vx::cmd::kGroup));
}

TEST_F(ConnectorView, ANewConnectorBetweenAClassAndANoteTakesTheRouteAMoveWouldGiveIt) {
    auto place = [this](std::unique_ptr<CHyperOb> ob, const CRect& r) {
        ob->AttachToView(view.page(), nullptr, true);
        ob->SetRect(r);
        return view.AddObject(std::move(ob), false, true);
    };
    // As a new user has it: snapping to the grid on.
    doc.mainPage().gridFlags |= CHyperPage::kSnapToGrid;
    CHyperOb* cls = place(std::make_unique<CClassOb>(), CRect(40, 40, 120, 120));
    cls->SetText("Invoice");
    cls->Update(1, 0);
    CHyperOb* note = place(std::make_unique<CNoteOb>(), CRect(260, 140, 360, 200));
    const CRect cr = cls->Rect(), nr = note->Rect();
    CConnectL0* c = DrawConnector(SnapNear(*cls, CPoint(cr.right, (cr.top + cr.bottom) / 2)),
                                  SnapNear(*note, CPoint(nr.left, (nr.top + nr.bottom) / 2)));
    ASSERT_NE(c, nullptr);
    const std::vector<CPoint> path = Path(*c);
    for (size_t i = 0; i + 1 < path.size(); ++i) EXPECT_LE(path[i].x, path[i + 1].x) << i;
    // Moving the class away and back gives the same path.
    view.SelectObject(cls);
    Drag(view, {60, 60}, {60, 80});
    Drag(view, {60, 80}, {60, 60});
    EXPECT_EQ(cls->Rect(), cr);
    EXPECT_EQ(Path(*c), path);
}

TEST_F(ConnectorView, ARunningPageShowsTheSnapCursorOverAConnectorsEnds) {
    CBorderOb* a = AddBorder(CRect(40, 40, 100, 100));
    CBorderOb* b = AddBorder(CRect(280, 40, 340, 100));
    const CPoint from = SnapNear(*a, CPoint(100, 70)), to = SnapNear(*b, CPoint(280, 70));
    ASSERT_NE(DrawConnector(from, to), nullptr);
    view.DeselectAll(false);
    doc.mainPage().editMode = false;
    vxtest::MoveTo(view, {to.x, to.y});
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::PointingHandCursor);
    vxtest::MoveTo(view, {200, 200});
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::ArrowCursor);
}
