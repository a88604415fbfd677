// One pass of the catalogue-file check shared by the fuzz target and the
// corpus test: read the bytes as a catalogue and show it as JSON; a full
// rewrite of it as read must read back the same. Then change it and save it
// incrementally onto the same bytes, and read that back; what was saved must
// hold what the catalogue held, and a full rewrite of it must be a fixed
// point. Damage may make the first read fail. A catalogue that opened and
// cannot be saved is a finding unless it would outgrow the 4 GB a file can
// address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueDump.h"

namespace vxfuzz {

inline std::string SameCatalogues(const CCatalogue& a, const CCatalogue& b) {
    if (a.ItemCount() != b.ItemCount()) return "the item count differs";
    for (size_t i = 0; i < a.ItemCount(); ++i)
        if (!a.item(i).SameContents(b.item(i))) return "item " + std::to_string(i) + " differs";
    if (!a.propertyObject().SameContents(b.propertyObject())) return "the property object differs";
    return {};
}

// The one refusal a save may give for a catalogue that opened.
inline bool IsTooLargeRefusal(const std::string& err) { return err.find("larger than the 4 GB") != std::string::npos; }

// Empty when the bytes behaved, else what went wrong. Needs the catalogue
// classes registered.
inline std::string CheckCatalogue(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file(data, data + size);
    CCatalogue cat;
    if (!cat.OpenFromBytes(file).empty()) return {};
    (void)DumpCatalogueJson(cat);
    {
        // What was read, rewritten whole before anything changes.
        CCatalogue asRead;
        if (std::string err = asRead.OpenFromBytes(file); !err.empty()) return "the catalogue opens only once: " + err;
        std::vector<uint8_t> whole;
        if (std::string err = asRead.SaveToBuffer(whole, 0); !err.empty())
            return IsTooLargeRefusal(err) ? std::string() : "the catalogue as read cannot be rewritten: " + err;
        CCatalogue reread;
        if (std::string err = reread.OpenFromBytes(whole); !err.empty())
            return "the catalogue as read does not read back: " + err;
        if (std::string diff = SameCatalogues(cat, reread); !diff.empty()) return "rewritten as read, " + diff;
    }
    // One changed item and one changed setting, appended to the same bytes.
    if (cat.ItemCount() > 0) cat.item(0).SetName(cat.item(0).name() + "+");
    cat.propertyObject().SetNamedData("Fuzz", std::vector<uint8_t>{1, 2});
    if (std::string err = cat.SaveToBuffer(file); !err.empty())
        return IsTooLargeRefusal(err) ? std::string() : "the changed catalogue cannot be saved: " + err;
    CCatalogue back;
    if (std::string err = back.OpenFromBytes(file); !err.empty()) return "the saved catalogue does not read back: " + err;
    if (std::string diff = SameCatalogues(cat, back); !diff.empty()) return "after saving, " + diff;
    std::vector<uint8_t> full, again;
    if (std::string err = back.SaveToBuffer(full, 0); !err.empty())
        return IsTooLargeRefusal(err) ? std::string() : "the saved catalogue cannot be rewritten: " + err;
    CCatalogue rewritten;
    if (std::string err = rewritten.OpenFromBytes(full); !err.empty()) return "the rewritten catalogue does not read back: " + err;
    if (std::string diff = SameCatalogues(cat, rewritten); !diff.empty()) return "after rewriting, " + diff;
    if (!rewritten.SaveToBuffer(again, 0).empty() || again != full) return "the rewritten catalogue writes differently";
    return {};
}

}  // namespace vxfuzz
