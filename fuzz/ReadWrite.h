// One pass of the design-file check shared by the fuzz target and the
// corpus tests: read the bytes as a design the way the command line does,
// write it and read what was written. Damage may make the first read fail
// or stop part way; whatever was read must survive the round trip:
//  - the written design reads back whole, and its JSON dump equals the dump
//    of what was first read (a writer that drops objects, fields or pages
//    is caught here, not only one that writes unstably);
//  - writing what was read back gives the same bytes again;
//  - a design that was read and cannot be written is a finding, unless the
//    writer refuses a value the file format has no room for (a number read
//    from outside the 16-bit range of a field, a text or list too long).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Archive.h"
#include "model/HyperOleDoc.h"

namespace vxfuzz {

// The refusals a writer may give for a design it has read: the format cannot
// hold the value. The message names the field ("page width 70000 is outside
// the range ...").
inline bool IsStoreRangeRefusal(const std::string& reason) {
    const size_t at = reason.find(" is outside the range a design file can store");
    if (at != std::string::npos) return at > 0 && reason[0] != ' ';
    return reason.find("too long to store") != std::string::npos ||
           reason.find("too large to store") != std::string::npos;
}

// Empty when the bytes behaved, else what went wrong. `status`, when given,
// receives how the first read went. Needs the model and shape classes
// registered.
inline std::string ReadAndWriteAgain(const uint8_t* data, size_t size, LoadResult::Status* status = nullptr) {
    CMyDoc doc;
    const LoadResult r = doc.LoadFromBytes(std::vector<uint8_t>(data, data + size));
    if (status) *status = r.status;
    if (r.status == LoadResult::kFailed) return {};
    // A partial read keeps what was read; that part is what must survive.
    const std::string read = doc.DumpJson();
    std::vector<uint8_t> saved;
    try {
        saved = doc.SaveToBytes();
    } catch (const CArchiveException& e) {
        if (IsStoreRangeRefusal(e.reason())) return {};
        return "a design that was read cannot be written: " + e.reason();
    }
    CMyDoc again;
    const LoadResult back = again.LoadFromBytes(saved);
    if (back.status != LoadResult::kOk) return "the written design does not read back: " + back.message;
    if (again.DumpJson() != read) return "the written design reads back with other contents than were read";
    // Reading and writing again is a fixed point.
    std::vector<uint8_t> second;
    try {
        second = again.SaveToBytes();
    } catch (const CArchiveException& e) {
        return "the written design cannot be written again: " + e.reason();
    }
    if (second != saved) return "the written design writes different bytes the second time";
    return {};
}

}  // namespace vxfuzz
