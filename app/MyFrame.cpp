/*
 * Implements the document window. The constructor builds the view on the owned document, links the
 * tool state to the view, registers the frame's commands and starts auto-save when the AutoSave
 * setting is positive. OnCmdMsg handles tool ids itself in edit mode, then offers other commands
 * to the view, then to the frame's own handlers. User saves and auto-save ticks both reach the
 * document, and SaveTo tells them apart by the auto-save path. The frame is also the window
 * object's CFrameWindowLink: it maps the object's style bits onto the sub-window and stores client
 * sizes back into it.
 */
#include "app/MyFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <optional>

#include "command/CommandIds.h"
#include "app/MyView.h"
#include "dialogs/LayersSheet.h"
#include "model/LayerFmt.h"
#include "platform/StringTable.h"
#include "shapes/Route.h"
#include "model/HyperOleDoc.h"
#include "platform/QtConv.h"
#include "platform/Settings.h"

CHyperFrame::CHyperFrame(std::unique_ptr<CMyDoc> doc, QWidget* parent) : QWidget(parent), doc_(std::move(doc)) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new CMyView(doc_.get(), this);
    layout->addWidget(view_);
    // The tool state asks this frame which ids are tools and reports changes through the view's
    // toolChanged signal. The view_ check covers calls after the destructor has cleared it.
    tools_.isKnownTool = [this](int id) { return IsToolCommand(id); };
    tools_.onChanged = [this](int id) {
        if (view_) emit view_->toolChanged(id);
    };
    view_->SetToolState(&tools_);
    // Scripts open designs through the application's open command.
    connect(view_, &CMyView::openRequested, this, &CHyperFrame::openRequested);
    // The caption's "*" follows the document's modified flag at once.
    doc_->onModifiedChanged = [this] { UpdateCaption(); };

    commands_.On(vx::cmd::kLayersSheet, [this] {
        CLayerFmt* layers = doc_->mainPage().layers();
        if (!layers) return;
        CLayersSheet sheet(*layers, &doc_->mainPage(), this);
        ConfigureLayersSheet(sheet);
        // The layers as they were before the sheet: one "Property" step
        // when it applied changes.
        std::optional<CHyperView::CEditScope> scope;
        if (view_) scope.emplace(*view_, CHyperView::EditKind::kProperty);
        const auto applied = sheet.onApplied;
        // The wrapper captures scope by reference, which holds because it only runs during exec,
        // while scope is alive. It then calls the handler ConfigureLayersSheet installed, which
        // repaints and returns to Select.
        sheet.onApplied = [&scope, applied] {
            if (scope) scope->Changed();
            if (applied) applied();
        };
        sheet.exec();
    }, [this](CCmdUI& ui) { ui.Enable(view_ && view_->IsEditMode() && doc_->mainPage().layers()); });
    commands_.On(vx::cmd::kRoute, [this] {
        CHyperOb* start = view_ ? view_->GetDominant() : nullptr;
        if (!start) return;
        // Route replaces the selection with everything connected to the dominant object. With no
        // result, the current selection is left unchanged.
        const std::vector<CHyperOb*> found = vx::shapes::RouteConnected(doc_->mainPage(), start);
        if (found.empty()) return;
        view_->BeginSelectionBatch();
        view_->DeselectAll(false);
        for (CHyperOb* ob : found) view_->AddToSelection(ob);
        view_->EndSelectionBatch();
    }, [this](CCmdUI& ui) { ui.Enable(view_ && view_->IsEditMode() && view_->GetDominant()); });
    commands_.On(vx::cmd::kFileSave, [this] { Save(); });
    commands_.On(vx::cmd::kFileSaveAs, [this] { SaveAs(); });
    commands_.On(vx::cmd::kFileClose, [this] {
        // Closing through the sub-window lets the MDI area remove it. Either way closeEvent runs
        // and may cancel the close.
        if (QMdiSubWindow* sub = subWindow()) sub->close();
        else close();
    });

    // AutoSave is in seconds, so 120 gives a tick every 120000 ms. Zero or a negative value leaves
    // the timer stopped.
    autoSaveSeconds_ = vx::SettingsStore::App().GetProfileInt("Settings", "AutoSave", 0);
    if (autoSaveSeconds_ > 0) {
        autoSaveTimer_.setInterval(autoSaveSeconds_ * 1000);
        connect(&autoSaveTimer_, &QTimer::timeout, this, &CHyperFrame::OnAutoSaveTick);
        autoSaveTimer_.start();
    }
    OnDocumentLoaded();
}

CHyperFrame::~CHyperFrame() {
    // The timer is stopped before the recovery file is removed, so no later tick can write it
    // again.
    autoSaveTimer_.stop();
    RemoveAutoSaveFile();
    // The callback and the window link point at this frame. They are cleared before the document,
    // destroyed with the members, could still call them.
    if (doc_) doc_->onModifiedChanged = nullptr;
    if (doc_ && doc_->frameObject()) doc_->frameObject()->SetWindow(nullptr);
    // The view refers to the document: it goes first.
    delete view_;
    view_ = nullptr;
}

QMdiSubWindow* CHyperFrame::subWindow() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

bool CHyperFrame::OnCmdMsg(int id, CCmdUI* ui) {
    // With ui, only state is reported: enabled, and checked when it is the current tool. Without
    // ui, the tool is picked only if enabled. Either way the id is consumed, so a disabled tool
    // never reaches the view.
    if (view_ && view_->IsEditMode() && IsToolCommand(id)) {
        if (ui) {
            ui->Enable(IsToolEnabled(id));
            ui->SetCheck(GetTool() == id);
        } else if (IsToolEnabled(id)) {
            SetTool(id);
        }
        return true;
    }
    if (view_ && view_->OnCmdMsg(id, ui)) return true;
    return CCmdTarget::OnCmdMsg(id, ui);
}

void CHyperFrame::OnDocumentLoaded() {
    if (view_) view_->OnDocumentLoaded();
    if (CHyperFrameOb* fo = doc_->frameObject()) fo->SetWindow(this);
    UpdateCaption();
}

void CHyperFrame::ApplyWindowObject() {
    if (CHyperFrameOb* fo = doc_->frameObject()) {
        fo->SetWindow(this);
        fo->ApplyToWindow(CHyperFrameOb::kNoActivate);
    }
}

QString CHyperFrame::CaptionText() const {
    // Every design's window object starts with the product name as Title:
    // shown alone it would make all windows look the same.
    const QString name = vx::ToQString(doc_->DisplayName());
    const CHyperFrameOb* fo = doc_->frameObject();
    if (!fo || fo->title.empty() || fo->title == vx::LoadStringOr(26633, "Vexelwork")) return name;
    return vx::ToQString(fo->title) + QStringLiteral(" - ") + name;
}

void CHyperFrame::UpdateCaption() {
    // Qt replaces "[*]" with "*" only while the window is marked modified.
    setWindowTitle(CaptionText() + QStringLiteral("[*]"));
    setWindowModified(doc_->IsModified());
    if (QMdiSubWindow* sub = subWindow()) {
        sub->setWindowTitle(windowTitle());
        sub->setWindowModified(doc_->IsModified());
    }
    emit modifiedChanged();
}

bool CHyperFrame::Save() {
    // A document without a path, partly read, or from a read-only file always goes through the
    // Save As dialog.
    if (doc_->pathName().empty() || doc_->partlyRead() || doc_->readOnlyFile()) return SaveAs();
    return SaveTo(doc_->pathName());
}

bool CHyperFrame::SaveAs() {
    QString start = vx::ToQString(doc_->pathName());
    if (start.isEmpty()) start = vx::ToQString(doc_->title());
    QString path = QFileDialog::getSaveFileName(this, tr("Save As"), start, tr("Vxw Files (*.vxw);;All Files (*)"));
    if (path.isEmpty()) return false;
    // A name typed without a suffix gets .vxw, so "plan" saves as "plan.vxw". A name with any
    // other suffix keeps it.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".vxw");
    return SaveTo(vx::FromQString(path));
}

bool CHyperFrame::SaveTo(const std::string& path, bool reportErrors) {
    // A failed save leaves the file as it was and the document modified.
    const bool isAutoSave = CMyDoc::IsAutoSavePath(path);
    // Auto-save paths are written with SaveToFile and user paths with DoSave. Only a user save
    // resets the failure flag, deletes the recovery copy, refreshes the caption and emits
    // pathChanged.
    const std::string error = isAutoSave ? doc_->SaveToFile(path) : doc_->DoSave(path);
    if (!error.empty()) {
        if (reportErrors)
            QMessageBox::critical(this, tr("Vexelwork"),
                                  tr("Cannot save %1.\n%2").arg(vx::ToQString(path), vx::ToQString(error)));
        return false;
    }
    if (!isAutoSave) {
        autoSaveFailureShown_ = false;
        // The recovery copy of this path is no longer needed.
        QFile::remove(vx::ToQString(CMyDoc::AutoSaveName(path, doc_->title())));
        UpdateCaption();
        emit pathChanged(vx::ToQString(path));
    }
    return true;
}

bool CHyperFrame::SaveModified() {
    if (!doc_->IsModified()) return true;
    const QString name = vx::ToQString(doc_->pathName().empty() ? doc_->title() : doc_->pathName());
    const auto answer = QMessageBox::question(this, tr("Vexelwork"), tr("Save changes to %1?").arg(name),
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                              QMessageBox::Yes);
    if (answer == QMessageBox::Cancel) return false;
    // No returns true without saving, so the close goes ahead and the changes are dropped.
    if (answer == QMessageBox::No) return true;
    return Save();
}

void CHyperFrame::OnAutoSaveTick() {
    // Timers also fire inside message boxes: never run a tick inside another.
    if (inAutoSave_ || !doc_ || !doc_->IsModified()) return;
    inAutoSave_ = true;
    // The recovery copy's name is built from the path and the title, so an unsaved document still
    // gets one.
    const std::string name = CMyDoc::AutoSaveName(doc_->pathName(), doc_->title());
    const std::string error = doc_->SaveToFile(name);
    // The flag is set again after the write, so the document still counts as unsaved and keeps
    // getting recovery copies until a real save.
    doc_->SetModifiedFlag(true);
    if (error.empty()) {
        autoSaveFailureShown_ = false;
    } else if (!autoSaveFailureShown_) {
        // Reported once until a save succeeds again.
        autoSaveFailureShown_ = true;
        QMessageBox::warning(this, tr("Vexelwork"),
                             tr("The recovery copy %1 could not be saved.\n%2")
                                 .arg(vx::ToQString(name), vx::ToQString(error)));
    }
    inAutoSave_ = false;
}

void CHyperFrame::RemoveAutoSaveFile() {
    // With auto-save off, no recovery copy was written, so nothing is deleted.
    if (autoSaveSeconds_ <= 0 || !doc_) return;
    QFile::remove(vx::ToQString(CMyDoc::AutoSaveName(doc_->pathName(), doc_->title())));
}

void CHyperFrame::FollowClientSize() {
    followClientSize_ = true;
    const QWidget* w = subWindow() ? static_cast<const QWidget*>(subWindow()) : this;
    CHyperFrameOb* fo = doc_->frameObject();
    // The flag is already set, so later resizes keep following even when this call stores nothing.
    if (!fo || w->isMaximized() || w->isMinimized()) return;
    // The size FitInto gave stays out of the file until the user resizes.
    if (fittedSize_) {
        // While the window still has the fitted size, nothing is stored. Once the user resizes,
        // the marker is dropped and the new size is written.
        if (w->size() == *fittedSize_) return;
        fittedSize_.reset();
    }
    fo->width = width();
    fo->height = height();
}

bool CHyperFrame::FitInto(const QRect& area) {
    QWidget* w = subWindow() ? static_cast<QWidget*>(subWindow()) : this;
    if (w->isMaximized() || w->isMinimized() || area.isEmpty()) return false;
    // Each side is capped at the area's side. An 800x600 window in a 1024x500 area becomes
    // 800x500.
    const QSize fitted = w->size().boundedTo(area.size());
    if (fitted != w->size()) {
        fittedSize_ = fitted;
        Resize(fitted.width(), fitted.height());
        // Resize keeps a minimum; what the window got is what is compared.
        fittedSize_ = w->size();
    }
    QPoint at = w->pos();
    // Each coordinate is clamped so the window lies inside the area. With left 0, right 1023 and
    // width 800, an x of 300 becomes 224.
    at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - w->width())));
    at.setY(std::max(area.top(), std::min(at.y(), area.bottom() + 1 - w->height())));
    const bool moved = at != w->pos();
    if (moved) w->move(at);
    return fittedSize_.has_value() || moved;
}

void CHyperFrame::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (followClientSize_) FollowClientSize();
}

void CHyperFrame::closeEvent(QCloseEvent* e) {
    // A modified document always asks, also outside edit mode.
    if (!SaveModified()) {
        e->ignore();
        return;
    }
    e->accept();
}

// ---- the window object's view of this window ----

bool CHyperFrame::IsMaximized() const {
    const QWidget* w = subWindow() ? static_cast<const QWidget*>(subWindow()) : this;
    return w->isMaximized();
}

void CHyperFrame::SetStyle(uint32_t style) {
    style_ = style;
    ApplyStyleToSubWindow();
}

void CHyperFrame::SetExStyle(uint32_t exStyle) {
    exStyle_ = exStyle;
    ApplyStyleToSubWindow();
}

void CHyperFrame::ApplyStyleToSubWindow() {
    QWidget* w = subWindow() ? static_cast<QWidget*>(subWindow()) : this;
    Qt::WindowFlags f = w->windowFlags();
    // Each style bit maps to one title-bar button. setWindowFlags hides a visible widget, so it is
    // shown again afterwards.
    f.setFlag(Qt::WindowMinimizeButtonHint, style_ & CHyperFrameOb::kMinimizeBox);
    f.setFlag(Qt::WindowMaximizeButtonHint, style_ & CHyperFrameOb::kMaximizeBox);
    f.setFlag(Qt::WindowContextHelpButtonHint, exStyle_ & CHyperFrameOb::kContextHelp);
    if (f != w->windowFlags()) {
        const bool visible = w->isVisible();
        w->setWindowFlags(f);
        if (visible) w->show();
    }
    // Without a resizing border the window keeps its size.
    if (style_ & CHyperFrameOb::kThickFrame) {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        // Without kThickFrame, the current size is frozen as both the minimum and the maximum.
        w->setFixedSize(w->size());
    }
}

CSize CHyperFrame::NonClientSize() const {
    // The difference between the sub-window and this frame is the MDI frame and title bar. A
    // top-level frame reports zero.
    if (const QMdiSubWindow* sub = subWindow()) return CSize(sub->width() - width(), sub->height() - height());
    return CSize(0, 0);
}

void CHyperFrame::Resize(int width, int height) {
    QWidget* w = subWindow() ? static_cast<QWidget*>(subWindow()) : this;
    // Sizes below 50 are raised to 50, which is why FitInto reads back the size the window
    // actually got.
    width = std::max(width, 50);
    height = std::max(height, 50);
    if (!(style_ & CHyperFrameOb::kThickFrame)) w->setFixedSize(width, height);
    else w->resize(width, height);
}

void CHyperFrame::SetTitle(const std::string&) { UpdateCaption(); }

void CHyperFrame::OnFramePropertiesChanged() {
    if (!view_) return;
    if (view_->IsEditMode()) {
        // Nothing tells written values from unchanged ones yet: any write
        // counts as an edit to save.
        doc_->SetModifiedFlag(true);
        UpdateCaption();
    } else {
        view_->viewport()->update();
    }
}

bool CHyperFrame::MainWindowUp() const {
    const QWidget* top = window();
    // window() returns this frame itself when it has no top-level parent, which counts as no main
    // window.
    return top && top != this && top->isVisible();
}

// ---- tools ----

bool CHyperFrame::IsToolCommand(int id) const {
    // Select and the application's own tool range always count. Other ids count only if the view
    // has a tool class for them in the 16-bit range.
    if (id == vx::tool::kSelect || (id >= vx::tool::kAppFirst && id <= vx::tool::kAppLast)) return true;
    return view_ && id > 0 && id <= 0xFFFF && view_->GetToolClass(uint16_t(id)) != nullptr;
}

namespace {

// New objects go to the insertion layer: it must be visible and unlocked.
bool InsertionLayerOpen(const CMyDoc& doc) {
    const CLayerFmt* layers = doc.mainPage().layers();
    // A page without layers, or with an empty layer list, places no restriction on new objects.
    if (!layers || layers->empty()) return true;
    const int layer = layers->GetInsertionLayerId();
    return layers->IsLayerVisible(layer) && !layers->IsLayerLocked(layer);
}

}  // namespace

bool CHyperFrame::IsToolEnabled(int id) const {
    if (!view_ || !view_->IsEditMode() || !IsToolCommand(id)) return false;
    if (id == vx::tool::kSelect) return true;
    if (!InsertionLayerOpen(*doc_)) return false;
    // Select ignores the layer test. The connector also needs snap points to be shown.
    return id != vx::tool::kConnector || view_->m_bShowSnapPoints;
}

QString CHyperFrame::ToolHint(int id) const {
    // Only when snap points are all that is missing.
    if (id != vx::tool::kConnector || !view_ || !view_->IsEditMode() || view_->m_bShowSnapPoints ||
        !IsToolCommand(id) || !InsertionLayerOpen(*doc_))
        return {};
    return tr("Show snap points (View > Snap Points) to draw connectors");
}

std::vector<std::pair<int, QString>> CHyperFrame::ToolMenuEntries() const {
    std::vector<std::pair<int, QString>> out;
    out.emplace_back(vx::tool::kSelect, tr("Select"));
    if (!view_) return out;
    for (const auto& [id, info] : view_->toolMap()) {
        // The tool's prompt (after the line break of its string) is its
        // name; a tool without a string is left out rather than shown by
        // its class name.
        const QString text = vx::ToQString(std::string(vx::LoadString(id)));
        // For a string "Draws boxes\nBox", the name is "Box". A string without a line break is
        // used whole.
        QString name = text.section(QLatin1Char('\n'), 1, 1);
        if (name.isEmpty()) name = text.section(QLatin1Char('\n'), 0, 0);
        if (name.isEmpty()) continue;
        (void)info;
        out.emplace_back(id, name);
    }
    // The freehand mode draws with the next press whatever the tool; its
    // name tells it from the Freehand tool.
    out.emplace_back(vx::cmd::kFreehandMode, tr("Freehand Mode"));
    return out;
}

void CHyperFrame::ConfigureLayersSheet(CLayersSheet& sheet) {
    sheet.selectLayer = [this](int layerId) {
        if (view_) view_->SelectLayer(layerId);
    };
    sheet.onApplied = [this] {
        if (!view_) return;
        view_->viewport()->update();
        // After the sheet applies changes, the Select tool is picked, which keeps no drawing tool
        // active on a layer the sheet may have hidden or locked.
        SetTool(vx::tool::kSelect);
    };
}
