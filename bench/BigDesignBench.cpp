// The edit window's actions on big designs: a generated page of 10,000 or
// 50,000 objects (UML classes, labelled boxes, borders, ellipses, lines and
// orthogonal connectors between the borders) shown in a 1920 x 1080 edit
// view (offscreen). Times Select All, one drag step of the whole selection
// (with its repaint), the drop of that drag, the drop of a one-object drag,
// Undo and Redo of the drag, Delete of everything, Undo of a one-object
// move, the idle work a drop of everything leaves (its undo copies), a
// copy of everything, closing the design, and the first move of everything
// after opening it.
// Between two timed actions the window is given its idle time, as a user's
// pause would.
//
//     ./vx bench vx_bench_bigdesign
//     build/bench/bench/vx_bench_bigdesign --benchmark_filter=/10000
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <memory>

#include "bench/BenchView.h"
#include "bench/BenchMain.h"
#include "bench/BigDesign.h"
#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"
#include "route/Router.h"
#include "shapes/CircleOb.h"
#include "shapes/ShapeClasses.h"
#include "uml/UmlClasses.h"
#include "view/HyperView.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// A shown 1920 x 1080 edit view on a generated design.
struct BenchView {
    explicit BenchView(int n) {
        vxbench::MakeDesign(doc.mainPage(), n);
        vxbench::ShowView(view, doc, kWidth, kHeight);
    }
    void Send(QEvent::Type type, QPoint p, Qt::MouseButtons buttons) { vxbench::SendMouse(view, type, p, buttons); }
    // Where a press grabs the first ellipse (selected with the rest).
    QPoint Grip() {
        for (size_t i = 0; i < doc.mainPage().Count(); ++i)
            if (dynamic_cast<CCircleOb*>(doc.mainPage().At(i))) {
                const CPoint c = doc.mainPage().At(i)->Rect().CenterPoint();
                return QPoint(c.x, c.y) - QPoint(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value());
            }
        return QPoint(80, 140);
    }
    void Settle() { vxbench::Idle(view); }

    CMyDoc doc;
    CHyperView view;
};

void Label(benchmark::State& state, const BenchView& b) {
    state.counters["objects"] = double(b.doc.mainPage().Count());
}

void BM_SelectAll(benchmark::State& state) {
    BenchView b(int(state.range(0)));
    for (auto _ : state) {
        b.view.SelectAll();
        state.PauseTiming();
        b.view.DeselectAll(false);
        b.Settle();
        state.ResumeTiming();
    }
    Label(state, b);
}

// One mouse-move step of a drag of everything, with the repaint.
void BM_DragStep(benchmark::State& state) {
    BenchView b(int(state.range(0)));
    b.view.SelectAll();
    QPoint p = b.Grip();
    b.Send(QEvent::MouseButtonPress, p, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        p += QPoint((step++ & 1) ? -3 : 3, 0);
        b.Send(QEvent::MouseMove, p, Qt::LeftButton);
        b.view.viewport()->repaint();
    }
    b.Send(QEvent::MouseButtonRelease, p, Qt::NoButton);
    Label(state, b);
}

// Drags from `p` six units to the right and back, one per run; only the
// release (the move, its undo step) and the repaint are timed.
void TimeDrops(benchmark::State& state, BenchView& b, QPoint p) {
    int dx = 6;
    for (auto _ : state) {
        state.PauseTiming();
        b.Settle();
        b.Send(QEvent::MouseButtonPress, p, Qt::LeftButton);
        b.Send(QEvent::MouseMove, p + QPoint(dx, 0), Qt::LeftButton);
        state.ResumeTiming();
        b.Send(QEvent::MouseButtonRelease, p + QPoint(dx, 0), Qt::NoButton);
        b.view.viewport()->repaint();
        dx = -dx;
    }
}

// The release of a drag of everything (the move, its undo step and the
// repaint); the press and the move are not timed.
void BM_Drop(benchmark::State& state) {
    BenchView b(int(state.range(0)));
    b.view.SelectAll();
    const QPoint p = b.Grip();
    auto& router = vx::route::CRouter::Instance();
    const uint64_t rebuilds = router.rebuildCount(), patches = router.patchCount();
    TimeDrops(state, b, p);
    Label(state, b);
    // How often the router looked at the whole page, and how often it
    // followed moved objects instead.
    state.counters["scene_builds"] = double(router.rebuildCount() - rebuilds) / double(state.iterations());
    state.counters["scene_moves"] = double(router.patchCount() - patches) / double(state.iterations());
}

// The release of a drag of one object (the first ellipse, with the lines
// attached to it): the everyday edit on a big design.
void BM_DropOne(benchmark::State& state) {
    BenchView b(int(state.range(0)));
    TimeDrops(state, b, b.Grip());
    Label(state, b);
}

// A dropped drag of everything, undone (`undo`) or redone, with repaint.
void UndoRedo(benchmark::State& state, bool undo) {
    BenchView b(int(state.range(0)));
    b.view.SelectAll();
    const QPoint p = b.Grip();
    b.Send(QEvent::MouseButtonPress, p, Qt::LeftButton);
    b.Send(QEvent::MouseMove, p + QPoint(6, 0), Qt::LeftButton);
    b.Send(QEvent::MouseButtonRelease, p + QPoint(6, 0), Qt::NoButton);
    b.Settle();
    for (auto _ : state) {
        if (!undo) {
            state.PauseTiming();
            b.view.Undo();
            b.Settle();
            state.ResumeTiming();
        }
        if (undo) b.view.Undo();
        else b.view.Redo();
        b.view.viewport()->repaint();
        if (undo) {
            state.PauseTiming();
            b.view.Redo();
            b.Settle();
            state.ResumeTiming();
        }
    }
    Label(state, b);
}
void BM_Undo(benchmark::State& state) { UndoRedo(state, true); }
void BM_Redo(benchmark::State& state) { UndoRedo(state, false); }

// Times `act` on everything selected, with the repaint; undone between the
// runs.
template <class Act>
void TimeOnEverything(benchmark::State& state, BenchView& b, Act act) {
    for (auto _ : state) {
        state.PauseTiming();
        b.view.SelectAll();
        b.Settle();
        state.ResumeTiming();
        act();
        b.view.viewport()->repaint();
        state.PauseTiming();
        b.view.Undo();
        b.view.DeselectAll(false);
        b.Settle();
        state.ResumeTiming();
    }
    Label(state, b);
}

// Delete of everything.
void BM_DeleteAll(benchmark::State& state) {
    BenchView b(int(state.range(0)));
    TimeOnEverything(state, b, [&] { b.view.EraseSelection(); });
}

// The idle work after a drop of everything: the undo copies of every
// moved object, made between events while the window stays responsive.
void BM_IdleUndoCopies(benchmark::State& state) {
    BenchView b(int(state.range(0)));
    b.view.SelectAll();
    const QPoint p = b.Grip();
    int dx = 6;
    for (auto _ : state) {
        state.PauseTiming();
        b.Send(QEvent::MouseButtonPress, p, Qt::LeftButton);
        b.Send(QEvent::MouseMove, p + QPoint(dx, 0), Qt::LeftButton);
        b.Send(QEvent::MouseButtonRelease, p + QPoint(dx, 0), Qt::NoButton);
        b.view.viewport()->repaint();
        dx = -dx;
        state.ResumeTiming();
        b.view.CompleteUndoCopies();
    }
    Label(state, b);
}

// A copy of everything (Control-drag).
void BM_DuplicateAll(benchmark::State& state) {
    BenchView b(int(state.range(0)));
    TimeOnEverything(state, b, [&] { b.view.DuplicateSelection(CPoint(12, 12)); });
}

// Undo after moving one object (a drag of the first ellipse).
void BM_UndoOneMove(benchmark::State& state) {
    BenchView b(int(state.range(0)));
    const QPoint p = b.Grip();
    for (auto _ : state) {
        state.PauseTiming();
        b.Send(QEvent::MouseButtonPress, p, Qt::LeftButton);
        b.Send(QEvent::MouseMove, p + QPoint(6, 0), Qt::LeftButton);
        b.Send(QEvent::MouseButtonRelease, p + QPoint(6, 0), Qt::NoButton);
        b.Settle();
        state.ResumeTiming();
        b.view.Undo();
        b.view.viewport()->repaint();
    }
    Label(state, b);
}

// Closing the design after a drag of everything and its drop: the view,
// the page, the undo steps and the idle copies all go.
void BM_Close(benchmark::State& state) {
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<BenchView>(n);
        b->view.SelectAll();
        const QPoint p = b->Grip();
        b->Send(QEvent::MouseButtonPress, p, Qt::LeftButton);
        b->Send(QEvent::MouseMove, p + QPoint(6, 0), Qt::LeftButton);
        b->Send(QEvent::MouseButtonRelease, p + QPoint(6, 0), Qt::NoButton);
        b->Settle();
        state.counters["objects"] = double(b->doc.mainPage().Count());
        state.ResumeTiming();
        b.reset();
    }
}

// An arrow-key move of everything, the first edit after the design is
// opened from its stored bytes and the window has had its idle time (the
// objects read carry no undo copies and no measurements of their texts,
// and the page's code index waits to be built).
void BM_NudgeAfterOpen(benchmark::State& state) {
    std::vector<uint8_t> bytes;
    {
        CMyDoc made;
        vxbench::MakeDesign(made.mainPage(), int(state.range(0)));
        bytes = made.SaveToBytes();
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CMyDoc>();
        if (doc->LoadFromBytes(bytes).status != LoadResult::kOk) {
            state.SkipWithError("the generated design does not read back");
            break;
        }
        auto view = std::make_unique<CHyperView>();
        vxbench::ShowView(*view, *doc, kWidth, kHeight);
        view->SelectAll();
        vxbench::Idle(*view);
        state.counters["objects"] = double(doc->mainPage().Count());
        state.ResumeTiming();
        const bool moved = view->NudgeSelection(-1, 0, 1, false, false);
        view->viewport()->repaint();
        state.PauseTiming();
        if (!moved) {
            state.SkipWithError("the selection did not move");
            break;
        }
        view.reset();
        doc.reset();
        state.ResumeTiming();
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(2000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(1);
}

}  // namespace

BENCHMARK(BM_SelectAll)->Apply(Sizes);
// A drag step is short: more of them give a steadier figure.
BENCHMARK(BM_DragStep)->Arg(2000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(1);
BENCHMARK(BM_Drop)->Apply(Sizes);
BENCHMARK(BM_DropOne)->Apply(Sizes);
BENCHMARK(BM_Undo)->Apply(Sizes);
BENCHMARK(BM_Redo)->Apply(Sizes);
BENCHMARK(BM_DeleteAll)->Apply(Sizes);
BENCHMARK(BM_UndoOneMove)->Apply(Sizes);
BENCHMARK(BM_IdleUndoCopies)->Apply(Sizes);
BENCHMARK(BM_DuplicateAll)->Apply(Sizes);
BENCHMARK(BM_Close)->Apply(Sizes);
BENCHMARK(BM_NudgeAfterOpen)->Apply(Sizes);

int main(int argc, char** argv) { return vxbench::RunBenchmarks<QApplication>(argc, argv); }
