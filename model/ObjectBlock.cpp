/*
 * Writes an object list as a WORD count followed by the objects. Read passes entries one by one to
 * a sink and stops at the first damaged entry, reporting which one it was. ReadAll collects the
 * objects and drops them all when any entry is cut.
 */
#include "model/ObjectBlock.h"

#include "model/Archive.h"
#include "model/HyperOb.h"

std::string CObjectBlock::Cut::Describe() const {
    // The index is shown 1-based: entry 2 of 20 reads "object 3 of 20".
    return "object " + std::to_string(index + 1) + " of " + std::to_string(count) + ": " + reason;
}

void CObjectBlock::Write(CArchive& ar, const Form& form, const std::vector<const CHyperOb*>& objects) {
    ar.WriteWordChecked(int64_t(objects.size()), form.what);
    for (const CHyperOb* ob : objects) {
        if (form.entryPrefix) ar.WriteDword(0);
        ar.WriteObject(ob);
    }
}

void CObjectBlock::Write(CArchive& ar, const Form& form, const std::vector<std::unique_ptr<CHyperOb>>& objects) {
    std::vector<const CHyperOb*> list;
    list.reserve(objects.size());
    for (const auto& ob : objects) list.push_back(ob.get());
    Write(ar, form, list);
}

std::optional<CObjectBlock::Cut> CObjectBlock::Read(CArchive& ar, const Form& form, const Sink& sink) {
    const size_t n = ar.ReadWord();
    // Each entry takes at least a WORD (a class reference), and the page's
    // entries a DWORD more: no more than that many can follow.
    const size_t entrySize = form.entryPrefix ? 6 : 2;
    // A count of 1000 with 600 bytes left in the page form gives a fits of 100. This only limits
    // reservation; the loop still tries all 1000 entries.
    const size_t fits = std::min(n, ar.Remaining() / entrySize);
    if (sink.begin) sink.begin(n, fits);
    for (size_t i = 0; i < n; ++i) {
        const size_t at = ar.Tell();
        try {
            if (form.entryPrefix) ar.ReadDword();
            std::unique_ptr<CHyperOb> ob = ar.ReadOwned<CHyperOb>();
            // A null object is reported at the entry's start, the same way a read failure is.
            if (!ob) ar.FailAt("an object entry holds no object", at);
            sink.take(std::move(ob));
        } catch (const CArchiveException& e) {
            return Cut{i, n, e.what()};
        }
    }
    return std::nullopt;
}

std::optional<std::vector<std::unique_ptr<CHyperOb>>> CObjectBlock::ReadAll(CArchive& ar, const Form& form,
                                                                            Cut* cut) {
    std::vector<std::unique_ptr<CHyperOb>> obs;
    Sink sink;
    sink.begin = [&obs](size_t, size_t fits) { obs.reserve(fits); };
    sink.take = [&obs](std::unique_ptr<CHyperOb> ob) { obs.push_back(std::move(ob)); };
    std::optional<Cut> damage;
    try {
        damage = Read(ar, form, sink);
    } catch (const CArchiveException& e) {
        // An unreadable count is reported as entry 0 of 0.
        damage = Cut{0, 0, e.what()};
    }
    if (damage) {
        if (cut) *cut = *damage;
        return std::nullopt;
    }
    return obs;
}
