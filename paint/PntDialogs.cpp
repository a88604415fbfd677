/*
 * Builds the paint dialogs. A base dialog stores its frame rectangle in the application settings,
 * in a section per template id. On its first show it returns to that place, or else it centres on
 * the nearest visible parent and stays on screen. A dimensions dialog asks for size, colour depth
 * and cropping. Editor dialogs wrap the paint control with its tool bar and status line, and
 * refresh the tool bar, and in the icon editor the preview, when the control reports an image,
 * colour or mode change. The bitmap editor ties a zoom slider to the control's magnification both
 * ways and picks a first zoom from the image size before it runs.
 */
#include "paint/PntDialogs.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSlider>
#include <QSpinBox>

#include "paint/PntToolBar.h"
#include "paint/PntZoomSlider.h"
#include "platform/QtConv.h"
#include "platform/Settings.h"

// ---------------------------------------------------------------------------
// CPntDlg

CPntDlg::CPntDlg(int templateId, QWidget* parent) : CNSFlexDialog(parent), templateId_(templateId) {
    setSizeGripEnabled(true);
}

// Each template id gets its own section, so each kind of dialog remembers its own place.
std::string CPntDlg::profileSection() const { return "PaintDlg:" + std::to_string(templateId_); }

// The corner comes from the outer frame, but width and height are the inner size, which
// RestorePosition hands to resize.
void CPntDlg::SavePosition() {
    auto& s = vx::SettingsStore::App();
    const QRect r = frameGeometry();
    s.WriteProfileInt(profileSection(), "X", r.x());
    s.WriteProfileInt(profileSection(), "Y", r.y());
    s.WriteProfileInt(profileSection(), "Width", width());
    s.WriteProfileInt(profileSection(), "Height", height());
}

// Returns false, so the default placement is used, when any value is missing (read as -1), the
// size is not positive, or the rectangle does not lie in the primary screen's work area. With a
// 1920-wide work area from x = 0, x 1500 with width 500 ends at 2000 and is rejected.
bool CPntDlg::RestorePosition() {
    const auto& s = vx::SettingsStore::App();
    const int x = s.GetProfileInt(profileSection(), "X", -1), y = s.GetProfileInt(profileSection(), "Y", -1);
    const int w = s.GetProfileInt(profileSection(), "Width", -1), h = s.GetProfileInt(profileSection(), "Height", -1);
    if (x < 0 || y < 0 || w <= 0 || h <= 0) return false;
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect();
    // The stored rectangle must end within the work area (and start in it).
    if (!work.isValid() || x + w > work.right() + 1 || y + h > work.bottom() + 1 || x < work.left() ||
        y < work.top())
        return false;
    resize(w, h);
    move(x, y);
    return true;
}

void CPntDlg::showEvent(QShowEvent* e) {
    FitTitle(this);
    // Placement is done only on the first show; later shows keep the place the dialog had.
    if (positioned_) {
        QDialog::showEvent(e);
        return;
    }
    positioned_ = true;
    if (RestorePosition()) {
        QDialog::showEvent(e);
        return;
    }
    // Centred on the nearest shown window of its parents (a dialog asked
    // before its editor appears would else be centred on a hidden widget at
    // the screen's corner), or on the screen; always kept on the screen.
    QWidget* over = parentWidget();
    while (over && !over->isVisible()) over = over->parentWidget();
    QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect();
    QRect r = frameGeometry();
    r.moveCenter(over ? over->window()->frameGeometry().center() : work.center());
    if (work.isValid()) {
        // The clamp keeps the frame inside the work area. When the frame is wider or taller than
        // the area, the upper bound falls back to the left or top edge, so the corner stays
        // visible.
        r.moveLeft(std::clamp(r.left(), work.left(), std::max(work.left(), work.right() + 1 - r.width())));
        r.moveTop(std::clamp(r.top(), work.top(), std::max(work.top(), work.bottom() + 1 - r.height())));
    }
    move(r.topLeft());
    QDialog::showEvent(e);
}

void CPntDlg::moveEvent(QMoveEvent* e) {
    CNSFlexDialog::moveEvent(e);
    // Only moves made after the first placement are saved.
    if (isVisible() && positioned_) SavePosition();
}

void CPntDlg::resizeEvent(QResizeEvent* e) {
    CNSFlexDialog::resizeEvent(e);
    if (isVisible() && positioned_) SavePosition();
}

// ---------------------------------------------------------------------------
// "Enter Bitmap Dimensions"

namespace {

// One combo entry: the text shown and its bit depth. The array order is the combo index.
struct DepthChoice {
    const char* text;
    int bits;
};
constexpr DepthChoice kDepths[] = {{"Monochrome", 1}, {"16 Colors", 4}, {"256 Colors", 8},
                                   {"High Color", 16}, {"True Color", 24}, {"32 bit", 32}};

}  // namespace

// Unknown depths select the third entry, 256 colours.
int CPntDimensionsDlg::ChoiceOfDepth(int bitCount) {
    for (int i = 0; i < 6; ++i)
        if (kDepths[i].bits == bitCount) return i;
    return 2;
}

// Out-of-range indices, such as the -1 of a combo with no current item, give 8 bits.
int CPntDimensionsDlg::DepthOfChoice(int choice) { return choice >= 0 && choice < 6 ? kDepths[choice].bits : 8; }

CPntDimensionsDlg::CPntDimensionsDlg(const CPntDimensions& d, QWidget* parent)
    : CPntDlg(kTemplateId, parent), d_(d) {
    setWindowTitle(tr("Enter Bitmap Dimensions"));
    auto* grid = new QGridLayout(this);
    widthLabel_ = new QLabel(tr("&Width:"), this);
    heightLabel_ = new QLabel(tr("&Height:"), this);
    width_ = new QSpinBox(this);
    height_ = new QSpinBox(this);
    // Both spin boxes take 1 to kPntMaxSide, and the seeded values are clamped into that range, so
    // a zero size shows as 1.
    for (QSpinBox* b : {width_, height_}) {
        b->setRange(1, vx::kPntMaxSide);
        b->setSuffix(tr(" pixels"));
    }
    width_->setValue(std::clamp(d.width, 1, vx::kPntMaxSide));
    height_->setValue(std::clamp(d.height, 1, vx::kPntMaxSide));
    widthLabel_->setBuddy(width_);
    heightLabel_->setBuddy(height_);
    depth_ = new QComboBox(this);
    for (const auto& c : kDepths) depth_->addItem(tr(c.text));
    depth_->setCurrentIndex(ChoiceOfDepth(d.bitCount));
    crop_ = new QCheckBox(tr("Crop to selection rectangle"), this);
    // Cropping can be checked only when the caller offers it.
    crop_->setEnabled(d.offerCrop);
    crop_->setChecked(d.offerCrop && d.crop);
    auto* limits = new QLabel(tr("Each side 1 to %1 pixels, at most %2 pixels in all.")
                                  .arg(vx::kPntMaxSide)
                                  .arg(QLocale().toString(qlonglong(vx::kPntMaxPixels))),
                              this);
    limits->setObjectName(QStringLiteral("limits"));
    limits->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    grid->addWidget(widthLabel_, 0, 0);
    grid->addWidget(width_, 0, 1);
    grid->addWidget(heightLabel_, 1, 0);
    grid->addWidget(height_, 1, 1);
    auto* depthLabel = new QLabel(tr("&Colors:"), this);
    depthLabel->setBuddy(depth_);
    grid->addWidget(depthLabel, 2, 0);
    grid->addWidget(depth_, 2, 1);
    grid->addWidget(crop_, 3, 0, 1, 2);
    grid->addWidget(limits, 4, 0, 1, 2);
    grid->addWidget(buttons, 5, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPntDimensionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPntDimensionsDlg::reject);
    // While cropping is checked, width and height come from the selection, so their fields are
    // disabled. The lambda runs once now to set the starting state.
    auto follow = [this] {
        const bool manual = !crop_->isChecked();
        for (QWidget* w : std::initializer_list<QWidget*>{width_, height_, widthLabel_, heightLabel_})
            w->setEnabled(manual);
    };
    connect(crop_, &QCheckBox::toggled, this, follow);
    follow();
}

void CPntDimensionsDlg::accept() {
    // The spin boxes bound each side, but the product is checked here: the dialog stays open with
    // a message when PntSizeAllowed rejects the size. A crop skips the check.
    if (!crop_->isChecked() && !vx::PntSizeAllowed(width_->value(), height_->value())) {
        ShowMessage(tr("%1 x %2 pixels is too large: an image may have at most %3 pixels in all.")
                        .arg(width_->value())
                        .arg(height_->value())
                        .arg(QLocale().toString(qlonglong(vx::kPntMaxPixels))));
        return;
    }
    CNSFlexDialog::accept();
}

CPntDimensions CPntDimensionsDlg::result() const {
    CPntDimensions r = d_;
    r.width = width_->value();
    r.height = height_->value();
    r.bitCount = DepthOfChoice(depth_->currentIndex());
    // crop is reported only while the box is enabled, that is, when cropping was offered.
    r.crop = crop_->isEnabled() && crop_->isChecked();
    return r;
}

// ---------------------------------------------------------------------------
// The editors

CPntEditDlg::CPntEditDlg(int templateId, const QString& title, QWidget* parent) : CPntDlg(templateId, parent) {
    setWindowTitle(title);
    ctrl_ = new CPntCtrl(this);
    ctrl_->setObjectName(QStringLiteral("MFCPaintCtrl"));
    bar_ = new CPntToolBar(ctrl_, this);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    connect(ctrl_, &CPntCtrl::statusText, status_, &QLabel::setText);
    // Three notifications lead to one handler, which derived editors extend.
    for (auto signal : {&CPntCtrl::imageChanged, &CPntCtrl::colourSampled, &CPntCtrl::modeChanged})
        connect(ctrl_, signal, this, [this] { OnPaintNotify(); });
}

void CPntEditDlg::OnPaintNotify() { bar_->UpdateButtons(); }

CPntIconPreview::CPntIconPreview(CPntCtrl* ctrl, QWidget* parent) : QWidget(parent), ctrl_(ctrl) {
    setObjectName(QStringLiteral("preview"));
    // The eight extra pixels leave room around a one-to-one icon for the frame drawn about it.
    setFixedSize(CPntIconEditDlg::kIconSide + 8, CPntIconEditDlg::kIconSide + 8);
}

void CPntIconPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), vx::ToQColor(vx::GetSysColor(vx::SysColor::ButtonFace)));
    const CDIBSection& img = ctrl_->image();
    if (img.IsNull()) return;
    QImage shown(img.width(), img.height(), QImage::Format_ARGB32);
    img.RenderInto(shown, img.bounds(), ctrl_->transparent() ? ctrl_->transparencyColor() : -1);
    // Centres the image in the widget, with the black frame drawn just outside it.
    const QRect area((width() - img.width()) / 2, (height() - img.height()) / 2, img.width(), img.height());
    p.drawImage(area.topLeft(), shown);
    p.setPen(Qt::black);
    p.drawRect(area.adjusted(-2, -2, 1, 1));
}

CPntIconEditDlg::CPntIconEditDlg(QWidget* parent) : CPntEditDlg(kTemplateId, tr("Icon Editor"), parent) {
    // A magnification of 700 shows seven screen pixels per image pixel, which the side below
    // depends on.
    ctrl_->SetMagnification(700);
    // A 32 x 32 icon fits exactly: the pixels, the doubled margins and the frame.
    const int side = kIconSide * 7 + 2 * 2 * 5 + 2 * ctrl_->frameWidth() + 2;
    ctrl_->setFixedSize(side, side);
    ctrl_->SelectTool(CPntCtrl::kToolPen);
    ctrl_->SetGrid(true, 600);
    ctrl_->SetCentered(true);
    preview_ = new CPntIconPreview(ctrl_, this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* top = new QVBoxLayout(this);
    top->addWidget(bar_);
    top->addWidget(bar_->optionsBar());
    auto* row = new QHBoxLayout;
    row->addWidget(ctrl_, 1);
    auto* side_ = new QVBoxLayout;
    side_->addWidget(preview_, 0, Qt::AlignHCenter);
    side_->addStretch(1);
    side_->addWidget(buttons);
    row->addLayout(side_);
    top->addLayout(row, 1);
    top->addWidget(status_);
}

bool CPntIconEditDlg::SetIcon(const CDIBSection& color, const CDIBSection& mask) {
    CDIBSection img = color;
    // Images with no colour table are converted to 8 bits per pixel before loading; a failed
    // conversion or load returns false.
    if (!img.IsNull() && img.GetColorCount() == 0 && !img.ChangeFormat(img.width(), img.height(), 1, 8)) return false;
    if (!ctrl_->SetImage(img)) return false;
    // A mask that applies turns transparent drawing on.
    if (!mask.IsNull() && ctrl_->ApplyMask(mask)) ctrl_->SetTransparent(true);
    ctrl_->SelectTool(CPntCtrl::kToolPen);
    preview_->update();
    return true;
}

void CPntIconEditDlg::OnPaintNotify() {
    // preview_ is checked because it is created after the control.
    if (preview_) preview_->update();
    CPntEditDlg::OnPaintNotify();
}

CPntBitmapEditDlg::CPntBitmapEditDlg(QWidget* parent) : CPntEditDlg(kTemplateId, tr("Bitmap Editor"), parent) {
    slider_ = new CPntZoomSlider(this);
    slider_->setObjectName(QStringLiteral("zoom"));
    zoomLabel_ = new QLabel(tr("Zoom %1%").arg(100), this);
    zoomLabel_->setObjectName(QStringLiteral("zoomValue"));
    zoomLabel_->setAccessibleName(tr("Zoom value"));
    zoomLabel_->setAlignment(Qt::AlignCenter);
    // Wide enough for the longest label, so the layout does not jump while zooming.
    zoomLabel_->setMinimumWidth(zoomLabel_->fontMetrics().horizontalAdvance(QStringLiteral("Zoom 600%")) + 4);
    connect(slider_, &QSlider::actionTriggered, this, &CPntBitmapEditDlg::OnSlider);
    // The slider follows zoom changes from any source, held to its 10 to 600 range, while the
    // label shows the control's real percentage. At 800, the slider sits at 600 and the label
    // reads Zoom 800%.
    connect(ctrl_, &CPntCtrl::magChanged, this, [this] {
        const QSignalBlocker block(slider_);
        slider_->setValue(std::clamp(ctrl_->zoomPercent(), 10, 600));
        zoomLabel_->setText(tr("Zoom %1%").arg(ctrl_->zoomPercent()));
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The live value above; the slider with its scale ("10%", "100%" at
    // the height of 100, "600%") below.
    scale_ = new CPntZoomScale(slider_, this);
    auto* track = new QHBoxLayout;
    track->addWidget(slider_);
    track->addWidget(scale_);
    auto* zoom = new QVBoxLayout;
    zoom->addWidget(zoomLabel_, 0, Qt::AlignHCenter);
    zoom->addLayout(track, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(ctrl_, 1);
    row->addLayout(zoom);
    auto* top = new QVBoxLayout(this);
    top->addWidget(bar_);
    top->addWidget(bar_->optionsBar());
    top->addLayout(row, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(buttons);
    top->addLayout(bottom);
    resize(780, 560);
    ctrl_->SelectTool(CPntCtrl::kToolPen);
    ctrl_->SetGrid(true, 600);
    ctrl_->SetTransparent(true);
    ctrl_->SetCentered(true);
}

// Clearing prepared_ lets Prepare pick a fresh zoom for the new image.
void CPntBitmapEditDlg::SetImage(const CDIBSection& image) {
    ctrl_->SetImage(image);
    prepared_ = false;
    Prepare();
}

void CPntBitmapEditDlg::SetTransparencyColor(COLORREF c) {
    // Transparent drawing is on from the start; a colour never turns it off.
    ctrl_->SetTransparencyColor(c);
    if (c != -1) ctrl_->SetTransparent(true);
}

void CPntBitmapEditDlg::Prepare() {
    if (prepared_ || !ctrl_->HasImage()) return;
    prepared_ = true;
    const CDIBSection& img = ctrl_->image();
    // Images under 50 pixels on either side open at 600%, and others at 100%.
    ctrl_->SetMagnification(img.width() < 50 || img.height() < 50 ? 600 : 100);
    ctrl_->SelectTool(CPntCtrl::kToolPen);
}

// Without an image, a new one is asked for first; if that fails, the dialog returns Rejected
// without being shown.
int CPntBitmapEditDlg::exec() {
    if (!ctrl_->HasImage()) {
        if (!ctrl_->NewImage()) {
            setResult(QDialog::Rejected);
            return QDialog::Rejected;
        }
    }
    Prepare();
    return CPntDlg::exec();
}

void CPntBitmapEditDlg::OnSlider(int action) {
    // Drags and single steps use the slider's position as it is. Page steps jump to the control's
    // next or previous zoom level, and a negative step means there is none in that direction.
    int zoom = slider_->sliderPosition();
    if (action == QAbstractSlider::SliderPageStepAdd || action == QAbstractSlider::SliderPageStepSub) {
        // A page step goes to the next zoom level of the control.
        const bool up = action == QAbstractSlider::SliderPageStepAdd;
        const int step = CPntCtrl::StepZoom(ctrl_->zoomPercent(), up);
        if (step < 0) return;
        zoom = step;
        slider_->setSliderPosition(zoom);
    }
    if (action == QAbstractSlider::SliderNoAction) return;
    ctrl_->SetMagnification(zoom);
}
