// Viewing a design never changes it: painting at every zoom level of the
// view, printing and exporting leave every stored byte as it was.
#include <gtest/gtest.h>

#include <QDir>

#include "model/HyperOleDoc.h"
#include "platform/QtConv.h"
#include "shapes/ShapeClasses.h"
#include "support/Pixels.h"
#include "support/TestSupport.h"
#include "view/HyperView.h"
#include "uml/UmlClasses.h"
#include "view/PageExport.h"

// Each sample is loaded and saved to bytes once, then painted at every zoom, printed and exported.
// A final save must give the same bytes, so any drawing path that writes into the model fails
// here.
TEST(Viewing, PaintingZoomingPrintingAndExportingChangeNoStoredByte) {
    RegisterShapeClasses();
    RegisterUmlClasses();
    const QDir dir(QStringLiteral(VX_SAMPLES_DIR));
    const QStringList samples = dir.entryList({QStringLiteral("*.vxw")}, QDir::Files, QDir::Name);
    // At least four samples are required, so the loop cannot pass by running over nothing.
    ASSERT_GE(samples.size(), 4);
    const std::string out = vxtest::TempDir();
    for (const QString& name : samples) {
        SCOPED_TRACE(name.toStdString());
        CMyDoc doc;
        ASSERT_EQ(doc.LoadFromFile(vx::FromQString(dir.filePath(name))).status, LoadResult::kOk);
        const std::vector<uint8_t> before = doc.SaveToBytes();
        CHyperView view;
        view.resize(500, 400);
        view.SetDocument(&doc);
        view.show();
        view.OnInitialUpdate();
        for (int zoom : view.zoomLevels()) {
            view.SetZoom(zoom);
            // grab renders the viewport at once, so every zoom level is really painted rather than
            // just scheduled.
            view.viewport()->grab();
        }
        view.SetZoom(100);
        // The page is painted off screen at three zooms, each both for the screen and for
        // printing.
        for (int zoom : {30, 60, 300})
            for (bool printing : {false, true}) vxtest::PaintPage(doc.mainPage(), 200, 200, zoom, printing);
        for (const char* suffix : {"png", "svg", "pdf"})
            EXPECT_EQ(vx::ExportPage(doc.mainPage(), out + "/page." + suffix), "") << suffix;
        EXPECT_EQ(doc.SaveToBytes(), before);
    }
}
