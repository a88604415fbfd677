#include "view/UndoStep.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

#include "model/Archive.h"
#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"

namespace {

constexpr size_t kNone = size_t(-1);

#ifndef NDEBUG
// Checked builds make sure that an object still holding its undo copy did
// not change since the copy was taken: both store the same bytes. Pages
// up to this size are checked at every snapshot and every undo.
constexpr size_t kCheckedObjects = 4000;

std::vector<uint8_t> StoredBytes(const CHyperOb& ob) {
    CArchive out;
    // Storing leaves the object as it was.
    const_cast<CHyperOb&>(ob).Serialize(out);
    return out.Buffer();
}

void CheckUnchanged(const CHyperOb& live, const CHyperOb& copy) {
    if (StoredBytes(live) == StoredBytes(copy)) return;
    std::fprintf(stderr, "object %s changed but kept its undo copy\n", live.GetCode().c_str());
    std::abort();
}
#endif

// The page marked as being read while restored objects settle.
struct Restoring {
    bool& flag;
    const bool was;
    explicit Restoring(bool& f) : flag(f), was(f) { flag = true; }
    ~Restoring() { flag = was; }
    Restoring(const Restoring&) = delete;
    Restoring& operator=(const Restoring&) = delete;
};

// Frees the copy unless the copy was taken back as an object.
struct CopyDeleter {
    bool taken = false;
    void operator()(const CHyperOb* ob) const {
        if (!taken) delete ob;
    }
};

}  // namespace

std::shared_ptr<const CHyperOb> vx::undo::MakeCopy(const CHyperOb& ob) {
    std::unique_ptr<CHyperOb> copy = ob.Clone();
    if (!copy) return nullptr;
    // The copy is made as a changeable object (Clone), so handing it back
    // as one is sound.
    return std::shared_ptr<const CHyperOb>(copy.release(), CopyDeleter{});
}

std::unique_ptr<CHyperOb> vx::undo::TakeCopy(std::shared_ptr<const CHyperOb>& copy) {
    if (!copy) return nullptr;
    if (copy.use_count() == 1)
        if (CopyDeleter* d = std::get_deleter<CopyDeleter>(copy)) {
            d->taken = true;
            auto* ob = const_cast<CHyperOb*>(copy.get());
            copy.reset();
            return std::unique_ptr<CHyperOb>(ob);
        }
    return copy->Clone();
}

CUndoStep::CUndoStep(CHyperPage& page, const CHyperOleDoc* doc, const std::vector<int>& selection, int action,
                     bool withObjects)
    : withObjects_(withObjects), m_nAction(action) {
    if (const CHyperViewOb* pageOb = page.pageObject()) m_pPageCopy = pageOb->Clone();
    if (doc && doc->frameObject()) m_pFrameCopy = doc->frameObject()->Clone();
    if (!withObjects) return;
#ifndef NDEBUG
    const bool check = page.Count() <= kCheckedObjects;
#endif
    m_objects.reserve(page.Count());
    for (const auto& ob : page.objects()) {
        if (!ob->undoCopy()) {
            // A class that cannot be made again leaves a null entry.
            ob->setUndoCopy(vx::undo::MakeCopy(*ob));
        }
#ifndef NDEBUG
        else if (check) {
            CheckUnchanged(*ob, *ob->undoCopy());
        }
#endif
        m_objects.push_back(ob->undoCopy());
    }
    for (int i : selection)
        if (i >= 0 && size_t(i) < page.Count()) m_selection.push_back(i);
    m_nDominant = m_selection.empty() ? -1 : m_selection.front();
}

CUndoStep::~CUndoStep() = default;

bool CUndoStep::SameSelectionShape(const CUndoStep& other) const {
    return m_nDominant == other.m_nDominant && m_selection.size() == other.m_selection.size();
}

bool CUndoStep::Restore(CHyperPage& page, CHyperOleDoc* doc, std::vector<int>& selection, size_t* made,
                        bool release) const {
    if (made) *made = 0;
    const size_t m = withObjects_ ? m_objects.size() : 0, n = page.Count();
    std::unique_ptr<CHyperViewOb> pageOb;
    std::unique_ptr<CHyperFrameOb> frameOb;
    // For each of the step's objects: the page's object that is exactly
    // it (kNone), or a new copy.
    std::vector<size_t> kept(m, kNone);
    std::vector<std::unique_ptr<CHyperOb>> fresh(m);
    try {
        if (m_pPageCopy) pageOb = m_pPageCopy->Clone();
        if (doc && m_pFrameCopy) frameOb = m_pFrameCopy->Clone();
        std::vector<bool> taken(n, false);
        // Each page object's copy, read once: the objects lie all over
        // memory, and a sorted list finds them again faster than a hash
        // map of as many nodes.
        std::vector<const CHyperOb*> copyAt(n);
        for (size_t k = 0; k < n; ++k) copyAt[k] = page.At(k)->undoCopy().get();
        std::vector<std::pair<const CHyperOb*, size_t>> byCopy;
        bool mapped = false;
        for (size_t j = 0; j < m; ++j) {
            const CHyperOb* copy = m_objects[j].get();
            // A copy of an object whose class cannot be made again.
            if (!copy) return false;
            size_t i = kNone;
            if (j < n && copyAt[j] == copy) {
                i = j;
            } else {
                // Objects were added, removed or reordered since: find the
                // page's objects by their copies.
                if (!mapped) {
                    byCopy.reserve(n);
                    for (size_t k = 0; k < n; ++k)
                        if (copyAt[k]) byCopy.emplace_back(copyAt[k], k);
                    std::sort(byCopy.begin(), byCopy.end());
                    mapped = true;
                }
                const auto it = std::lower_bound(byCopy.begin(), byCopy.end(), std::make_pair(copy, size_t(0)));
                if (it != byCopy.end() && it->first == copy) i = it->second;
            }
            if (i != kNone && !taken[i]) {
                taken[i] = true;
                kept[j] = i;
            } else {
                fresh[j] = release ? vx::undo::TakeCopy(m_objects[j]) : copy->Clone();
                if (!fresh[j]) return false;
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (pageOb) page.SetPageObject(std::move(pageOb));
    if (frameOb) doc->SetFrameObject(std::move(frameOb));
    if (!withObjects_) return true;

#ifndef NDEBUG
    if (n <= kCheckedObjects)
        for (size_t j = 0; j < m; ++j)
            if (kept[j] != kNone) CheckUnchanged(*page.At(kept[j]), *m_objects[j]);
#endif
    // A few objects changed where they stand: each is replaced on its own.
    // Past that the page takes the whole list and files it again when next
    // asked, which is faster than filing many objects one by one.
    size_t freshCount = 0;
    for (const auto& f : fresh) freshCount += f != nullptr;
    bool inPlace = m == n && freshCount <= std::max<size_t>(64, n / 16);
    for (size_t j = 0; j < m && inPlace; ++j) inPlace = kept[j] == kNone || kept[j] == j;
    std::vector<size_t> madeAt;
    if (inPlace) {
        for (size_t j = 0; j < m; ++j)
            if (fresh[j]) {
                page.ReplaceAt(j, std::move(fresh[j]));
                madeAt.push_back(j);
            }
    } else {
        std::vector<std::unique_ptr<CHyperOb>> old = page.ReleaseObjects();
        std::vector<std::unique_ptr<CHyperOb>> obs;
        obs.reserve(m);
        for (size_t j = 0; j < m; ++j) {
            if (kept[j] != kNone) {
                obs.push_back(std::move(old[kept[j]]));
            } else {
                obs.push_back(std::move(fresh[j]));
                madeAt.push_back(j);
            }
        }
        old.clear();
        page.AdoptObjects(std::move(obs));
    }
    {
        // The new objects are the stored ones: they settle as when a design
        // is read, then hold the copy they were made from.
        Restoring restoring(page.loading);
        for (size_t j : madeAt) {
            CHyperOb* ob = page.At(j);
            ob->AttachToView(&page, nullptr, false);
            ob->RefreshSubObjects();
            ob->RecalcHandles();
            ob->SaveBounds();
        }
    }
    // (A copy taken back as the object leaves it none.)
    for (size_t j : madeAt) page.At(j)->setUndoCopy(m_objects[j]);
    if (made) *made = madeAt.size();
    selection = m_selection;
    return true;
}
