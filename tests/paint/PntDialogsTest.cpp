/*
 * Drives the paint editor's dialogs, toolbar and entry points through their public controls and
 * checks the state each change leaves behind. Modal dialogs are answered through vxtest::WhenModal
 * and message boxes through vxtest::AnswerNext, each set up before the call that opens them.
 * Positions, fonts and alignment are read back from vx::SettingsStore::App(), which every test
 * shares, so a key written by one test can be seen by a later one. The last tests run whole round
 * trips: they open a file or picture, draw one pen dot, accept, and check the pixels that come
 * back.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>

#include "command/CommandIds.h"
#include "dialogs/BitmapDialog.h"
#include "paint/PntDialogs.h"
#include "paint/PntEditor.h"
#include "paint/PntImageFile.h"
#include "paint/PntTextFmtBar.h"
#include "paint/PntToolBar.h"
#include "platform/Settings.h"
#include "support/PaintTestSupport.h"
#include "support/PaintWidgetTestSupport.h"
#include "support/TestSupport.h"
#include "support/WidgetTestSupport.h"

using vx::RGB;

namespace {

using vxtest::Blank;

}  // namespace

// The spin boxes clamp each side to vx::kPntMaxSide, but two sides both at the limit still fail
// the total check on accept. The test sets both to the limit to reach the "too large" refusal,
// then lowers the height to 100 so that accept succeeds.
TEST(PntDimensionsDlg, SidesAndTotalAreBoundedAndSaidSo) {
    CPntDimensionsDlg dlg(CPntDimensions{});
    EXPECT_EQ(dlg.windowTitle(), "Enter Bitmap Dimensions");
    EXPECT_EQ(dlg.widthBox()->value(), 32);
    EXPECT_EQ(dlg.depthBox()->currentText(), "256 Colors");
    EXPECT_EQ(dlg.widthBox()->maximum(), vx::kPntMaxSide);
    EXPECT_EQ(dlg.heightBox()->minimum(), 1);
    EXPECT_TRUE(dlg.findChild<QLabel*>("limits")->text().contains("8192"));
    dlg.widthBox()->setValue(99999);
    EXPECT_EQ(dlg.widthBox()->value(), vx::kPntMaxSide) << "a typo cannot go past the side limit";
    dlg.heightBox()->setValue(vx::kPntMaxSide);
    dlg.show();
    // The answer is queued before accept so that the refusal's message box is dismissed with Ok.
    // LastAskedText then holds the text of that box.
    vxtest::AnswerNext(QMessageBox::Ok);
    dlg.accept();
    EXPECT_TRUE(vxtest::LastAskedText().contains("too large"));
    EXPECT_TRUE(dlg.isVisible()) << "refused, the dialog stays";
    dlg.heightBox()->setValue(100);
    // Index 4 is 24 bits, the depth expected in the result below.
    dlg.depthBox()->setCurrentIndex(4);
    dlg.accept();
    EXPECT_EQ(dlg.result().width, vx::kPntMaxSide);
    EXPECT_EQ(dlg.result().bitCount, 24);
}

TEST(PntDimensionsDlg, DepthChoicesAndCropping) {
    // Indices 0 to 5 stand for depths 1, 4, 8, 16, 24 and 32. An unknown depth such as 12 falls
    // back to index 2 (256 colours), and an out-of-range index such as 9 falls back to 8 bits.
    EXPECT_EQ(CPntDimensionsDlg::ChoiceOfDepth(1), 0);
    EXPECT_EQ(CPntDimensionsDlg::ChoiceOfDepth(32), 5);
    EXPECT_EQ(CPntDimensionsDlg::ChoiceOfDepth(12), 2) << "an unknown depth shows as 256 colours";
    EXPECT_EQ(CPntDimensionsDlg::DepthOfChoice(3), 16);
    EXPECT_EQ(CPntDimensionsDlg::DepthOfChoice(9), 8);
    CPntDimensionsDlg plain(CPntDimensions{});
    EXPECT_FALSE(plain.cropBox()->isEnabled());
    CPntDimensions d;
    d.offerCrop = true;
    CPntDimensionsDlg crop(d);
    ASSERT_TRUE(crop.cropBox()->isEnabled());
    // Once crop is checked, both size boxes are disabled and result().crop reports the choice.
    crop.cropBox()->setChecked(true);
    EXPECT_FALSE(crop.widthBox()->isEnabled());
    EXPECT_FALSE(crop.heightBox()->isEnabled());
    EXPECT_TRUE(crop.result().crop);
}

TEST(PntDlg, PositionIsRestoredWhenOnTheScreen) {
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    {
        // The inner scope destroys this dialog before the settings are read. The test expects its
        // 200x150 geometry to be stored under "PaintDlg:777" by then.
        CPntDlg dlg(777);
        dlg.resize(200, 150);
        dlg.show();
        dlg.move(work.left() + 20, work.top() + 30);
        QApplication::processEvents();
    }
    auto& s = vx::SettingsStore::App();
    EXPECT_EQ(s.GetProfileInt("PaintDlg:777", "Width", -1), 200);
    CPntDlg again(777);
    EXPECT_TRUE(again.RestorePosition());
    EXPECT_EQ(again.size(), QSize(200, 150));
    // An X of -1 makes RestorePosition return false, so the dialog is centred instead. An X 10
    // pixels from the right edge also fails, because a 200-wide dialog there would end beyond the
    // work area.
    s.WriteProfileInt("PaintDlg:777", "X", -1);
    EXPECT_FALSE(again.RestorePosition()) << "X of -1: centred";
    s.WriteProfileInt("PaintDlg:777", "X", work.right() - 10);
    EXPECT_FALSE(again.RestorePosition()) << "ending beyond the work area";
}

TEST(PntBitmapEditDlg, MagnificationFollowsTheImageAndTheSlider) {
    // SetImage picks the zoom from the image size: a 32x32 image gets 600 percent and a 64x64 one
    // gets 100 percent. A page step moves 100 to the next level, 200, while a free slider move to
    // 350 is taken as is.
    CPntBitmapEditDlg small;
    small.SetImage(Blank(32, 32));
    EXPECT_EQ(small.paintCtrl()->zoomPercent(), 600);
    EXPECT_EQ(small.zoomSlider()->value(), 600);
    CPntBitmapEditDlg big;
    big.SetImage(Blank(64, 64));
    EXPECT_EQ(big.paintCtrl()->zoomPercent(), 100);
    EXPECT_EQ(big.paintCtrl()->tool(), CPntCtrl::kToolPen);
    EXPECT_TRUE(big.paintCtrl()->transparent());
    big.zoomSlider()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(big.paintCtrl()->zoomPercent(), 200) << "a page step goes to the next level";
    big.zoomSlider()->setSliderPosition(350);
    big.zoomSlider()->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_EQ(big.paintCtrl()->zoomPercent(), 350);
    big.SetTransparencyColor(RGB(255, 0, 0));
    EXPECT_EQ(big.transparencyColor(), RGB(255, 0, 0));
}

TEST(PntBitmapEditDlg, CancelInTheDimensionsEndsTheEditor) {
    CPntBitmapEditDlg dlg;
    // The handler must be set before exec, because exec blocks while the editor first asks for
    // dimensions. Rejecting that inner dialog ends the editor as Rejected, with no image.
    vxtest::WhenModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Enter Bitmap Dimensions");
        static_cast<QDialog*>(w)->reject();
    });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_FALSE(dlg.paintCtrl()->HasImage());
}

TEST(PntIconEditDlg, IconsShowAtSevenHundredPercentWithTheGrid) {
    CPntIconEditDlg dlg;
    // A 24-bit all-red icon is paired with a 1-bit mask that is black except at (0,0). The mask
    // must come back with exactly that one white pixel, and the colour part must stay red after
    // the conversion to 8 bits.
    CDIBSection color = vxtest::ImageFromArt(std::vector<std::string>(32, std::string(32, 'r')), 24);
    CDIBSection mask = Blank(32, 32, 1);
    mask.FillAll(RGB(0, 0, 0));
    mask.SetPixel(0, 0, RGB(255, 255, 255));
    ASSERT_TRUE(dlg.SetIcon(color, mask));
    EXPECT_EQ(dlg.image().bitCount(), 8) << "a true-colour icon gets a colour table";
    EXPECT_EQ(dlg.paintCtrl()->zoomPercent(), 700);
    EXPECT_TRUE(dlg.paintCtrl()->GridVisible());
    const CDIBSection back = dlg.GetMaskImage();
    EXPECT_EQ(back.PixelAt(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(vxtest::CountColor(back, RGB(255, 255, 255)), 1);
    EXPECT_EQ(dlg.image().PixelAt(1, 0), RGB(255, 0, 0));
    // Showing the dialog and grabbing the preview only checks that the preview paints.
    dlg.show();
    dlg.preview()->grab();
}

TEST(PntTextFmtBar, StylesTitleAndStoredFont) {
    vxtest::TestPntCtrl ctrl;
    CPntTextFmtBar bar(&ctrl);
    LOGFONT lf;
    // A height of -16 shows as 12pt in the title, three quarters of the pixel height.
    lf.lfHeight = -16;
    lf.lfWeight = 400;
    lf.lfFaceName = "Arial";
    bar.SetFont(lf);
    EXPECT_EQ(bar.TitleText(), "Text Tool [Arial, 12pt]");
    // Each click flips lfWeight between 400 and 700, on the bar and on the control's text font
    // alike.
    bar.boldButton()->click();
    EXPECT_EQ(bar.font().lfWeight, 700);
    EXPECT_EQ(ctrl.textFont().lfWeight, 700);
    bar.boldButton()->click();
    EXPECT_EQ(bar.font().lfWeight, 400);
    bar.ToggleItalic();
    // The stored string lists the LOGFONT fields in order and ends with the face name. The sixth
    // field, 1, is the italic flag just set, and the weight of 400 shows that bold was turned off
    // again.
    EXPECT_EQ(vx::SettingsStore::App().GetProfileString("Text Tool", "Font"), "-16,0,0,0,400,1,0,0,0,0,0,0,0,Arial");
    const LOGFONT back = CPntTextFmtBar::FontFromText("-16,0,0,0,700,1,1,0,0,0,0,0,0,Times New Roman");
    EXPECT_EQ(back.lfWeight, 700);
    EXPECT_EQ(back.lfFaceName, "Times New Roman");
    // Text that does not parse gives a font whose weight is 0.
    EXPECT_EQ(CPntTextFmtBar::FontFromText("garbage").lfWeight, 0);
    // Alignment moves the text to the box of that alignment and is stored.
    bar.SetText("abc");
    // Alignment 2 is kept in the low two bits of the control's text format and in the "Alignment"
    // setting. Setting 0 at the end restores the shared stored value for later tests.
    bar.SetAlignment(2);
    EXPECT_EQ(bar.text(), "abc");
    EXPECT_EQ(ctrl.textFormat() & 3u, 2u);
    EXPECT_EQ(vx::SettingsStore::App().GetProfileInt("Text Tool", "Alignment", 0), 2);
    bar.SetAlignment(0);
}

TEST(PntToolBar, ButtonsFollowTheControl) {
    vxtest::TestPntCtrl ctrl;
    ctrl.NewImage(8, 8, 8);
    CPntToolBar bar(&ctrl);
    // With an empty clipboard, Paste has nothing to enable it.
    QApplication::clipboard()->clear();
    bar.RunCommand(vx::pntcmd::kFloodFill);
    EXPECT_EQ(ctrl.tool(), CPntCtrl::kToolFill);
    EXPECT_TRUE(bar.action(vx::pntcmd::kFloodFill)->isChecked());
    EXPECT_FALSE(bar.action(vx::pntcmd::kUndo)->isEnabled());
    EXPECT_FALSE(bar.action(vx::pntcmd::kPaste)->isEnabled());
    EXPECT_TRUE(bar.action(vx::pntcmd::kResize)->isEnabled());
    // A click with the fill tool changes the image, so Undo enables after UpdateButtons. Running
    // Undo then enables Redo.
    vxtest::Click(ctrl, {1, 1});
    bar.UpdateButtons();
    EXPECT_TRUE(bar.action(vx::pntcmd::kUndo)->isEnabled());
    bar.RunCommand(vx::pntcmd::kUndo);
    EXPECT_TRUE(bar.action(vx::pntcmd::kRedo)->isEnabled());
    // Combo indices map to values: eraser index 2 is width 8, and line index 4 is width 5.
    // Foreground 5 sets both the pen and the fill to red. Transparency 0 means none (-1), and
    // transparency 2 means white.
    bar.eraserWidthBox()->activated(2);
    EXPECT_EQ(ctrl.eraserWidth(), 8);
    bar.lineWidthBox()->activated(4);
    EXPECT_EQ(ctrl.penWidth(), 5);
    bar.foregroundBox()->activated(5);
    EXPECT_EQ(ctrl.penColor(), RGB(255, 0, 0));
    EXPECT_EQ(ctrl.fillColor(), RGB(255, 0, 0));
    bar.transparencyBox()->activated(0);
    EXPECT_EQ(ctrl.transparencyColor(), -1);
    bar.transparencyBox()->activated(2);
    EXPECT_EQ(ctrl.transparencyColor(), RGB(255, 255, 255));
    bar.RunCommand(vx::pntcmd::kSelectArea);
    EXPECT_TRUE(bar.action(vx::pntcmd::kSelectArea)->isChecked());
    EXPECT_EQ(CPntToolBar::TextOfCommand(vx::pntcmd::kSizeToFit), "Size to fit window");
}

TEST(PntEditor, OpensAFileAndSavesTheEditedImage) {
    const std::string dir = vxtest::TempDir();
    const std::string in = dir + "/in.bmp";
    ASSERT_TRUE(Blank(8, 8, 4).SaveFile(in));
    QString asked;
    // RunImageEditor suggests the input path to this hook and saves to the returned .png path. On
    // success it returns that path.
    vx::pnt::saveNameHook() = [&](QWidget*, const QString& suggested) {
        asked = suggested;
        return QString::fromStdString(dir + "/out.png");
    };
    vxtest::WhenModal([](QWidget* w) {
        auto* dlg = static_cast<CPntBitmapEditDlg*>(w);
        dlg->paintCtrl()->SelectTool(CPntCtrl::kToolPen);
        vxtest::Click(*dlg->paintCtrl(), {3, 3});
        dlg->accept();
    });
    const QString saved = vx::pnt::RunImageEditor(nullptr, QString::fromStdString(in));
    // The hook is reset before the ASSERT below can end the test early, so later tests never see
    // it.
    vx::pnt::saveNameHook() = nullptr;
    EXPECT_EQ(asked, QString::fromStdString(in));
    ASSERT_EQ(saved, QString::fromStdString(dir + "/out.png"));
    CDIBSection out;
    ASSERT_TRUE(vx::pnt::LoadImageFile(dir + "/out.png", out));
    EXPECT_EQ(out.PixelAt(3, 3), RGB(0, 0, 0));
    EXPECT_EQ(out.PixelAt(4, 3), RGB(255, 255, 255));
    // A file that is not an image is refused with a message.
    vxtest::WriteText(dir + "/bad.bmp", "BMjunk");
    vxtest::AnswerNext(QMessageBox::Ok);
    EXPECT_TRUE(vx::pnt::RunImageEditor(nullptr, QString::fromStdString(dir + "/bad.bmp")).isEmpty());
    EXPECT_TRUE(vxtest::LastAskedText().contains("Cannot open bad.bmp"));
}

TEST(PntDlg, ADialogOfAHiddenParentIsCentredOnTheScreen) {
    // The dimensions dialog of an editor that is not shown yet.
    vx::SettingsStore::App().Remove("PaintDlg:28103", "X");
    CPntBitmapEditDlg editor;
    CPntDimensionsDlg dlg(CPntDimensions{}, editor.paintCtrl());
    dlg.show();
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(work.contains(dlg.frameGeometry().topLeft())) << "was at the screen's corner, partly off it";
    // Two pixels of slack allow for rounding when an odd width is halved.
    EXPECT_LE(std::abs(dlg.frameGeometry().center().x() - work.center().x()), 2);
}

// The Bitmap Dialog's "&Edit..." runs this editor on the shape's picture:
// a pen dot drawn there comes back in the picture, Cancel brings nothing.
TEST(PntEditor, TheBitmapDialogEditsItsPictureHere) {
    // Installing sets CBitmapDialog::imageEditor, which is called with the image, its transparency
    // colour and a parent. It returns false on Cancel, and true on OK after writing the edited
    // picture back into the image in place.
    vx::pnt::InstallBitmapDialogEditor();
    auto& editor = CBitmapDialog::imageEditor();
    ASSERT_TRUE(editor);
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(qRgb(255, 255, 255));
    COLORREF transparent = RGB(255, 255, 255);
    vxtest::WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_FALSE(editor(img, transparent, nullptr));
    vxtest::WhenModal([](QWidget* w) {
        auto* dlg = static_cast<CPntBitmapEditDlg*>(w);
        // The editor starts with the transparency colour that was passed in.
        EXPECT_EQ(dlg->transparencyColor(), RGB(255, 255, 255));
        dlg->paintCtrl()->SelectTool(CPntCtrl::kToolPen);
        vxtest::Click(*dlg->paintCtrl(), {3, 3});
        dlg->accept();
    });
    ASSERT_TRUE(editor(img, transparent, nullptr));
    EXPECT_EQ(img.size(), QSize(8, 8));
    EXPECT_EQ(QColor(img.pixel(3, 3)), QColor(Qt::black));
    EXPECT_EQ(QColor(img.pixel(4, 3)), QColor(Qt::white));
    editor = nullptr;
}
