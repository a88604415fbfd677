// Objects put on a page by the model tests, and the bytes of one object's
// record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Archive.h"
#include "model/HyperOb.h"
#include "model/HyperPage.h"

namespace vxtest {

// A new object of class T with Code `code`, inserted at `index` (-1: at the
// end, the back).
template <class T = CHyperOb>
T* AddOb(CHyperPage& page, const std::string& code, int index = -1) {
    auto owned = std::make_unique<T>();
    T* ob = owned.get();
    ob->SetCodeRaw(code);
    page.Insert(std::move(owned), index);
    return ob;
}

// The same at the back, with the rectangle set once it is on the page.
template <class T = CHyperOb>
T* AddOb(CHyperPage& page, const std::string& code, const CRect& r) {
    T* ob = AddOb<T>(page, code);
    ob->SetRect(r);
    return ob;
}

// A plain object on the layer with id `layerId`, at the back.
inline CHyperOb* AddOnLayer(CHyperPage& page, const std::string& code, int layerId) {
    auto owned = std::make_unique<CHyperOb>();
    owned->SetCodeRaw(code);
    owned->setLayerId(layerId);
    return page.Insert(std::move(owned));
}

// The object's record as its Serialize writes it.
inline std::vector<uint8_t> RecordBytes(CObject& ob) {
    CArchive out;
    ob.Serialize(out);
    return out.Buffer();
}

}  // namespace vxtest
