// The picture a copy puts beside the objects: the selected objects drawn
// as printed (no handles, no grid, no snap points) at 100 %, the top-left
// corner of their rectangle at the picture's origin. Other programs get it
// as image/png (encoded when a program asks for it) and, for selections of
// moderate size, image/svg+xml.
#pragma once

#include <QImage>
#include <QMimeData>
#include <vector>

#include "platform/Geometry.h"

class CHyperOb;

namespace vx {

// Largest picture drawn, in pixels (and per side); a larger selection is
// copied without a picture.
inline constexpr int64_t kMaxSelectionPicturePixels = int64_t(1) << 25;
inline constexpr int kMaxSelectionPictureSide = 16384;
// Above this many objects no SVG form is made.
inline constexpr size_t kMaxSvgPictureObjects = 250;

// The rectangle the picture shows: the union of the objects' rectangles.
CRect SelectionPictureRect(const std::vector<CHyperOb*>& objects);
// Draws `objects` (back to front) into an image of `r`'s size; white
// paper when `white`, else transparent. Null when `r` is beyond the limits.
QImage DrawSelectionPicture(const std::vector<CHyperOb*>& objects, const CRect& r, bool white);
// The same drawing as SVG bytes (empty on failure).
QByteArray DrawSelectionSvg(const std::vector<CHyperOb*>& objects, const CRect& r, bool white);

// Data that carries a picture and encodes its PNG form only when asked.
class CSelectionMimeData : public QMimeData {
    Q_OBJECT
public:
    void SetPicture(const QImage& image) { picture_ = image; }
    const QImage& picture() const { return picture_; }
    QStringList formats() const override;
    bool hasFormat(const QString& mime) const override;

protected:
    QVariant retrieveData(const QString& mime, QMetaType type) const override;

private:
    QImage picture_;
    mutable QByteArray png_;
};

}  // namespace vx
