// Cost of one undo step on a page of 10,000 frames: taking the snapshot
// (a copy of every object) and applying it (which copies them again).
#include <benchmark/benchmark.h>

#include <QGuiApplication>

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

void BM_TakeSnapshot(benchmark::State& state) {
    auto doc = MakeDesign();
    const std::vector<int> selection{0, 1, 2};
    for (auto _ : state) {
        CUndoStep step(doc->mainPage(), doc.get(), selection, vx::undo::kMoveResizeMouse);
        benchmark::DoNotOptimize(step.ObjectCount());
    }
    Counters(state, CUndoStep(doc->mainPage(), doc.get(), selection, vx::undo::kMoveResizeMouse));
}

void BM_ApplySnapshot(benchmark::State& state) {
    auto doc = MakeDesign();
    const CUndoStep step(doc->mainPage(), doc.get(), {0, 1, 2}, vx::undo::kMoveResizeMouse);
    std::vector<int> selection;
    for (auto _ : state) {
        if (!step.Apply(doc->mainPage(), doc.get(), selection)) state.SkipWithError("the step did not apply");
        benchmark::DoNotOptimize(selection.data());
    }
    Counters(state, step);
}

}  // namespace

BENCHMARK(BM_TakeSnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplySnapshot)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterModelClasses();
    RegisterShapeClasses();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
