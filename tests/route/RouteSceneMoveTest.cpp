// A scene whose obstacles were moved one by one must route exactly as a
// scene built afresh from the moved rectangles: the same paths, also after
// the move flags near the old and new places were cached by earlier routes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "route/Router.h"

using vx::route::CRouter;
using vx::route::RouteEnd;
using vx::route::RouteResult;
using vx::route::SceneKey;

namespace {

SceneKey KeyAt(uint64_t revision) {
    static int owner;
    SceneKey key;
    key.owner = &owner;
    key.revision = revision;
    key.grid = CSize(10, 10);
    key.page = CRect(0, 0, 1600, 1600);
    return key;
}

}  // namespace

TEST(RouteSceneMoves, MovedObstaclesRouteAsARebuiltScene) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> pos(20, 1500), size(20, 140), step(-120, 120);
    std::vector<CRect> rects;
    for (int i = 0; i < 150; ++i) {
        const int x = pos(rng), y = pos(rng);
        rects.emplace_back(x, y, x + size(rng), y + size(rng));
    }
    // A few large obstacles (kept aside by the scene) move too.
    rects.emplace_back(100, 100, 1400, 300);
    std::vector<int> names(rects.size());

    CRouter patched, rebuilt;
    uint64_t revision = 1;
    auto provide = [&](std::vector<CRouter::ObstacleId>& ids) {
        ids.clear();
        for (int& n : names) ids.push_back(&n);
        return rects;
    };
    std::vector<size_t> moved;
    auto changes = [&](uint64_t since, CRouter::MovedObstacles& out) {
        if (since + 1 != revision) return false;
        for (size_t k : moved) out.emplace_back(&names[k], rects[k]);
        return true;
    };
    patched.Prepare(KeyAt(revision), provide, changes);

    std::uniform_int_distribution<int> type(-1, 8);
    int patches = 0;
    for (int round = 0; round < 60; ++round) {
        // Routes first, so that flags are cached where obstacles move next.
        rebuilt.Invalidate();
        rebuilt.Prepare(KeyAt(revision), [&] { return rects; });
        for (int r = 0; r < 6; ++r) {
            const RouteEnd s{CPoint(pos(rng), pos(rng)), type(rng)};
            const RouteEnd e{CPoint(pos(rng), pos(rng)), type(rng)};
            const RouteResult a = patched.Route(s, e);
            const RouteResult b = rebuilt.Route(s, e);
            ASSERT_EQ(a.points, b.points) << "round " << round << " route " << r;
            ASSERT_EQ(int(a.kind), int(b.kind));
        }
        moved.clear();
        const int n = round % 3 + 1;
        for (int i = 0; i < n; ++i) {
            const size_t k = std::uniform_int_distribution<size_t>(0, rects.size() - 1)(rng);
            rects[k].OffsetRect(step(rng), step(rng));
            moved.push_back(k);
        }
        ++revision;
        const uint64_t before = patched.rebuildCount();
        patched.Prepare(KeyAt(revision), provide, changes);
        if (patched.rebuildCount() == before) ++patches;
    }
    // Most moves were followed without a new build.
    EXPECT_GT(patches, 30);
}
