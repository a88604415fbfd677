// Speed of the property sheet following the selection on a big page: a
// click on one object and then on another of 50,000 with the sheet shown
// (offscreen). The chooser stands for every object without being refilled,
// so a selection change costs the rows of one object.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <algorithm>

#include "bench/BenchView.h"
#include "bench/BigDesign.h"
#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"
#include "model/HyperViewOb.h"
#include "shapes/RectOb.h"
#include "sheet/PropertySheet.h"
#include "view/HyperView.h"

namespace {

constexpr int kWidth = 1600, kHeight = 1000;

struct BenchSheet {
    explicit BenchSheet(int n) {
        CHyperPage& page = doc.mainPage();
        page.pageObject()->scrollWidth = kWidth;
        page.pageObject()->scrollHeight = kHeight;
        page.gridFlags = 0;
        for (int i = 0; i < n; ++i) {
            const int x = 20 + (i % 250) * 6, y = 20 + (i / 250) * 4;
            auto ob = std::make_unique<CRectOb>();
            ob->SetBackColor(vx::RGB(200, 200, 200));  // filled: hit anywhere inside
            ob->SetCodeRaw("Box" + std::to_string(i + 1));
            CHyperOb* raw = page.Insert(std::move(ob));
            raw->SetRect(CRect(x, y, x + 5, y + 3));
        }
        view.SetDocument(&doc);
        view.resize(kWidth, kHeight);
        view.show();
        view.OnInitialUpdate();
        sheet.resize(260, 600);
        sheet.show();
        sheet.SetView(&view);
        QApplication::processEvents();
    }
    void Click(QPoint p) {
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(p), view.viewport()->mapToGlobal(QPointF(p)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view.viewport(), &e);
        }
    }
    QPoint CentreOf(size_t i) {
        const CPoint c = doc.mainPage().At(i)->Rect().CenterPoint();
        return QPoint(c.x, c.y);
    }

    CMyDoc doc;
    CHyperView view;
    vx::sheet::CPropertySheet sheet{20100, 2, 20012};
};

// Selection changes made directly (no hit test): the sheet's own share.
void BM_SheetFollowsSelection(benchmark::State& state) {
    BenchSheet b(int(state.range(0)));
    CHyperPage& page = b.doc.mainPage();
    CHyperOb* one = page.At(10);
    CHyperOb* other = page.At(page.Count() - 10);
    bool flip = false;
    for (auto _ : state) {
        b.view.SelectObject(flip ? one : other);
        flip = !flip;
        benchmark::DoNotOptimize(b.sheet.content().rowCount());
    }
    state.SetLabel(std::to_string(page.Count()) + " objects, sheet shown");
}
BENCHMARK(BM_SheetFollowsSelection)->Arg(50000)->Unit(benchmark::kMillisecond);

// Clicks on one object and then another, with the sheet shown.
void BM_ClickWithSheet(benchmark::State& state) {
    BenchSheet b(int(state.range(0)));
    const QPoint a = b.CentreOf(0), c = b.CentreOf(125);  // apart: no handle overlaps the other
    bool flip = false;
    int changes = 0, last = -2;
    for (auto _ : state) {
        b.Click(flip ? a : c);
        flip = !flip;
        if (b.view.DominantIndex() != last) ++changes;
        last = b.view.DominantIndex();
        benchmark::DoNotOptimize(b.sheet.content().rowCount());
    }
    if (changes < int(state.iterations())) {
        const std::string why = "a click did not change the selection: at " + std::to_string(a.x()) + "," +
                                std::to_string(a.y()) + " front " +
                                std::to_string(b.view.FrontObjectAt(CPoint(a.x(), a.y())) != nullptr) + " changes " +
                                std::to_string(changes);
        state.SkipWithError(why.c_str());
    }
    state.SetLabel("click, " + std::to_string(state.range(0)) + " objects, sheet shown");
}
BENCHMARK(BM_ClickWithSheet)->Arg(50000)->Unit(benchmark::kMillisecond);

// Select All: every object's rows are built and compared (the rows all of
// them share, undetermined where they differ), here to the last slice.
void BM_SelectAllWithSheet(benchmark::State& state) {
    BenchSheet b(int(state.range(0)));
    for (auto _ : state) {
        b.view.SelectAll();
        b.sheet.CompleteContent();
        benchmark::DoNotOptimize(b.sheet.content().rowCount());
        state.PauseTiming();
        b.view.DeselectAll(false);
        state.ResumeTiming();
    }
    state.SetLabel("Select All, " + std::to_string(state.range(0)) + " objects, sheet shown");
}
BENCHMARK(BM_SelectAllWithSheet)->Arg(50000)->Iterations(3)->Unit(benchmark::kMillisecond);

// An arrow-key nudge of all 50,000 objects with the sheet shown: the move,
// its undo step, the sheet reading the shared values again (about 20 ms)
// and the repaint (every object is in view here, which is most of it).
void BM_NudgeAllWithSheet(benchmark::State& state) {
    BenchSheet b(int(state.range(0)));
    b.view.SelectAll();
    QApplication::processEvents();
    int dx = 1;
    for (auto _ : state) {
        b.view.NudgeSelection(dx, 0, 1, false, false);
        QApplication::processEvents();
        dx = -dx;
    }
    state.SetLabel("Nudge, " + std::to_string(state.range(0)) + " objects, sheet shown");
}
BENCHMARK(BM_NudgeAllWithSheet)->Arg(50000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The same without the sheet following the view: the selection's own share.
void BM_SelectAllWithoutSheet(benchmark::State& state) {
    BenchSheet b(int(state.range(0)));
    b.sheet.SetView(nullptr);
    for (auto _ : state) {
        b.view.SelectAll();
        state.PauseTiming();
        b.view.DeselectAll(false);
        state.ResumeTiming();
    }
    state.SetLabel("Select All, " + std::to_string(state.range(0)) + " objects, no sheet");
}
BENCHMARK(BM_SelectAllWithoutSheet)->Arg(50000)->Iterations(3)->Unit(benchmark::kMillisecond);

// The window as a user has it on the generated big design (classes, boxes,
// borders with connectors, ellipses, lines): a 1920 x 1080 edit view with
// the sheet docked beside it, the events of each action handled.
struct BigWindow {
    explicit BigWindow(int n) {
        vxbench::MakeDesign(doc.mainPage(), n);
        vxbench::ShowView(view, doc, 1920, 1080);
        sheet.resize(260, 600);
        sheet.show();
        sheet.SetView(&view);
        Idle();
    }
    void Idle() { vxbench::Idle(view); }

    CMyDoc doc;
    CHyperView view;
    vx::sheet::CPropertySheet sheet{20100, 2, 20012};
};

// Lets the sheet finish what it builds between events, timing it: the
// whole and the longest event (what a key press may wait for).
void DrainSheet(benchmark::State& state, BigWindow& b) {
    QElapsedTimer all;
    all.start();
    qint64 longest = 0;
    for (int i = 0; i < 100000 && (i < 3 || b.sheet.content().building()); ++i) {
        QElapsedTimer one;
        one.start();
        QApplication::processEvents();
        longest = std::max(longest, one.nsecsElapsed());
    }
    state.counters["sheet_ms"] = double(all.nsecsElapsed()) / 1e6;
    state.counters["longest_event_ms"] = double(longest) / 1e6;
    state.counters["rows"] = double(b.sheet.content().rowCount());
}

// Select All on the big design, the sheet showing the shared rows: the
// command and the repaint are timed (one event); the sheet builds its rows
// in the events after it.
void BM_BigSelectAll(benchmark::State& state) {
    BigWindow b(int(state.range(0)));
    for (auto _ : state) {
        b.view.SelectAll();
        b.view.viewport()->repaint();
        state.PauseTiming();
        DrainSheet(state, b);
        b.view.DeselectAll(false);
        b.Idle();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(state.range(0)) + " objects, sheet shown");
}
BENCHMARK(BM_BigSelectAll)->Arg(50000)->Iterations(3)->Unit(benchmark::kMillisecond);

// An arrow-key nudge of everything, then its Undo and Redo, each with the
// repaint, timed as above.
void BigEdit(benchmark::State& state, int what) {
    BigWindow b(int(state.range(0)));
    b.view.SelectAll();
    DrainSheet(state, b);
    b.Idle();
    int dx = 1;
    for (auto _ : state) {
        if (what > 0) {
            state.PauseTiming();
            b.view.NudgeSelection(dx, 0, 1, false, false);
            DrainSheet(state, b);
            b.Idle();
            if (what == 2) {
                b.view.Undo();
                DrainSheet(state, b);
                b.Idle();
            }
            state.ResumeTiming();
        }
        if (what == 0) b.view.NudgeSelection(dx, 0, 1, false, false);
        else if (what == 1) b.view.Undo();
        else b.view.Redo();
        b.view.viewport()->repaint();
        state.PauseTiming();
        DrainSheet(state, b);
        b.Idle();
        state.ResumeTiming();
        dx = -dx;
    }
    state.SetLabel(std::to_string(state.range(0)) + " objects, sheet shown");
}
void BM_BigNudgeAll(benchmark::State& state) { BigEdit(state, 0); }
void BM_BigUndo(benchmark::State& state) { BigEdit(state, 1); }
void BM_BigRedo(benchmark::State& state) { BigEdit(state, 2); }
BENCHMARK(BM_BigNudgeAll)->Arg(50000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigUndo)->Arg(50000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigRedo)->Arg(50000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
