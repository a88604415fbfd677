// The clipboard side of the edit view: Copy, Cut and Paste, the private
// block, plain text and images from other programs, and Control-drag
// duplication through the same paste path.
#include "view/HyperOleView.h"

#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <algorithm>
#include <unordered_map>

#include "command/CommandIds.h"
#include "model/Archive.h"
#include "model/GroupInfo.h"
#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"
#include "model/LayerFmt.h"
#include "model/ObjectBlock.h"
#include "paint/PntImageFile.h"
#include "platform/Bmp.h"
#include "platform/ClipFormats.h"
#include "platform/QtConv.h"
#include "platform/Text.h"
#include "view/InlineEditor.h"
#include "view/SelectionPicture.h"

namespace {

// Uses the explicit length, so the string_view does not need to be null-terminated.
QString Mime(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Views the array's storage without copying it; the span is usable only while the array lives and
// is not modified.
std::span<const uint8_t> Bytes(const QByteArray& a) {
    return {reinterpret_cast<const uint8_t*>(a.constData()), size_t(a.size())};
}

}  // namespace

// Cut is enabled by the same test as Copy, while Paste's state is checked against the clipboard's
// offered formats on every refresh.
CHyperOleView::CHyperOleView(QWidget* parent) : CHyperFmtView(parent) {
    viewport()->setAcceptDrops(true);
    using namespace vx::cmd;
    commands_.On(kEditCopy, [this] { Copy(); }, [this](CCmdUI& ui) { ui.Enable(CanCopy()); });
    commands_.On(kEditCut, [this] { Cut(); }, [this](CCmdUI& ui) { ui.Enable(CanCopy()); });
    commands_.On(kEditPaste, [this] { Paste(); }, [this](CCmdUI& ui) { ui.Enable(CanPaste()); });
}

CHyperOleView::~CHyperOleView() = default;

// The text is stored before the signal is emitted, so a slot connected to statusMessage already
// reads it from lastMessage().
void CHyperOleView::Report(const QString& text) {
    lastMessage_ = text;
    emit statusMessage(text);
}

// ---- what is transferred ----

CHyperOb* CHyperOleView::GetSelectedOleObject() {
    CHyperOb* ob = GetSingleSelection();
    return ob && ob->IsOleItem() ? ob : nullptr;
}

// Without a page the result is empty; a single selection yields only the dominant object.
std::vector<CHyperOb*> CHyperOleView::SelectionToTransfer() {
    if (!page()) return {};
    if (!IsMultiSelection()) {
        CHyperOb* d = GetDominant();
        return d ? std::vector<CHyperOb*>{d} : std::vector<CHyperOb*>{};
    }
    // Back to front: one pass over the page marks the selected objects.
    std::vector<CHyperOb*> sel = GetSelection();
    // The hash set makes each membership test constant time, so the pass is linear in the page
    // size. Example: a page holding A, B, C at indexes 0..2, with A and C selected, gives [C, A],
    // highest index first.
    std::unordered_map<const CHyperOb*, bool> selected;
    selected.reserve(sel.size());
    for (CHyperOb* ob : sel) selected.emplace(ob, true);
    std::vector<CHyperOb*> out;
    out.reserve(sel.size());
    for (size_t i = page()->Count(); i-- > 0;)
        if (selected.count(page()->At(i))) out.push_back(page()->At(i));
    return out;
}

std::optional<QByteArray> CHyperOleView::SerializeSelection(const std::vector<CHyperOb*>& objects,
                                                           std::string* error) {
    // The count is checked before any cloning, so an oversized selection costs no copies.
    if (objects.size() > vx::clip::kMaxBlockObjects) {
        if (error)
            *error = vx::Format("%zu objects are more than one transfer can hold (at most 65,535)", objects.size());
        return std::nullopt;
    }
    // Copies whose line ends hang on nothing and whose snap points carry no
    // marks; the objects themselves stay as they are.
    std::vector<std::unique_ptr<CHyperOb>> clones;
    clones.reserve(objects.size());
    for (const CHyperOb* ob : objects) {
        std::unique_ptr<CHyperOb> copy = ob->Clone();
        // A null clone is skipped without a message, so the block can hold fewer objects than were
        // passed in.
        if (!copy) continue;
        copy->ResetConnections();
        clones.push_back(std::move(copy));
    }
    CArchive ar;
    ar.m_pDocument = GetDocument();
    // Only CArchiveException becomes the error text; any other exception propagates to the caller.
    try {
        CObjectBlock::Write(ar, CObjectBlock::kSelection, clones);
    } catch (const CArchiveException& e) {
        if (error) *error = e.reason();
        return std::nullopt;
    }
    const std::vector<uint8_t>& bytes = ar.Buffer();
    // Copies the buffer, because ar is destroyed on return.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

bool CHyperOleView::FillSelectionSource(QMimeData& source, const std::vector<CHyperOb*>* objects) {
    // An empty list returns false with no message and leaves source untouched.
    const std::vector<CHyperOb*> list = objects ? *objects : SelectionToTransfer();
    if (list.empty()) return false;
    std::string why;
    const std::optional<QByteArray> block = SerializeSelection(list, &why);
    if (!block) {
        Report(tr("Nothing was copied: %1.").arg(vx::ToQString(why)));
        return false;
    }
    source.setData(Mime(vx::clip::kObjectsMime), *block);
    // An embedded object would add its own data here; it has none to give
    // while no server runs it.
    (void)GetSelectedOleObject();
    AddExtraFormats(source, list, *block);
    // Its result is ignored: the block alone makes the copy succeed, even when no picture could be
    // drawn.
    RenderSelectionPicture(&source, list);
    return true;
}

bool CHyperOleView::RenderSelectionPicture(QMimeData* source, const std::vector<CHyperOb*>& objects) {
    if (objects.empty() || !page()) return false;
    // The wait cursor covers both renderings and is restored before the null-picture return, so
    // every path restores it.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const CRect r = vx::SelectionPictureRect(objects);
    const bool white = page()->pageObject() != nullptr;
    const QImage picture = vx::DrawSelectionPicture(objects, r, white);
    QByteArray svg;
    // SVG is skipped when the raster picture failed or when there are more than
    // kMaxSvgPictureObjects objects.
    if (!picture.isNull() && objects.size() <= vx::kMaxSvgPictureObjects)
        svg = vx::DrawSelectionSvg(objects, r, white);
    QGuiApplication::restoreOverrideCursor();
    if (picture.isNull()) return false;
    std::unique_ptr<vx::CSelectionMimeData> own;
    QMimeData* target = source;
    // With a null source, a new CSelectionMimeData is filled and then handed to the clipboard;
    // release() passes ownership on to it.
    if (!target) {
        own = std::make_unique<vx::CSelectionMimeData>();
        target = own.get();
    }
    // PNG is encoded only when a program asks for it.
    if (auto* lazy = qobject_cast<vx::CSelectionMimeData*>(target)) {
        lazy->SetPicture(picture);
    } else {
        // A plain QMimeData has no lazy hook, so the PNG is encoded now.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        target->setData(Mime(vx::clip::kPngMime), png);
    }
    if (!svg.isEmpty()) target->setData(Mime(vx::clip::kSvgMime), svg);
    if (own) QGuiApplication::clipboard()->setMimeData(own.release());
    return true;
}

// ---- commands ----

bool CHyperOleView::InsertionLayerOpen() const {
    if (!page()) return false;
    const CLayerFmt* layers = page()->layers();
    // A page without layers, or with an empty layer table, counts as open.
    if (!layers || layers->empty()) return true;
    const int layer = layers->GetInsertionLayerId();
    return layers->IsLayerVisible(layer) && !layers->IsLayerLocked(layer);
}

bool CHyperOleView::CanCopy() { return IsEditMode() && GetDominant() != nullptr; }

// Only the offered formats are checked, not their content: a damaged block still enables Paste and
// then fails in PasteFromData.
bool CHyperOleView::CanPaste() {
    if (!IsEditMode() || !InsertionLayerOpen()) return false;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) return false;
    return data->hasFormat(Mime(vx::clip::kObjectsMime)) || CanPastePlainData(data);
}

void CHyperOleView::Copy() {
    if (!CanCopy()) return;
    auto source = std::make_unique<vx::CSelectionMimeData>();
    if (!FillSelectionSource(*source)) return;
    // Clearing the remembered block means the first paste after a new copy counts as a fresh
    // paste, with pasteRepeats_ 0.
    lastPastedBlock_.clear();
    pasteRepeats_ = 0;
    QGuiApplication::clipboard()->setMimeData(source.release());
}

void CHyperOleView::Cut() {
    if (!CanCopy()) return;
    auto source = std::make_unique<vx::CSelectionMimeData>();
    if (!FillSelectionSource(*source)) return;
    lastPastedBlock_.clear();
    pasteRepeats_ = 0;
    QGuiApplication::clipboard()->setMimeData(source.release());
    // Erasing comes only after the clipboard holds the data; a failed fill returns earlier, so
    // nothing is erased.
    EraseSelection();
}

void CHyperOleView::Paste() {
    if (!CanPaste()) return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // The private block takes precedence over any text or image offered beside it.
    if (data->hasFormat(Mime(vx::clip::kObjectsMime))) PasteFromData(data, nullptr);
    else if (CanPastePlainData(data)) PastePlainData(data, nullptr);
}

// ---- paste ----

int CHyperOleView::PasteFromData(const QMimeData* data, const CPoint* point) {
    if (!data || !page() || !data->hasFormat(Mime(vx::clip::kObjectsMime))) return 0;
    const QByteArray block = data->data(Mime(vx::clip::kObjectsMime));
    CArchive ar(Bytes(block));
    ar.m_pDocument = GetDocument();
    CObjectBlock::Cut cut;
    std::optional<std::vector<std::unique_ptr<CHyperOb>>> objects =
        CObjectBlock::ReadAll(ar, CObjectBlock::kSelection, &cut);
    if (!objects) {
        // Damage at a known position (cut.count > 0) is described with Describe(); otherwise only
        // the bare reason is shown.
        const std::string where = cut.count > 0 ? cut.Describe() : cut.reason;
        Report(tr("Nothing was pasted: the copied objects are damaged (%1).").arg(vx::ToQString(where)));
        return 0;
    }
    if (objects->empty()) {
        Report(tr("Nothing was pasted: the copied data holds no objects."));
        return 0;
    }
    // Objects already on the page count too. Example: a page of 65,000 objects refuses a paste of
    // 600, since 65,600 exceeds the limit.
    if (page()->Count() + objects->size() > vx::clip::kMaxBlockObjects) {
        Report(tr("Nothing was pasted: a page holds at most 65,535 objects, and %1 more would not fit.")
                   .arg(objects->size()));
        return 0;
    }
    // The same block pasted again without a point goes a step further on.
    if (!point && m_pasteOffset == CPoint(0, 0)) {
        if (block == lastPastedBlock_) ++pasteRepeats_;
        else pasteRepeats_ = 0;
        lastPastedBlock_ = block;
    }
    return PlacePastedObjects(std::move(*objects), point);
}

int CHyperOleView::GetTextToolId() const { return vx::tool::kText; }

int CHyperOleView::GetBitmapToolId() const { return vx::tool::kBitmap; }

std::optional<QString> CHyperOleView::PlainText(const QMimeData* data) {
    if (!data) return std::nullopt;
    // Qt hands text/plain over as UTF-8 (the X11 and Wayland peers send
    // UTF-8); "text" without a charset from an old peer is taken the same.
    if (data->hasText()) return data->text();
    return std::nullopt;
}

bool CHyperOleView::HasPlainImage(const QMimeData* data) { return data && vx::pnt::MimeDataHasImage(data); }

bool CHyperOleView::PlainImage(const QMimeData* data, QImage& image, std::string* why) {
    // A packed bitmap (no file header) gets one built from its real size.
    const QString bmp = Mime(vx::clip::kBmpMime);
    if (data->hasFormat(bmp)) {
        const QByteArray bytes = data->data(bmp);
        // A BMP whose first two bytes are not "BM" has no file header and is decoded after
        // wrapping; a file with a header, or fewer than two bytes, goes to the generic reader.
        if (bytes.size() >= 2 && !(bytes[0] == 'B' && bytes[1] == 'M')) {
            const auto file = vx::clip::PackedDibToBmpFile(Bytes(bytes), why);
            if (!file) return false;
            return vx::pnt::DecodeImageBytes(*file, image, why);
        }
    }
    return vx::pnt::ImageFromMimeData(data, image, why);
}

int CHyperOleView::ToolRequestId(const QString& text) {
    // "!id": longer than the "!" alone, an id that reads as a number.
    if (text.size() < 2 || text[0] != QLatin1Char('!')) return 0;
    QString digits = text.mid(1);
    qsizetype end = 0;
    if (end < digits.size() && (digits[end] == QLatin1Char('-') || digits[end] == QLatin1Char('+'))) ++end;
    while (end < digits.size() && digits[end].isDigit()) ++end;
    bool ok = false;
    const long id = digits.left(end).toLong(&ok);
    return ok && id > 0 && id <= 0xFFFF ? int(id) : 0;
}

bool CHyperOleView::CanPastePlainData(const QMimeData* data) const {
    // Asked on every menu refresh: the offered types only, no transfer.
    if (!data) return false;
    // Each kind needs its own tool in the tool map; either one alone is enough.
    if (data->hasText() && GetToolClass(uint16_t(GetTextToolId()))) return true;
    return HasPlainImage(data) && GetToolClass(uint16_t(GetBitmapToolId()));
}

int CHyperOleView::PastePlainData(const QMimeData* data, const CPoint* point) {
    if (!data || !page()) return 0;
    std::vector<std::unique_ptr<CHyperOb>> made;
    const std::optional<QString> text = PlainText(data);
    if (text) {
        const int request = ToolRequestId(*text);
        // A request acts only when a point is given, and it returns before any image in the same
        // data is looked at; without a point, "!id" text becomes an ordinary text object.
        if (point && request != 0 && GetToolClass(uint16_t(request))) {
            return CreateRequestedObject(ToPage(*point), request, true) ? 1 : 0;
        }
        // These objects exist only to be serialized below; the objects inserted are the ones read
        // back from the block.
        if (std::unique_ptr<CHyperOb> ob = CreateObjectForTool(GetTextToolId())) {
            ob->AttachToView(page(), nullptr, true);
            ob->SetText(vx::FromQString(*text));
            made.push_back(std::move(ob));
        }
    }
    if (HasPlainImage(data) && GetToolClass(uint16_t(GetBitmapToolId()))) {
        QImage image;
        std::string why;
        // A failed decode is reported, but any text object already made is still pasted.
        if (!PlainImage(data, image, &why)) {
            Report(tr("The picture was not pasted: %1.").arg(vx::ToQString(why)));
        } else if (std::unique_ptr<CHyperOb> ob = CreateObjectForTool(GetBitmapToolId())) {
            ob->AttachToView(page(), nullptr, true);
            // 32-bit BMP keeps the alpha channel, 24-bit is used otherwise; an object that refuses
            // the image is dropped without a message.
            if (ob->TakeImageFrom(vx::EncodeBmp(image, image.hasAlphaChannel() ? 32 : 24))) {
                ob->Update(1, 0);
                made.push_back(std::move(ob));
            }
        }
    }
    if (made.empty()) return 0;
    // Through the private block, as any paste: fresh names, placing,
    // one undo step. The round trip never touches the clipboard.
    std::vector<CHyperOb*> list;
    for (auto& ob : made) list.push_back(ob.get());
    return PasteInMemory(list, point, CPoint(0, 0), tr("Nothing was pasted: %1."));
}

int CHyperOleView::PasteInMemory(const std::vector<CHyperOb*>& objects, const CPoint* point, CPoint offset,
                                 const QString& failure) {
    std::string why;
    const std::optional<QByteArray> block = SerializeSelection(objects, &why);
    if (!block) {
        Report(failure.arg(vx::ToQString(why)));
        return 0;
    }
    // In memory only: whatever the user has on the clipboard stays there.
    QMimeData data;
    data.setData(Mime(vx::clip::kObjectsMime), *block);
    // The offset holds for this one call and is reset afterwards, so later clipboard pastes get
    // none; while it is non-zero, PasteFromData leaves the repeat counter alone.
    m_pasteOffset = offset;
    const int placed = PasteFromData(&data, point);
    m_pasteOffset = CPoint(0, 0);
    return placed;
}

// ---- duplication ----

int CHyperOleView::DuplicateObjects(const std::vector<CHyperOb*>& objects, CPoint offset, const CRect* rect) {
    // A zero offset duplicates nothing, and neither does a view with m_bCanMove off.
    if (!page() || objects.empty() || !m_bCanMove) return 0;
    if (offset == CPoint(0, 0)) return 0;
    CHyperPage& pg = *page();
    std::vector<std::pair<int, CHyperOb*>> order;
    for (CHyperOb* ob : objects) order.emplace_back(pg.IndexOf(ob), ob);
    // Descending page index matches SelectionToTransfer's order, so after the paste the k-th copy
    // matches the k-th object it returns.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // A member copied without the rest of its group leaves it.
    std::unordered_map<int, bool> whole;
    std::vector<std::unique_ptr<CHyperOb>> copies;
    int leadIndex = -1;
    const CHyperOb* dominant = GetDominant();
    for (const auto& [index, ob] : order) {
        std::unique_ptr<CHyperOb> copy = ob->Clone();
        if (!copy) continue;
        const int id = ob->groupId();
        if (id >= 0) {
            auto it = whole.find(id);
            if (it == whole.end()) {
                const auto members = pg.GetGroupMembers(id);
                const bool all = std::all_of(members.begin(), members.end(), [&](CHyperOb* m) {
                    return std::find(objects.begin(), objects.end(), m) != objects.end();
                });
                it = whole.emplace(id, all).first;
            }
            if (!it->second) {
                copy->setGroupId(-1);
                copy->takeGroupInfo();
            }
        }
        // The lone object takes the dragged rectangle: placed where it
        // started and moved by the paste.
        if (rect && objects.size() == 1) {
            CRect r = *rect;
            r.OffsetRect(-offset.x, -offset.y);
            copy->SetRect(r);
        }
        // Taken before the push and after any skipped clone, so it indexes copies, not order.
        if (ob == dominant) leadIndex = int(copies.size());
        copies.push_back(std::move(copy));
    }
    std::vector<CHyperOb*> list;
    for (auto& c : copies) list.push_back(c.get());
    const int placed = PasteInMemory(list, nullptr, offset, tr("Nothing was copied: %1."));
    // The copy of the dominant object leads, as the original did.
    if (placed == int(copies.size()) && leadIndex >= 0) {
        // The pasted objects stand back to front as they were copied.
        const std::vector<CHyperOb*> inOrder = SelectionToTransfer();
        if (size_t(leadIndex) < inOrder.size()) MakeDominant(inOrder[size_t(leadIndex)]);
    }
    return placed;
}
