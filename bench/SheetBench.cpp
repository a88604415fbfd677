// Speed of the property sheet following the selection on a big page: a
// click on one object and then on another of 50,000 with the sheet shown
// (offscreen). The chooser stands for every object without being refilled,
// so a selection change costs the rows of one object.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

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
        return QPoint(c.x, c.y) - QPoint(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value());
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
    const QPoint a = b.CentreOf(0), c = b.CentreOf(1);
    bool flip = false;
    for (auto _ : state) {
        b.Click(flip ? a : c);
        flip = !flip;
        benchmark::DoNotOptimize(b.sheet.content().rowCount());
    }
    state.SetLabel("click, " + std::to_string(state.range(0)) + " objects, sheet shown");
}
BENCHMARK(BM_ClickWithSheet)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
