// Cost of one undo step on a page of 10,000 frames: taking the snapshot
// and applying it, when every object changed since the step before (each is
// copied) and when one did (the others share the copies they had).
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "bench/BenchMain.h"
#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"
#include "shapes/RectOb.h"
#include "shapes/ShapeClasses.h"
#include "view/UndoStep.h"

namespace {

constexpr int kObjects = 10000;

std::unique_ptr<CMyDoc> MakeDesign() {
    auto doc = std::make_unique<CMyDoc>();
    CHyperPage& page = doc->mainPage();
    for (int i = 0; i < kObjects; ++i) {
        auto ob = std::make_unique<CRectOb>();
        ob->SetCodeRaw("Frame" + std::to_string(i + 1));
        const int x = (i % 100) * 30, y = (i / 100) * 30;
        page.Insert(std::move(ob))->SetRect(CRect(x, y, x + 24, y + 24));
    }
    return doc;
}

void Counters(benchmark::State& state, const CUndoStep& step) {
    state.counters["step_objects"] = double(step.ObjectCount());
}

// Moves every object (`all`) or the first one by one unit.
void Change(CHyperPage& page, bool all, int dx) {
    for (size_t i = 0; i < (all ? page.Count() : 1); ++i) {
        CHyperOb* ob = page.At(i);
        CRect r = ob->Rect();
        r.OffsetRect(dx, 0);
        ob->SetRect(r);
    }
}

void TakeSnapshot(benchmark::State& state, bool all) {
    auto doc = MakeDesign();
    const std::vector<int> selection{0, 1, 2};
    CUndoStep first(doc->mainPage(), doc.get(), selection, vx::undo::kMoveResizeMouse);
    int dx = 1;
    for (auto _ : state) {
        state.PauseTiming();
        Change(doc->mainPage(), all, dx = -dx);
        state.ResumeTiming();
        CUndoStep step(doc->mainPage(), doc.get(), selection, vx::undo::kMoveResizeMouse);
        benchmark::DoNotOptimize(step.ObjectCount());
    }
    Counters(state, first);
}
void BM_TakeSnapshotAllChanged(benchmark::State& state) { TakeSnapshot(state, true); }
void BM_TakeSnapshotOneChanged(benchmark::State& state) { TakeSnapshot(state, false); }

void ApplySnapshot(benchmark::State& state, bool all) {
    auto doc = MakeDesign();
    const CUndoStep step(doc->mainPage(), doc.get(), {0, 1, 2}, vx::undo::kMoveResizeMouse);
    std::vector<int> selection;
    size_t made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Change(doc->mainPage(), all, 1);
        state.ResumeTiming();
        if (!step.Apply(doc->mainPage(), doc.get(), selection, &made)) state.SkipWithError("the step did not apply");
        benchmark::DoNotOptimize(selection.data());
    }
    Counters(state, step);
    state.counters["made"] = double(made);
}
void BM_ApplySnapshotAllChanged(benchmark::State& state) { ApplySnapshot(state, true); }
void BM_ApplySnapshotOneChanged(benchmark::State& state) { ApplySnapshot(state, false); }

}  // namespace

BENCHMARK(BM_TakeSnapshotAllChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TakeSnapshotOneChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplySnapshotAllChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplySnapshotOneChanged)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return vxbench::RunBenchmarks<QGuiApplication>(argc, argv); }
