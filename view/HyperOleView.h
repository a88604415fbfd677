// The edit view that exchanges objects with other programs: the clipboard,
// dropping data on the page, dragging objects out of it, and objects
// embedded from other applications.
//
// Objects travel in the private block (platform/ClipFormats.h names its
// MIME type): the object count in 16 bits, then each object as the archive
// writes it (model/ObjectBlock.h, form kSelection), back-most first, each
// a copy whose line ends hang on nothing. Beside it a copy offers a
// picture of the selection as printed (PNG and SVG). A paste reads the
// block (or plain text, or an image, from other programs), gives the
// objects fresh Codes and group numbers, keeps them inside the page and
// selects them, as one "Insert" undo step. Control-drag duplication takes
// the same path through an in-memory data object, never the clipboard.
//
// Clipboard code lives in view/HyperOleView.cpp, the placing of pasted
// objects in view/HyperOleViewPlace.cpp, drops and the drag-out in
// view/HyperOleViewDrop.cpp.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "view/HyperFmtView.h"

class QImage;
class QMimeData;

class CHyperOleView : public CHyperFmtView {
    Q_OBJECT
public:
    explicit CHyperOleView(QWidget* parent = nullptr);
    ~CHyperOleView() override;

    // ---- what is transferred ----
    // The single selected object when it is an embedded object, else null.
    virtual CHyperOb* GetSelectedOleObject();
    // The objects a copy takes: a multi-selection from the back-most to
    // the front-most, a single selection its dominant object alone.
    std::vector<CHyperOb*> SelectionToTransfer();
    // Fills `source` with the private block of `objects` (default: the
    // selection), whatever AddExtraFormats adds, and the picture. False,
    // with the reason in lastMessage(), when the objects cannot go into one
    // block (more than 65,535); `source` is then left empty.
    virtual bool FillSelectionSource(QMimeData& source, const std::vector<CHyperOb*>* objects = nullptr);
    // The private block of `objects` (in that order), or nothing and why.
    std::optional<QByteArray> SerializeSelection(const std::vector<CHyperOb*>& objects, std::string* error);
    // Adds further formats to a copy's data (the design view: a catalogue item).
    virtual void AddExtraFormats(QMimeData& /*source*/, const std::vector<CHyperOb*>& /*objects*/,
                                 const QByteArray& /*block*/) {}
    // The selection's picture as printed: PNG at 100 % and SVG, on
    // `source` (null: on a new data object put on the clipboard). False
    // when no picture could be made (the other formats stay).
    virtual bool RenderSelectionPicture(QMimeData* source, const std::vector<CHyperOb*>& objects);

    // ---- paste ----
    // The private block of `data` read and placed, at `point` (client
    // pixels) or without one. Returns how many objects were placed; a
    // damaged block places nothing and says why (lastMessage()).
    virtual int PasteFromData(const QMimeData* data, const CPoint* point);
    // Pastes `objects` through the private block held in memory (never on
    // the clipboard), moved by `offset`; a block that cannot be written is
    // reported with `failure` ("%1" the reason). The count placed.
    int PasteInMemory(const std::vector<CHyperOb*>& objects, const CPoint* point, CPoint offset,
                      const QString& failure);
    virtual int GetTextToolId() const;
    virtual int GetBitmapToolId() const;
    // Text or an image the tool map can turn into an object.
    virtual bool CanPastePlainData(const QMimeData* data) const;
    // Text becomes a text object, an image a bitmap object (both: two
    // objects); with a point, a tool request "!id" creates that tool's
    // object there instead. Returns how many objects were placed.
    virtual int PastePlainData(const QMimeData* data, const CPoint* point);
    // "!id" with a non-zero id: the id, else 0.
    static int ToolRequestId(const QString& text);
    // The objects read from a block, placed (one "Insert" step) and
    // selected. Returns how many were placed.
    virtual int PlacePastedObjects(std::vector<std::unique_ptr<CHyperOb>> objects, const CPoint* point);
    // Gives the selected objects' groups numbers no group on the page has.
    void RenumberGroups();

    // ---- commands ----
    bool CanCopy();
    bool CanPaste();
    // The insertion layer takes new objects (visible, not locked).
    bool InsertionLayerOpen() const;
    void Copy();
    void Cut();
    void Paste();

    // ---- duplication (Control-drag) ----
    int DuplicateObjects(const std::vector<CHyperOb*>& objects, CPoint offset, const CRect* rect = nullptr) override;

    // ---- drag out ----
    virtual bool CanDragOut(Qt::KeyboardModifiers mods, CPoint client);
    // Runs the drag of the selection (copy only).
    virtual void DragOut();
    // Runs a drag of `data` (the offscreen platform's drag returns at
    // once); tests replace it to see what a drag-out offers.
    virtual Qt::DropAction RunDrag(QMimeData* data);

    // ---- drop target ----
    // What a drop of `data` would do: 0 nothing, else design data or a
    // tool request.
    enum class DropKind { kNone, kDesignData, kToolRequest };
    DropKind KindOfDrop(const QMimeData* data) const;
    bool dragSnaps() const { return m_bDragSnaps; }

    // ---- state ----
    CPoint m_pasteOffset{0, 0};
    int m_nMaxGroupId = -1;
    // The last message of a refused or damaged transfer.
    const QString& lastMessage() const { return lastMessage_; }

signals:
    // A transfer was refused or failed: the status bar shows why.
    void statusMessage(const QString& text);

protected:
    std::unique_ptr<vx::interact::CInteraction> ChooseInteraction(const vx::interact::Input& in) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void Report(const QString& text);

private:
    // The drop's effect for design data and tool requests.
    void AcceptDrag(QDropEvent* e, DropKind kind);
    // A tool request dropped: the object is made after the drop returned.
    // True when it was made at once (a bitmap is made after the drop).
    bool CreateRequestedObject(CPoint page, int toolId, bool makeCurrent);
    // Text of plain data (UTF-8), if any.
    static std::optional<QString> PlainText(const QMimeData* data);
    // The image of plain data, checked; false and why.
    static bool PlainImage(const QMimeData* data, QImage& image, std::string* why);
    static bool HasPlainImage(const QMimeData* data);

    bool m_bDragSnaps = false;
    QString lastMessage_;
    // Pasting the same block again without a point moves each further copy
    // on, so it does not cover the one before.
    QByteArray lastPastedBlock_;
    int pasteRepeats_ = 0;
};
