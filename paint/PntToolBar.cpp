/*
 * Builds the paint control's command bar from the kButtons table and a second bar of four option
 * lists, and wires both to the CPntCtrl given at construction. Each action carries its command id
 * and calls RunCommand, which either selects the tool the table names or runs an edit command,
 * then calls UpdateButtons so the checked tool, the enabled Undo, Redo and Paste and the colour
 * lists follow the control. The option lists write widths and colours straight to the control.
 * With a null control every action is disabled and nothing runs.
 */
#include "paint/PntToolBar.h"

#include <QAction>
#include <QComboBox>
#include <QPainter>
#include <QPixmap>

#include "command/CommandIds.h"
#include "paint/PntIcons.h"
#include "platform/QtConv.h"

namespace {

using namespace vx::pntcmd;

// One command of the bar. tool is 0 for a plain command; otherwise it is the CPntCtrl tool the
// command selects, which also makes the action checkable and gives it that tool's description as
// status tip.
struct Button {
    int id;
    const char* text;
    const char* icon;   // our drawing, in the resources
    const char* theme;  // the desktop's standard icon, when there is one
    int tool;
};

// Order here is the order on the bar. The kUnused entry gets no action but is still found by the
// lookups, giving tool 0 and empty text.
constexpr Button kButtons[] = {
    {kCut, "Cut", "cut", "edit-cut", 0},
    {kCopy, "Copy", "copy", "edit-copy", 0},
    {kPaste, "Paste", "paste", "edit-paste", 0},
    {kClear, "Clear", "clear", nullptr, 0},
    {kUndo, "Undo", "undo", "edit-undo", 0},
    {kRedo, "Redo", "redo", "edit-redo", 0},
    {kSelectArea, "Select Area", "select", nullptr, CPntCtrl::kToolSelect},
    {kMagnify, "Magnify", "magnify", "zoom-in", CPntCtrl::kToolMagnify},
    {kSizeToFit, "Size to fit window", "fit", "zoom-fit-best", 0},
    {kResize, "Resize", "resize", nullptr, 0},
    {kFloodFill, "Flood Fill", "fill", nullptr, CPntCtrl::kToolFill},
    {kFreehandDraw, "Freehand Draw", "pen", nullptr, CPntCtrl::kToolPen},
    {kFreehandErase, "Freehand Erase", "eraser", nullptr, CPntCtrl::kToolEraser},
    {kSelectColor, "Select Color", "sampler", nullptr, CPntCtrl::kToolSampler},
    {kLine, "Line", "line", nullptr, CPntCtrl::kToolLine},
    {kAddText, "Add Text", "text", nullptr, CPntCtrl::kToolText},
    {kAirBrush, "Air brush", "airbrush", nullptr, CPntCtrl::kToolAirbrush},
    {kRectangle, "Rectangle", "rect", nullptr, CPntCtrl::kToolRect},
    {kRoundedRectangle, "Rounded Rectangle", "roundrect", nullptr, CPntCtrl::kToolRoundRect},
    {kEllipse, "Ellipse", "ellipse", nullptr, CPntCtrl::kToolEllipse},
    {kFilledRectangle, "Filled Rectangle", "filledrect", nullptr, CPntCtrl::kToolFilledRect},
    {kFilledRoundedRectangle, "Filled Rounded Rectangle", "filledroundrect", nullptr, CPntCtrl::kToolFilledRoundRect},
    {kFilledEllipse, "Filled Ellipse", "filledellipse", nullptr, CPntCtrl::kToolFilledEllipse},
    {kUnused, "", nullptr, nullptr, 0},
};

// Index i of each list is item i of its combo box; the activated handlers below bound i by these
// counts, 4 and 5, so the lists and those bounds must change together.
constexpr int kEraserWidths[] = {4, 6, 8, 10};
constexpr int kLineWidths[] = {1, 2, 3, 4, 5};

// A 14 by 14 square of the colour, framed by the painter's default pen on its outermost pixels,
// since drawRect from 0 to 13 covers pixels 0 through 13.
QIcon Swatch(COLORREF c) {
    QPixmap pm(14, 14);
    pm.fill(vx::ToQColor(c));
    QPainter(&pm).drawRect(0, 0, 13, 13);
    return QIcon(pm);
}

}  // namespace

// Linear search of the table; an id not in it selects no tool and returns 0, the same as a plain
// command.
int CPntToolBar::ToolOfCommand(int id) {
    for (const Button& b : kButtons)
        if (b.id == id) return b.tool;
    return 0;
}

// Table commands first, then the four option lists, which have ids but no table entry; anything
// else gives an empty string.
QString CPntToolBar::TextOfCommand(int id) {
    for (const Button& b : kButtons)
        if (b.id == id) return QString::fromLatin1(b.text);
    if (id == kEraserWidth) return QStringLiteral("Eraser width");
    if (id == kPenWidth) return QStringLiteral("Pen Width");
    if (id == kForegroundColor) return QStringLiteral("Foreground Color");
    if (id == kTransparencyColor) return QStringLiteral("Transparency Color");
    return {};
}

CPntToolBar::CPntToolBar(CPntCtrl* ctrl, QWidget* parent) : QToolBar(parent), ctrl_(ctrl) {
    setObjectName(QStringLiteral("PaintToolBar"));
    setIconSize(QSize(22, 22));
    // The options bar is parented to this bar's parent rather than to this bar, so it is a
    // separate tool bar, not a child of this one.
    options_ = new QToolBar(parent);
    options_->setObjectName(QStringLiteral("PaintOptionsBar"));
    for (const Button& b : kButtons) {
        if (b.id == kUnused) continue;
        QAction* a = addAction(vx::pnt::CommandIcon(b.icon, b.theme), QString::fromLatin1(b.text));
        a->setData(b.id);
        a->setToolTip(QString::fromLatin1(b.text));
        a->setCheckable(b.tool != 0);
        if (b.tool) a->setStatusTip(CPntCtrl::GetToolDescription(b.tool));
        const int id = b.id;
        connect(a, &QAction::triggered, this, [this, id] { RunCommand(id); });
        actions_[id] = a;
        // Separators split the edit commands, ending with Redo, from the view commands, ending
        // with Resize, and those from the drawing tools.
        if (b.id == kRedo || b.id == kResize) addSeparator();
    }
    eraser_ = new QComboBox(options_);
    eraser_->setToolTip(tr("Eraser Width"));
    for (int w : kEraserWidths) eraser_->addItem(tr("Eraser %1").arg(w));
    line_ = new QComboBox(options_);
    line_->setToolTip(tr("Line Width"));
    for (int w : kLineWidths) line_->addItem(tr("Line %1").arg(w));
    fore_ = new QComboBox(options_);
    fore_->setToolTip(tr("Foreground Color"));
    trans_ = new QComboBox(options_);
    trans_->setToolTip(tr("Transparency Color"));
    // Item data is the COLORREF as an int; the None entry carries -1, the control's value for no
    // transparency colour, so UpdateButtons finds it with findData.
    trans_->addItem(tr("None"), -1);
    for (const auto& n : vx::kPntNamedColors) {
        fore_->addItem(Swatch(n.color), tr(n.name), n.color);
        trans_->addItem(Swatch(n.color), tr(n.name), n.color);
    }
    for (QComboBox* c : {eraser_, line_, fore_, trans_}) options_->addWidget(c);
    connect(eraser_, &QComboBox::activated, this, [this](int i) {
        if (ctrl_ && i >= 0 && i < 4) ctrl_->SetEraserWidth(kEraserWidths[i]);
    });
    connect(line_, &QComboBox::activated, this, [this](int i) {
        if (ctrl_ && i >= 0 && i < 5) ctrl_->SetPenWidth(kLineWidths[i]);
    });
    connect(fore_, &QComboBox::activated, this, [this](int i) {
        if (!ctrl_ || i < 0) return;
        const COLORREF c = COLORREF(fore_->itemData(i).toInt());
        ctrl_->SetPenColor(c);
        ctrl_->SetFillColor(c);
    });
    connect(trans_, &QComboBox::activated, this, [this](int i) {
        if (ctrl_ && i >= 0) ctrl_->SetTransparencyColor(COLORREF(trans_->itemData(i).toInt()));
    });
    // Sets the initial enabled and checked states; with a null control every action ends disabled.
    UpdateButtons();
}

QAction* CPntToolBar::action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void CPntToolBar::RunCommand(int id) {
    if (!ctrl_) return;
    // Tool commands are settled by the table before the switch, so a tool id never reaches it.
    if (const int tool = ToolOfCommand(id)) {
        ctrl_->SelectTool(tool);
    } else {
        switch (id) {
            case kCut: ctrl_->Cut(); break;
            case kCopy: ctrl_->Copy(); break;
            case kPaste: ctrl_->Paste(); break;
            case kClear: ctrl_->Clear(nullptr, true); break;
            case kUndo: ctrl_->Undo(); break;
            case kRedo: ctrl_->Redo(); break;
            case kSizeToFit: ctrl_->SizeToFit(); break;
            case kResize: ctrl_->ResizeImage(); break;
            default: break;
        }
    }
    // Refreshed after every command, since a command may change the current tool, the undo history
    // or what can be pasted.
    UpdateButtons();
    update();
}

void CPntToolBar::UpdateButtons() {
    const bool live = ctrl_ != nullptr;
    for (auto& [id, a] : actions_) {
        if (!live) {
            a->setEnabled(false);
            continue;
        }
        const int tool = ToolOfCommand(id);
        if (tool) {
            a->setEnabled(true);
            const int current = ctrl_->tool();
            // Select Area stays checked while the control is in its move tool, which has no button
            // of its own.
            a->setChecked(current == tool || (tool == CPntCtrl::kToolSelect && current == CPntCtrl::kToolMove));
        } else if (id == kPaste) {
            a->setEnabled(ctrl_->CanPaste());
        } else if (id == kUndo) {
            a->setEnabled(ctrl_->CanUndo());
        } else if (id == kRedo) {
            a->setEnabled(ctrl_->CanRedo());
        } else {
            a->setEnabled(true);
        }
    }
    if (!live) return;
    // The colour lists show the control's colours where they are named.
    const int fore = fore_->findData(int(ctrl_->penColor()));
    // A colour not in the list gives -1 and leaves the list's previous choice showing.
    if (fore >= 0) fore_->setCurrentIndex(fore);
    const int trans = trans_->findData(int(ctrl_->transparencyColor()));
    if (trans >= 0) trans_->setCurrentIndex(trans);
}
