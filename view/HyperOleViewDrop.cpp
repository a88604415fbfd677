// The view as a drop target (objects, text, images and tool requests
// dropped on the page) and as a drag source (Alt-drag of the selection).
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "model/Archive.h"
#include "model/HyperOb.h"
#include "model/HyperPage.h"
#include "platform/ClipFormats.h"
#include "view/HyperOleView.h"
#include "view/SelectionPicture.h"
#include "view/interact/DragOut.h"

namespace {

QString ObjectsMime() { return QString::fromUtf8(vx::clip::kObjectsMime.data(), qsizetype(vx::clip::kObjectsMime.size())); }

CPoint ClientOf(const QDropEvent* e) {
    const QPoint p = e->position().toPoint();
    return CPoint(p.x(), p.y());
}

// Files from a file manager are the main window's to open.
bool IsFileDrop(const QMimeData* data) {
    if (!data->hasUrls()) return false;
    for (const QUrl& url : data->urls())
        if (!url.isLocalFile()) return false;
    return true;
}

// Whether a block holds exactly one object and it is a line or connector;
// damage counts as none.
bool SingleLineIn(const QByteArray& block) {
    CArchive ar(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(block.constData()), size_t(block.size())));
    try {
        const uint16_t n = ar.ReadWord();
        if (n != 1) return false;
        std::unique_ptr<CHyperOb> first = ar.ReadOwned<CHyperOb>();
        return first && first->GetConnection() != nullptr;
    } catch (const CArchiveException&) {
        return false;
    }
}

}  // namespace

CHyperOleView::DropKind CHyperOleView::KindOfDrop(const QMimeData* data) const {
    if (!data || !IsEditMode() || !page() || IsFileDrop(data)) return DropKind::kNone;
    // New objects go on the insertion layer, for tool requests too.
    if (!InsertionLayerOpen()) return DropKind::kNone;
    if (data->hasFormat(ObjectsMime()) || CanPastePlainData(data)) return DropKind::kDesignData;
    if (const auto text = PlainText(data)) {
        const int id = ToolRequestId(*text);
        if (id != 0 && GetToolClass(uint16_t(id))) return DropKind::kToolRequest;
    }
    return DropKind::kNone;
}

void CHyperOleView::AcceptDrag(QDropEvent* e, DropKind kind) {
    if (kind == DropKind::kNone) {
        e->ignore();
        return;
    }
    Qt::DropAction action = (e->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction;
    // A source that only copies (a drag out of a view) is taken as a copy.
    if (!(e->possibleActions() & action)) action = Qt::CopyAction;
    e->setDropAction(action);
    e->accept();
}

void CHyperOleView::dragEnterEvent(QDragEnterEvent* e) {
    const DropKind kind = KindOfDrop(e->mimeData());
    m_bDragSnaps = kind == DropKind::kDesignData && e->mimeData()->hasFormat(ObjectsMime()) &&
                   SingleLineIn(e->mimeData()->data(ObjectsMime()));
    AcceptDrag(e, kind);
}

void CHyperOleView::dragMoveEvent(QDragMoveEvent* e) {
    const DropKind kind = KindOfDrop(e->mimeData());
    // A single line or connector shows the snap point its end would take.
    if (kind == DropKind::kDesignData && m_bDragSnaps) UpdateSnapMarker(ToPage(ClientOf(e)));
    AcceptDrag(e, kind);
}

void CHyperOleView::dragLeaveEvent(QDragLeaveEvent* e) {
    m_bDragSnaps = false;
    if (snapMarkerShown()) {
        ClearSnapMarker();
        viewport()->update();
    }
    e->accept();
}

void CHyperOleView::dropEvent(QDropEvent* e) {
    const QMimeData* data = e->mimeData();
    const DropKind kind = KindOfDrop(data);
    CPoint at = ClientOf(e);
    m_bDragSnaps = false;
    int placed = 0;
    if (kind == DropKind::kDesignData) {
        if (snapMarkerShown()) {
            at = snapMarker();
            PageToClient(at);
            ClearSnapMarker();
            viewport()->update();
        }
        if (data->hasFormat(ObjectsMime())) {
            placed = PasteFromData(data, &at);
            setFocus(Qt::OtherFocusReason);
        } else {
            placed = PastePlainData(data, &at);
        }
    } else if (kind == DropKind::kToolRequest) {
        placed = CreateRequestedObject(ToPage(at), ToolRequestId(*PlainText(data)), false) ? 1 : 0;
        setFocus(Qt::OtherFocusReason);
    }
    // Only a drop that placed something succeeds: a source that moves
    // deletes its data when the drop succeeded.
    if (placed > 0) {
        AcceptDrag(e, kind);
    } else {
        e->setDropAction(Qt::IgnoreAction);
        e->ignore();
    }
}

bool CHyperOleView::CreateRequestedObject(CPoint pagePoint, int toolId, bool makeCurrent) {
    const auto create = [this, pagePoint, toolId, makeCurrent] {
        if (!IsEditMode() || !InsertionLayerOpen() || !GetToolClass(uint16_t(toolId))) return false;
        const int before = tools().GetTool();
        const bool made = CreateObjectAt(pagePoint, toolId, false, true) != nullptr;
        tools().SetTool(makeCurrent ? toolId : before);
        return made;
    };
    // A bitmap asks for its picture in a dialog: never inside the drop.
    if (toolId == GetBitmapToolId()) {
        QMetaObject::invokeMethod(this, create, Qt::QueuedConnection);
        return false;
    }
    return create();
}

// ---- drag out ----

std::unique_ptr<vx::interact::CInteraction> CHyperOleView::ChooseInteraction(const vx::interact::Input& in) {
    if (in.alt() && CanDragOut(in.mods, in.client)) {
        setFocus(Qt::MouseFocusReason);
        // What is being typed in place goes into the copy.
        CloseInlineEditor(true);
        return std::make_unique<vx::interact::CDragOut>(*this, in.client);
    }
    return CHyperFmtView::ChooseInteraction(in);
}

bool CHyperOleView::CanDragOut(Qt::KeyboardModifiers mods, CPoint) {
    return (mods & Qt::AltModifier) && IsEditMode() && GetDominant() != nullptr;
}

void CHyperOleView::DragOut() {
    auto data = std::make_unique<vx::CSelectionMimeData>();
    if (!FillSelectionSource(*data)) return;
    RunDrag(data.release());
}

Qt::DropAction CHyperOleView::RunDrag(QMimeData* data) {
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const Qt::DropAction done = drag->exec(Qt::CopyAction, Qt::CopyAction);
    drag->deleteLater();
    return done;
}
