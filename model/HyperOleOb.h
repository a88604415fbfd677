// Objects of other applications embedded in a page. `CHyperOleOb` places
// one on the page like any other object; its `CHyperOleItem` holds what
// the design file stores of the embedded object: the item's settings, the
// object's storage image and the extent last taken from it.
//
// Without a server to run the object, the page shows a frame with the
// object's type name, and the stored image is kept byte for byte: reading,
// copying and writing a design never changes or drops it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/HyperOb.h"
#include "model/SnapList.h"

class CHyperOleOb;

class CHyperOleItem : public CObject {
    VX_DECLARE_CLASS(CHyperOleItem)
public:
    // The first DWORD of every item record.
    static constexpr uint32_t kRecordVersion = 0x00000100;

    CHyperOleItem() = default;
    CHyperOleItem(const CHyperOleItem&) = delete;
    CHyperOleItem& operator=(const CHyperOleItem&) = delete;

    void Serialize(CArchive& ar) override;
    // Takes over every stored setting, the storage image and the extent.
    void CloneFrom(const CHyperOleItem& source);

    CHyperOleOb* owner() const { return owner_; }
    void setOwner(CHyperOleOb* o) { owner_ = o; }

    // The item's number in its document.
    uint32_t itemNumber = 0;
    // Aspects the item's view object advises on; stored, not used.
    uint32_t adviseAspects = 0;
    // Non-zero: the item's moniker is set up again after loading.
    uint16_t monikerFlag = 0;
    uint32_t drawAspect = 1;
    // The extent last applied to the owner, in 0.01 mm; (0, 0): none yet.
    int32_t extentWidth = 0;
    int32_t extentHeight = 0;

    // The embedded object's storage image as stored. Copies share it: it
    // is never changed in place, only replaced.
    const std::vector<uint8_t>& storage() const;
    void setStorage(std::vector<uint8_t> bytes);

private:
    std::shared_ptr<const std::vector<uint8_t>> storage_;
    CHyperOleOb* owner_ = nullptr;
};

class CHyperOleOb : public CHyperOb {
    VX_DECLARE_CLASS(CHyperOleOb)
public:
    // Name id of the "DoVerbs" property.
    static constexpr int kPropDoVerbs = 27023;
    // Tool and type-name string ("OleObject").
    static constexpr int kTypeNameId = 60463;

    CHyperOleOb();
    ~CHyperOleOb() override;

    const vx::DispatchTable& GetDispatchTable() const override;
    static const vx::DispatchTable& DispatchTableOf();

    CHyperOleItem* GetItem() const { return item_.get(); }
    // Takes `item` (may be null) and makes this object its owner.
    void SetItem(std::unique_ptr<CHyperOleItem> item);

    int32_t doVerbs() const { return doVerbs_; }
    void setDoVerbs(int32_t v) { doVerbs_ = v; }
    const std::string& typeName() const { return typeName_; }
    void setTypeName(std::string t) { typeName_ = std::move(t); }
    const std::string& secondText() const { return secondText_; }
    void setSecondText(std::string t) { secondText_ = std::move(t); }

    void Serialize(CArchive& ar) override;
    void CopyFrom(const CHyperOb& other) override;
    void Dump(CDumpContext& dc) const override;
    std::unique_ptr<CPropOb> CreateProperty(int propertyId, bool withChoices) override;
    void AddProperties(CPropList& list, bool withChoices) override;
    int GetToolStringId() const override { return kTypeNameId; }
    // The type name, or "OleObject" without one.
    std::string GetTypeName() const override;
    bool IsEmbeddedItem() const override { return true; }
    void ApplyViewDefaults() override;
    void DrawShape(CDC& dc) override;
    CRect GetInvalidRect(CDC* dc = nullptr) override;
    CSnapList* GetSnapList(bool own) override { return GetGroupSnapList(own, &snaps_); }
    // No font and no fore colour: the sheet shows neither.
    bool HasFont() const override { return false; }
    bool HasForeColor() const override { return false; }

private:
    int32_t doVerbs_ = 1;
    CSnapList snaps_;
    std::string typeName_;
    std::string secondText_;
    std::unique_ptr<CHyperOleItem> item_;
};
