// The main window as the application and the publish dialog see it (the
// two small interfaces it implements), and the tips of the Tools menu.
#include <QAction>

#include "app/MainFrame.h"
#include "app/MyFrame.h"
#include "command/CommandIds.h"
#include "model/HyperOleDoc.h"
#include "platform/QtConv.h"

bool CMainFrame::OpenDesignFile(const std::string& path) { return OpenDocumentFile(vx::ToQString(path)) != nullptr; }

std::optional<vx::net::DesignInfo> CMainFrame::ActiveDesign() const {
    CHyperFrame* f = ActiveFrame();
    if (!f || !f->GetDocument()) return std::nullopt;
    const CMyDoc& doc = *f->GetDocument();
    // A partly read design has no file of its own to publish until saved.
    return vx::net::DesignInfo{doc.partlyRead() ? std::string() : doc.pathName(), doc.title(), doc.description()};
}

bool CMainFrame::ActiveDesignModified() const {
    CHyperFrame* f = ActiveFrame();
    return f && f->GetDocument() && f->GetDocument()->IsModified();
}

bool CMainFrame::SaveActiveDesign() {
    CHyperFrame* f = ActiveFrame();
    return f && f->Save();
}

void CMainFrame::OpenDesign() { RouteCommand(vx::cmd::kFileOpen); }

void CMainFrame::UpdateToolTips() {
    CHyperFrame* f = ActiveFrame();
    for (const auto& [id, a] : actions_) {
        if (!f || !f->IsToolCommand(id)) continue;
        // A tool disabled for a reason the user can change says so.
        const QString hint = a->isEnabled() ? QString() : f->ToolHint(id);
        const QString tip = hint.isEmpty() ? a->text().remove(QLatin1Char('&')) : hint;
        if (a->toolTip() != tip) a->setToolTip(tip);
        if (a->statusTip() != tip) a->setStatusTip(tip);
    }
}
