// The page's snap index must give every line end the snap point the walk
// over every object of the page would give: same point, same object, and
// the same place after full points pushed the end away. Pages of
// overlapping shapes (full points, shared group points, objects in front of
// others) are edited at random and then asked at many places.
#include <gtest/gtest.h>

#include <random>

#include "model/GroupOps.h"
#include "shapes/BorderOb.h"
#include "shapes/CircleOb.h"
#include "shapes/LineOb.h"
#include "support/ShapeTestSupport.h"

using shapetest::Place;

namespace {

struct Answer {
    bool attached;
    CPoint at;
    CConnection::End end;
};

// Snaps a free end of `line` at `pt` by one search and frees it again
// (which gives the point its count back).
Answer Ask(CLineOb& line, int k, CPoint pt, bool walk) {
    CConnection& c = *line.GetConnection();
    Answer a{};
    a.attached = walk ? c.SnapEnd(k, pt, false, c.Candidates()) : c.SnapEnd(k, pt, false);
    a.at = pt;
    a.end = c.ends[k];
    c.DetachEnd(k);
    return a;
}

void ExpectSameAnswers(CHyperPage& page, CLineOb& line, std::mt19937& rng, int span, int asks = 400) {
    std::uniform_int_distribution<int> coord(-20, span + 20);
    for (int i = 0; i < asks; ++i) {
        const CPoint pt(coord(rng), coord(rng));
        for (int k = 0; k < 2; ++k) {
            const Answer walked = Ask(line, k, pt, true);
            const Answer indexed = Ask(line, k, pt, false);
            ASSERT_EQ(walked.attached, indexed.attached) << "at " << pt.x << "," << pt.y << " end " << k;
            ASSERT_EQ(walked.at, indexed.at) << "at " << pt.x << "," << pt.y << " end " << k;
            ASSERT_EQ(walked.end, indexed.end) << "at " << pt.x << "," << pt.y << " end " << k;
        }
    }
    (void)page;
}

}  // namespace

TEST(SnapIndex, FindsWhatTheWalkFindsWhilePagesChange) {
    std::mt19937 rng(7);
    constexpr int kSpan = 600;
    CHyperPage page;
    std::uniform_int_distribution<int> pos(0, kSpan), size(10, 120);
    std::vector<CHyperOb*> shapes;
    for (int i = 0; i < 60; ++i) {
        const int x = pos(rng), y = pos(rng);
        const CRect r(x, y, x + size(rng), y + size(rng));
        const std::string code = "S" + std::to_string(i);
        CHyperOb* ob = i % 3 ? static_cast<CHyperOb*>(Place<CBorderOb>(page, code.c_str(), r))
                             : static_cast<CHyperOb*>(Place<CCircleOb>(page, code.c_str(), r));
        // Some points take no more ends: they push an end on.
        if (i % 4 == 0)
            for (size_t p = 0; p < ob->GetSnapList(true)->Count(); ++p) ob->GetSnapList(true)->set().point(p)->maxIn = 0;
        if (i % 5 == 0)
            for (size_t p = 0; p < ob->GetSnapList(true)->Count(); ++p) ob->GetSnapList(true)->set().point(p)->maxOut = 0;
        ob->Update(1, 0);
        shapes.push_back(ob);
    }
    auto owned = std::make_unique<CLineOb>();
    CLineOb* line = owned.get();
    line->SetCodeRaw("L");
    page.Insert(std::move(owned), 0);
    line->SetEndPoints(0, 0, 10, 10);
    ExpectSameAnswers(page, *line, rng, kSpan);

    // Moves, resizes, shapes sent to the back, removed and added.
    std::uniform_int_distribution<int> step(-80, 80);
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 15; ++i) {
            CHyperOb* ob = shapes[std::uniform_int_distribution<size_t>(0, shapes.size() - 1)(rng)];
            CRect r = ob->Rect();
            r.OffsetRect(step(rng), step(rng));
            if (i % 2) r.right += step(rng) / 4 + 20;
            ob->SetRect(r);
            ob->Update(1, 0);
        }
        page.MoveTo(shapes[size_t(round)], page.Count());
        std::unique_ptr<CHyperOb> gone = page.Remove(shapes[size_t(round + 10)]);
        shapes.erase(shapes.begin() + round + 10);
        shapes.push_back(Place<CBorderOb>(page, ("New" + std::to_string(round)).c_str(),
                                          CRect(pos(rng), pos(rng), pos(rng) + 40, pos(rng) + 40)));
        ExpectSameAnswers(page, *line, rng, kSpan + 80);
    }

    // A group: its members offer the group's points.
    std::vector<CHyperOb*> members{shapes[20], shapes[21], shapes[22]};
    CGroupState state;
    ASSERT_GE(CGroupOps::Group(page, members, state, true), 0);
    ExpectSameAnswers(page, *line, rng, kSpan + 80);
    CGroupOps::Ungroup(page, members, state);
    ExpectSameAnswers(page, *line, rng, kSpan + 80);
}

// A move of most of a big page files the objects again from nothing; the
// answers stay the walk's, also after single moves that follow.
TEST(SnapIndex, AMoveOfMostOfABigPageStillFindsWhatTheWalkFinds) {
    std::mt19937 rng(11);
    CHyperPage page;
    std::vector<CHyperOb*> shapes;
    for (int i = 0; i < 1100; ++i) {
        const int x = (i % 34) * 30, y = (i / 34) * 30;
        shapes.push_back(Place<CBorderOb>(page, ("S" + std::to_string(i)).c_str(), CRect(x, y, x + 20, y + 20)));
    }
    auto owned = std::make_unique<CLineOb>();
    CLineOb* line = owned.get();
    line->SetCodeRaw("L");
    page.Insert(std::move(owned), 0);
    line->SetEndPoints(0, 0, 10, 10);
    ExpectSameAnswers(page, *line, rng, 1000, 60);
    for (size_t i = 0; i < 1050; ++i) {
        CRect r = shapes[i]->Rect();
        r.OffsetRect(7, 5);
        shapes[i]->SetRect(r);
        shapes[i]->Update(1, 0);
    }
    ExpectSameAnswers(page, *line, rng, 1000, 60);
    CRect r = shapes[1080]->Rect();
    r.OffsetRect(-9, 4);
    shapes[1080]->SetRect(r);
    shapes[1080]->Update(1, 0);
    ExpectSameAnswers(page, *line, rng, 1000, 60);
}
