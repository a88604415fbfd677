/*
 * Embedded objects of other applications are stored and shown here. The item record holds settings
 * and a shared storage image, and its Serialize writes and reads the record field for field in one
 * order. The page object owns its item and reads it after its base part through ReadOwned, then
 * reads its own fields by version. Copying clones the item, so copies share the image bytes. The
 * page shows a frame with the type name, the sheet adds a DoVerbs combo, and scripts reach DoVerbs
 * and X through a table chained to CHyperOb's.
 */
#include "model/HyperOleOb.h"

#include "model/Archive.h"
#include "model/DumpContext.h"
#include "model/HyperOleDoc.h"
#include "model/PropChoice.h"
#include "model/PropLists.h"
#include "platform/DC.h"

VX_IMPLEMENT_SERIAL(CHyperOleItem, CObject, 0)
VX_IMPLEMENT_SERIAL(CHyperOleOb, CHyperOb, 0)

// ---- the item ----

const std::vector<uint8_t>& CHyperOleItem::storage() const {
    // A static empty vector lets storage() return a reference when no image was ever set.
    static const std::vector<uint8_t> kNone;
    return storage_ ? *storage_ : kNone;
}

void CHyperOleItem::setStorage(std::vector<uint8_t> bytes) {
    // The shared pointer is replaced, not written through, so clones keep the image they had.
    storage_ = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

void CHyperOleItem::CloneFrom(const CHyperOleItem& source) {
    // The owner is not copied: a clone stays with the object that holds it.
    if (this == &source) return;
    itemNumber = source.itemNumber;
    adviseAspects = source.adviseAspects;
    monikerFlag = source.monikerFlag;
    drawAspect = source.drawAspect;
    extentWidth = source.extentWidth;
    extentHeight = source.extentHeight;
    // Only the pointer is copied; the bytes are shared.
    storage_ = source.storage_;
}

void CHyperOleItem::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        const std::vector<uint8_t>& image = storage();
        // The size is written as a DWORD, so a larger image throws before any field of the record
        // is written.
        if (image.size() > 0xFFFFFFFFu) throw CArchiveException("an embedded object is too large to store", -1);
        // The read branch below takes the fields in the same order: version, number, advise
        // aspects, moniker flag as a WORD, draw aspect, image size, image, width, height.
        ar.WriteDword(kRecordVersion);
        ar.WriteDword(itemNumber);
        ar.WriteDword(adviseAspects);
        ar.WriteWord(monikerFlag);
        ar.WriteDword(drawAspect);
        ar.WriteDword(uint32_t(image.size()));
        if (!image.empty()) ar.WriteBytes(image.data(), image.size());
        ar.WriteInt32(extentWidth);
        ar.WriteInt32(extentHeight);
        return;
    }
    // The record start is kept so that a version error points at the record, not past the version
    // field.
    const size_t at = ar.Tell();
    if (const uint32_t version = ar.ReadDword(); version != kRecordVersion)
        ar.FailAt("an embedded object's record has version " + std::to_string(version) + " instead of 256", at);
    itemNumber = ar.ReadDword();
    adviseAspects = ar.ReadDword();
    monikerFlag = ar.ReadWord();
    drawAspect = ar.ReadDword();
    const size_t sizeAt = ar.Tell();
    const uint32_t n = ar.ReadDword();
    // The size is checked against the bytes left before anything is allocated. For example, n =
    // 1000 with 200 bytes left fails at the size field.
    if (n > ar.Remaining())
        ar.FailAt("an embedded object's storage of " + std::to_string(n) + " bytes is longer than the " +
                      std::to_string(ar.Remaining()) + " bytes left in the file",
                  sizeAt);
    std::vector<uint8_t> image(n);
    if (n > 0) ar.ReadBytes(image.data(), n);
    setStorage(std::move(image));
    extentWidth = ar.ReadInt32();
    extentHeight = ar.ReadInt32();
    // The document learns the number so later items take higher ones; an archive without a
    // document skips this.
    if (ar.m_pDocument) ar.m_pDocument->NoteItemNumber(itemNumber);
}

// ---- the page object ----

CHyperOleOb::CHyperOleOb() { snaps_.setOwner(this); }

CHyperOleOb::~CHyperOleOb() = default;

void CHyperOleOb::SetItem(std::unique_ptr<CHyperOleItem> item) {
    item_ = std::move(item);
    if (item_) item_->setOwner(this);
}

std::string CHyperOleOb::GetTypeName() const {
    // Without a stored type name, the tool string is used.
    return typeName_.empty() ? GetTypeNameFromId(kTypeNameId) : typeName_;
}

void CHyperOleOb::Serialize(CArchive& ar) {
    // The base part comes first in both directions, ahead of version 1's fields.
    SerializeBase(ar);
    if (ar.IsStoring()) {
        ar.WriteVersion(1);
        ar.WriteObject(item_.get());
        ar.WriteInt32(doVerbs_);
        ar.WriteInt32(backColorField());
        ar.WriteString(typeName_);
        ar.WriteString(secondText_);
        return;
    }
    const int version = ar.ReadVersion(GetClass());
    // The item is this object's own: a reference back to an earlier object
    // is damage, which ReadOwned reports.
    SetItem(ar.ReadOwned<CHyperOleItem>());
    doVerbs_ = ar.ReadInt32();
    // Version 0 records stop after the back colour; the type name and second text then keep what
    // they held.
    if (version >= 0) SetBackColor(ar.ReadInt32());
    if (version >= 1) {
        typeName_ = ar.ReadString();
        secondText_ = ar.ReadString();
    }
}

void CHyperOleOb::CopyFrom(const CHyperOb& other) {
    if (this == &other) return;
    CHyperOb::CopyFrom(other);
    const auto* o = DynamicDowncast<CHyperOleOb>(&other);
    // When the other object is not an embedded one, only the base part is copied and this object's
    // own fields stay.
    if (!o) return;
    std::unique_ptr<CHyperOleItem> item;
    // The copy gets an item of its own, or none when the source has none, and it shares the
    // source's image.
    if (o->item_) {
        item = std::make_unique<CHyperOleItem>();
        item->CloneFrom(*o->item_);
    }
    SetItem(std::move(item));
    doVerbs_ = o->doVerbs_;
    typeName_ = o->typeName_;
    secondText_ = o->secondText_;
}

void CHyperOleOb::Dump(CDumpContext& dc) const {
    CHyperOb::Dump(dc);
    dc.Field("DoVerbs", int64_t(doVerbs_));
    dc.Field("TypeName", typeName_);
    dc.Field("SecondText", secondText_);
    // The item's fields appear only when there is an item.
    if (!item_) return;
    dc.Field("ItemNumber", int64_t(item_->itemNumber));
    dc.Field("DrawAspect", int64_t(item_->drawAspect));
    dc.Field("StorageBytes", int64_t(item_->storage().size()));
    dc.Field("ExtentWidth", int64_t(item_->extentWidth));
    dc.Field("ExtentHeight", int64_t(item_->extentHeight));
}

std::unique_ptr<CPropOb> CHyperOleOb::CreateProperty(int id, bool withChoices) {
    if (id != kPropDoVerbs) return CHyperOb::CreateProperty(id, withChoices);
    auto item = std::make_unique<CPropCombo>(id, &doVerbs_);
    if (withChoices) {
        // The two choices are added only when the sheet wants choices; the item is bound to
        // doVerbs_ either way.
        item->AddChoice("0 - No", 0);
        item->AddChoice("1 - Yes", 1);
    }
    return item;
}

void CHyperOleOb::AddProperties(CPropList& list, bool withChoices) {
    CHyperOb::AddProperties(list, withChoices);
    // DoVerbs comes after every base item, and only when the list wants it.
    AddProperty(list, kPropDoVerbs, withChoices);
}

void CHyperOleOb::ApplyViewDefaults() {
    EnsureTracker();
    // The default rectangle is set on the tracker first, and the base defaults are applied after
    // it.
    SetRect(CRect(10, 10, 30, 60));
    CHyperOb::ApplyViewDefaults();
}

void CHyperOleOb::DrawShape(CDC& dc) {
    // No server draws the object here: a frame with its type name stands
    // in for its picture.
    const CRect r = Rect().Normalized();
    // A transparent object is not filled, but the frame is always drawn in the window-text colour.
    if (!IsTransparent()) dc.FillSolidRect(r, GetBackColor());
    const COLORREF ink = vx::GetSysColor(vx::SysColor::WindowText);
    dc.FrameRect(r, ink);
    CRect text = r;
    text.DeflateRect(2, 2);
    // The text box is 2 units inside the frame; a frame too small to leave any box, such as 3 x 3,
    // draws no name.
    if (text.IsRectEmpty()) return;
    // The DC is saved and restored around the text, so its background mode and text colour do not
    // carry over to later drawing.
    dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(ink);
    dc.DrawText(GetTypeName(), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.RestoreDC(-1);
}

CRect CHyperOleOb::GetInvalidRect(CDC* dc) {
    CRect r = CHyperOb::GetInvalidRect(dc);
    // Repaints cover 10 more units on every side than the base area.
    r.InflateRect(10, 10);
    return r;
}

const vx::DispatchTable& CHyperOleOb::DispatchTableOf() {
    using vx::Variant;
    // The table is built once and chained to CHyperOb's. X has no setter and reads as an empty
    // Variant; a write to DoVerbs converts to a long, then calls Update.
    static const vx::DispatchTable table(
        &CHyperOb::DispatchTableOf(),
        {
            // What a script is to reach through X is not settled: it reads
            // as an empty reference.
            vx::DispProp<CHyperOleOb>("X", -2, Variant::Type::Object, [](CHyperOleOb&) { return Variant(); }),
            vx::DispProp<CHyperOleOb>(
                "DoVerbs", -99, Variant::Type::Long, [](CHyperOleOb& o) { return Variant(o.doVerbs()); },
                [](CHyperOleOb& o, const Variant& v) {
                    o.setDoVerbs(v.ToLong());
                    o.Update(1, 0);
                }),
        });
    return table;
}

// Every instance answers with the one static table.
const vx::DispatchTable& CHyperOleOb::GetDispatchTable() const { return DispatchTableOf(); }
