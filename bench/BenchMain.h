// The main function of the benches that make designs: text layout wants a
// GUI application (offscreen unless a platform is set; programs a bench
// starts inherit it), and every class of the design files is registered.
#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>

#include "model/HyperOleDoc.h"
#include "shapes/ShapeClasses.h"
#include "uml/UmlClasses.h"

namespace vxbench {

// `App` is QGuiApplication, or QApplication for benches that show views.
template <class App>
int RunBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    RegisterModelClasses();
    RegisterShapeClasses();
    RegisterUmlClasses();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace vxbench
