// Opening generated designs of 1,000, 10,000 and 50,000 objects (UML
// classes, labelled boxes, borders, ellipses, lines and orthogonal
// connectors, bench/BigDesign.h): the file read, the objects built, the
// code index made and every attached line end resolved to its snap point,
// as the editor and the command line open a design. Saving the loaded
// design is timed too.
//
//     build/bench/bench/vx_bench_load
//     build/bench/bench/vx_bench_load --benchmark_filter=Load/50000
#include <benchmark/benchmark.h>

#include "bench/BenchMain.h"

#include <QGuiApplication>
#include <memory>
#include <vector>

#include "bench/BigDesignFile.h"
#include "model/AnchorFmt.h"
#include "model/Connection.h"
#include "model/SnapList.h"
#include "shapes/ShapeClasses.h"
#include "uml/UmlClasses.h"

namespace {

// Resolves every attached end of the page's lines and connectors; returns
// how many found their snap point.
size_t ResolveEnds(const CHyperPage& page) {
    size_t found = 0;
    for (CHyperOb* ob : page.ConnectionOwners())
        for (const CConnection::End& end : ob->GetConnection()->ends) {
            if (!end.IsAttached()) continue;
            CHyperOb* target = page.FindObjectByCode(end.target);
            CSnapList* list = target ? target->GetSnapList(false) : nullptr;
            if (list && list->set().FindById(end.point)) ++found;
        }
    return found;
}

void BM_LoadDesign(benchmark::State& state) {
    const std::string& path = vxbench::BigDesignFile(int(state.range(0)));
    size_t objects = 0, ends = 0;
    for (auto _ : state) {
        auto doc = std::make_unique<CMyDoc>();
        const LoadResult r = doc->LoadFromFile(path);
        if (r.status != LoadResult::kOk) {
            state.SkipWithError(r.message.c_str());
            break;
        }
        ends = ResolveEnds(doc->mainPage());
        objects = doc->mainPage().Count();
        // Tearing the design down is not part of opening it.
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = double(objects);
    state.counters["attached_ends"] = double(ends);
}

void BM_SaveDesign(benchmark::State& state) {
    CMyDoc doc;
    const LoadResult r = doc.LoadFromFile(vxbench::BigDesignFile(int(state.range(0))));
    if (r.status != LoadResult::kOk) {
        state.SkipWithError(r.message.c_str());
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<uint8_t> data = doc.SaveToBytes();
        bytes = data.size();
        benchmark::DoNotOptimize(data.data());
    }
    state.counters["file_bytes"] = double(bytes);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_LoadDesign)->Apply(Sizes);
BENCHMARK(BM_SaveDesign)->Apply(Sizes);

int main(int argc, char** argv) { return vxbench::RunBenchmarks<QGuiApplication>(argc, argv); }
