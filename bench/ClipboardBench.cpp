// Speed of Copy and Paste of many objects in a shown edit view (offscreen):
// a copy writes the private block and draws the selection's picture, a
// paste reads the block, names and places the objects, files the "Insert"
// step and selects them. Targets: 1,000 objects copied and pasted within
// 50 ms, 10,000 within 300 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>

#include "bench/BenchMain.h"
#include "bench/BenchView.h"
#include "command/CommandIds.h"
#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"
#include "model/HyperViewOb.h"
#include "model/Object.h"
#include "shapes/RectOb.h"
#include "shapes/ShapeClasses.h"
#include "view/HyperOleView.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// A shown view on a page of `n` filled frames in a 100-column grid, all
// selected.
struct BenchView {
    explicit BenchView(int n) {
        CHyperPage& page = doc.mainPage();
        page.pageObject()->scrollWidth = kWidth;
        page.pageObject()->scrollHeight = kHeight;
        page.gridFlags = 0;
        const int rows = (n + 99) / 100;
        for (int i = 0; i < n; ++i) {
            const int col = i % 100, row = i / 100;
            const int x = 20 + col * (kWidth - 40) / 100, y = 20 + row * (kHeight - 40) / std::max(rows, 1);
            auto ob = std::make_unique<CRectOb>();
            ob->SetCodeRaw("Frame" + std::to_string(i + 1));
            ob->SetBackColor(vx::RGB(200, 220, 240));
            CHyperOb* raw = page.Insert(std::move(ob));
            raw->SetRect(CRect(x, y, x + 12, y + std::max(2, (kHeight - 40) / std::max(rows, 1) - 3)));
        }
        vxbench::ShowView(view, doc, kWidth, kHeight);
        view.SelectAll();
    }
    CMyDoc doc;
    CHyperOleView view;
};

void BM_CopyAndPaste(benchmark::State& state) {
    BenchView b(int(state.range(0)));
    for (auto _ : state) {
        b.view.OnCmdMsg(vx::cmd::kEditCopy, nullptr);
        b.view.OnCmdMsg(vx::cmd::kEditPaste, nullptr);
        benchmark::DoNotOptimize(b.view.selection().Count());
        state.PauseTiming();
        b.view.Undo();
        b.view.SelectAll();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel("Copy, then Paste, of every object");
}
BENCHMARK(BM_CopyAndPaste)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Copy(benchmark::State& state) {
    BenchView b(int(state.range(0)));
    for (auto _ : state) {
        b.view.OnCmdMsg(vx::cmd::kEditCopy, nullptr);
        benchmark::DoNotOptimize(QGuiApplication::clipboard()->mimeData());
    }
    state.SetLabel("Copy of every object (block and picture)");
}
BENCHMARK(BM_Copy)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Paste(benchmark::State& state) {
    BenchView b(int(state.range(0)));
    b.view.OnCmdMsg(vx::cmd::kEditCopy, nullptr);
    for (auto _ : state) {
        b.view.OnCmdMsg(vx::cmd::kEditPaste, nullptr);
        benchmark::DoNotOptimize(b.view.selection().Count());
        state.PauseTiming();
        b.view.Undo();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel("Paste of the copied objects");
}
BENCHMARK(BM_Paste)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vxbench::RunBenchmarks<QApplication>(argc, argv); }
