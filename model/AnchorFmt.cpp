/*
 * Reads and writes snap points and the anchor format list that holds them, and builds that list
 * from a mask of point types. CSnapPoint records are written at version 2 and read back from older
 * forms, with the field groups gated by version. CAnchorFmt writes its own id counter and limit
 * before the base list record. New points take their defaults from InitItemDefaults and their ids
 * from nextId, which AddPoint advances.
 */
#include "model/AnchorFmt.h"

#include "model/Archive.h"

VX_IMPLEMENT_SERIAL(CSnapPoint, CListItem, 0)
VX_IMPLEMENT_SERIAL(CAnchorFmt, CHyperListFmt, 0)

void CSnapPoint::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteVersion(2);
        ar.WriteInt16Checked(type, "a snap point type");
        ar.WriteInt32(dX);
        ar.WriteInt32(dY);
        ar.WriteInt32(byPixel);
        ar.WriteInt16Checked(id, "a snap point id");
        ar.WriteInt16Checked(inCount, "a snap point's arriving count");
        ar.WriteInt16Checked(maxIn, "a snap point's arriving limit");
        ar.WriteInt16Checked(outCount, "a snap point's leaving count");
        ar.WriteInt16Checked(maxOut, "a snap point's leaving limit");
        ar.WriteInt16Checked(gridOffset, "a snap point's grid offset");
        ar.WriteInt32(colour);
        ar.WriteInt32(useColour);
        // The flag byte is set when there is a tip or the file the point came from set it, so a
        // point read with a set flag and an empty tip writes the same bytes again.
        const bool hasTip = !tip.empty() || storedHasTip_;
        ar.WriteByte(hasTip ? 1 : 0);
        if (hasTip) ar.WriteString(tip);
        return;
    }
    // Older tags carry the hash of "CObject"; an untagged record gives -1, so only type, offsets,
    // byPixel and id are read and every later field keeps its current value.
    const int version = ar.ReadVersion("CObject");
    type = ar.ReadInt16();
    dX = ar.ReadInt32();
    dY = ar.ReadInt32();
    byPixel = ar.ReadInt32();
    id = ar.ReadInt16();
    if (version >= 0) {
        inCount = ar.ReadInt16();
        maxIn = ar.ReadInt16();
        outCount = ar.ReadInt16();
        maxOut = ar.ReadInt16();
        gridOffset = ar.ReadInt16();
    }
    if (version >= 1) {
        colour = ar.ReadInt32();
        useColour = ar.ReadInt32();
    }
    // Version 2 adds the tip flag; the tip text follows only when the flag is set.
    if (version >= 2) {
        storedHasTip_ = ar.ReadByte() != 0;
        if (storedHasTip_) tip = ar.ReadString();
    }
}

void CSnapPoint::CopyFrom(const CListItem& other) {
    // The caller must pass a CSnapPoint; the cast is not checked.
    const auto& o = static_cast<const CSnapPoint&>(other);
    id = o.id;
    type = o.type;
    dX = o.dX;
    dY = o.dY;
    byPixel = o.byPixel;
    inCount = o.inCount;
    outCount = o.outCount;
    maxIn = o.maxIn;
    maxOut = o.maxOut;
    gridOffset = o.gridOffset;
    colour = o.colour;
    useColour = o.useColour;
    tip = o.tip;
    storedHasTip_ = o.storedHasTip_;
}

bool CSnapPoint::IsEqual(const CListItem& other) const {
    const auto& o = static_cast<const CSnapPoint&>(other);
    // storedHasTip_ is left out, so points that differ only in that flag compare equal.
    return id == o.id && type == o.type && dX == o.dX && dY == o.dY && byPixel == o.byPixel &&
           inCount == o.inCount && outCount == o.outCount && maxIn == o.maxIn && maxOut == o.maxOut &&
           gridOffset == o.gridOffset && colour == o.colour && useColour == o.useColour && tip == o.tip;
}

std::unique_ptr<CListItem> CAnchorFmt::CreateItem() const {
    auto p = std::make_unique<CSnapPoint>();
    InitItemDefaults(*p);
    return p;
}

void CAnchorFmt::InitItemDefaults(CSnapPoint& p) const {
    // A fresh item has id -1 and arriving and leaving limits of 99; AddPoint then overwrites the
    // type and id.
    p.id = -1;
    p.type = CSnapPoint::kTopLeft;
    p.dX = p.dY = 0;
    p.byPixel = 1;
    p.inCount = p.outCount = 0;
    p.maxIn = p.maxOut = 99;
    p.gridOffset = 0;
    p.colour = -1;
    p.useColour = 0;
    p.tip.clear();
}

void CAnchorFmt::CopyFrom(const CHyperListFmt& other) {
    CHyperListFmt::CopyFrom(other);
    // The id counter and limit are copied only when the other format is also an anchor format;
    // otherwise they keep their values.
    if (const auto* o = DynamicDowncast<CAnchorFmt>(&other)) {
        nextId = o->nextId;
        limit = o->limit;
    }
}

void CAnchorFmt::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteVersion(0);
        // nextId is stored unsigned (0 to 65535) and limit signed; a value outside its range fails
        // the save.
        ar.WriteWordChecked(nextId, "the next snap point id");
        ar.WriteInt16Checked(limit, "the snap point limit");
        CHyperListFmt::Serialize(ar);
        return;
    }
    const int version = ar.ReadVersion(GetClass());
    // nextId is read whether or not a tag was found; an untagged record has no limit, so limit
    // keeps its value.
    nextId = ar.ReadWord();
    if (version >= 0) limit = ar.ReadInt16();
    CHyperListFmt::Serialize(ar);
}

size_t CAnchorFmt::CountedPoints() const {
    // A positive limit below the list size caps the count: limit 3 with 5 points gives 3, while
    // limit 0 or limit 7 with 5 points gives 5.
    if (limit > 0 && size_t(limit) < size()) return size_t(limit);
    return size();
}

CSnapPoint* CAnchorFmt::FindById(int id) const {
    // Returns the first point with this id, or null when none has it.
    for (size_t i = 0; i < size(); ++i)
        if (point(i)->id == id) return point(i);
    return nullptr;
}

CSnapPoint* CAnchorFmt::AddPoint(int type) {
    auto p = std::make_unique<CSnapPoint>();
    InitItemDefaults(*p);
    p->type = type;
    // Post-increment: with nextId 4 the point gets id 4 and nextId becomes 5.
    p->id = nextId++;
    auto* raw = p.get();
    Append(std::move(p));
    return raw;
}

void CAnchorFmt::Rebuild(unsigned mask) {
    RemoveAll();
    // Bit t adds a point of type t, in type order: mask 0b101 adds types 0 and 2. Bits at or above
    // kTypeCount are ignored.
    for (int t = 0; t < CSnapPoint::kTypeCount; ++t)
        if (mask & (1u << t)) AddPoint(t);
}
