// The fuzz check of the clipboard's private block (the bytes after the
// "VXOB" mark of a fuzz input): the same read as a paste
// (CObjectBlock::ReadAll, form kSelection), which either refuses the block
// or gives whole objects. What was read is written as a copy writes it and
// must read back to as many objects, and writing again is a fixed point.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/ReadWrite.h"
#include "model/Archive.h"
#include "model/HyperOb.h"
#include "model/ObjectBlock.h"

namespace vxfuzz {

inline constexpr char kObjectBlockMark[4] = {'V', 'X', 'O', 'B'};

// Empty when the block behaved, else what went wrong. Needs the classes a
// design may name registered.
inline std::string CheckObjectBlock(const uint8_t* data, size_t size) {
    CMyDoc doc;
    CArchive in(std::span<const uint8_t>(data, size));
    in.m_pDocument = &doc;
    CObjectBlock::Cut cut;
    auto objects = CObjectBlock::ReadAll(in, CObjectBlock::kSelection, &cut);
    if (!objects) return cut.reason.empty() ? "a refused block gives no reason" : std::string();
    for (const auto& ob : *objects)
        if (!ob) return "a block read as whole holds a missing object";
    const auto write = [](const std::vector<std::unique_ptr<CHyperOb>>& list, std::vector<uint8_t>& out,
                          std::string& why) {
        CArchive ar;
        try {
            CObjectBlock::Write(ar, CObjectBlock::kSelection, list);
        } catch (const CArchiveException& e) {
            why = e.reason();
            return false;
        }
        out = ar.TakeBuffer();
        return true;
    };
    std::vector<uint8_t> first;
    std::string why;
    if (!write(*objects, first, why))
        return IsStoreRangeRefusal(why) ? std::string() : "a block that was read cannot be written: " + why;
    CArchive back(first);
    back.m_pDocument = &doc;
    auto again = CObjectBlock::ReadAll(back, CObjectBlock::kSelection, &cut);
    if (!again) return "the written block does not read back: " + cut.Describe();
    if (again->size() != objects->size()) return "the written block reads back with another count";
    std::vector<uint8_t> second;
    if (!write(*again, second, why)) return "the written block cannot be written again: " + why;
    if (second != first) return "writing the block again gives other bytes";
    return {};
}

}  // namespace vxfuzz
