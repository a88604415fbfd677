/*
 * Draws selected objects into a PNG-ready image or SVG bytes, offset so that the top-left corner
 * of their combined rectangle lands at the picture's origin, and offers that image to other
 * programs as PNG data. Both drawing paths share one routine and the same size limits, and the PNG
 * bytes are encoded only on first request and then kept.
 */
#include "view/SelectionPicture.h"

#include <QBuffer>

#include "model/HyperOb.h"
#include "platform/ClipFormats.h"
#include "platform/PainterDC.h"
#include "platform/SvgDC.h"

namespace vx {

namespace {

QString PngMime() { return QString::fromUtf8(clip::kPngMime.data(), qsizetype(clip::kPngMime.size())); }

// `dc` prints (no handles, no raster operations).
void DrawObjects(CDC& dc, const std::vector<CHyperOb*>& objects, const CRect& r, bool white) {
    // The fill uses picture coordinates, before the origin moves, so it covers the whole picture.
    if (white) dc.FillSolidRect(CRect(0, 0, r.Width(), r.Height()), vx::RGB(255, 255, 255));
    // An object at page point (120, 40) with `r` at left 100, top 30 draws at (20, 10).
    dc.SetViewportOrg(-r.left, -r.top);
    for (CHyperOb* ob : objects) ob->Draw(dc);
}

bool WithinLimits(const CRect& r) {
    // For example 16384 x 2048 is exactly 1 << 25 pixels and passes; 16384 x 2049 fails on the
    // pixel count alone.
    return r.Width() > 0 && r.Height() > 0 && r.Width() <= kMaxSelectionPictureSide &&
           r.Height() <= kMaxSelectionPictureSide && int64_t(r.Width()) * r.Height() <= kMaxSelectionPicturePixels;
}

}  // namespace

CRect SelectionPictureRect(const std::vector<CHyperOb*>& objects) {
    CRect all;
    bool any = false;
    for (CHyperOb* ob : objects) {
        const CRect n = ob->Rect().Normalized();
        if (!any) all = n;
        else all.UnionRect(all, n);
        any = true;
    }
    // Lines stand on their rectangle's edge: the edge pixels belong in.
    if (any) all.InflateRect(0, 0, 1, 1);
    return all;
}

QImage DrawSelectionPicture(const std::vector<CHyperOb*>& objects, const CRect& r, bool white) {
    if (objects.empty() || !WithinLimits(r)) return {};
    QImage image(r.Width(), r.Height(), QImage::Format_ARGB32);
    if (image.isNull()) return {};
    image.fill(Qt::transparent);
    {
        CPainterDC dc(&image);
        dc.SetPrinting(true);
        DrawObjects(dc, objects, r, white);
    }
    return image;
}

QByteArray DrawSelectionSvg(const std::vector<CHyperOb*>& objects, const CRect& r, bool white) {
    if (objects.empty() || !WithinLimits(r)) return {};
    CSvgDC svg(r.Width(), r.Height(), 96);
    DrawObjects(svg, objects, r, white);
    return svg.Finish();
}

QStringList CSelectionMimeData::formats() const {
    QStringList list = QMimeData::formats();
    // The check keeps PNG from being listed twice when the base data already carries it.
    if (!picture_.isNull() && !list.contains(PngMime())) list << PngMime();
    return list;
}

bool CSelectionMimeData::hasFormat(const QString& mime) const {
    if (mime == PngMime() && !picture_.isNull()) return true;
    return QMimeData::hasFormat(mime);
}

QVariant CSelectionMimeData::retrieveData(const QString& mime, QMetaType type) const {
    if (mime == PngMime() && !picture_.isNull()) {
        // The encoded bytes are kept, so later requests reuse them; `png_` is mutable because this
        // override is const.
        if (png_.isEmpty()) {
            QBuffer buffer(&png_);
            buffer.open(QIODevice::WriteOnly);
            picture_.save(&buffer, "PNG");
        }
        return png_;
    }
    return QMimeData::retrieveData(mime, type);
}

}  // namespace vx
