// The paint control's tools: mouse and keys, the rectangle tracker of the
// selection and text tools, and the text tool.
#include <QKeyEvent>
#include <QMouseEvent>

#include "command/CommandIds.h"
#include "paint/PntCtrl.h"
#include "paint/PntTextFmtBar.h"

namespace pnt = vx::pnt;

namespace {

// True for the line tool and for every tool id from kToolRect to kToolFilledEllipse; this depends
// on those ids being consecutive.
bool IsShapeTool(int t) { return t == CPntCtrl::kToolLine || (t >= CPntCtrl::kToolRect && t <= CPntCtrl::kToolFilledEllipse); }

// Keeps a point on a pixel inside box, whose right and bottom are exclusive. For a box 32 wide, x
// = 40 becomes 31 and x = -3 becomes 0.
CPoint Clamped(CPoint p, const CRect& box) {
    return {std::clamp(p.x, box.left, box.right - 1), std::clamp(p.y, box.top, box.bottom - 1)};
}

// The pixels a stroke from a to b of width w may touch.
CRect StrokeBounds(CPoint a, CPoint b, int w) {
    // Inflating by the full width on each side leaves room for a thick pen centred on the outline.
    CRect r = pnt::ShapeRect(a, b);
    r.InflateRect(w, w);
    return r;
}

}  // namespace

// Draws the current shape tool between the two points straight into the image; other tools draw
// nothing. Callers restore backup_ first, so repeated calls during a drag do not pile up.
void CPntCtrl::DrawShape(CPoint a, CPoint b) {
    const CRect r = pnt::ShapeRect(a, b);
    switch (tool_) {
        case kToolLine: pnt::Line(image_, a, b, penWidth_, penColor_); break;
        case kToolRect: pnt::Rectangle(image_, r, penWidth_, penColor_, false); break;
        case kToolRoundRect: pnt::RoundRect(image_, r, penWidth_, penColor_, false); break;
        case kToolEllipse: pnt::Ellipse(image_, r, penWidth_, penColor_, false); break;
        case kToolFilledRect: pnt::Rectangle(image_, r, penWidth_, penColor_, true); break;
        case kToolFilledRoundRect: pnt::RoundRect(image_, r, penWidth_, penColor_, true); break;
        case kToolFilledEllipse: pnt::Ellipse(image_, r, penWidth_, penColor_, true); break;
        default: break;
    }
}

// Draws from last_ to the point, and the caller moves last_ afterwards. The eraser draws in the
// erase colour and uses its own width.
void CPntCtrl::StrokeTo(CPoint to) {
    const bool erase = tool_ == kToolEraser;
    const int w = erase ? eraserWidth_ : penWidth_;
    pnt::Line(image_, last_, to, w, erase ? pnt::EraseColor(transColor_) : penColor_);
    ImageEdited(StrokeBounds(last_, to, w));
}

// Sprays at last_ only while spraying_ is set, so repeated calls keep adding paint at a mouse
// point that is held still. The refreshed area reaches kAirbrushRadiusFactor times the pen width.
void CPntCtrl::AirbrushTick() {
    if (!spraying_ || image_.IsNull()) return;
    pnt::Spray(image_, last_, penWidth_, penColor_, random_);
    ImageEdited(StrokeBounds(last_, last_, pnt::kAirbrushRadiusFactor * penWidth_));
}

// Copies the selection's pixels into the image with their top-left at at. Pixels outside the image
// are skipped, so a selection moved half off the edge is drawn only in part.
void CPntCtrl::DrawSelectionImage(const CRect& at) {
    if (selImage_.IsNull()) return;
    // With transparent drawing the transparency colour of the pasted or
    // moved pixels leaves the image below.
    const bool leaveOut = transparentDraw_ && transColor_ != -1;
    // The transparency colour is turned into the selection's own pixel value, so each pixel is
    // compared as a raw value.
    const uint32_t clear = leaveOut ? selImage_.ValueFor(transColor_) : 0;
    for (int y = 0; y < selImage_.height(); ++y) {
        const int ty = at.top + y;
        if (ty < 0 || ty >= image_.height()) continue;
        for (int x = 0; x < selImage_.width(); ++x) {
            const int tx = at.left + x;
            if (tx < 0 || tx >= image_.width()) continue;
            const uint32_t v = selImage_.ValueAt(x, y);
            if (leaveOut && v == clear) continue;
            // Raw values are copied only when both images share bit depth and palette; otherwise
            // each value is mapped through its colour to the target's value for that colour.
            image_.SetValue(tx, ty, selImage_.bitCount() == image_.bitCount() && selImage_.GetPalette() == image_.GetPalette()
                                        ? v
                                        : image_.ValueFor(selImage_.ColorOfValue(v)));
        }
    }
}

// Draws text_ into the image. The first call after a click anchor makes the text box; later calls
// undo the previous drawing and draw the text again, so every edit of text, format or font
// replaces it while still filling one undo step.
void CPntCtrl::RedrawText() {
    if (image_.IsNull()) return;
    if (!textPlaced_) {
        // After a click the first text typed is placed there, in a box
        // that reaches to the image's right and bottom edges.
        if (!textAnchor_ || text_.isEmpty() || tool_ != kToolText) return;
        selRect_ = CRect(textAnchor_->x, textAnchor_->y, image_.width(), image_.height());
        textAnchor_.reset();
        textPlaced_ = true;
    } else {
        // The placed text is taken back and drawn again.
        undo_.Undo(image_);
    }
    // A fresh snapshot is filed before each drawing, so the undo at the top of the next call
    // removes exactly this text.
    SaveUndo();
    pnt::Text(image_, selRect_, text_.toStdString(), textFormat_, textFont_, penColor_);
    ImageEdited(WholeImage());
}

// This setter and the two below redraw placed text at once; before placement they only store the
// value, unless a click anchor is waiting for the first text.
void CPntCtrl::SetToolText(const QString& text) {
    text_ = text;
    RedrawText();
}

void CPntCtrl::SetTextFormat(unsigned format) {
    textFormat_ = format;
    RedrawText();
}

void CPntCtrl::SetTextFont(const LOGFONT& font) {
    textFont_ = font;
    RedrawText();
}

// ---------------------------------------------------------------------------
// Mouse

void CPntCtrl::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // The magnifier and the sampler act only on release, and no tool acts without an image.
    if (image_.IsNull() || tool_ == kToolNone || tool_ == kToolMagnify || tool_ == kToolSampler) return;
    setFocus();
    const QPoint at = e->position().toPoint();
    const CPoint p = ClientToImage(at);
    // press_ keeps the origin of the drag for shapes and the tracker, while last_ follows the
    // mouse for strokes.
    press_ = last_ = p;
    cancelled_ = false;
    switch (tool_) {
        case kToolSelect:
        case kToolText: {
            CRect grown = WholeImage();
            // Presses up to five pixels outside the image still reach the tracker, so handles on
            // the edge can be grabbed.
            grown.InflateRect(5, 5);
            if (!selShown_ || !grown.PtInRect(p)) return;
            // The selection's pixels, their source rectangle and the floating flag are saved so
            // CancelDrag can restore them.
            track_.startImage = selImage_;
            track_.startImageRect = selImageRect_;
            track_.startFloating = floating_;
            // HitTest gives a negative value outside the selection, 8 inside it, and 0 to 7 on its
            // handles, as ApplyTrack reads them.
            int hit = HitTest(at);
            // Inside a selection of the whole image a press starts a new
            // rectangle: moving the whole image is never what is meant.
            if (hit == 8 && selRect_ == WholeImage() && !floating_ && !textPlaced_) hit = -1;
            if (tool_ == kToolText) {
                // A press outside placed text leaves that text drawn and starts new text. A press
                // on the text takes the drawn text back, so the drag can reshape its box.
                if (textPlaced_ && hit < 0) {
                    textPlaced_ = false;  // the text stays as it is
                } else if (textPlaced_) {
                    undo_.Undo(image_);  // taken back; drawn again when the drag ends
                    RefreshAll();
                }
                if (!textPlaced_) {
                    text_.clear();
                    if (!textBar_) textBar_ = new CPntTextFmtBar(this);
                    textBar_->SetText(QString());
                }
                textPlaced_ = false;
                textAnchor_.reset();
            } else if (hit == 8) {
                // A move: a floating selection is first taken back.
                moveTookBack_ = false;
                // Moving a floating selection first undoes its drawing, and moveTookBack_ records
                // whether that worked so a click or Escape can redo it. A selection that is not
                // floating cuts its pixels away unless Ctrl is held, which copies them instead.
                if (floating_) moveTookBack_ = undo_.Undo(image_);
                else cutMode_ = !(e->modifiers() & Qt::ControlModifier);
                tool_ = kToolMove;
                // backup_ is taken before the cut fill; each drag step restores it, then redoes
                // the fill and the drawing.
                backup_ = image_;
                if (cutMode_) pnt::FillRect(image_, selImageRect_, pnt::EraseColor(transColor_));
                DrawSelectionImage(selRect_);
                RefreshAll();
            } else {
                floating_ = false;
            }
            // A negative hit drags a new rectangle, 8 moves the selection, and 0 to 7 resize it
            // from the corner or edge they name.
            track_.kind = hit < 0 ? Track::kRubber : hit == 8 ? Track::kMove : Track::kResize;
            track_.hit = hit;
            track_.start = selRect_;
            track_.press = p;
            drawing_ = true;
            return;
        }
        case kToolFill:
            // Fill, pen and eraser draw at once after a snapshot, which Escape later undoes.
            SaveUndo();
            pnt::FloodFill(image_, p, fillColor_);
            ImageEdited(WholeImage());
            break;
        case kToolPen:
        case kToolEraser:
            SaveUndo();
            StrokeTo(p);
            break;
        case kToolAirbrush:
            SaveUndo();
            spraying_ = true;
            // The snapshot filed above covers everything sprayed until release.
            airbrushTimer_.start();
            break;
        default:
            if (IsShapeTool(tool_)) {
                // Shapes are previewed over a copy: each move restores backup_ and draws the shape
                // again, and only the release files an undo step.
                backup_ = image_;
                DrawShape(p, p);
                Refresh(StrokeBounds(p, p, penWidth_));
            }
            break;
    }
    drawing_ = true;
}

void CPntCtrl::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    // Moves without the left button held only update the cursor.
    if (!drawing_ || !(e->buttons() & Qt::LeftButton)) {
        UpdateCursor(at);
        return;
    }
    // After Escape, the rest of the drag is ignored until release.
    if (cancelled_) return;
    const CPoint p = ClientToImage(at);
    switch (tool_) {
        case kToolSelect:
        case kToolText:
        case kToolMove: ApplyTrack(p, false); break;
        case kToolPen:
        case kToolEraser: StrokeTo(p); break;
        case kToolAirbrush:
            // Moves spray at once and update last_, so AirbrushTick sprays at the new point.
            last_ = p;
            pnt::Spray(image_, p, penWidth_, penColor_, random_);
            ImageEdited(StrokeBounds(p, p, pnt::kAirbrushRadiusFactor * penWidth_));
            break;
        default:
            if (IsShapeTool(tool_) && backup_) {
                image_ = *backup_;
                DrawShape(press_, p);
                // The refresh covers both the previous and the new shape so the old preview is
                // wiped. A line shortened from (0,0)-(50,50) to (0,0)-(20,20) repaints the larger
                // box.
                CRect dirty = StrokeBounds(press_, last_, penWidth_);
                CRect now = StrokeBounds(press_, p, penWidth_);
                dirty.UnionRect(dirty, now);
                Refresh(dirty);
            }
            break;
    }
    last_ = p;
}

void CPntCtrl::mouseReleaseEvent(QMouseEvent* e) {
    const CPoint p = ClientToImage(e->position().toPoint());
    // A right release with the magnifier zooms out one step; a step that is not positive changes
    // nothing.
    if (e->button() == Qt::RightButton) {
        if (tool_ == kToolMagnify) {
            const int step = StepZoom(zoomPercent(), false);
            if (step > 0) SetMagnification(step);
        }
        return;
    }
    if (e->button() != Qt::LeftButton || image_.IsNull()) return;
    if (tool_ == kToolMagnify) {
        // A left click zooms in, or zooms out when Alt is held.
        const int step = StepZoom(zoomPercent(), !(e->modifiers() & Qt::AltModifier));
        if (step > 0) SetMagnification(step);
        return;
    }
    if (tool_ == kToolSampler) {
        // A result of -1 leaves colours and tool unchanged. A sampled colour sets both pen and
        // fill, then returns to the previous tool.
        const COLORREF c = image_.PixelAt(p.x, p.y);
        if (c != -1) {
            penColor_ = fillColor_ = c;
            NotifyColourSampled();
            SelectTool(prevTool_);
        }
        return;
    }
    if (!drawing_) return;
    drawing_ = false;
    // A cancelled drag was already undone by CancelDrag, so the release only clears drawing_.
    if (cancelled_) return;
    switch (tool_) {
        case kToolAirbrush:
            airbrushTimer_.stop();
            spraying_ = false;
            break;
        case kToolSelect:
        case kToolText:
        case kToolMove: ApplyTrack(p, true); break;
        default:
            if (IsShapeTool(tool_) && backup_) {
                // The preview is discarded and the shape is drawn once more after the snapshot, so
                // the snapshot holds the image without the shape.
                image_ = *backup_;
                backup_.reset();
                SaveUndo();
                DrawShape(press_, p);
                ImageEdited(WholeImage());
            }
            break;
    }
}

// ---------------------------------------------------------------------------
// The tracker

void CPntCtrl::ApplyTrack(CPoint at, bool final) {
    // Works out the tracked rectangle from the press and the current point, then applies it
    // according to the tool; final is true on release.
    const CRect box = WholeImage();
    CRect r = track_.start;
    const int dx = at.x - track_.press.x, dy = at.y - track_.press.y;
    // Like the platform's rubber band, a press and release on one pixel
    // drags out nothing.
    const bool clicked = final && track_.kind == Track::kRubber && at == track_.press;
    switch (track_.kind) {
        // A new rectangle spans the clamped press and current points, in any direction of drag.
        case Track::kRubber: r = pnt::ShapeRect(Clamped(track_.press, box), Clamped(at, box)); break;
        case Track::kMove: {
            // Moves are limited so the rectangle stays in the image. With an image 100 wide and a
            // rectangle from 20 to 40, dx is held between -20 and 60.
            const int mx = std::clamp(dx, box.left - r.left, box.right - r.right);
            const int my = std::clamp(dy, box.top - r.top, box.bottom - r.bottom);
            r.OffsetRect(mx, my);
            break;
        }
        case Track::kResize: {
            const int h = track_.hit;
            // Handles 0 to 3 are the corners (top-left, top-right, bottom-right, bottom-left) and
            // 4 to 7 are the edges (top, right, bottom, left).
            if (h == 0 || h == 3 || h == 7) r.left += dx;
            if (h == 1 || h == 2 || h == 5) r.right += dx;
            if (h == 0 || h == 1 || h == 4) r.top += dy;
            if (h == 2 || h == 3 || h == 6) r.bottom += dy;
            // Dragging an edge past the opposite one flips the rectangle, which stays at least one
            // pixel each way. A rectangle left wholly outside the image falls back to where it
            // started.
            r.NormalizeRect();
            if (r.Width() < 1) r.right = r.left + 1;
            if (r.Height() < 1) r.bottom = r.top + 1;
            CRect c;
            r = c.IntersectRect(r, box) ? c : track_.start;
            break;
        }
        case Track::kNone: return;
    }
    if (tool_ == kToolMove) {
        // Every step starts again from the backup, so earlier positions of the moving pixels
        // vanish.
        image_ = *backup_;
        if (final) {
            backup_.reset();
            tool_ = kToolSelect;
            track_.kind = Track::kNone;
            if (r == track_.start) {
                // A click without a drag changes nothing; a floating
                // selection taken back comes back.
                if (moveTookBack_) undo_.Redo(image_);
                RefreshAll();
                return;
            }
            // Only a real move files a snapshot, taken before the pixels are drawn at their new
            // place.
            SaveUndo();
        }
        if (cutMode_) pnt::FillRect(image_, selImageRect_, pnt::EraseColor(transColor_));
        DrawSelectionImage(r);
        selRect_ = r;
        if (final) {
            // The moved pixels float, so the next move takes this drawing back first.
            floating_ = true;
            ImageEdited(WholeImage());
        } else {
            RefreshAll();
        }
        return;
    }
    if (tool_ == kToolText) {
        selRect_ = r;
        if (final && clicked) {
            // Nothing is placed yet: the text goes to the click point once
            // some is typed.
            track_.kind = Track::kNone;
            selRect_ = WholeImage();
            textAnchor_ = Clamped(track_.press, box);
            ShowTextBar(*textAnchor_);
            viewport()->update();
            return;
        }
        // A dragged box places the current text in it at once and files the snapshot that
        // RedrawText undoes on each later change.
        if (final) {
            track_.kind = Track::kNone;
            ShowTextBar(selRect_.TopLeft());
            SaveUndo();
            pnt::Text(image_, selRect_, text_.toStdString(), textFormat_, textFont_, penColor_);
            textPlaced_ = true;
            ImageEdited(WholeImage());
        }
        viewport()->update();
        return;
    }
    // With the select tool, a click without a drag selects the whole image.
    SetSelectionRect(clicked ? box : r, true);
    if (final) {
        track_.kind = Track::kNone;
        floating_ = false;
        viewport()->update();
    }
}

void CPntCtrl::ShowTextBar(CPoint near) {
    // The bar is made on first use and kept afterwards.
    if (!textBar_) textBar_ = new CPntTextFmtBar(this);
    // Beside the point, a little below it, so the text stays in sight.
    const QPoint at = viewport()->mapToGlobal(ImageToClient(near)) + QPoint(16, 24);
    textBar_->move(at);
    textBar_->show();
    textBar_->raise();
    textBar_->activateWindow();
}

// Takes back what the current drag has done so far, by tool, and marks the drag cancelled so later
// moves and the release ignore it.
void CPntCtrl::CancelDrag() {
    cancelled_ = true;
    drawing_ = false;
    if (IsShapeTool(tool_) && backup_) {
        image_ = *backup_;
        backup_.reset();
        RefreshAll();
    } else if (tool_ == kToolAirbrush) {
        airbrushTimer_.stop();
        if (spraying_) {
            spraying_ = false;
            // The press filed a snapshot before spraying, so this undo removes the whole spray.
            Undo();
        }
    } else if (tool_ == kToolMove && backup_) {
        image_ = *backup_;
        backup_.reset();
        // A floating selection that the press took back is redone, so it reappears where it was.
        if (moveTookBack_) undo_.Redo(image_);
        selRect_ = track_.start;
        tool_ = kToolSelect;
        RefreshAll();
    } else if (tool_ == kToolSelect) {
        // The rectangle and its pixels as before the press: every move of
        // the drag recaptured them.
        selRect_ = track_.start;
        selImage_ = track_.startImage;
        selImageRect_ = track_.startImageRect;
        floating_ = track_.startFloating;
        viewport()->update();
    }
    track_.kind = Track::kNone;
    // The saved copy of the selection's pixels is released.
    track_.startImage.Clear();
}

// ---------------------------------------------------------------------------
// Keys

void CPntCtrl::OnEscape() {
    if (!drawing_) {
        // Idle: Escape is Undo, except for the tools whose Escape only
        // takes back a preview or a spray of their own.
        if (!IsShapeTool(tool_) && tool_ != kToolSampler && tool_ != kToolAirbrush) Undo();
        return;
    }
    const int tool = tool_;
    CancelDrag();
    // A stroke or fill is drawn as it goes; its press filed a snapshot.
    if (tool == kToolPen || tool == kToolEraser || tool == kToolFill) Undo();
}

// Returns true for any clipboard shortcut, whether or not it acted, so the key goes no further;
// during a drag the key is swallowed.
bool CPntCtrl::ClipboardKey(QKeyEvent* e) {
    const bool cut = e->matches(QKeySequence::Cut), copy = e->matches(QKeySequence::Copy);
    const bool paste = e->matches(QKeySequence::Paste);
    if (!cut && !copy && !paste) return false;
    if (drawing_) return true;
    // The same tests as the commands' update handlers.
    CCmdUI ui(cut ? vx::cmd::kEditCut : copy ? vx::cmd::kEditCopy : vx::cmd::kEditPaste);
    // The command's enabled state is asked for through OnCmdMsg, and a disabled command does
    // nothing.
    OnCmdMsg(ui.m_nID, &ui);
    if (!ui.enabled) return true;
    if (cut) Cut();
    else if (copy) Copy();
    else Paste();
    // The notification is sent even after Copy, which leaves the image unchanged.
    NotifyImageChanged();
    return true;
}

void CPntCtrl::keyPressEvent(QKeyEvent* e) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (e->key() == Qt::Key_Escape) {
        OnEscape();
        return;
    }
    // Escape is handled first so it can cancel a drag; undo and redo keys are ignored until no
    // drag is running.
    if (ctrl && e->key() == Qt::Key_Z && !drawing_) {
        Undo();
        return;
    }
    if (ctrl && e->key() == Qt::Key_Y && !drawing_) {
        Redo();
        return;
    }
    // Once text is placed or anchored, other keys go to the text bar for typing.
    if (tool_ == kToolText && (textPlaced_ || textAnchor_) && textBar_) {
        textBar_->ForwardKey(e);
        return;
    }
    // Before Delete: Shift+Delete is Cut on some desktops.
    if (ClipboardKey(e)) return;
    // Delete clears the selection under one snapshot and then selects the whole image.
    if (e->key() == Qt::Key_Delete && tool_ != kToolText && !drawing_) {
        Clear(&selRect_, true);
        selRect_ = WholeImage();
        floating_ = false;
        viewport()->update();
        return;
    }
    QAbstractScrollArea::keyPressEvent(e);
}
