/*
 * A highlighter shape. On screen it takes the part of its rectangle that is visible on the
 * surface, redraws into a white offscreen image the intersecting objects that come after it in the
 * view's list, and tints that image by clearing one colour channel. The result is then copied back
 * in device pixels, and nothing at all is drawn when printing. The colour code is archived as a
 * 32-bit value after version 0, and it can be edited through a combo property and through the
 * automation property "HiliteColor". A code outside the three known values is kept as stored but
 * draws as yellow.
 */
#include "shapes/HiliteOb.h"

#include <QImage>
#include <algorithm>

#include "command/CommandIds.h"
#include "model/Archive.h"
#include "model/DumpContext.h"
#include "model/HyperPage.h"
#include "model/PropChoice.h"
#include "platform/DC.h"
#include "platform/PainterDC.h"
#include "shapes/ShapePropIds.h"

VX_IMPLEMENT_SERIAL(CHiliteOb, CHyperOb, 0)

namespace P = vx::prop;

const std::array<CHiliteOb::Choice, 3> CHiliteOb::kColorChoices = {
    {{"1 - Yellow", kYellow}, {"2 - Magenta", kMagenta}, {"3 - Cyan", kCyan}}};

int CHiliteOb::EffectiveColor() const {
    // Unknown codes fall back to yellow only for drawing; hiliteColor_ itself is left untouched.
    return (hiliteColor_ == kYellow || hiliteColor_ == kMagenta || hiliteColor_ == kCyan) ? hiliteColor_ : kYellow;
}

int CHiliteOb::GetToolStringId() const { return vx::tool::kHilite; }

// Colour channels are cleared by AND with a mask, so white 0xFFFFFFFF with the yellow mask gives
// 0xFFFFFF00. Black stays black, and grey levels keep their shade in the remaining channels.
void CHiliteOb::Tint(QImage& image, int code) {
    // Pixels are 0xAARRGGBB: white becomes the highlight colour, black stays.
    const uint32_t keep = code == kCyan ? 0xFF00FFFFu : code == kMagenta ? 0xFFFF00FFu : 0xFFFFFF00u;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) row[x] &= keep;
    }
}

void CHiliteOb::DrawShape(CDC& dc) {
    if (dc.IsPrinting()) return;
    // The rectangle in device pixels, within the surface and the clipping.
    CRect r = Rect().Normalized();
    dc.LPtoDP(r);
    r.NormalizeRect();
    // The drawable area starts as the whole device surface in pixels.
    CRect area(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    if (dc.HasClip()) {
        const QRect c = dc.ClipRegion().boundingRect();
        // QRect right and bottom are inclusive while CRect's are exclusive, hence the +1 on each.
        area.IntersectRect(area, CRect(c.left(), c.top(), c.right() + 1, c.bottom() + 1));
    }
    // Nothing of the highlighter is visible, so no image is built.
    if (!r.IntersectRect(r, area)) return;

    // The image covers only the visible part; isNull catches a failed allocation.
    QImage image(r.Width(), r.Height(), QImage::Format_RGB32);
    if (image.isNull()) return;
    image.fill(Qt::white);
    {
        // What lies behind the highlighter, drawn with the same mapping
        // shifted to the image.
        CPainterDC off(&image);
        off.SetMapMode(dc.GetMapMode());
        off.SetWindowOrg(dc.GetWindowOrg());
        off.SetWindowExt(dc.GetWindowExt());
        off.SetViewportExt(dc.GetViewportExt());
        // Shifting the viewport origin by the visible rectangle's corner maps device pixel
        // (r.left, r.top) to image pixel (0, 0). With r.left 120, something drawn at device x 120
        // lands in image column 0.
        off.SetViewportOrg(dc.GetViewportOrg().x - r.left, dc.GetViewportOrg().y - r.top);
        if (view_) {
            const int self = view_->IndexOf(this);
            const CRect mine = Rect().Normalized();
            // Walks from the last object down to the one right after this one; with Count 5 and
            // self 1, i takes 4, 3, 2. A negative index (not in the view) draws nothing.
            for (size_t i = view_->Count(); self >= 0 && i-- > size_t(self) + 1;) {
                CHyperOb* ob = view_->At(i);
                // Only visible objects that touch the highlighter's own rectangle are drawn.
                if (ob->IsVisible() && ob->IntersectsRect(mine)) ob->Draw(off);
            }
        }
    }
    Tint(image, EffectiveColor());
    dc.SaveDC();
    // r is already in device pixels, so an identity mapping is set for the copy; RestoreDC then
    // returns the caller's mapping.
    dc.SetMapMode(MM_TEXT);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(0, 0);
    dc.StretchDIBits(r.left, r.top, r.Width(), r.Height(), 0, 0, image.width(), image.height(), image);
    dc.RestoreDC(-1);
}

void CHiliteOb::CopyFrom(const CHyperOb& other) {
    // Copying onto itself would do nothing useful, so it returns at once.
    if (this == &other) return;
    CHyperOb::CopyFrom(other);
    // The colour is taken only from another highlighter; other sources leave it as it was.
    if (const auto* o = DynamicDowncast<CHiliteOb>(&other)) hiliteColor_ = o->hiliteColor_;
}

void CHiliteOb::Serialize(CArchive& ar) {
    SerializeBase(ar);
    if (ar.IsStoring()) {
        ar.WriteVersion(0);
        ar.WriteInt32(hiliteColor_);
        return;
    }
    // The version is read and checked against this class before the colour field is read.
    ar.ReadVersion(GetClass());
    hiliteColor_ = ar.ReadInt32();
}

void CHiliteOb::Dump(CDumpContext& dc) const {
    CHyperOb::Dump(dc);
    dc.Field("HiliteColor", int64_t(hiliteColor_));
}

std::unique_ptr<CPropOb> CHiliteOb::CreateProperty(int id, bool withChoices) {
    if (id != P::kHiliteColor) return CHyperOb::CreateProperty(id, withChoices);
    // The combo writes straight into hiliteColor_.
    auto item = std::make_unique<CPropCombo>(id, &hiliteColor_);
    if (withChoices)
        for (const auto& c : kColorChoices) item->AddChoice(c.text, c.value);
    return item;
}

void CHiliteOb::AddProperties(CPropList& list, bool withChoices) {
    CHyperOb::AddProperties(list, withChoices);
    AddProperty(list, P::kHiliteColor, withChoices);
}

const vx::DispatchTable& CHiliteOb::DispatchTableOf() {
    using vx::Variant;
    // Built once and chained to the base table, so the base object's members stay reachable.
    static const vx::DispatchTable table(&CHyperOb::DispatchTableOf(),
                                         {
                                             vx::DispProp<CHiliteOb>(
                                                 "HiliteColor", 1329, Variant::Type::Long,
                                                 [](CHiliteOb& o) { return Variant(o.hiliteColor()); },
                                                 [](CHiliteOb& o, const Variant& v) {
                                                     o.setHiliteColor(v.ToLong());
                                                     // Setting the colour through automation refreshes
                                                     // the object at once.
                                                     o.Update(1, 0);
                                                 }),
                                         });
    return table;
}

const vx::DispatchTable& CHiliteOb::GetDispatchTable() const { return DispatchTableOf(); }
