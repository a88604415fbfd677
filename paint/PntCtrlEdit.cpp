// The paint control's editing commands: clipboard, clear, undo and redo,
// resizing and printing.
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "paint/PntCtrl.h"
#include "paint/PntDialogs.h"
#include "paint/PntImageFile.h"
#include "paint/PntTextFmtBar.h"
#include "platform/QtConv.h"
#include "platform/StringTable.h"

namespace pnt = vx::pnt;

// The prompt Paste shows when the clipboard image overflows a shown selection that is not the
// whole image.
QString CPntCtrl::CropPrompt() {
    return QStringLiteral("Clipboard image is larger than the\nSelection area. Crop to selection area?");
}

// Files a snapshot of the whole image with the undo store; the editing paths below call it before
// they change pixels, so Undo can bring those pixels back.
void CPntCtrl::SaveUndo() { undo_.Save(image_); }

// Returns false and changes nothing when the store has nothing to take back. On success any placed
// text or floating selection is dropped, because the restored pixels no longer hold them, and the
// selection falls back to the whole image.
bool CPntCtrl::Undo() {
    // The size is recorded first so that the scroll bars are recomputed only when the restored
    // snapshot has other dimensions.
    const CSize before(image_.width(), image_.height());
    if (!undo_.Undo(image_)) return false;
    textPlaced_ = false;
    floating_ = false;
    selRect_ = WholeImage();
    // A snapshot from before a Resize has another size.
    if (CSize(image_.width(), image_.height()) != before) UpdateScrollBars();
    RefreshAll();
    NotifyImageChanged();
    return true;
}

// Mirrors Undo but steps forward in the store, and resets the same state for the same reason.
bool CPntCtrl::Redo() {
    const CSize before(image_.width(), image_.height());
    if (!undo_.Redo(image_)) return false;
    textPlaced_ = false;
    floating_ = false;
    selRect_ = WholeImage();
    // A snapshot from before a Resize has another size.
    if (CSize(image_.width(), image_.height()) != before) UpdateScrollBars();
    RefreshAll();
    NotifyImageChanged();
    return true;
}

// Fills the given rectangle, or the selection when r is null, with the erase colour, clipped to
// the image. With no image, or when the clipped area is empty (say a rectangle wholly left of x =
// 0), it returns false and files no snapshot. With snapshot false, no undo step is filed for the
// fill.
bool CPntCtrl::Clear(const CRect* r, bool snapshot) {
    if (image_.IsNull()) return false;
    CRect area;
    if (!area.IntersectRect(r ? *r : selRect_, WholeImage())) return false;
    if (snapshot) SaveUndo();
    pnt::FillRect(image_, area, pnt::EraseColor(transColor_));
    ImageEdited(area);
    return true;
}

// Erases every pixel and, unlike Clear, files no undo snapshot.
void CPntCtrl::ClearImage() {
    if (image_.IsNull()) return;
    image_.FillAll(pnt::EraseColor(transColor_));
    ImageEdited(WholeImage());
}

// With the text tool the clipboard belongs to the text bar's editing. Otherwise only the selected
// pixels go to the clipboard, and nothing happens without an image or with an empty selection.
void CPntCtrl::Copy() {
    if (tool_ == kToolText) {
        if (textBar_) textBar_->Copy();
        return;
    }
    if (image_.IsNull() || selRect_.IsRectEmpty()) return;
    QGuiApplication::clipboard()->setMimeData(pnt::MimeDataForImage(image_.ToQImage(selRect_)));
}

// Copy runs first so the clipboard holds the pixels before Clear erases them under one undo
// snapshot.
void CPntCtrl::Cut() {
    if (tool_ == kToolText) {
        if (textBar_) textBar_->Cut();
        return;
    }
    if (image_.IsNull() || selRect_.IsRectEmpty()) return;
    Copy();
    Clear(&selRect_, true);
}

// Uses the same text-tool split as Paste: the text bar decides, and otherwise an image must be
// open and the clipboard must carry image data.
bool CPntCtrl::CanPaste() const {
    if (tool_ == kToolText) return textBar_ && textBar_->CanPaste();
    return HasImage() && pnt::MimeDataHasImage(QGuiApplication::clipboard()->mimeData());
}

// Places the clipboard image at the selection's top-left as a floating selection. Nothing under it
// is lifted, so selImageRect_ is left empty.
bool CPntCtrl::Paste() {
    if (tool_ == kToolText) {
        if (!textBar_) return false;
        textBar_->Paste();
        return true;
    }
    if (image_.IsNull() || selRect_.IsRectEmpty()) return false;
    QImage clip;
    std::string why;
    if (!pnt::ImageFromMimeData(QGuiApplication::clipboard()->mimeData(), clip, &why)) return false;
    // The target starts at the clip's full size. For example, a 40 x 30 clip pasted into a 20 x 20
    // selection at (10,10) covers (10,10)-(50,40) before any cropping.
    CRect target(selRect_.TopLeft(), CSize(clip.width(), clip.height()));
    // Cancel abandons the paste, Yes clips to the selection, and No keeps the full size. In the
    // example above, Yes gives (10,10)-(30,30).
    if ((clip.width() > selRect_.Width() || clip.height() > selRect_.Height()) && selShown_ &&
        selRect_ != WholeImage()) {
        const auto answer = QMessageBox::question(this, windowTitle(), CropPrompt(),
                                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::Cancel) return false;
        if (answer == QMessageBox::Yes) {
            target.right = std::min(target.right, selRect_.right);
            target.bottom = std::min(target.bottom, selRect_.bottom);
        }
    }
    // The pasted part never reaches beyond the image.
    target.right = std::min(target.right, image_.width());
    target.bottom = std::min(target.bottom, image_.height());
    if (target.IsRectEmpty()) return false;
    CDIBSection part;
    // Palette images hand their colour table to the conversion; other images pass null and give
    // only their bit depth.
    const std::vector<COLORREF>* table = image_.GetColorCount() ? &image_.GetPalette() : nullptr;
    // Only the top-left part of the clip that fits the target is converted.
    if (!part.FromQImage(clip.copy(0, 0, target.Width(), target.Height()), image_.bitCount(), table)) return false;
    selImage_ = std::move(part);
    selImageRect_ = CRect();  // nothing underneath was taken away
    selRect_ = target;
    // The snapshot is taken before the pixels are drawn, so Undo removes the pasted image.
    SaveUndo();
    DrawSelectionImage(target);
    floating_ = true;
    ImageEdited(target);
    return true;
}

// Writes the dialog's result back into d only when the dialog is accepted; on cancel d keeps the
// values passed in.
bool CPntCtrl::AskDimensions(CPntDimensions& d) {
    CPntDimensionsDlg dlg(d, this);
    if (dlg.exec() != QDialog::Accepted) return false;
    d = dlg.result();
    return true;
}

// Without an image this turns into creating a new one. The dialog is seeded with the current size
// and depth, and cropping is offered only when the selection is not the whole image.
bool CPntCtrl::ResizeImage() {
    if (image_.IsNull()) return NewImage();
    CPntDimensions d;
    d.width = image_.width();
    d.height = image_.height();
    d.bitCount = image_.bitCount();
    d.offerCrop = selRect_ != WholeImage();
    if (!AskDimensions(d)) return false;
    // The change is made on a copy, so a failed conversion leaves both the image and the undo
    // store as they were.
    CDIBSection resized = image_;
    // Cropping takes the selection's position and size and ignores the typed width and height;
    // otherwise the image is resized from the origin.
    const CPoint origin = d.crop ? selRect_.TopLeft() : CPoint();
    const int w = d.crop ? selRect_.Width() : d.width, h = d.crop ? selRect_.Height() : d.height;
    if (!resized.ChangeFormat(w, h, 1, d.bitCount, &origin)) return false;
    SaveUndo();
    image_ = std::move(resized);
    // The view buffer is rebuilt to match the new size.
    view_ = QImage(image_.width(), image_.height(), QImage::Format_ARGB32);
    selRect_ = WholeImage();
    floating_ = false;
    UpdateScrollBars();
    ImageEdited(WholeImage());
    viewport()->update();
    return true;
}

// Renders the image over white into an ARGB buffer, leaving out the transparency colour when
// transparent drawing is on, and draws that buffer on each requested page.
bool CPntCtrl::PrintTo(QPrinter& printer) {
    if (image_.IsNull()) return false;
    QPainter p;
    if (!p.begin(&printer)) return false;
    const COLORREF leaveOut = transparentDraw_ ? transColor_ : -1;
    QImage shown(image_.width(), image_.height(), QImage::Format_ARGB32);
    shown.fill(Qt::white);
    image_.RenderInto(shown, WholeImage(), leaveOut);
    // As on the screen: the magnification at the screen's resolution.
    const double scale = mag_ * printer.resolution() / 96.0;
    // A from-page below 1 is raised to 1, and a zero to-page prints only the first page.
    const int from = std::max(1, printer.fromPage()), to = printer.toPage() > 0 ? printer.toPage() : from;
    for (int page = from; page <= to; ++page) {
        // A failed page break ends the painter and reports failure.
        if (page > from && !printer.newPage()) {
            p.end();
            return false;
        }
        p.drawImage(QRectF(0, 0, shown.width() * scale, shown.height() * scale), shown);
    }
    return p.end();
}

// Selection, page range and print-to-file are switched off in the dialog before it runs.
bool CPntCtrl::PrintImage() {
    if (image_.IsNull()) return false;
    QPrinter printer;
    printer.setDocName(vx::ToQString(vx::LoadString(0xE000)));
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (dialog.exec() != QDialog::Accepted) return false;
    return PrintTo(printer);
}

