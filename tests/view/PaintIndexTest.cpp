// A window repaint asks the page's paint index which objects may paint in
// its clip. It must draw what the walk over every object draws: the same
// objects in the same order, the same list of objects whose handles may
// reach the clip, the same pixels. Pages of mixed shapes (labelled
// connectors, actors whose name is measured while drawing, groups) are
// edited at random and repainted at many clips, zooms and scroll positions.
#include <gtest/gtest.h>

#include <QImage>
#include <random>

#include "bench/BigDesign.h"
#include "model/GroupOps.h"
#include "model/HyperPage.h"
#include "platform/PainterDC.h"
#include "samples/SampleShapes.h"
#include "shapes/BorderOb.h"
#include "shapes/CircleOb.h"
#include "shapes/ConnectOb.h"
#include "shapes/LineOb.h"
#include "uml/DesignElements.h"
#include "view/PagePainter.h"

namespace {

constexpr int kWidth = 400, kHeight = 300;

struct Repaint {
    std::vector<CHyperOb*> drawn;
    QImage image;
};

struct Window {
    int zoom = 100;
    CPoint scroll;
    CRect clip{0, 0, kWidth, kHeight};
    int handleReach = 32;
};

// One repaint of `clip` in a window at `w`, walking every object or asking
// the paint index.
Repaint Paint(CHyperPage& page, const Window& w, bool walk) {
    Repaint out;
    out.image = QImage(kWidth, kHeight, QImage::Format_RGB32);
    out.image.fill(Qt::white);
    CPainterDC dc(&out.image);
    dc.IntersectClipRect(w.clip.left, w.clip.top, w.clip.right, w.clip.bottom);
    CPaintContext ctx;
    ctx.zoom = w.zoom;
    ctx.scroll = w.scroll;
    ctx.client = CSize(kWidth, kHeight);
    ctx.handleReach = w.handleReach;
    ctx.walkAll = walk;
    const CPagePainter painter(page);
    painter.PrepareScreenDC(dc, ctx);
    out.drawn = painter.DrawObjects(dc, w.clip, ctx);
    return out;
}

// A random window over a page of `span` units: zooms from 25 to 400, clips
// from a strip to the whole window, sometimes no handle reach at all.
Window RandomWindow(std::mt19937& rng, int span) {
    static constexpr int kZooms[] = {25, 50, 75, 100, 150, 200, 400};
    Window w;
    w.zoom = kZooms[std::uniform_int_distribution<size_t>(0, std::size(kZooms) - 1)(rng)];
    const int extent = std::max(1, span * w.zoom / 100);
    w.scroll = CPoint(std::uniform_int_distribution<int>(0, extent)(rng), std::uniform_int_distribution<int>(0, extent)(rng));
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1);
    const int x0 = x(rng), y0 = y(rng);
    w.clip = CRect(x0, y0, x0 + std::uniform_int_distribution<int>(1, kWidth)(rng),
                   y0 + std::uniform_int_distribution<int>(1, kHeight)(rng));
    w.handleReach = std::uniform_int_distribution<int>(0, 9)(rng) == 0 ? -1 : 32;
    return w;
}

std::string Describe(const Window& w) {
    const CRect& c = w.clip;
    return "zoom " + std::to_string(w.zoom) + " scroll " + std::to_string(w.scroll.x) + "," + std::to_string(w.scroll.y) +
           " clip " + std::to_string(c.left) + "," + std::to_string(c.top) + "," + std::to_string(c.right) + "," +
           std::to_string(c.bottom) + " reach " + std::to_string(w.handleReach);
}

// Repaints at random windows both ways. An actor measures its name on the
// surface it is drawn on, so its repaint rectangle after a repaint at
// another zoom may differ a little: one repaint first lets both ways start
// from the same measure.
void ExpectSameRepaints(CHyperPage& page, std::mt19937& rng, int span, int repaints = 30) {
    for (int i = 0; i < repaints; ++i) {
        const Window w = RandomWindow(rng, span);
        Paint(page, w, true);
        const Repaint indexed = Paint(page, w, false);
        const Repaint walked = Paint(page, w, true);
        ASSERT_EQ(walked.drawn, indexed.drawn) << Describe(w);
    }
}

void Scroll(CHyperPage& page, int span) {
    page.pageObject()->scrollBars = 3;
    page.pageObject()->scrollWidth = span;
    page.pageObject()->scrollHeight = span;
}

// A page of `n` mixed shapes scattered over `span` units: borders, ellipses,
// lines with heads, labelled connectors and actors with names wider than
// their figure (one long word, which does not wrap).
std::vector<CHyperOb*> Scatter(CHyperPage& page, std::mt19937& rng, int n, int span) {
    std::uniform_int_distribution<int> pos(0, span), size(4, 150);
    std::vector<CHyperOb*> shapes;
    for (int i = 0; i < n; ++i) {
        const int x = pos(rng), y = pos(rng);
        const CRect r(x, y, x + size(rng), y + size(rng));
        const std::string code = "S" + std::to_string(i);
        CHyperOb* ob = nullptr;
        const std::string text = (i % 6 == 2 ? "a label of some words " : "Anactorwhosenameisonewordwiderthanitsfigure") +
                                 std::to_string(i);
        switch (i % 6) {
            case 0: ob = vxsample::Add<CCircleOb>(page, code, r); break;
            case 1: ob = vxsample::Connect(page, code.c_str(), r.TopLeft(), r.BottomRight(), 3); break;
            case 2: ob = vxsample::Join<CConnectOb>(page, code, r.TopLeft(), r.BottomRight(), text.c_str()); break;
            case 3:
                ob = vxsample::Add<CActorOb>(page, code, CRect(x, y, x + 40, y + 90));
                ob->SetText(text);
                ob->Update(1, 0);
                break;
            default: ob = vxsample::Add<CBorderOb>(page, code, r); break;
        }
        shapes.push_back(ob);
    }
    return shapes;
}

}  // namespace

TEST(PaintIndex, DrawsWhatTheWalkDrawsWhilePagesChange) {
    std::mt19937 rng(5);
    constexpr int kSpan = 3000;
    CHyperPage page;
    Scroll(page, kSpan);
    std::vector<CHyperOb*> shapes = Scatter(page, rng, 700, kSpan);
    ExpectSameRepaints(page, rng, kSpan);

    std::uniform_int_distribution<int> step(-300, 300);
    auto pick = [&] { return std::uniform_int_distribution<size_t>(0, shapes.size() - 1)(rng); };
    for (int round = 0; round < 5; ++round) {
        // Moves and resizes, some far; lines and connectors by their points.
        for (int i = 0; i < 40; ++i) {
            CHyperOb* ob = shapes[pick()];
            if (ob->IsLine()) {
                const CRect r = ob->Rect();
                ob->Move(step(rng), step(rng));
                if (i % 3 == 0) ob->SetRect(CRect(r.left, r.top, r.right + step(rng), r.bottom + step(rng)));
            } else {
                CRect r = ob->Rect();
                r.OffsetRect(step(rng), step(rng));
                if (i % 2) r.right += step(rng) / 3 + 100;
                ob->SetRect(r);
            }
            ob->Update(1, 0);
        }
        // A label grown, a name changed: the repaint rectangle follows.
        for (CHyperOb* ob : {shapes[pick()], shapes[pick()]}) {
            ob->SetText("a much longer text than before, on more than one line of the label " + std::to_string(round));
            ob->Update(1, 0);
        }
        // To the front and to the back, removed, added, replaced.
        page.MoveTo(shapes[size_t(round)], page.Count() - 1);
        page.MoveTo(shapes[size_t(round + 20)], 0);
        std::unique_ptr<CHyperOb> gone = page.Remove(shapes[size_t(round + 40)]);
        shapes.erase(shapes.begin() + round + 40);
        shapes.push_back(vxsample::Add<CBorderOb>(page, "New" + std::to_string(round), CRect(100, 100, 180, 160)));
        const size_t at = size_t(page.IndexOf(shapes[size_t(round + 60)]));
        std::unique_ptr<CHyperOb> copy = page.At(at)->Clone();
        copy->Move(500, 250);
        CHyperOb* fresh = copy.get();
        std::unique_ptr<CHyperOb> replaced = page.ReplaceAt(at, std::move(copy));
        shapes[size_t(round + 60)] = fresh;
        ExpectSameRepaints(page, rng, kSpan + 300);
    }

    // A group: its master repaints the group's rectangle, which the members
    // stretch without the master hearing of it.
    std::vector<CHyperOb*> members;
    for (CHyperOb* ob : shapes)
        if (!ob->GetConnection() && members.size() < 4) members.push_back(ob);
    CGroupState state;
    ASSERT_GE(CGroupOps::Group(page, members, state, true), 0);
    ExpectSameRepaints(page, rng, kSpan + 300);
    members.back()->Move(900, 700);
    members.back()->Update(1, 0);
    for (CHyperOb* ob : members)
        if (CGroupInfo* g = ob->groupInfo()) g->rect.UnionRect(g->rect, members.back()->Rect());
    ExpectSameRepaints(page, rng, kSpan + 1000);
    CGroupOps::Ungroup(page, members, state);
    ExpectSameRepaints(page, rng, kSpan + 1000);

    // Everything handed over and taken back, as an undo restores a page.
    std::vector<std::unique_ptr<CHyperOb>> all = page.ReleaseObjects();
    all.front()->Move(40, 40);
    page.AdoptObjects(std::move(all));
    ExpectSameRepaints(page, rng, kSpan + 1000);

    // Objects taken off the page still point at it and tell it of a move;
    // once they are gone the index must neither file nor look at them.
    for (size_t i : {size_t(10), size_t(11), size_t(12)}) {
        std::unique_ptr<CHyperOb> gone = page.Remove(shapes[i]);
        gone->Move(25, 25);
        gone->Update(1, 0);
    }
    shapes.erase(shapes.begin() + 10, shapes.begin() + 13);
    ExpectSameRepaints(page, rng, kSpan + 1000, 10);
}

// An actor's name is measured while it is drawn and may stand out of its
// figure: the area it then repaints is found from the next repaint on.
TEST(PaintIndex, AnActorsNameMeasuredWhileDrawingIsFound) {
    std::mt19937 rng(9);
    CHyperPage page;
    Scroll(page, 4000);
    Scatter(page, rng, 600, 4000);
    CActorOb* actor = vxsample::Add<CActorOb>(page, "Wide", CRect(2000, 2000, 2040, 2090));
    actor->SetText("Anactorwithonenamefarwiderthanthefigureitstandson");
    actor->Update(1, 0);
    const CRect before = actor->GetInvalidRect();
    Window w;
    w.scroll = CPoint(1900, 1900);
    ASSERT_EQ(Paint(page, w, false).drawn, Paint(page, w, true).drawn);
    const CRect after = actor->GetInvalidRect();
    ASSERT_LT(after.left, before.left) << "the name should stand out of the figure";
    // A clip left of the figure that only the name reaches.
    w.handleReach = 0;
    w.clip = CRect(after.left - 1900, before.top - 1900, before.left - 1900 - 4, before.bottom - 1900);
    const Repaint walked = Paint(page, w, true);
    const Repaint indexed = Paint(page, w, false);
    EXPECT_NE(std::find(walked.drawn.begin(), walked.drawn.end(), actor), walked.drawn.end());
    EXPECT_EQ(walked.drawn, indexed.drawn);
    EXPECT_TRUE(walked.image == indexed.image);
}

// A move of everything (a drag of the whole page) files the page again
// from nothing; a single move after it is followed on its own.
TEST(PaintIndex, AMoveOfEverythingStillDrawsWhatTheWalkDraws) {
    std::mt19937 rng(13);
    CHyperPage page;
    Scroll(page, 2500);
    std::vector<CHyperOb*> shapes = Scatter(page, rng, 1200, 2500);
    ExpectSameRepaints(page, rng, 2500, 5);
    for (CHyperOb* ob : shapes) {
        ob->Move(37, -23);
        ob->Update(1, 0);
    }
    ExpectSameRepaints(page, rng, 2500, 10);
    shapes[700]->Move(-600, 400);
    shapes[700]->Update(1, 0);
    ExpectSameRepaints(page, rng, 2500, 10);
}

// The generated big design repaints the same pixels either way, at the
// zooms and clips of an edit window.
TEST(PaintIndex, RepaintsTheSamePixelsAsTheWalk) {
    CHyperPage page;
    vxbench::MakeDesign(page, 3000, true, false);
    page.pageObject()->scrollBars = 3;
    const int span = page.pageObject()->scrollWidth;
    std::mt19937 rng(17);
    size_t drawn = 0;
    for (int i = 0; i < 24; ++i) {
        Window w = RandomWindow(rng, span);
        if (i % 4 == 0) w.clip = CRect(0, 0, kWidth, kHeight);
        const Repaint walked = Paint(page, w, true);
        const Repaint indexed = Paint(page, w, false);
        ASSERT_EQ(walked.drawn, indexed.drawn) << Describe(w);
        ASSERT_TRUE(walked.image == indexed.image) << Describe(w);
        drawn += walked.drawn.size();
    }
    EXPECT_GT(drawn, 24u * 20);
}
