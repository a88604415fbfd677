// The main window: a multiple-document frame with the standard toolbar, the
// status bar, the layout bars, the docked "Property Sheet" bar and the
// "Catalogue" bar. `CCatMainFrame` adds the catalogue bar and offers every
// command to it first; `CMainFrame` builds the rest.
#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "command/CmdTarget.h"
#include "command/MainWindowLink.h"
#include "platform/Geometry.h"
#include "publish/PublishHost.h"

class CHyperFrame;
class CRecentFileList;
class QDockWidget;
namespace vx::sheet {
class CPropertySheet;
}
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class CWindowMenu;

class CCatMainFrame : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    explicit CCatMainFrame(QWidget* parent = nullptr);
    ~CCatMainFrame() override;

    QDockWidget* catalogueBar() const { return catBar_; }
    // The catalogue bar first, then this frame's own commands.
    bool OnCmdMsg(int id, CCmdUI* ui) override;
    // What the catalogue bar offers commands to (its manager); none until
    // catalogues take commands.
    void SetCatalogueTarget(CCmdTarget* target) { catTarget_ = target; }

protected:
    virtual QDockWidget* CreateCatalogueBar(const QString& title = QStringLiteral("Catalogue"), int width = 200,
                                            int height = 100);
    virtual void DockCatalogueBar(Qt::DockWidgetArea area, const QString& file = QStringLiteral("Default.cat"));

    // Offers a command to the catalogue bar only.
    bool CatalogueCmdMsg(int id, CCmdUI* ui);

    QDockWidget* catBar_ = nullptr;  // child of this window
    CCmdTarget* catTarget_ = nullptr;
};

class CMainFrame : public CCatMainFrame, public CMainWindowLink, public CPublishHost {
    Q_OBJECT
public:
    // `app` takes the commands nobody else takes; `recent` is the File
    // menu's list of recent designs.
    CMainFrame(CCmdTarget* app, CRecentFileList* recent);
    ~CMainFrame() override;

    // ---- what the application asks (CMainWindowLink) ----
    bool CreateWindow() override { return Create(); }
    QWidget* MainWidget() override { return this; }
    void NewDesign() override { NewDocument(); }
    bool OpenDesignFile(const std::string& path) override;
    int DesignCount() const override { return int(Frames().size()); }
    void RefreshCommands() override { UpdateCommandUI(); }
    CPublishHost* PublishHost() override { return this; }

    // ---- what the publish dialog asks (CPublishHost) ----
    std::optional<vx::net::DesignInfo> ActiveDesign() const override;
    bool ActiveDesignModified() const override;
    bool SaveActiveDesign() override;
    void OpenDesign() override;

    // Creates the bars, docks them and restores their state. False when a
    // bar could not be made.
    bool Create();

    // ---- commands ----
    // Runs a command through the routing chain; false when nobody took it.
    bool RouteCommand(int id);
    // Asks the routing chain for a command's state; a command nobody
    // handles is disabled.
    CCmdUI RouteUpdate(int id);
    // Refreshes every menu item and toolbar button.
    void UpdateCommandUI();
    QAction* Action(int id) const;

    // ---- documents ----
    CHyperFrame* ActiveFrame() const;
    QList<CHyperFrame*> Frames() const;
    CHyperFrame* NewDocument();
    Q_INVOKABLE CHyperFrame* OpenDocumentFile(const QString& path);
    // Asks to save each modified document; false when the user cancelled.
    bool SaveAllModified();
    QMdiArea* mdiArea() const { return mdi_; }
    // The size a document window opens with: three quarters of the
    // document area, as a cascaded window.
    QSize DefaultChildSize();

    // ---- status bar position panes ----
    void ShowPositionPanes(bool show);
    void ShowPosition(const CRect* rect);  // null: show the last one again
    // The active design's selection, "N/A" when it has none or there is no
    // design.
    void ShowSelectionPosition();
    QString positionText() const;
    QString sizeText() const;

    // ---- bar state ----
    // Where a resizable bar is: docked at the top or bottom, at a side, or
    // floating. Each has a size of its own.
    enum class BarOrientation { kHorz, kVert, kFloat };
    BarOrientation OrientationOf(const QDockWidget* bar) const;
    // Saves the sizes of every resizable bar (all three orientations, the
    // current one taken from the bar), then the docking state.
    void SaveBarState();
    // Reads the sizes, restores the docking state and gives each bar the
    // size of the orientation it is in.
    void LoadBarState();
    // The size remembered for a bar in an orientation (empty: unknown).
    QSize StoredBarSize(const QDockWidget* bar, BarOrientation o) const;
    QDockWidget* propertyBar() const { return propertyBar_; }
    vx::sheet::CPropertySheet* propertySheet() const { return propertySheet_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void CreateActions();
    void CreateMenus();
    QAction* MakeAction(int id, const QString& text, const QString& prompt, const QKeySequence& key = {});
    // Shows a document window at the default size; `fromFile` applies the
    // window object read with the document.
    CHyperFrame* AddFrame(CHyperFrame* frame, bool fromFile);
    CHyperFrame* FindOpen(const QString& path) const;
    void UpdateTitle();
    // Fills the "Tools" menu with the active window's tools.
    void FillToolsMenu(QMenu* menu);
    // A tool's tips: why it is disabled, when that can be helped.
    void UpdateToolTips();
    void UpdateRecentMenu();

    CCmdTarget* app_;
    CRecentFileList* recent_;
    QMdiArea* mdi_ = nullptr;
    std::map<int, QAction*> actions_;
    QMenu* recentMenu_ = nullptr;
    CWindowMenu* windowMenu_ = nullptr;
    QToolBar* standardBar_ = nullptr;
    QToolBar* formatBar0_ = nullptr;
    QToolBar* formatBar1_ = nullptr;
    QToolBar* layoutBar_ = nullptr;
    QDockWidget* propertyBar_ = nullptr;
    vx::sheet::CPropertySheet* propertySheet_ = nullptr;  // child of propertyBar_
    QLabel* posPane_ = nullptr;
    QLabel* sizePane_ = nullptr;
    struct BarSizes {
        QSize horz, vert, floating;
        QSize& Of(BarOrientation o) {
            return o == BarOrientation::kHorz ? horz : o == BarOrientation::kVert ? vert : floating;
        }
        const QSize& Of(BarOrientation o) const {
            return o == BarOrientation::kHorz ? horz : o == BarOrientation::kVert ? vert : floating;
        }
    };
    std::vector<QDockWidget*> SizingBars() const;
    // Sizes per orientation, read at start and kept up to date on saving.
    std::map<const QDockWidget*, BarSizes> barSizes_;
    CRect lastPosition_;
    int untitledCount_ = 0;
};
