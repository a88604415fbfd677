// The elements drawn into images: each figure joins its points as it
// should at two sizes, texts land in their boxes, and a class box grows to
// fit a long attribute list.
#include <gtest/gtest.h>

#include <functional>

#include "support/ShapeTestSupport.h"
#include "platform/PainterDC.h"
#include "platform/RecordingDC.h"
#include "view/PagePainter.h"
#include "uml/ClassOb.h"
#include "uml/DesignElements.h"

using namespace shapetest;

namespace {

// Some pixel at most one step from p is black.
bool InkNear(const QImage& img, CPoint p) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (img.valid(p.x + dx, p.y + dy) && Px(img, p.x + dx, p.y + dy) == kBlack) return true;
    return false;
}

CPoint Mid(CPoint a, CPoint b) { return CPoint((a.x + b.x) / 2, (a.y + b.y) / 2); }

int DarkIn(const QImage& img, const CRect& r) {
    int n = 0;
    for (int y = std::max(0, r.top); y < std::min(img.height(), r.bottom); ++y)
        for (int x = std::max(0, r.left); x < std::min(img.width(), r.right); ++x) n += qGray(img.pixel(x, y)) < 128;
    return n;
}

struct Figure {
    const char* name;
    std::function<CPointModelOb*(CHyperPage&, const CRect&)> place;
    // Pairs of point indexes joined by a line.
    std::vector<std::pair<size_t, size_t>> segments;
    // Point pairs whose boxes hold an ellipse.
    std::vector<std::pair<size_t, size_t>> ellipses;
};

template <class T>
CPointModelOb* PlaceBlank(CHyperPage& page, const CRect& r) {
    T* ob = Place<T>(page, "E", r);
    ob->SetText("");
    ob->SetForeColor(kBlack);
    return ob;
}

std::vector<std::pair<size_t, size_t>> Chain(size_t a, size_t b) {
    std::vector<std::pair<size_t, size_t>> s;
    for (size_t i = a; i < b; ++i) s.push_back({i, i + 1});
    return s;
}

}  // namespace

TEST(ElementPixels, EachFigureJoinsItsPointsAtTwoSizes) {
    const Figure figures[] = {
        {"actor", PlaceBlank<CActorOb>, {{4, 5}, {6, 7}, {5, 8}, {5, 9}}, {{2, 3}}},
        {"use case", PlaceBlank<CUseCaseOb>, {}, {{2, 3}}},
        {"package", PlaceBlank<CPackageOb>, Chain(0, 7), {}},
        {"component", PlaceBlank<CComponentOb>, Chain(2, 22), {}},
        {"node", PlaceBlank<CNodeOb>, Chain(0, 10), {}},
        {"note", PlaceBlank<CNoteOb>, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {1, 5}, {5, 2}}, {}},
    };
    for (const Figure& f : figures) {
        for (const CRect& r : {CRect(20, 20, 120, 140), CRect(10, 10, 290, 190)}) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(r.Width()));
            CHyperPage page;
            CPointModelOb* ob = f.place(page, r);
            const QImage img = PaintPage(page, 300, 200);
            const std::vector<CPoint>& p = ob->points();
            for (const auto& [a, b] : f.segments) {
                if (p[a] == p[b]) continue;
                EXPECT_TRUE(InkNear(img, Mid(p[a], p[b]))) << a << "-" << b;
            }
            for (const auto& [a, b] : f.ellipses) {
                const CRect e = CRect(p[a].x, p[a].y, p[b].x, p[b].y).Normalized();
                EXPECT_TRUE(InkNear(img, CPoint(e.left, (e.top + e.bottom) / 2)));
                EXPECT_TRUE(InkNear(img, CPoint((e.left + e.right) / 2, e.top)));
                // Filled with the background colour (white), not drawn over.
                EXPECT_EQ(Px(img, (e.left + e.right) / 2, (e.top + e.bottom) / 2), kWhite);
            }
            // Nothing is drawn outside the rectangle.
            const CRect outside(r.right + 2, 0, 300, 200);
            EXPECT_EQ(DarkIn(img, outside), 0);
        }
    }
}

TEST(ElementPixels, OpaqueElementsFillTransparentOnesDoNot) {
    CHyperPage page;
    CNoteOb* note = static_cast<CNoteOb*>(PlaceBlank<CNoteOb>(page, CRect(10, 10, 90, 90)));
    note->SetBackColor(kBlue);
    QImage img = PaintPage(page, 100, 100);
    EXPECT_EQ(Px(img, 40, 60), kBlue);
    // The folded corner lies outside the outline.
    EXPECT_EQ(Px(img, 88, 12), kWhite);
    note->SetBackColor(-1);
    img = PaintPage(page, 100, 100);
    EXPECT_EQ(Px(img, 40, 60), kWhite);
    EXPECT_TRUE(InkNear(img, CPoint(10, 50)));  // the outline still closes
}

TEST(ElementPixels, TextsLandInTheirBoxes) {
    CHyperPage page;
    CUseCaseOb* u = Place<CUseCaseOb>(page, "U", CRect(20, 10, 160, 140));
    u->SetText("Order");
    u->SetForeColor(kBlack);
    QImage img = PaintPage(page, 200, 160);
    // Box 0-1 is the upper part, above the ellipse.
    const CRect box = CRect(u->points()[0].x, u->points()[0].y, u->points()[1].x, u->points()[1].y).Normalized();
    EXPECT_EQ(u->textRect(0), box);
    EXPECT_GT(DarkIn(img, box), 10);
    // Centred: about as much ink left of the middle as right of it.
    const int mid = (box.left + box.right) / 2;
    const int left = DarkIn(img, CRect(box.left, box.top, mid, box.bottom));
    const int right = DarkIn(img, CRect(mid, box.top, box.right, box.bottom));
    EXPECT_NEAR(left, right, (left + right) / 4 + 2);
    // Left aligned: the ink starts one unit inside the box.
    u->setAlignment(CPointModelOb::kLeft);
    img = PaintPage(page, 200, 160);
    EXPECT_EQ(DarkIn(img, CRect(box.left, box.top, box.left + 1, box.bottom)), 0);
    EXPECT_GT(DarkIn(img, CRect(box.left + 1, box.top, box.left + 12, box.bottom)), 0);
    EXPECT_EQ(DarkIn(img, CRect(mid + 10, box.top, box.right, box.bottom)), 0);
    // The actor's name box reaches 20 units beyond its points on each side.
    CActorOb* a = Place<CActorOb>(page, "A", CRect(200, 10, 233, 100));
    CRect nameBox = CRect(a->points()[0].x, a->points()[0].y, a->points()[1].x, a->points()[1].y).Normalized();
    nameBox.InflateRect(20, 0);
    QImage more = Canvas(300, 160);
    CPainterDC dc(&more);
    a->Draw(dc);
    EXPECT_EQ(a->textRect(0), nameBox);
    // An empty text draws the figure alone.
    a->SetText("");
    a->setTextRect(0, CRect());
    a->Draw(dc);
    EXPECT_TRUE(a->textRect(0).IsRectEmpty());
    // Package: the tab text in the tab, the body text in the body.
    CPackageOb* p = Place<CPackageOb>(page, "P", CRect(10, 10, 170, 150));
    p->SetText("Body");
    p->SetPackageText("Tab");
    p->SetForeColor(kBlack);
    QImage pack = Canvas(200, 160);
    CPainterDC pdc(&pack);
    p->Draw(pdc);
    const auto& q = p->points();
    EXPECT_GT(DarkIn(pack, CRect(q[5].x + 2, q[5].y + 2, q[7].x - 1, q[7].y - 1)), 5);
    EXPECT_GT(DarkIn(pack, CRect(q[0].x + 2, q[0].y + 2, q[2].x - 1, q[2].y - 1)), 5);
}

TEST(ElementPixels, AClassBoxGrowsToFitALongAttributeList) {
    CHyperPage page;
    CClassOb* c = Place<CClassOb>(page, "C", CRect(10, 10, 130, 90));
    c->SetText("Order");
    c->SetForeColor(kBlack);
    std::string list;
    for (int i = 0; i < 10; ++i) list += (i ? "\n" : "") + std::string("- field") + std::to_string(i) + " : int";
    c->attributes().text = list;
    c->operations().text = "+ place()\n+ cancel()";
    c->Update(1, 0);
    const CRect grown = c->Rect();
    EXPECT_EQ(grown.top, 10);
    EXPECT_GT(grown.bottom, 90);
    EXPECT_EQ((grown.bottom - 90) % CClassOb::kGrowStep, 0);
    const int d1 = c->dividers()[0].y, d2 = c->dividers()[2].y;
    EXPECT_GE(grown.bottom, d2 + 20);
    EXPECT_EQ(c->points()[2].y, grown.bottom);
    EXPECT_EQ(c->points()[3].y, grown.bottom);
    QImage img = PaintPage(page, 200, 500);
    // Both dividers run across the box, and the outline closes below.
    for (int y : {d1, d2}) EXPECT_EQ(Row(img, y, 20, 120, kBlack), std::string(100, '#')) << y;
    EXPECT_TRUE(InkNear(img, CPoint(70, grown.bottom - 1)));
    // The last attribute is drawn above the second divider, and nothing of
    // the attributes runs into the operations' band: the text just below
    // the second divider is the operations' first line, which ends well
    // above the bottom.
    EXPECT_GT(DarkIn(img, CRect(11, d2 - 14, 129, d2)), 3);
    EXPECT_GT(DarkIn(img, CRect(11, d2 + 1, 129, d2 + 14)), 3);
    EXPECT_EQ(DarkIn(img, CRect(11, grown.bottom - 18, 129, grown.bottom - 1)), 0);
    // The name is at the top of the box.
    EXPECT_GT(DarkIn(img, CRect(11, 11, 129, 10 + c->NameInset() + 14)), 3);
    // Drawn again and at other zooms, nothing moves.
    PaintPage(page, 100, 250, 50);
    PaintPage(page, 400, 1000, 200, true);
    EXPECT_EQ(c->Rect(), grown);
    EXPECT_EQ(c->dividers()[0].y, d1);
}

TEST(ElementPixels, SnapPointsAreDrawnOnlyForElementsInTheRepaintArea) {
    // A repaint of one corner of a page of elements draws neither the
    // figures nor the snap points of the elements elsewhere.
    CHyperPage page;
    Place<CNoteOb>(page, "Near", CRect(10, 10, 90, 90));
    for (int i = 0; i < 50; ++i) Place<CNoteOb>(page, "", CRect(2000 + 100 * i, 2000, 2080 + 100 * i, 2080));
    CRecordingDC dc;
    CPaintContext ctx;
    ctx.zoom = 100;
    ctx.client = CSize(200, 200);
    const CPagePainter painter(page);
    painter.PrepareScreenDC(dc, ctx);
    painter.DrawObjects(dc, CRect(0, 0, 200, 200), ctx);
    const std::vector<std::string> near = dc.lines();
    EXPECT_FALSE(near.empty());
    dc.Clear();
    painter.DrawObjects(dc, CRect(150, 150, 200, 200), ctx);
    EXPECT_TRUE(dc.lines().empty()) << dc.Text();
}

TEST(ElementPixels, PackagesComponentsAndNodesFillWithTheirBackColour) {
    CHyperPage page;
    CPointModelOb* package = PlaceBlank<CPackageOb>(page, CRect(10, 10, 90, 100));
    CPointModelOb* component = PlaceBlank<CComponentOb>(page, CRect(110, 10, 191, 121));
    CPointModelOb* node = PlaceBlank<CNodeOb>(page, CRect(210, 10, 290, 94));
    for (CPointModelOb* ob : {package, component, node}) ob->SetBackColor(kBlue);
    QImage img = PaintPage(page, 300, 130);
    const auto inside = [&](CPointModelOb* ob, size_t a, size_t b) {
        const CPoint m((ob->points()[a].x + ob->points()[b].x) / 2, (ob->points()[a].y + ob->points()[b].y) / 2);
        return Px(img, m.x, m.y);
    };
    EXPECT_EQ(inside(package, 0, 2), kBlue);    // the body
    EXPECT_EQ(inside(package, 5, 7), kBlue);    // the tab
    EXPECT_EQ(inside(component, 3, 5), kBlue);  // the box
    EXPECT_EQ(inside(node, 0, 4), kBlue);       // the front face
    // Transparent, nothing is filled.
    for (CPointModelOb* ob : {package, component, node}) ob->SetBackColor(-1);
    img = PaintPage(page, 300, 130);
    EXPECT_EQ(inside(package, 0, 2), kWhite);
    EXPECT_EQ(inside(component, 3, 5), kWhite);
    EXPECT_EQ(inside(node, 0, 4), kWhite);
}

TEST(ElementPixels, TransparentElementsDrawTheirOutlinesOnly) {
    // What lies behind shows through the figure, whatever brush the
    // painter had selected.
    CHyperPage page;
    CPointModelOb* note = PlaceBlank<CNoteOb>(page, CRect(10, 10, 90, 90));
    CPointModelOb* useCase = PlaceBlank<CUseCaseOb>(page, CRect(110, 10, 145, 75));
    note->SetBackColor(-1);
    useCase->SetBackColor(-1);
    QImage img = Canvas(160, 100);
    img.fill(QColor(255, 0, 0));
    CPainterDC dc(&img);
    dc.SelectObject(CBrush(vx::RGB(255, 255, 255)));
    for (size_t i = page.Count(); i-- > 0;) page.At(i)->Draw(dc);
    EXPECT_EQ(Px(img, 40, 60), kRed);
    EXPECT_EQ(Px(img, 127, 62), kRed);
    EXPECT_TRUE(InkNear(img, CPoint(10, 60)));  // the outline is drawn
}

TEST(ElementPixels, AnActorsLongNameIsDrawnWholeAndRepaintedWhole) {
    CHyperPage page;
    CActorOb* a = Place<CActorOb>(page, "A", CRect(100, 20, 140, 110));
    a->SetText("Accountant");
    a->SetForeColor(kBlack);
    const QImage img = PaintPage(page, 240, 140);
    // The name box is 80 units wide at this size; the name stands out of
    // it on both sides, centred on the figure.
    const CRect ink = BoundsOf(img, kBlack);
    const CRect nameRow(0, 20, 240, 40);
    int left = 240, right = 0;
    for (int y = nameRow.top; y < nameRow.bottom; ++y)
        for (int x = 0; x < 240; ++x)
            if (qGray(img.pixel(x, y)) < 128) left = std::min(left, x), right = std::max(right, x);
    ASSERT_LT(left, right) << ink.left;
    EXPECT_LT(left, 100);
    EXPECT_GT(right, 140);
    EXPECT_NEAR((left + right) / 2, (a->points()[0].x + a->points()[1].x) / 2, 3);  // over the head
    // The repaint area covers the whole name, and a click on its end hits.
    const CRect repaint = a->GetInvalidRect();
    EXPECT_LE(repaint.left, left);
    EXPECT_GE(repaint.right, right);
    EXPECT_NE(a->HitTest(left + 1, 30), -1);
}

TEST(ElementPixels, ANewUseCasesSideSnapPointsLieOnItsEllipse) {
    CHyperPage page;
    for (const CRect& r : {CRect(0, 0, 35, 65), CRect(100, 50, 240, 180)}) {
        CUseCaseOb* u = Place<CUseCaseOb>(page, "U", r);
        const CRect e = CRect(u->points()[2].x, u->points()[2].y, u->points()[3].x, u->points()[3].y);
        CSnapList* list = u->GetSnapList(false);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->Count(), 4u);
        std::vector<CPoint> at;
        for (size_t i = 0; i < list->Count(); ++i) at.push_back(list->Position(*list->set().point(i)));
        const int cy = (e.top + e.bottom) / 2, cx = (e.left + e.right) / 2;
        // Top, right, bottom, left: each within a unit of the ellipse.
        EXPECT_NEAR(at[0].y, e.top, 1);
        EXPECT_NEAR(at[0].x, cx, 1);
        EXPECT_NEAR(at[1].x, e.right, 1);
        EXPECT_NEAR(at[1].y, cy, 1);
        EXPECT_NEAR(at[2].y, e.bottom, 1);
        EXPECT_NEAR(at[3].x, e.left, 1);
        EXPECT_NEAR(at[3].y, cy, 1);
    }
}
