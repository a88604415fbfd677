// Snap points on objects and the connection records of lines: positions,
// snapping, limits, following, detaching, storage, copying and "Route".
#include <gtest/gtest.h>

#include "support/ShapeTestSupport.h"
#include "model/Archive.h"
#include "model/GroupInfo.h"
#include "model/HyperOleDoc.h"
#include "shapes/BorderOb.h"
#include "shapes/CircleOb.h"
#include "shapes/LineOb.h"
#include "shapes/Route.h"
#include "shapes/SnapPointAuto.h"
#include "support/TestSupport.h"

using shapetest::Place;

namespace {

// Looks up the i-th point in whatever list the object reports and asks that list for the page
// position. For a grouped object this can be the group's list rather than the object's own, as the
// group test below shows.
CPoint PositionOf(CHyperOb* ob, size_t i) {
    CSnapList* list = ob->GetSnapList(false);
    return list->Position(*list->set().point(i));
}

// The line goes onto the page before its end points are set. The tests read attachments straight
// after this call, so setting the ends is where snapping to objects already on the page happens.
CLineOb* Line(CHyperPage& page, const char* code, CPoint a, CPoint b) {
    auto owned = std::make_unique<CLineOb>();
    CLineOb* line = owned.get();
    line->SetCodeRaw(code);
    page.Insert(std::move(owned));
    line->SetEndPoints(a.x, a.y, b.x, b.y);
    return line;
}

// Index 0 is the line's second end and index 1 its first end. In the leaving-end case, the line
// that starts on the point is checked through ends[1]. The other cases check the end that arrives
// at the point through ends[0].
const CConnection::End& EndOf(CLineOb* line, int k) { return line->GetConnection()->ends[k]; }

}  // namespace

// On a 200 by 100 border the four default points are the top, right, bottom and left midpoints,
// with ids 0 to 3 in that order. An ellipse gets a fifth point at its centre, which is (40, 20)
// for an 80 by 40 rectangle.
TEST(SnapPoints, DefaultPointsSitOnTheEdgeMidpoints) {
    CHyperPage page;
    CBorderOb* b = Place<CBorderOb>(page, "B", CRect(0, 0, 200, 100));
    ASSERT_EQ(b->snapList().set().size(), 4u);
    EXPECT_EQ(PositionOf(b, 0), CPoint(100, 0));
    EXPECT_EQ(PositionOf(b, 1), CPoint(200, 50));
    EXPECT_EQ(PositionOf(b, 2), CPoint(100, 100));
    EXPECT_EQ(PositionOf(b, 3), CPoint(0, 50));
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(b->snapList().set().point(i)->id, int(i));
    CCircleOb* e = Place<CCircleOb>(page, "E", CRect(0, 0, 80, 40));
    ASSERT_EQ(e->snapList().set().size(), 5u);
    EXPECT_EQ(PositionOf(e, 4), CPoint(40, 20));
}

TEST(SnapPoints, OffsetsInPercentOrPixels) {
    CHyperPage page;
    CBorderOb* b = Place<CBorderOb>(page, "B", CRect(0, 0, 200, 100));
    CSnapPoint& right = *b->snapList().set().point(1);
    // With byPixel 0, dX is a percentage of the width: 10 percent of 200 is 20, so the right point
    // moves from (200, 50) to (220, 50). With byPixel 1 the same dX is 10 pixels, giving (210,
    // 50).
    right.dX = 10;
    right.byPixel = 0;
    EXPECT_EQ(PositionOf(b, 1), CPoint(220, 50));
    right.byPixel = 1;
    EXPECT_EQ(PositionOf(b, 1), CPoint(210, 50));
    // (width * dX + 49) / 100, truncating toward zero.
    CSnapPoint& top = *b->snapList().set().point(0);
    top.type = CSnapPoint::kTopLeft;
    top.byPixel = 0;
    top.dX = 33;
    b->SetRect(CRect(0, 0, 100, 100));
    // Width 100 gives (100*33+49)/100 = 3349/100 = 33. Width 101 gives (3333+49)/100 = 33 as well.
    EXPECT_EQ(PositionOf(b, 0).x, 33);
    b->SetRect(CRect(0, 0, 101, 100));
    EXPECT_EQ(PositionOf(b, 0).x, 33);
    top.dX = -50;
    // A negative offset works the same way: (101*-50+49)/100 = -5001/100, which truncates to -50.
    EXPECT_EQ(PositionOf(b, 0).x, -50);
}

TEST(SnapPoints, PointsTurnWithARotatedOwner) {
    CHyperPage page;
    CBorderOb* b = Place<CBorderOb>(page, "B", CRect(100, 100, 201, 151));
    b->SetRotateAngleRaw(90.0);
    // The point (150, 100) is 25 above the centre. A quarter turn in screen coordinates puts it 25
    // to the right of the centre, at (175, 125).
    b->Update(1, 0);
    // The top midpoint (150, 100) turns about (150, 125) to the right side.
    EXPECT_EQ(PositionOf(b, 0), CPoint(175, 125));
}

TEST(SnapPoints, NumberOfSnapPointsAndSetSnapPoint) {
    CHyperPage page;
    CBorderOb* b = Place<CBorderOb>(page, "B", CRect(0, 0, 200, 100));
    // Extends the border's dispatch table with the snap-point automation members under the two ids
    // passed, so both members can be found by name.
    const vx::DispatchTable table(&CBorderOb::DispatchTableOf(), vx::shapes::SnapPointMembers<CBorderOb>(1400, 1401));
    const vx::DispMember* number = table.Find("NumberOfSnapPoints");
    const vx::DispMember* set = table.Find("SetSnapPoint");
    ASSERT_TRUE(number && set);
    // A count of 3 drops the fourth default point.
    number->put(*b, {}, vx::Variant(3));
    EXPECT_EQ(number->get(*b, {}).ToLong(), 3);
    // The arguments are the point index, then dX and dY. On a 200 by 100 border, 50 percent across
    // and 100 percent down from the top-left is (100, 100).
    const vx::Variant args[] = {vx::Variant(2), vx::Variant(50), vx::Variant(100)};
    set->get(*b, args);
    // Top-left base, 50 percent across, 100 percent down.
    EXPECT_EQ(PositionOf(b, 2), CPoint(100, 100));
    EXPECT_EQ(b->snapList().set().point(2)->id, 2);
    // Index 3 is past the three remaining points, so the call changes nothing.
    const vx::Variant outOfRange[] = {vx::Variant(3), vx::Variant(1), vx::Variant(1)};
    set->get(*b, outOfRange);  // ignored
    // Negative counts and counts beyond the 16-bit ids are refused.
    EXPECT_THROW(number->put(*b, {}, vx::Variant(-1)), vx::AutomationError);
    EXPECT_THROW(number->put(*b, {}, vx::Variant(40000)), vx::AutomationError);
    // The refused puts leave the count where it was.
    EXPECT_EQ(number->get(*b, {}).ToLong(), 3);
    // The full kMaxPoints count is accepted, and the ids still run from 0 to kMaxPoints - 1.
    EXPECT_TRUE(b->snapList().SetNumberOfPoints(CSnapList::kMaxPoints));
    EXPECT_EQ(b->snapList().set().point(CSnapList::kMaxPoints - 1)->id, CSnapList::kMaxPoints - 1);
}

TEST(Snapping, AnEndAttachesWithinTheSquare) {
    CHyperPage page;
    Place<CBorderOb>(page, "B", CRect(100, 100, 300, 200));  // top point (200, 100)
    // The end at (191, 91) is 9 off the point on each axis. It snaps and is moved onto (200, 100).
    CLineOb* near = Line(page, "L1", CPoint(0, 0), CPoint(191, 91));
    EXPECT_EQ(EndOf(near, 0).target, "B");
    EXPECT_EQ(EndOf(near, 0).point, 0);
    EXPECT_EQ(near->SecondEnd(), CPoint(200, 100));  // moved onto the point
    // The end at (190, 90) is 10 off on each axis. That is outside the square, so the end stays
    // where it was put.
    CLineOb* far = Line(page, "L2", CPoint(0, 0), CPoint(190, 90));
    EXPECT_FALSE(EndOf(far, 0).IsAttached());
    EXPECT_EQ(far->SecondEnd(), CPoint(190, 90));
}

TEST(Snapping, AFullPointRefusesAndPushesTheEndOut) {
    CHyperPage page;
    CBorderOb* b = Place<CBorderOb>(page, "B", CRect(100, 100, 300, 200));
    // maxIn limits how many arriving ends the top point takes.
    b->snapList().set().point(0)->maxIn = 1;
    CLineOb* first = Line(page, "L1", CPoint(0, 0), CPoint(200, 100));
    EXPECT_TRUE(EndOf(first, 0).IsAttached());
    EXPECT_EQ(b->snapList().set().point(0)->inCount, 1);
    // The end at (198, 97) lies inside the square, but the point already holds its one arriving
    // end.
    CLineOb* second = Line(page, "L2", CPoint(0, 0), CPoint(198, 97));
    EXPECT_FALSE(EndOf(second, 0).IsAttached());
    // Out of the square (191..208 on both axes), to its nearest sides.
    EXPECT_EQ(b->snapList().set().point(0)->inCount, 1);
    CConnection* c = second->GetConnection();
    CPoint p(198, 97);
    // Asked to snap, the full point returns false and moves p just outside the nearer sides. 198
    // is nearer 191 than 208, so x becomes 190; 97 is nearer 91, so y becomes 90.
    EXPECT_FALSE(c->SnapEnd(0, p, false));
    EXPECT_EQ(p, CPoint(190, 90));
    // Leaving ends count separately.
    CLineOb* leaving = Line(page, "L3", CPoint(200, 100), CPoint(0, 0));
    EXPECT_EQ(EndOf(leaving, 1).target, "B");
    EXPECT_EQ(b->snapList().set().point(0)->outCount, 1);
}

TEST(Snapping, AttachedEndsFollowWhenTheObjectMovesAndResizes) {
    CHyperPage page;
    CBorderOb* b = Place<CBorderOb>(page, "B", CRect(100, 100, 300, 200));
    // (100, 150) is the left midpoint, id 3.
    CLineOb* line = Line(page, "L", CPoint(10, 10), CPoint(100, 150));  // left point
    ASSERT_EQ(EndOf(line, 0).target, "B");
    b->Move(30, 20);
    b->Update(1, 0);
    // Moving by (30, 20) carries the left point, and the end with it, to (130, 170). The free
    // first end does not move.
    EXPECT_EQ(line->SecondEnd(), CPoint(130, 170));
    EXPECT_EQ(line->FirstEnd(), CPoint(10, 10));
    b->SetRect(CRect(50, 0, 300, 400));
    b->Update(1, 0);
    // The left midpoint of (50, 0, 300, 400) is (50, 200).
    EXPECT_EQ(line->SecondEnd(), CPoint(50, 200));
    EXPECT_EQ(EndOf(line, 0).target, "B");
    // A deleted point frees the end at the next update; the end stays.
    b->snapList().set().RemoveAll();
    b->snapList().set().AddPoint(CSnapPoint::kTop);  // new id 4
    // Index 0 now holds id 4. The end still names id 3, which no longer exists in the list.
    b->snapList().set().point(0)->inCount = 1;
    b->Update(1, 0);
    EXPECT_FALSE(EndOf(line, 0).IsAttached());
    EXPECT_EQ(line->SecondEnd(), CPoint(50, 200));
}

TEST(Snapping, DetachingLeavesTheEndInPlace) {
    CHyperPage page;
    CBorderOb* b = Place<CBorderOb>(page, "B", CRect(100, 100, 300, 200));
    CLineOb* line = Line(page, "L", CPoint(10, 10), CPoint(100, 150));
    ASSERT_EQ(b->snapList().set().point(3)->inCount, 1);
    // Detaching by the target's code frees the end and takes one off the point's arrival count.
    // The end itself is not moved.
    line->GetConnection()->Detach("B");
    EXPECT_FALSE(EndOf(line, 0).IsAttached());
    EXPECT_EQ(b->snapList().set().point(3)->inCount, 0);
    EXPECT_EQ(line->SecondEnd(), CPoint(100, 150));
    // Dragging the line away detaches it at the next handle recalculation.
    line->SetEndPoints(10, 10, 100, 150);
    ASSERT_TRUE(EndOf(line, 0).IsAttached());
    // An end at (60, 150) is 40 off the point, so it is released and the count drops back to 0.
    line->SetEndPoints(10, 10, 60, 150);
    EXPECT_FALSE(EndOf(line, 0).IsAttached());
    EXPECT_EQ(b->snapList().set().point(3)->inCount, 0);
}

TEST(Snapping, ColourOfTheSnapPointColoursTheLine) {
    CHyperPage page;
    CBorderOb* b = Place<CBorderOb>(page, "B", CRect(100, 100, 300, 200));
    CSnapPoint& left = *b->snapList().set().point(3);
    left.colour = vx::RGB(255, 0, 0);
    left.useColour = 1;
    CLineOb* line = Line(page, "L", CPoint(10, 10), CPoint(100, 150));
    // With useColour set, the point's colour becomes the line's attach colour, and the line shows
    // it as its fore colour.
    EXPECT_EQ(line->attachColour(), vx::RGB(255, 0, 0));
    EXPECT_EQ(line->GetForeColor(), vx::RGB(255, 0, 0));
    // An explicit fore colour overrides the attach colour.
    line->SetForeColor(vx::RGB(0, 128, 0));
    EXPECT_EQ(line->GetForeColor(), vx::RGB(0, 128, 0));
    // After clearing the explicit colour with -1 and pulling the end off the point, the attach
    // colour is -1 and the fore colour falls back to the system button-text colour.
    line->SetForeColor(-1);
    line->SetEndPoints(10, 10, 50, 150);
    EXPECT_EQ(line->attachColour(), -1);
    EXPECT_EQ(line->GetForeColor(), vx::GetSysColor(vx::SysColor::ButtonText));
}

TEST(Snapping, AFileWithAttachedLinesReopensAttached) {
    CMyDoc doc;
    CHyperPage& page = doc.mainPage();
    CBorderOb* a = Place<CBorderOb>(page, "A", CRect(0, 0, 100, 100));
    Place<CCircleOb>(page, "E", CRect(300, 0, 400, 100));
    // The first end (100, 50) is A's right point, id 1, and is stored in ends[1]. The second end
    // (300, 50) is the ellipse's left point, id 3.
    CLineOb* line = Line(page, "L", CPoint(100, 50), CPoint(300, 50));
    ASSERT_EQ(EndOf(line, 1).target, "A");
    ASSERT_EQ(EndOf(line, 0).target, "E");
    const std::vector<uint8_t> bytes = doc.SaveToBytes();

    CMyDoc back;
    ASSERT_EQ(back.LoadFromBytes(bytes).status, LoadResult::kOk);
    CHyperPage& p = back.mainPage();
    auto* a2 = dynamic_cast<CBorderOb*>(p.FindObjectByCode("A"));
    auto* line2 = dynamic_cast<CLineOb*>(p.FindObjectByCode("L"));
    ASSERT_TRUE(a2 && line2);
    EXPECT_EQ(EndOf(line2, 1).target, "A");
    EXPECT_EQ(EndOf(line2, 1).point, 1);
    EXPECT_EQ(EndOf(line2, 0).target, "E");
    EXPECT_EQ(EndOf(line2, 0).point, 3);
    EXPECT_EQ(a2->snapList().set().point(1)->outCount, 1);
    // A reloaded document saves back to the same bytes.
    EXPECT_EQ(back.SaveToBytes(), bytes);
    // Still attached: moving the border drags the end along. (Without
    // arrowheads the first end is the start of the diagonal again, and the
    // ends re-attach accordingly.)
    a2->Move(0, 20);
    a2->Update(1, 0);
    // Either end order is accepted, because a headless line may start from either end after the
    // update.
    const CPoint ends[2] = {line2->FirstEnd(), line2->SecondEnd()};
    EXPECT_TRUE((ends[0] == CPoint(100, 70) && ends[1] == CPoint(300, 50)) ||
                (ends[1] == CPoint(100, 70) && ends[0] == CPoint(300, 50)));
    // Finds which end is on A so the check does not depend on the order.
    const int atA = EndOf(line2, 0).target == "A" ? 0 : 1;
    EXPECT_EQ(EndOf(line2, atA).target, "A");
    EXPECT_EQ(EndOf(line2, 1 - atA).target, "E");
    (void)a;
}

TEST(Snapping, ArrowheadsKeepTheDirectionWhileFollowing) {
    CHyperPage page;
    CBorderOb* a = Place<CBorderOb>(page, "A", CRect(0, 0, 100, 100));
    Place<CBorderOb>(page, "B", CRect(300, 0, 400, 100));
    CLineOb* line = Line(page, "L", CPoint(100, 50), CPoint(300, 50));
    // An arrowhead at the second end fixes the direction. After A moves, the first end stays first
    // at (100, 70) and stays on A's right point as a leaving end.
    line->setArrowhead(C1DOb::kHeadAtSecond);
    a->Move(0, 20);
    a->Update(1, 0);
    EXPECT_EQ(line->FirstEnd(), CPoint(100, 70));
    EXPECT_EQ(line->SecondEnd(), CPoint(300, 50));
    EXPECT_EQ(EndOf(line, 1).target, "A");
    EXPECT_EQ(EndOf(line, 0).target, "B");
    EXPECT_EQ(a->snapList().set().point(1)->outCount, 1);
}

// Without heads a line's direction shows nowhere: it starts at its first end
// again after an update, unless an object on the page is selected. The page
// counts its selected objects instead of looking at each (the checked build
// compares the two at every question).
TEST(Snapping, AHeadlessLineKeepsItsDirectionOnlyWhileSomethingIsSelected) {
    CHyperPage page;
    CBorderOb* box = Place<CBorderOb>(page, "A", CRect(0, 0, 100, 100));
    CBorderOb* other = Place<CBorderOb>(page, "B", CRect(0, 200, 100, 300));
    CLineOb* line = Line(page, "L", CPoint(200, 50), CPoint(300, 50));
    // Clears directionFlag, updates, and reports what the update chose. In these cases it is 1
    // when nothing on the page is selected and 0 otherwise.
    const auto settled = [&] {
        line->GetConnection()->directionFlag = 0;
        line->Update(1, 0);
        return int(line->GetConnection()->directionFlag);
    };
    EXPECT_EQ(settled(), 1);
    box->Select(true);
    EXPECT_EQ(settled(), 0);
    // Selected again (another dominance) and deselected once: not selected.
    box->Select(false);
    box->Deselect(false);
    EXPECT_FALSE(page.HasSelectedObject());
    EXPECT_EQ(settled(), 1);
    // Two selected, one deselected: still a selection.
    box->Select(true);
    other->Select(false);
    box->Deselect(false);
    EXPECT_EQ(settled(), 0);
    // A fresh tracker drops the selection.
    other->EnsureTracker();
    EXPECT_EQ(settled(), 1);
    // A selected object that leaves the list no longer counts, wherever it
    // goes; back in the list (another place in the order) it counts again.
    other->Select(true);
    // Remove hands ownership back to the caller. The removed object's selection stops counting for
    // the page.
    std::unique_ptr<CHyperOb> gone = page.Remove(other);
    EXPECT_EQ(settled(), 1);
    // Selecting it while it is off the page does not change the page's count.
    gone->Deselect(false);
    gone->Select(true);
    EXPECT_FALSE(page.HasSelectedObject());
    std::vector<std::unique_ptr<CHyperOb>> one;
    one.push_back(std::move(gone));
    page.AdoptObjects(std::move(one));
    // AdoptObjects appends, so the adopted object is last in the list and is still selected.
    CHyperOb* again = page.At(page.Count() - 1);
    EXPECT_TRUE(again->GetTracker()->IsSelected());
    EXPECT_EQ(settled(), 0);
    // Moving it to the front keeps the count.
    page.MoveTo(again, 0);
    EXPECT_EQ(settled(), 0);
    // Handed out with the whole list (an undo restore), then emptied.
    std::vector<std::unique_ptr<CHyperOb>> all = page.ReleaseObjects();
    EXPECT_FALSE(page.HasSelectedObject());
    page.AdoptObjects(std::move(all));
    EXPECT_TRUE(page.HasSelectedObject());
    page.RemoveAll();
    EXPECT_FALSE(page.HasSelectedObject());
}

TEST(Snapping, CopiesWithResetConnectionsDropAttachments) {
    CHyperPage page;
    CBorderOb* b = Place<CBorderOb>(page, "B", CRect(100, 100, 300, 200));
    CLineOb* line = Line(page, "L", CPoint(10, 10), CPoint(100, 150));
    std::unique_ptr<CHyperOb> lineCopy = line->Clone();
    std::unique_ptr<CHyperOb> borderCopy = b->Clone();
    // A clone keeps its attachment until ResetConnections is called.
    EXPECT_TRUE(lineCopy->GetConnection()->ends[0].IsAttached());
    lineCopy->ResetConnections();
    borderCopy->ResetConnections();
    EXPECT_FALSE(lineCopy->GetConnection()->HasTarget());
    EXPECT_FALSE(borderCopy->GetSnapList(true)->HasConnections());
    // Resetting drops the target but keeps the coordinates.
    EXPECT_EQ(static_cast<CLineOb*>(lineCopy.get())->SecondEnd(), CPoint(100, 150));
    // The originals keep theirs.
    EXPECT_TRUE(EndOf(line, 0).IsAttached());
    EXPECT_TRUE(b->snapList().HasConnections());
}

TEST(Snapping, ConnectionRecordsWithMoreThanTwoEndsAreDamage) {
    vxtest::Bytes rec;
    // After the leading dword and byte comes a count of 3 ends, so reading throws.
    rec.dw(0).b(1).w(3);
    CConnection c;
    CArchive ar(rec.d);
    EXPECT_THROW(c.Serialize(ar), CArchiveException);
    vxtest::Bytes ok;
    // From the read-back values: the dword is resizeCode 2, the byte is directionFlag 0, and then
    // come two ends, each a point id followed by a target code. The first end carries id
    // uint16_t(-1) and reads back unattached; the second names point 5 on "Box".
    ok.dw(2).b(0).w(2).w(uint16_t(-1)).s("").w(5).s("Box");
    CArchive ar2(ok.d);
    c.Serialize(ar2);
    EXPECT_EQ(c.resizeCode, 2);
    EXPECT_EQ(c.directionFlag, 0);
    EXPECT_EQ(c.ends[1].target, "Box");
    EXPECT_EQ(c.ends[1].point, 5);
    EXPECT_FALSE(c.ends[0].IsAttached());
}

TEST(Route, SelectsWhatIsConnected) {
    CHyperPage page;
    CBorderOb* hub = Place<CBorderOb>(page, "Hub", CRect(200, 200, 300, 300));
    CBorderOb* east = Place<CBorderOb>(page, "East", CRect(500, 200, 600, 300));
    CCircleOb* south = Place<CCircleOb>(page, "South", CRect(200, 500, 300, 600));
    CBorderOb* alone = Place<CBorderOb>(page, "Alone", CRect(0, 0, 50, 50));
    // L1 joins Hub's right point to East's left point. L2 joins Hub's bottom point to South's top
    // point.
    CLineOb* l1 = Line(page, "L1", CPoint(300, 250), CPoint(500, 250));
    CLineOb* l2 = Line(page, "L2", CPoint(250, 300), CPoint(250, 500));
    ASSERT_TRUE(EndOf(l1, 0).IsAttached() && EndOf(l1, 1).IsAttached());
    ASSERT_TRUE(EndOf(l2, 0).IsAttached() && EndOf(l2, 1).IsAttached());
    // The result starts with the starting object and holds the 2 lines and 2 objects reached
    // through them, 5 entries in all. The unconnected border is left out.
    std::vector<CHyperOb*> sel = vx::shapes::RouteConnected(page, hub);
    ASSERT_FALSE(sel.empty());
    EXPECT_EQ(sel.front(), hub);
    auto has = [&](CHyperOb* o) { return std::find(sel.begin(), sel.end(), o) != sel.end(); };
    EXPECT_TRUE(has(l1) && has(l2) && has(east) && has(south));
    EXPECT_FALSE(has(alone));
    EXPECT_EQ(sel.size(), 5u);
    // Marks and temporary lists are gone afterwards.
    EXPECT_EQ(l1->GetConnection()->visitedMark, 0);
    EXPECT_TRUE(hub->snapList().routeList().empty());
    // Nothing is connected to the lone border; outside edit mode nothing is
    // selected.
    EXPECT_TRUE(vx::shapes::RouteConnected(page, alone).empty());
    // With edit mode off, even the connected hub yields nothing.
    page.editMode = false;
    EXPECT_TRUE(vx::shapes::RouteConnected(page, hub).empty());
}

TEST(SnapPoints, AGroupsPointsSitOnTheGroupRectangle) {
    CHyperPage page;
    CBorderOb* a = Place<CBorderOb>(page, "A", CRect(0, 0, 100, 100));
    CBorderOb* b = Place<CBorderOb>(page, "B", CRect(200, 0, 300, 100));
    auto g = std::make_unique<CGroupInfo>();
    g->rect = CRect(0, 0, 300, 100);
    // Rebuilding with only the kRight bit leaves a single point, the right midpoint of (0, 0, 300,
    // 100), at (300, 50).
    g->snapList.Rebuild(1u << CSnapPoint::kRight);
    a->setGroupInfo(std::move(g));
    a->setGroupId(1);
    b->setGroupId(1);
    // Both borders share group id 1. b reports the group list held by a instead of its own list.
    CSnapList* list = b->GetSnapList(false);
    ASSERT_EQ(list, &a->groupInfo()->snapList);
    EXPECT_EQ(list->Position(*list->set().point(0)), CPoint(300, 50));
    // A line end attaches to the group's point.
    CLineOb* line = Line(page, "L", CPoint(400, 50), CPoint(302, 52));
    EXPECT_TRUE(EndOf(line, 0).IsAttached());
    EXPECT_EQ(line->SecondEnd(), CPoint(300, 50));
}

TEST(Snapping, OlderRecordsDropTheirAttachments) {
    CHyperPage page;
    Place<CBorderOb>(page, "B", CRect(100, 100, 300, 200));
    CLineOb* line = Line(page, "L", CPoint(10, 10), CPoint(100, 150));
    ASSERT_TRUE(EndOf(line, 0).IsAttached());
    CArchive out;
    line->Serialize(out);
    std::vector<uint8_t> bytes = out.Buffer();
    // The first byte is the common record's version, 8 for a current record.
    ASSERT_EQ(bytes[0], 8);  // the common record's version
    CArchive in8(bytes);
    CLineOb current;
    current.Serialize(in8);
    EXPECT_EQ(current.GetConnection()->ends[0].target, "B");
    // Changing only that byte to 7 makes the same bytes read as the older record. It is read to
    // the end, but the attachment is dropped and the end keeps (100, 150).
    bytes[0] = 7;
    CArchive in7(bytes);
    CLineOb older;
    older.Serialize(in7);
    EXPECT_TRUE(in7.AtEnd());
    EXPECT_FALSE(older.GetConnection()->HasTarget());
    EXPECT_EQ(older.SecondEnd(), CPoint(100, 150));
}
