// A list of design objects as it is stored: the object count, then every
// object written with the archive's object writing (the class part the
// first time a class occurs, a short class reference after it, a back
// reference for an object written before, each object's group record and
// snap points inside its own record).
//
// The page record, the clipboard's private block and the catalogue's
// object block all hold such a list; they differ only in a DWORD that the
// page record puts before each object. (Undo steps hold copies made with
// the objects' own copy operation, not bytes.) Reading treats the bytes as hostile: the count is checked
// against the bytes left before anything is reserved, and an entry that
// cannot be read ends the list with the reason (the objects read before it
// have been handed over; the caller keeps or drops them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CArchive;
class CHyperOb;

class CObjectBlock {
public:
    struct Form {
        bool entryPrefix = false;  // a DWORD 0 before each object
        const char* what = "";     // names the count in messages
    };
    // The page record: WORD count, each object behind a DWORD 0.
    static constexpr Form kPage{true, "the number of objects on the page"};
    // The clipboard's private block and a catalogue item's objects: WORD
    // count, the objects (readers ignore bytes after the last object).
    static constexpr Form kSelection{false, "the number of objects in the block"};

    // Writes the count and the objects; a count the form cannot hold fails
    // the save (CArchiveException).
    static void Write(CArchive& ar, const Form& form, const std::vector<const CHyperOb*>& objects);
    static void Write(CArchive& ar, const Form& form, const std::vector<std::unique_ptr<CHyperOb>>& objects);

    // What reading found wrong with one entry.
    struct Cut {
        size_t index = 0;  // the entry that could not be read (0-based)
        size_t count = 0;  // the count the block gave
        std::string reason;
        // "object 3 of 20: <reason>"
        std::string Describe() const;
    };
    struct Sink {
        // The count, and how many entries can at most fit in the bytes
        // left (what is worth reserving). Optional.
        std::function<void(size_t count, size_t fits)> begin;
        // Takes each object as soon as it has been read, in stored order.
        std::function<void(std::unique_ptr<CHyperOb>)> take;
    };
    // Reads a block into `sink`. A count that cannot be read throws
    // (CArchiveException); a damaged entry, or an entry that holds no
    // object, stops the reading and is returned.
    static std::optional<Cut> Read(CArchive& ar, const Form& form, const Sink& sink);
    // Reads a block whole: the objects, or nothing when any entry is
    // damaged (then `cut` says why, when given).
    static std::optional<std::vector<std::unique_ptr<CHyperOb>>> ReadAll(CArchive& ar, const Form& form,
                                                                         Cut* cut = nullptr);
};
