// Speed of the edit view's mouse work on big pages, driven through Qt mouse
// events on the view (offscreen): a click's hit test on 10,000 objects, a
// rubber band over 10,000 objects, and one mouse-move step (with its
// repaint) of a drag of 1,000 selected objects.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include "bench/BenchView.h"
#include "model/HyperOb.h"
#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"
#include "model/HyperViewOb.h"
#include "platform/DC.h"
#include "view/HyperView.h"

namespace {

class CBoxOb : public CHyperOb {
public:
    void DrawShape(CDC& dc) override { dc.Rectangle(Rect()); }
};

constexpr int kWidth = 1920, kHeight = 1080;

// A shown edit view of 1920 x 1080 on a page of `n` small objects in a
// 100-column grid, named Box1, Box2, ...
struct BenchView {
    explicit BenchView(int n) {
        CHyperPage& page = doc.mainPage();
        page.pageObject()->scrollWidth = kWidth;
        page.pageObject()->scrollHeight = kHeight;
        page.gridFlags = 0;
        // Rows needed for n objects at 100 per row, rounded up: 10,000 gives 100 rows and 1,000
        // gives 10 rows.
        const int rows = (n + 99) / 100;
        for (int i = 0; i < n; ++i) {
            const int col = i % 100, row = i / 100;
            // Columns are 1880 / 100 = 18.8 pixels apart from x = 20, so column 99 starts at x =
            // 1881. Rows share the 1040 pixels of height: with 100 rows, row 99 starts at y = 20 +
            // 1029 = 1049. std::max keeps n = 0 from dividing by zero.
            const int x = 20 + col * (kWidth - 40) / 100, y = 20 + row * (kHeight - 40) / std::max(rows, 1);
            auto ob = std::make_unique<CBoxOb>();
            ob->SetCodeRaw("Box" + std::to_string(i + 1));
            CHyperOb* raw = page.Insert(std::move(ob));
            // Each object is 12 wide and one row pitch minus 3 high, but at least 2. With 100 rows
            // that is 10 - 3 = 7; with 10 rows it is 104 - 3 = 101.
            raw->SetRect(CRect(x, y, x + 12, y + std::max(2, (kHeight - 40) / std::max(rows, 1) - 3)));
        }
        vxbench::ShowView(view, doc, kWidth, kHeight);
    }
    void Send(QEvent::Type type, QPoint p, Qt::MouseButtons buttons) { vxbench::SendMouse(view, type, p, buttons); }
    void Click(QPoint p) {
        Send(QEvent::MouseButtonPress, p, Qt::LeftButton);
        // The release carries no buttons, because none are held once the left one is let go.
        Send(QEvent::MouseButtonRelease, p, Qt::NoButton);
    }

    CMyDoc doc;
    CHyperView view;
};

// The back-most object: the search walks the whole page to reach it.
void BM_ClickHitTest(benchmark::State& state) {
    BenchView b(10000);
    const CRect r = b.doc.mainPage().At(b.doc.mainPage().Count() - 1)->Rect();
    const QPoint at(r.CenterPoint().x, r.CenterPoint().y);
    for (auto _ : state) {
        b.Click(at);
        benchmark::DoNotOptimize(b.view.GetDominant());
        // Clearing the selection makes each click select its object anew rather than clicking an
        // already selected one.
        b.view.DeselectAll(false);
    }
    state.SetLabel("click on the back-most of 10000 objects");
}
BENCHMARK(BM_ClickHitTest)->Unit(benchmark::kMillisecond);

void BM_RubberBand(benchmark::State& state) {
    BenchView b(10000);
    for (auto _ : state) {
        // The press at (5, 5) is left of and above every object, which start at 20. The band ends
        // at (1915, 1075), beyond the last box's corner at (1893, 1056), so it encloses all
        // 10,000.
        b.Send(QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
        b.Send(QEvent::MouseMove, QPoint(kWidth - 5, kHeight - 5), Qt::LeftButton);
        b.Send(QEvent::MouseButtonRelease, QPoint(kWidth - 5, kHeight - 5), Qt::NoButton);
        benchmark::DoNotOptimize(b.view.selection().Count());
        // Deselecting and handling the queued events happen untimed, so the next iteration starts
        // with nothing selected and no paint left pending.
        state.PauseTiming();
        b.view.DeselectAll(false);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel("band over 10000 objects, selects all");
}
BENCHMARK(BM_RubberBand)->Unit(benchmark::kMillisecond);

void BM_DragStep(benchmark::State& state) {
    BenchView b(1000);
    b.view.SelectAll();
    const CRect r = b.doc.mainPage().At(0)->Rect();
    QPoint p(r.CenterPoint().x, r.CenterPoint().y);
    b.Send(QEvent::MouseButtonPress, p, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // The step alternates between +3 and -3, so the drag moves every time but swings back and
        // forth around its start.
        p += QPoint((step++ & 1) ? -3 : 3, 0);
        b.Send(QEvent::MouseMove, p, Qt::LeftButton);
        // repaint() paints at once instead of queuing, so the step's drawing falls inside the
        // timing.
        b.view.viewport()->repaint();
    }
    // Releasing ends the drag that the press before the loop began.
    b.Send(QEvent::MouseButtonRelease, p, Qt::NoButton);
    state.SetLabel("one move step of 1000 selected objects, with repaint");
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMillisecond);

// Dropping the drag: the 1,000 objects are moved and repainted.
void BM_DropOf1000(benchmark::State& state) {
    BenchView b(1000);
    b.view.SelectAll();
    const CRect r = b.doc.mainPage().At(0)->Rect();
    const QPoint p(r.CenterPoint().x, r.CenterPoint().y);
    int dx = 3;
    for (auto _ : state) {
        b.Send(QEvent::MouseButtonPress, p, Qt::LeftButton);
        b.Send(QEvent::MouseMove, p + QPoint(dx, 0), Qt::LeftButton);
        b.Send(QEvent::MouseButtonRelease, p + QPoint(dx, 0), Qt::NoButton);
        b.view.viewport()->repaint();
        // Flipping dx makes each drop undo the last one's shift, so the objects never wander off
        // the grid.
        dx = -dx;
    }
    state.SetLabel("drop of a drag of 1000 selected objects, with repaint");
}
BENCHMARK(BM_DropOf1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform is set only when none is chosen. It has to be in place before
    // QApplication is built, which reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Unknown options end the run with exit code 1 before any bench starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
