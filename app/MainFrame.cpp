/*
 * Builds the editor's main window. CCatMainFrame holds the catalogue dock and its commands.
 * CMainFrame adds the document area, the actions and menus, the tool bars, the property and
 * catalogue docks and the status panes. Each action sends its id through RouteCommand, which tries
 * the catalogue, the active document window, the frame's own handlers and then the application. A
 * 300 ms timer and every menu opening rerun RouteUpdate for each action. Create must run first,
 * because the other methods use mdi_ and the actions it makes. Dock sizes for each orientation and
 * the docking state go to the settings on close and are read back in Create.
 */
#include "app/MainFrame.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QSizeGrip>
#include <QToolBar>
#include <QToolButton>

#include "command/CommandIds.h"
#include "app/MyFrame.h"
#include "app/MyView.h"
#include "app/RecentFileList.h"
#include "app/WindowMenu.h"
#include "model/HyperFrameOb.h"
#include "model/HyperOleDoc.h"
#include "paint/PntEditor.h"
#include "paint/PntIcons.h"
#include "platform/QtConv.h"
#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "sheet/PropertySheet.h"

namespace {

// Prefix of the settings sections: each sizing bar has a section of its own, and the docking state
// and window geometry share the "-Summary" one.
constexpr const char* kBarProfile = "CBAR.SR1";
// The smallest width and height a stored bar size is read back as.
constexpr int kMinBarSize = 40;
// The smallest default size of a new document window.
constexpr int kMinChildWidth = 320;
constexpr int kMinChildHeight = 240;

// Example: a bar id of 7 gives the section "CBAR.SR1-SCBar-7".
QString BarSection(int barId) { return QStringLiteral("%1-SCBar-%2").arg(QLatin1String(kBarProfile)).arg(barId); }

}  // namespace

// ---------------------------------------------------------------------------
// CCatMainFrame

CCatMainFrame::CCatMainFrame(QWidget* parent) : QMainWindow(parent) {
    // View > Catalogue toggles the bar; it stays disabled and unchecked until CreateCatalogueBar
    // has made the bar.
    commands_.On(
        vx::cmd::kViewCatalogue, [this] { if (catBar_) catBar_->setVisible(!catBar_->isVisible()); },
        [this](CCmdUI& ui) {
            ui.Enable(catBar_ != nullptr);
            ui.SetCheck(catBar_ && catBar_->isVisible());
        });
}

CCatMainFrame::~CCatMainFrame() = default;

bool CCatMainFrame::CatalogueCmdMsg(int id, CCmdUI* ui) {
    // Commands reach the catalogue only while both the bar and its target are set; if either is
    // null, every id falls through to the next handler.
    return catBar_ && catTarget_ && catTarget_->OnCmdMsg(id, ui);
}

bool CCatMainFrame::OnCmdMsg(int id, CCmdUI* ui) {
    // The catalogue bar (and its manager) sees every command first.
    return CatalogueCmdMsg(id, ui) || CCmdTarget::OnCmdMsg(id, ui);
}

// Each call makes a new dock and points catBar_ at it. The body is a placeholder label whose
// minimum size is half the requested size.
QDockWidget* CCatMainFrame::CreateCatalogueBar(const QString& title, int width, int height) {
    catBar_ = new QDockWidget(title, this);
    catBar_->setObjectName(QStringLiteral("Bar%1").arg(vx::cmd::kBarCatalogue));
    auto* body = new QLabel(tr("No catalogue is open."), catBar_);
    body->setAlignment(Qt::AlignCenter);
    body->setMinimumSize(width / 2, height / 2);
    catBar_->setWidget(body);
    catBar_->resize(width, height);
    return catBar_;
}

// Does nothing before CreateCatalogueBar has run; after that the bar may be docked on any side.
void CCatMainFrame::DockCatalogueBar(Qt::DockWidgetArea area, const QString& /*file*/) {
    if (!catBar_) return;
    catBar_->setAllowedAreas(Qt::AllDockWidgetAreas);
    addDockWidget(area, catBar_);
}

// ---------------------------------------------------------------------------
// CMainFrame

CMainFrame::CMainFrame(CCmdTarget* app, CRecentFileList* recent) : app_(app), recent_(recent) {
    setObjectName(QStringLiteral("MainFrame"));
    // The title comes from the string table; UpdateTitle puts the same string in front of the
    // active document's caption.
    setWindowTitle(vx::ToQString(vx::LoadString(26633)));
    setWindowIcon(QIcon(QStringLiteral(":/vexelwork.svg")));
    // Files dropped on the window are opened as designs by dropEvent.
    setAcceptDrops(true);
    // Cascade and Tile are enabled only while a document window is open. Their handlers read mdi_,
    // which Create makes, so no command may be routed before Create.
    commands_.On(vx::cmd::kWindowCascade, [this] { mdi_->cascadeSubWindows(); },
                 [this](CCmdUI& ui) { ui.Enable(!mdi_->subWindowList().isEmpty()); });
    commands_.On(vx::cmd::kWindowTileHorz, [this] { mdi_->tileSubWindows(); },
                 [this](CCmdUI& ui) { ui.Enable(!mdi_->subWindowList().isEmpty()); });
}

CMainFrame::~CMainFrame() = default;

// Each action carries its command id as data and is kept in actions_ under that id, so a second
// call with the same id replaces the entry. Triggering an action routes the id and then refreshes
// every action's state at once, without waiting for the timer.
QAction* CMainFrame::MakeAction(int id, const QString& text, const QString& prompt, const QKeySequence& key) {
    auto* a = new QAction(text, this);
    a->setData(id);
    a->setStatusTip(prompt);
    if (!key.isEmpty()) a->setShortcut(key);
    connect(a, &QAction::triggered, this, [this, id] {
        RouteCommand(id);
        UpdateCommandUI();
    });
    actions_[id] = a;
    return a;
}

// Returns null for an id that has no action yet, such as a tool before the Tools menu first fills.
QAction* CMainFrame::Action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::CreateActions() {
    using namespace vx::cmd;
    MakeAction(kFileNew, tr("&New"), tr("Create a new document"), QKeySequence::New);
    MakeAction(kFileOpen, tr("&Open..."), tr("Open an existing document"), QKeySequence::Open);
    MakeAction(kFileClose, tr("&Close"), tr("Close the active document"));
    MakeAction(kFileSave, tr("&Save"), tr("Save the active document"), QKeySequence::Save);
    MakeAction(kFileSaveAs, tr("Save &As..."), tr("Save the active document with a new name"));
    MakeAction(kFilePrintSetup, tr("Print Set&up..."), tr("Change the printer and printing options"));
    // kFileMruCount actions with consecutive ids starting at kFileMru1; their texts are filled in
    // when the File menu opens.
    for (int i = 0; i < kFileMruCount; ++i) MakeAction(kFileMru1 + i, QString(), tr("Open this document"));
    MakeAction(kAppExit, tr("E&xit"), tr("Quit the application; prompts to save documents"), QKeySequence::Quit);
    MakeAction(kEditUndo, tr("&Undo"), tr("Undo the last action"), QKeySequence::Undo);
    MakeAction(kEditRedo, tr("&Redo"), tr("Redo the previously undone action"), QKeySequence::Redo);
    MakeAction(kEditCut, tr("Cu&t"), tr("Cut the selection and put it on the Clipboard"), QKeySequence::Cut);
    MakeAction(kEditCopy, tr("&Copy"), tr("Copy the selection and put it on the Clipboard"), QKeySequence::Copy);
    MakeAction(kEditPaste, tr("&Paste"), tr("Insert Clipboard contents"), QKeySequence::Paste);
    MakeAction(kEditClear, tr("&Delete"), tr("Erase the selection"), QKeySequence::Delete);
    MakeAction(kEditSelectAll, tr("Select &All"), tr("Select the entire document"), QKeySequence::SelectAll);
    MakeAction(kClassAttributes, tr("Class A&ttributes..."), tr("Edit the attributes of the selected class"));
    MakeAction(kClassOperations, tr("Class &Operations..."), tr("Edit the operations of the selected class"));
    MakeAction(kViewToolbar, tr("&Toolbar"), tr("Show or hide the toolbar"));
    MakeAction(kViewStatusBar, tr("&Status Bar"), tr("Show or hide the status bar"));
    MakeAction(kViewPropertySheetBar, tr("&Property Sheet"), tr("Show or hide the property sheet"));
    MakeAction(kViewCatalogue, tr("&Catalogue"), tr("Show or hide the catalogue bar"));
    MakeAction(kZoomIn, tr("Zoom &In"), tr("Zoom in"), QKeySequence::ZoomIn);
    MakeAction(kZoomOut, tr("Zoom &Out"), tr("Zoom out"), QKeySequence::ZoomOut);
    MakeAction(kZoom100, tr("Zoom &1:1"), tr("Zoom to 100 percent"));
    // Editing commands the edit view and the document window take.
    MakeAction(kGroup, tr("&Group"), tr("Group the selected objects"));
    MakeAction(kUngroup, tr("&Ungroup"), tr("Take the selected group apart"));
    MakeAction(kRegroup, tr("&Regroup"), tr("Group the objects of the last Ungroup again"));
    MakeAction(kRoute, tr("R&oute"), tr("Select the objects connected to the selected one"));
    MakeAction(kEditPoints, tr("Edit &Points"), tr("Edit points on of selected contour"));
    MakeAction(kOpenOrClose, tr("Open or &Close"), tr("Toggle open-close state of selected contour"));
    MakeAction(kLayersSheet, tr("&Layers Sheet..."), tr("Edit the page's layers"));
    MakeAction(kPropertySheet, tr("P&roperty Sheet"), tr("Show the properties of the selection"));
    MakeAction(kObjectSheet, tr("O&bject Sheet..."), tr("Order, rename and delete the page's objects"));
    MakeAction(kToggleGrid, tr("Toggle &Grid"), tr("Show or hide the grid and snap to it"));
    MakeAction(kGridSettings, tr("Grid &Settings..."), tr("Change the grid, its spacing and the guidelines"));
    MakeAction(kViewSnapPoints, tr("Snap &Points"), tr("Show or hide the snap points of all objects"));
    MakeAction(kPublishSetup, tr("&Setup..."), tr("Change the publish settings"));
    MakeAction(kPublishServer, tr("&Server..."), tr("Publish the design on the exchange server"));
    MakeAction(kDownloadDesigns, tr("&Designs..."), tr("Download designs from the exchange server"));
    MakeAction(kWindowCascade, tr("&Cascade"), tr("Arrange windows so they overlap"));
    MakeAction(kWindowTileHorz, tr("&Tile"), tr("Arrange windows as non-overlapping tiles"));
    MakeAction(kAppAbout, tr("&About Vexelwork..."), tr("Display program information, version number and copyright"));
    MakeAction(kHelpContents, tr("Vexelwork &Help"), tr("Show how to use Vexelwork"), QKeySequence::HelpContents);
    MakeAction(kImageNew, tr("&New Image..."), tr("Draw a new image in the bitmap editor and save it as BMP or PNG"));
    MakeAction(kImageOpen, tr("&Open Image..."), tr("Edit a BMP or PNG image in the bitmap editor"));
    // Only the toggles are checkable, and UpdateCommandUI copies the checked state to checkable
    // actions only.
    for (auto& [id, a] : actions_) {
        if (id == kViewToolbar || id == kViewStatusBar || id == kViewPropertySheetBar || id == kViewCatalogue ||
            id == kToggleGrid || id == kViewSnapPoints || id == kEditPoints || id == kOpenOrClose)
            a->setCheckable(true);
    }
}

void CMainFrame::CreateMenus() {
    using namespace vx::cmd;
    QMenu* file = menuBar()->addMenu(tr("&File"));
    // Action() is used here without a null check, so CreateActions must already have made every id
    // these menus name.
    for (int id : {kFileNew, kFileOpen, kFileClose, kFileSave, kFileSaveAs}) file->addAction(Action(id));
    file->addSeparator();
    file->addAction(Action(kFilePrintSetup));
    file->addSeparator();
    for (int i = 0; i < kFileMruCount; ++i) {
        // Shown with a file's name once the list holds one.
        QAction* a = Action(kFileMru1 + i);
        a->setText(tr("Recent File %1").arg(i + 1));
        // An entry is visible only if the recent list already holds a file at its index. Example:
        // with two files, entries 1 and 2 show and the rest are hidden.
        a->setVisible(recent_ && i < int(recent_->Files().size()));
        file->addAction(a);
    }
    file->addSeparator();
    file->addAction(Action(kAppExit));
    connect(file, &QMenu::aboutToShow, this, &CMainFrame::UpdateRecentMenu);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    for (int id : {kEditUndo, kEditRedo}) edit->addAction(Action(id));
    edit->addSeparator();
    for (int id : {kEditCut, kEditCopy, kEditPaste, kEditClear}) edit->addAction(Action(id));
    edit->addSeparator();
    edit->addAction(Action(kEditSelectAll));
    edit->addSeparator();
    for (int id : {kGroup, kUngroup, kRegroup, kRoute}) edit->addAction(Action(id));
    for (int id : {kEditPoints, kOpenOrClose}) edit->addAction(Action(id));
    edit->addAction(Action(kLayersSheet));
    for (int id : {kPropertySheet, kObjectSheet}) edit->addAction(Action(id));
    for (int id : {kClassAttributes, kClassOperations}) edit->addAction(Action(id));

    QMenu* view = menuBar()->addMenu(tr("&View"));
    for (int id : {kViewToolbar, kViewStatusBar, kViewPropertySheetBar, kViewCatalogue}) view->addAction(Action(id));
    view->addSeparator();
    for (int id : {kZoomIn, kZoomOut, kZoom100}) view->addAction(Action(id));
    view->addSeparator();
    for (int id : {kToggleGrid, kGridSettings, kViewSnapPoints}) view->addAction(Action(id));

    QMenu* image = menuBar()->addMenu(tr("&Image"));
    image->addAction(Action(kImageNew));
    image->addAction(Action(kImageOpen));
    QMenu* publish = menuBar()->addMenu(tr("&Publish"));
    publish->addAction(Action(kPublishSetup));
    publish->addAction(Action(kPublishServer));
    QMenu* download = menuBar()->addMenu(tr("&Download"));
    download->addAction(Action(kDownloadDesigns));

    // Until the object bar exists, the drawing tools are picked here.
    QMenu* tools = menuBar()->addMenu(tr("&Tools"));
    tools->setToolTipsVisible(true);  // a disabled tool says why
    // The Tools menu is rebuilt from the active document window each time it opens.
    connect(tools, &QMenu::aboutToShow, this, [this, tools] { FillToolsMenu(tools); });

    QMenu* window = menuBar()->addMenu(tr("&Window"));
    window->addAction(Action(kWindowCascade));
    window->addAction(Action(kWindowTileHorz));
    // Below them, the open design windows.
    windowMenu_ = new CWindowMenu(window, mdi_, this);
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(Action(kHelpContents));
    help->addSeparator();
    help->addAction(Action(kAppAbout));

    // Tools is left out of this list because FillToolsMenu ends with its own UpdateCommandUI.
    for (QMenu* m : {file, edit, view, image, publish, download, window, help})
        connect(m, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
}

bool CMainFrame::Create() {
    using namespace vx::cmd;
    // mdi_ is made first: the activation handler, the window menu and DefaultChildSize all read
    // it.
    mdi_ = new QMdiArea(this);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setBackground(QColor(128, 128, 128));
    setCentralWidget(mdi_);
    // This also runs when the last window closes and no window is active. The sheet then gets no
    // view, and the panes show the empty position.
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this] {
        // The docked sheet follows the active window's view.
        if (propertySheet_) {
            CHyperFrame* f = ActiveFrame();
            propertySheet_->SetView(f ? f->GetView() : nullptr);
        }
        UpdateTitle();
        UpdateCommandUI();
        ShowSelectionPosition();
    });

    CreateActions();
    CreateMenus();

    // Status bar: the message pane, and the position panes of the edit
    // bars, which start shown.
    statusBar()->showMessage(tr("Ready"));
    // The panes exist from the start; ShowPosition writes nothing while they are absent.
    ShowPositionPanes(true);

    standardBar_ = addToolBar(tr("Standard"));
    // Each bar's object name is "Bar" followed by its id. saveState and restoreState match bars by
    // this name, and the sizing bars' settings sections are found from the digits after "Bar".
    standardBar_->setObjectName(QStringLiteral("Bar%1").arg(kBarStandard));
    const auto icon = [this](QStyle::StandardPixmap p) { return style()->standardIcon(p); };
    Action(kFileNew)->setIcon(icon(QStyle::SP_FileIcon));
    Action(kFileOpen)->setIcon(icon(QStyle::SP_DialogOpenButton));
    Action(kFileSave)->setIcon(icon(QStyle::SP_DialogSaveButton));
    Action(kAppAbout)->setIcon(icon(QStyle::SP_MessageBoxQuestion));
    // The editing commands: the desktop's icons, or our drawings.
    Action(kEditCut)->setIcon(vx::pnt::CommandIcon("cut", "edit-cut"));
    Action(kEditCopy)->setIcon(vx::pnt::CommandIcon("copy", "edit-copy"));
    Action(kEditPaste)->setIcon(vx::pnt::CommandIcon("paste", "edit-paste"));
    Action(kEditUndo)->setIcon(vx::pnt::CommandIcon("undo", "edit-undo"));
    Action(kEditRedo)->setIcon(vx::pnt::CommandIcon("redo", "edit-redo"));
    Action(kZoomIn)->setIcon(vx::pnt::CommandIcon("zoom-in", "zoom-in"));
    Action(kZoomOut)->setIcon(vx::pnt::CommandIcon("zoom-out", "zoom-out"));
    Action(kZoom100)->setIcon(vx::pnt::CommandIcon("zoom-original", "zoom-original"));
    for (int id : {kFileNew, kFileOpen, kFileSave}) standardBar_->addAction(Action(id));
    standardBar_->addSeparator();
    for (int id : {kEditCut, kEditCopy, kEditPaste}) standardBar_->addAction(Action(id));
    standardBar_->addSeparator();
    standardBar_->addAction(Action(kAppAbout));

    // The layout bars: their buttons come with the format commands.
    formatBar0_ = addToolBar(vx::ToQString(vx::LoadString(27461)));
    formatBar0_->setObjectName(QStringLiteral("Bar%1").arg(kBarFormat0));
    formatBar1_ = addToolBar(vx::ToQString(vx::LoadString(27462)));
    formatBar1_->setObjectName(QStringLiteral("Bar%1").arg(kBarFormat1));
    layoutBar_ = new QToolBar(vx::ToQString(vx::LoadString(27460)), this);
    layoutBar_->setObjectName(QStringLiteral("Bar%1").arg(kBarLayout));
    // The layout bar starts at the bottom; all three format and layout bars may then be moved to
    // any side.
    addToolBar(Qt::BottomToolBarArea, layoutBar_);
    for (QToolBar* bar : {formatBar0_, formatBar1_, layoutBar_}) bar->setAllowedAreas(Qt::AllToolBarAreas);
    // Screen readers and scripted checks find every control by name: the
    // bars' overflow buttons, the menu bar, the design area, the size grip.
    for (QToolBar* bar : {standardBar_, formatBar0_, formatBar1_, layoutBar_})
        if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            more->setAccessibleName(tr("More of %1").arg(bar->windowTitle()));
    menuBar()->setAccessibleName(tr("Menu bar"));
    mdi_->setAccessibleName(tr("Designs"));
    if (auto* grip = statusBar()->findChild<QSizeGrip*>()) grip->setAccessibleName(tr("Size grip"));

    // The property-sheet bar, docked left; its sheet arrives later.
    propertyBar_ = new QDockWidget(tr("Property Sheet"), this);
    propertyBar_->setObjectName(QStringLiteral("Bar%1").arg(kBarPropertySheet));
    propertyBar_->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    // The application's sheet: resource 20100, tabs "Default" and "Design".
    propertySheet_ = new vx::sheet::CPropertySheet(20100, 2, 20012, propertyBar_);
    propertySheet_->SetForm(vx::sheet::CPropertySheet::Form::kDocked);
    // The sheet is shown without activating it, so showing the bar does not take the active window
    // from the design.
    propertySheet_->setAttribute(Qt::WA_ShowWithoutActivating);
    propertyBar_->setWidget(propertySheet_);
    // Hidden, it holds nothing; shown again, it shows the selection.
    connect(propertyBar_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible) propertySheet_->Refresh();
        else propertySheet_->OnHostHidden();
    });
    addDockWidget(Qt::LeftDockWidgetArea, propertyBar_);
    // The bar starts 260 pixels wide; LoadBarState may replace this with the stored size.
    resizeDocks({propertyBar_}, {260}, Qt::Horizontal);

    CreateCatalogueBar();
    DockCatalogueBar(Qt::LeftDockWidgetArea);

    // Each of the frame's own view toggles flips its bar's visibility, and its update handler
    // checks the action while the bar shows.
    commands_.On(kViewToolbar, [this] { standardBar_->setVisible(!standardBar_->isVisible()); },
                 [this](CCmdUI& ui) { ui.SetCheck(standardBar_->isVisible()); });
    commands_.On(kViewStatusBar, [this] { statusBar()->setVisible(!statusBar()->isVisible()); },
                 [this](CCmdUI& ui) { ui.SetCheck(statusBar()->isVisible()); });
    commands_.On(kViewPropertySheetBar, [this] { propertyBar_->setVisible(!propertyBar_->isVisible()); },
                 [this](CCmdUI& ui) { ui.SetCheck(propertyBar_->isVisible()); });

    // The image editor, usable on its own until bitmaps and catalogues use it.
    commands_.On(kImageNew, [this] { vx::pnt::RunImageEditor(this, QString()); });
    commands_.On(kImageOpen, [this] {
        const QString path = QFileDialog::getOpenFileName(this, tr("Open Image"), QString(),
                                                          tr("Images (*.bmp *.png);;All Files (*)"));
        // A cancelled dialog gives an empty path and opens nothing.
        if (!path.isEmpty()) vx::pnt::RunImageEditor(this, path);
    });

    // This runs after every bar exists, because restoreState can only place bars that already
    // carry their names.
    LoadBarState();

    // Menus and buttons follow the routing chain, as the framework's idle
    // update does.
    auto* idle = new QTimer(this);
    // Every 300 ms each action's state is worked out again through the routing chain. Changes that
    // come from no action, such as a new selection in the view, show within that time.
    idle->setInterval(300);
    connect(idle, &QTimer::timeout, this, &CMainFrame::UpdateCommandUI);
    idle->start();
    resize(1024, 720);
    return true;
}

// ---- command routing ----

// The order: the catalogue bar (its manager first), the active document
// window, this frame's own commands, the application.
bool CMainFrame::RouteCommand(int id) {
    // Each stage gets a null CCmdUI, which means run the command, and the first stage that takes
    // the id ends the search. It returns false when no stage takes it, and the click then does
    // nothing.
    if (CatalogueCmdMsg(id, nullptr)) return true;
    if (CHyperFrame* f = ActiveFrame(); f && f->OnCmdMsg(id, nullptr)) return true;
    if (CCmdTarget::OnCmdMsg(id, nullptr)) return true;
    return app_ && app_->OnCmdMsg(id, nullptr);
}

// Uses the same order as RouteCommand, but each stage fills in the CCmdUI. An id that no stage
// claims comes back disabled. Example: Cascade with no windows is claimed and disabled by the
// frame's own handler; an id with no handler anywhere is disabled here.
CCmdUI CMainFrame::RouteUpdate(int id) {
    CCmdUI ui(id);
    if (CatalogueCmdMsg(id, &ui)) return ui;
    if (CHyperFrame* f = ActiveFrame(); f && f->OnCmdMsg(id, &ui)) return ui;
    if (CCmdTarget::OnCmdMsg(id, &ui)) return ui;
    if (app_ && app_->OnCmdMsg(id, &ui)) return ui;
    ui.Enable(false);
    return ui;
}

void CMainFrame::UpdateCommandUI() {
    // The checked state is copied only to checkable actions, and the text only when a handler set
    // one, so other texts stay as they were made.
    for (auto& [id, a] : actions_) {
        const CCmdUI ui = RouteUpdate(id);
        a->setEnabled(ui.enabled);
        if (a->isCheckable()) a->setChecked(ui.checked);
        if (ui.text) a->setText(vx::ToQString(*ui.text));
    }
    UpdateToolTips();
}

void CMainFrame::FillToolsMenu(QMenu* menu) {
    // The menu is cleared first so entries never pile up; with no document window it stays empty.
    menu->clear();
    CHyperFrame* f = ActiveFrame();
    if (!f) return;
    // A tool id gets its action the first time it is seen, and later fills reuse it from actions_.
    // From then on, routing and the timer treat tools like any other command.
    for (const auto& [id, name] : f->ToolMenuEntries()) {
        QAction* a = Action(id);
        if (!a) {
            a = MakeAction(id, name, name);
            a->setCheckable(true);
        }
        menu->addAction(a);
    }
    // Gives newly made tool actions their enabled and checked state before the menu shows.
    UpdateCommandUI();
}

void CMainFrame::UpdateRecentMenu() {
    const auto& files = recent_->Files();
    for (int i = 0; i < vx::cmd::kFileMruCount; ++i) {
        QAction* a = Action(vx::cmd::kFileMru1 + i);
        const bool has = i < int(files.size());
        a->setVisible(has);
        // The & before the number makes the digit the entry's shortcut. Example: a first entry for
        // /designs/a.vxw reads "&1 a.vxw".
        if (has) a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(vx::ToQString(files[size_t(i)])).fileName()));
    }
}

// ---- documents ----

CHyperFrame* CMainFrame::ActiveFrame() const {
    QMdiSubWindow* sub = mdi_ ? mdi_->activeSubWindow() : nullptr;
    // With no active sub-window, it falls back to the last one in creation order, so commands
    // still reach a document while focus is elsewhere.
    if (!sub && mdi_ && !mdi_->subWindowList().isEmpty()) sub = mdi_->subWindowList().last();
    // Returns null also for a sub-window whose widget is not a CHyperFrame.
    return sub ? qobject_cast<CHyperFrame*>(sub->widget()) : nullptr;
}

QList<CHyperFrame*> CMainFrame::Frames() const {
    QList<CHyperFrame*> out;
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (auto* f = qobject_cast<CHyperFrame*>(sub->widget())) out << f;
    return out;
}

CHyperFrame* CMainFrame::AddFrame(CHyperFrame* frame, bool fromFile) {
    QMdiSubWindow* sub = mdi_->addSubWindow(frame);
    // The sub-window deletes itself, and the frame inside it, when it is closed.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(windowIcon());
    // Each path the frame reports goes to the recent list and into the title.
    connect(frame, &CHyperFrame::pathChanged, this, [this](const QString& path) {
        recent_->AddDocument(vx::FromQString(path), vx::SettingsStore::App());
        UpdateTitle();
    });
    connect(frame, &CHyperFrame::modifiedChanged, this, &CMainFrame::UpdateTitle);
    // A script's OpenDoc is a request: the design opens after the script's
    // call has returned, never inside it.
    connect(
        frame, &CHyperFrame::openRequested, this, [this](const QString& path) { OpenDocumentFile(path); },
        Qt::QueuedConnection);
    // The view reports the rectangle being edited; the active window's
    // report shows in the position panes.
    if (CMyView* view = frame->GetView()) {
        // Double click, right button and "Property Sheet" show the bar.
        connect(view, &CHyperView::showPropertySheetSignal, this, [this] {
            if (!propertyBar_) return;
            propertyBar_->show();
            propertyBar_->raise();
        });
        connect(view, &CHyperRunView::positionReported, this,
                [this, frame](int left, int top, int width, int height) {
                    // Reports from a window in the background are dropped, so the panes only show
                    // the active window's.
                    if (ActiveFrame() != frame) return;
                    // The view reports width and height, while CRect takes right and bottom.
                    // Example: 10,20 with 30x40 gives the rectangle from 10,20 to 40,60.
                    const CRect r(left, top, left + width, top + height);
                    ShowPosition(&r);
                });
        // A new selection (also none, after a delete) shows at once.
        connect(view, &CHyperView::selectionChangedSignal, this, [this, frame] {
            if (ActiveFrame() == frame) ShowSelectionPosition();
        });
        // Why a paste, drop or copy was refused.
        connect(view, &CHyperOleView::statusMessage, this, [this, frame](const QString& text) {
            // The message stays for ten seconds.
            if (ActiveFrame() == frame) statusBar()->showMessage(text, 10000);
        });
    }
    frame->OnDocumentLoaded();
    // The sub-window is sized before the new-design branch, which copies this size into the
    // document's frame object.
    sub->resize(DefaultChildSize());
    // A new design starts with the default window's client size, also when
    // it is shown maximised (the size is not followed then).
    if (!fromFile)
        if (CHyperFrameOb* fo = frame->GetDocument()->frameObject()) {
            // Not shown yet: lay the sub-window out so the frame's size is
            // the client size it will have.
            sub->ensurePolished();
            if (QLayout* l = sub->layout()) l->activate();
            const CSize nc = frame->NonClientSize();
            fo->width = std::max(0, sub->width() - nc.cx);
            // The client size is the sub-window's size minus the frame's non-client part, never
            // below zero. Example: a 768x528 sub-window with a 12x40 non-client part gives
            // 756x488.
            fo->height = std::max(0, sub->height() - nc.cy);
        }
    sub->show();
    // A design read from a file brings its window's boxes, border and
    // client size; a new design keeps the default window.
    if (fromFile) frame->ApplyWindowObject();
    // The window lies inside the work area: a stored size larger than it is
    // fitted, and a window placed partly outside (the area places new
    // windows where they overlap least) is moved in.
    if (isVisible()) frame->FitInto(QRect(QPoint(0, 0), mdi_->contentsRect().size()));
    frame->FollowClientSize();
    mdi_->setActiveSubWindow(sub);
    UpdateTitle();
    return frame;
}

// Three quarters of the area's size in each direction, but at least 320x240. Example: an area of
// 1000x600 gives 750x450; an area of 400x300 gives 320x240.
QSize CMainFrame::DefaultChildSize() {
    // Before the main window is first shown its layout has not run; lay it
    // out now so the area has the size it will be shown with.
    if (!isVisible() && layout()) layout()->setGeometry(rect());
    const QSize area = mdi_->contentsRect().size();
    return QSize(std::max(kMinChildWidth, area.width() * 3 / 4),
                 std::max(kMinChildHeight, area.height() * 3 / 4));
}

CHyperFrame* CMainFrame::NewDocument() {
    auto doc = std::make_unique<CMyDoc>();
    // Untitled designs are named Vxw1, Vxw2 and so on from a counter that only grows, so the name
    // of a closed design is not used again.
    doc->SetTitle("Vxw" + std::to_string(++untitledCount_));
    // A new design starts unmodified, so its title shows no *.
    doc->SetModifiedFlag(false);
    return AddFrame(new CMyFrame(std::move(doc), nullptr), false);
}

CHyperFrame* CMainFrame::FindOpen(const QString& path) const {
    // Paths are compared in canonical form, so links and other spellings of one file find the same
    // window. A path that does not exist gives an empty name and matches nothing.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty()) return nullptr;
    for (CHyperFrame* f : Frames()) {
        const QString other = QFileInfo(vx::ToQString(f->GetDocument()->pathName())).canonicalFilePath();
        if (other == canonical) return f;
    }
    return nullptr;
}

CHyperFrame* CMainFrame::OpenDocumentFile(const QString& pathIn) {
    const QString path = QFileInfo(pathIn).absoluteFilePath();
    // A design that is already open is only brought to the front; it is not read again.
    if (CHyperFrame* open = FindOpen(path)) {
        mdi_->setActiveSubWindow(open->subWindow());
        return open;
    }
    auto doc = std::make_unique<CMyDoc>();
    const std::string p = vx::FromQString(path);

    // A recovery copy newer than the design is offered first; nothing is
    // deleted here.
    const QFileInfo info(path);
    const QFileInfo recovery(vx::ToQString(CMyDoc::AutoSaveName(p, vx::FromQString(info.fileName()))));
    bool fromRecovery = false;
    // The copy is offered only when both files exist and the copy was modified later; Yes is the
    // default button.
    if (recovery.exists() && info.exists() && recovery.lastModified() > info.lastModified()) {
        const auto answer = QMessageBox::question(
            this, tr("Vexelwork"),
            tr("A recovery copy of %1 is newer than the file (saved %2).\nOpen the recovered copy instead?")
                .arg(info.fileName(), recovery.lastModified().toString(Qt::TextDate)),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        fromRecovery = answer == QMessageBox::Yes;
    }

    const LoadResult r = doc->LoadFromFile(fromRecovery ? vx::FromQString(recovery.absoluteFilePath()) : p);
    if (r.status == LoadResult::kFailed) {
        QMessageBox::critical(this, tr("Vexelwork"),
                              tr("Cannot open %1.\n%2").arg(path, vx::ToQString(r.message)));
        return nullptr;
    }
    // Only a fully read recovery copy is tied to the design's own path and marked modified, so
    // saving it writes over the design.
    if (fromRecovery && r.status == LoadResult::kOk) {
        // The recovered design belongs to the original file and is unsaved.
        doc->SetPathName(p);
        doc->SetModifiedFlag(true);
    }
    // A partly read file, and any design read from its recovery copy, is not added to the recent
    // list here.
    if (r.status == LoadResult::kPartial) {
        QMessageBox::warning(this, tr("Vexelwork"),
                             tr("%1 is damaged and was only partly read:\n%2\n\n"
                                "Save what was read under a new name; the original file is left as it is.")
                                 .arg(path, vx::ToQString(r.message)));
    } else if (!fromRecovery) {
        recent_->AddDocument(p, vx::SettingsStore::App());
    }
    return AddFrame(new CMyFrame(std::move(doc), nullptr), true);
}

// Asks each document window in turn. The first one that refuses stops the loop and returns false,
// and the windows after it are not asked.
bool CMainFrame::SaveAllModified() {
    for (CHyperFrame* f : Frames())
        if (!f->SaveModified()) return false;
    return true;
}

void CMainFrame::UpdateTitle() {
    const QString app = vx::ToQString(vx::LoadString(26633));
    CHyperFrame* f = ActiveFrame();
    if (!f) {
        setWindowTitle(app);
        return;
    }
    // The same name as the window's caption.
    setWindowTitle(QStringLiteral("%1 - %2%3")
                       .arg(app, f->CaptionText(), f->GetDocument()->IsModified() ? QStringLiteral("*") : QString()));
}

// ---- status bar position panes ----

void CMainFrame::ShowPositionPanes(bool show) {
    // Repeated calls with the same value do nothing. Hiding deletes both panes and nulls the
    // pointers, so positionText and sizeText return empty text afterwards.
    if (show && !posPane_) {
        posPane_ = new QLabel(statusBar());
        sizePane_ = new QLabel(statusBar());
        // Wide enough for six-digit coordinates and sizes.
        const int width = posPane_->fontMetrics().horizontalAdvance(QStringLiteral("-888888,-888888")) + 12;
        for (QLabel* l : {posPane_, sizePane_}) {
            l->setFixedWidth(width);
            l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            statusBar()->addPermanentWidget(l);
        }
    } else if (!show && posPane_) {
        delete posPane_;
        delete sizePane_;
        posPane_ = sizePane_ = nullptr;
    }
}

void CMainFrame::ShowPosition(const CRect* rect) {
    if (!posPane_) return;
    // A null rect shows the last position again. An empty rectangle puts the same string-table
    // text in both panes.
    if (rect) lastPosition_ = *rect;
    const CRect& r = lastPosition_;
    if (r.IsRectEmpty()) {
        const QString na = vx::ToQString(vx::LoadString(26624));
        posPane_->setText(na);
        sizePane_->setText(na);
        return;
    }
    posPane_->setText(QString::asprintf("%d,%d", r.left, r.top));
    sizePane_->setText(QString::asprintf("%dx%d", r.Width(), r.Height()));
}

void CMainFrame::ShowSelectionPosition() {
    CHyperFrame* f = ActiveFrame();
    CMyView* view = f ? f->GetView() : nullptr;
    // Returns nullopt when there is no view or no selection; that case is shown as the empty
    // rectangle below.
    const std::optional<CRect> r = view ? view->SelectionPosition() : std::nullopt;
    if (r) {
        ShowPosition(&*r);
        return;
    }
    const CRect none;
    ShowPosition(&none);
}

QString CMainFrame::positionText() const { return posPane_ ? posPane_->text() : QString(); }
QString CMainFrame::sizeText() const { return sizePane_ ? sizePane_->text() : QString(); }

// ---- bar state ----

CMainFrame::BarOrientation CMainFrame::OrientationOf(const QDockWidget* bar) const {
    // A floating bar is checked first. A docked bar is horizontal at the top or bottom and
    // vertical on the left or right.
    if (bar->isFloating()) return BarOrientation::kFloat;
    const Qt::DockWidgetArea area = dockWidgetArea(const_cast<QDockWidget*>(bar));
    return area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea
               ? BarOrientation::kHorz
               : BarOrientation::kVert;
}

std::vector<QDockWidget*> CMainFrame::SizingBars() const {
    std::vector<QDockWidget*> bars;
    // Only the two docks are sizing bars; the tool bars are left to saveState alone.
    for (QDockWidget* bar : {propertyBar_, catBar_})
        if (bar) bars.push_back(bar);
    return bars;
}

void CMainFrame::SaveBarState() {
    vx::SettingsStore& s = vx::SettingsStore::App();
    for (QDockWidget* bar : SizingBars()) {
        // The size of the orientation the bar is in now; the other two keep
        // what they were.
        BarSizes& sizes =
            barSizes_.try_emplace(bar, BarSizes{bar->size(), bar->size(), bar->size()})
                .first->second;
        sizes.Of(OrientationOf(bar)) = bar->size();
        // The digits after "Bar" in the object name give the id used in the section name.
        const std::string section = vx::FromQString(BarSection(bar->objectName().mid(3).toInt()));
        for (const auto& [key, size] :
             {std::pair{"sizeHorz", sizes.horz}, std::pair{"sizeVert", sizes.vert},
              std::pair{"sizeFloat", sizes.floating}}) {
            // Six integers are stored for each bar: sizeHorzCX, sizeHorzCY, sizeVertCX,
            // sizeVertCY, sizeFloatCX and sizeFloatCY.
            s.WriteProfileInt(section, std::string(key) + "CX", size.width());
            s.WriteProfileInt(section, std::string(key) + "CY", size.height());
        }
    }
    // The docking state and the window geometry are stored as raw bytes, and Sync writes the store
    // out.
    const QByteArray state = saveState();
    s.WriteProfileBinary(std::string(kBarProfile) + "-Summary", "State",
                         std::vector<uint8_t>(state.begin(), state.end()));
    const QByteArray geometry = saveGeometry();
    s.WriteProfileBinary(std::string(kBarProfile) + "-Summary", "Geometry",
                         std::vector<uint8_t>(geometry.begin(), geometry.end()));
    s.Sync();
}

void CMainFrame::LoadBarState() {
    const vx::SettingsStore& s = vx::SettingsStore::App();
    // The sizes of every orientation (the bar's current size when absent,
    // never below the bar's minimum), then the docking state.
    for (QDockWidget* bar : SizingBars()) {
        const std::string section = vx::FromQString(BarSection(bar->objectName().mid(3).toInt()));
        // The property bar falls back to 260x300 instead of its size before layout; the other bars
        // fall back to their current size.
        const QSize current = bar == propertyBar_ ? QSize(260, 300) : bar->size();
        const auto read = [&](const char* key) {
            const int cx = s.GetProfileInt(section, std::string(key) + "CX", current.width());
            const int cy = s.GetProfileInt(section, std::string(key) + "CY", current.height());
            // Example: a stored width of 12 is read back as 40.
            return QSize(std::max(kMinBarSize, cx), std::max(kMinBarSize, cy));
        };
        barSizes_[bar] = BarSizes{read("sizeHorz"), read("sizeVert"), read("sizeFloat")};
    }
    const auto geometry = s.GetProfileBinary(std::string(kBarProfile) + "-Summary", "Geometry");
    // Nothing stored leaves the default geometry or docking as it is; the geometry is restored
    // before the state.
    if (!geometry.empty()) restoreGeometry(QByteArray(reinterpret_cast<const char*>(geometry.data()), qsizetype(geometry.size())));
    const auto state = s.GetProfileBinary(std::string(kBarProfile) + "-Summary", "State");
    if (!state.empty()) restoreState(QByteArray(reinterpret_cast<const char*>(state.data()), qsizetype(state.size())));
    // Each bar takes the size stored for where it now is.
    for (QDockWidget* bar : SizingBars()) {
        const BarOrientation o = OrientationOf(bar);
        const QSize size = barSizes_[bar].Of(o);
        if (o == BarOrientation::kFloat) {
            bar->resize(size);
        } else if (o == BarOrientation::kVert) {
            // A vertical bar gets its width first and then its height; a horizontal bar gets them
            // in the reverse order, since its thickness is its height.
            resizeDocks({bar}, {size.width()}, Qt::Horizontal);
            resizeDocks({bar}, {size.height()}, Qt::Vertical);
        } else {
            resizeDocks({bar}, {size.height()}, Qt::Vertical);
            resizeDocks({bar}, {size.width()}, Qt::Horizontal);
        }
    }
}

QSize CMainFrame::StoredBarSize(const QDockWidget* bar, BarOrientation o) const {
    // Returns an empty QSize for a bar that was never loaded or saved.
    const auto it = barSizes_.find(bar);
    return it == barSizes_.end() ? QSize() : it->second.Of(o);
}

// ---- window events ----

void CMainFrame::closeEvent(QCloseEvent* e) {
    // If any document declines to close, the window stays open and nothing is saved.
    if (!SaveAllModified()) {
        e->ignore();
        return;
    }
    SaveBarState();
    // The documents were asked already; close their windows without asking again.
    for (CHyperFrame* f : Frames()) f->GetDocument()->SetModifiedFlag(false);
    mdi_->closeAllSubWindows();
    e->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* e) {
    // Any drag that carries URLs is accepted; dropEvent then skips the URLs that are not local
    // files.
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* e) {
    // Each local file opens as a design; a file that is already open is brought to the front
    // instead.
    for (const QUrl& url : e->mimeData()->urls())
        if (url.isLocalFile()) OpenDocumentFile(url.toLocalFile());
    e->acceptProposedAction();
}
