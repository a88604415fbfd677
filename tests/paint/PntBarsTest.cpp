// What the image editors show around the canvas: the tool bar's pictures,
// the zoom slider's ticks, labels and keys, and dialogs wide enough for
// their titles.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <set>

#include "command/CommandIds.h"
#include "paint/PntDialogs.h"
#include "paint/PntToolBar.h"
#include "support/PaintTestSupport.h"
#include "support/PaintWidgetTestSupport.h"

using vx::RGB;

namespace {

using vxtest::Blank;

// How many pixels of a picture are not transparent.
int Inked(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) > 0;
    return n;
}

}  // namespace

TEST(PntToolBarLook, EveryButtonShowsItsOwnPictureAndKeepsItsName) {
    vxtest::TestPntCtrl ctrl;
    ctrl.NewImage(8, 8, 8);
    CPntToolBar bar(&ctrl);
    std::set<QByteArray> pictures;
    int buttons = 0;
    for (int id = vx::pntcmd::kCut; id <= vx::pntcmd::kFilledEllipse; ++id) {
        QAction* a = bar.action(id);
        if (!a) continue;
        ++buttons;
        ASSERT_FALSE(a->icon().isNull()) << id;
        const QImage picture = a->icon().pixmap(22, 22).toImage().convertToFormat(QImage::Format_ARGB32);
        // A drawing, not a word: ink spread over the button.
        EXPECT_GT(Inked(picture), 20) << id;
        pictures.insert(QByteArray(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes()));
        EXPECT_EQ(a->toolTip(), CPntToolBar::TextOfCommand(id)) << id;
    }
    EXPECT_EQ(buttons, 23);
    EXPECT_EQ(int(pictures.size()), buttons) << "each command has a picture of its own";
}

TEST(PntBitmapEditDlgLook, TicksAndTheHundredLabelSitAtTheirValues) {
    CPntBitmapEditDlg dlg;
    dlg.SetImage(Blank(64, 64));
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    CPntZoomSlider* slider = dlg.zoomSlider();
    // 10 percent at the top, 600 at the bottom, 100 between them.
    const int top = slider->PositionOf(10), hundred = slider->PositionOf(100), bottom = slider->PositionOf(600);
    EXPECT_LT(top, hundred);
    EXPECT_LT(hundred, bottom);
    EXPECT_NEAR(hundred - top, (bottom - top) * 90 / 590, 2);
    // Tick marks at 100 to 500 at the slider's edge, none between.
    const QImage shot = slider->grab().toImage();
    const auto dark = [&](int y) {
        const QColor c = shot.pixelColor(0, y);
        return c.lightness() < 128;
    };
    for (int v : {100, 200, 300, 400, 500}) EXPECT_TRUE(dark(slider->PositionOf(v))) << v;
    for (int v : {150, 250, 350, 450}) EXPECT_FALSE(dark(slider->PositionOf(v))) << v;
    // "100%" beside the 100 tick, the end labels at the ends.
    CPntZoomScale* scale = dlg.zoomScale();
    const int labelCentre = scale->mapTo(&dlg, scale->LabelRect(100).center()).y();
    EXPECT_NEAR(labelCentre, slider->mapTo(&dlg, QPoint(0, hundred)).y(), 1);
    EXPECT_LT(scale->LabelRect(10).top(), scale->LabelRect(100).top());
    EXPECT_GT(scale->LabelRect(600).top(), scale->LabelRect(100).bottom());
    // The live value is apart from the scale.
    slider->setSliderPosition(300);
    slider->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_EQ(dlg.zoomValue()->text(), "Zoom 300%");
}

TEST(PntBitmapEditDlgLook, UpAndPageUpGoToLessZoom) {
    CPntBitmapEditDlg dlg;
    dlg.SetImage(Blank(64, 64));
    dlg.show();
    CPntZoomSlider* slider = dlg.zoomSlider();
    slider->setFocus();
    ASSERT_EQ(dlg.paintCtrl()->zoomPercent(), 100);
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_EQ(dlg.paintCtrl()->zoomPercent(), 50) << "the level below";
    EXPECT_EQ(slider->value(), 50);
    QTest::keyClick(slider, Qt::Key_PageDown);
    QTest::keyClick(slider, Qt::Key_PageDown);
    EXPECT_EQ(dlg.paintCtrl()->zoomPercent(), 200) << "the level above";
    const int before = slider->value();
    QTest::keyClick(slider, Qt::Key_Up);
    EXPECT_LT(slider->value(), before) << "Up moves the thumb up, to less zoom";
}

TEST(PntBitmapEditDlgLook, NoTransparencyColourLeavesTransparentDrawingOn) {
    CPntBitmapEditDlg dlg;
    dlg.SetImage(Blank(64, 64));
    dlg.SetTransparencyColor(-1);
    EXPECT_TRUE(dlg.paintCtrl()->transparent());
    // Picking a colour afterwards leaves it out of the picture at once.
    dlg.paintCtrl()->SetTransparencyColor(RGB(255, 0, 0));
    EXPECT_TRUE(dlg.paintCtrl()->transparent());
    dlg.SetTransparencyColor(RGB(0, 0, 255));
    EXPECT_TRUE(dlg.paintCtrl()->transparent());
}

TEST(PntDimensionsDlgLook, IsWideEnoughForItsTitle) {
    CPntDimensionsDlg dlg(CPntDimensions{});
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_GT(dlg.width(), dlg.fontMetrics().horizontalAdvance(dlg.windowTitle()) + 100);
}
