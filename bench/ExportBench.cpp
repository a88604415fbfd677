// Export speed and file size of `vexelwork export` (vx::ExportPage) on the
// generated big design (bench/BigDesign.h) of 1,000, 10,000 and 50,000
// objects: SVG and PDF at the page's print scale, PNG at about 8,000 pixels
// on the longer side. The counter "bytes" is the size of the file written.
//
//     ./vx bench
//     build/bench/bench/vx_bench_export --benchmark_filter='/10000'
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "bench/BenchMain.h"
#include "bench/BigDesign.h"
#include "model/HyperOleDoc.h"
#include "shapes/ShapeClasses.h"
#include "uml/UmlClasses.h"
#include "view/PageExport.h"
#include "view/PagePainter.h"

namespace {

// Longer side of the PNG export, in pixels.
constexpr double kPngSide = 8000;

// One design of each size, built once (50,000 as a read design would be,
// see MakeDesign).
CHyperPage& Design(int n) {
    static std::map<int, std::unique_ptr<CMyDoc>> docs;
    auto& doc = docs[n];
    if (!doc) {
        doc = std::make_unique<CMyDoc>();
        vxbench::MakeDesign(doc->mainPage(), n, n > 10000);
    }
    return doc->mainPage();
}

const std::string& OutDir() {
    static QTemporaryDir dir;
    static const std::string path = dir.path().toStdString();
    return path;
}

void Export(benchmark::State& state, const char* suffix) {
    CHyperPage& page = Design(int(state.range(0)));
    vx::ExportOptions options;
    if (std::string(suffix) == "png") {
        const CSize extent = CPagePainter(page).PrintExtent();
        options.scale = kPngSide / std::max(extent.cx, extent.cy);
    }
    const std::string out = OutDir() + "/page." + suffix;
    for (auto _ : state) {
        const std::string err = vx::ExportPage(page, out, options);
        if (!err.empty()) {
            state.SkipWithError(err.c_str());
            break;
        }
    }
    state.counters["objects"] = double(page.Count());
    state.counters["bytes"] = double(QFileInfo(QString::fromStdString(out)).size());
}

void BM_ExportSvg(benchmark::State& state) { Export(state, "svg"); }
void BM_ExportPdf(benchmark::State& state) { Export(state, "pdf"); }
void BM_ExportPng(benchmark::State& state) { Export(state, "png"); }

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_ExportSvg)->Apply(Sizes);
BENCHMARK(BM_ExportPdf)->Apply(Sizes);
BENCHMARK(BM_ExportPng)->Apply(Sizes);

int main(int argc, char** argv) { return vxbench::RunBenchmarks<QGuiApplication>(argc, argv); }
