#include "view/UndoStep.h"

#include <new>

#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"

CUndoStep::CUndoStep(const CHyperPage& page, const CHyperOleDoc* doc, const std::vector<int>& selection, int action,
                     bool withObjects)
    : withObjects_(withObjects), m_nAction(action) {
    if (const CHyperViewOb* pageOb = page.pageObject()) m_pPageCopy = pageOb->Clone();
    if (doc && doc->frameObject()) m_pFrameCopy = doc->frameObject()->Clone();
    if (!withObjects) return;
    m_objects.reserve(page.Count());
    for (const auto& ob : page.objects()) m_objects.push_back(ob->Clone());
    for (int i : selection)
        if (i >= 0 && size_t(i) < page.Count()) m_selection.push_back(i);
    m_nDominant = m_selection.empty() ? -1 : m_selection.front();
}

CUndoStep::~CUndoStep() = default;

bool CUndoStep::SameSelectionShape(const CUndoStep& other) const {
    return m_nDominant == other.m_nDominant && m_selection.size() == other.m_selection.size();
}

bool CUndoStep::Apply(CHyperPage& page, CHyperOleDoc* doc, std::vector<int>& selection) const {
    std::vector<std::unique_ptr<CHyperOb>> obs;
    try {
        if (withObjects_) {
            obs.reserve(m_objects.size());
            for (const auto& ob : m_objects) {
                // A copy of an object whose class cannot be made again.
                std::unique_ptr<CHyperOb> copy = ob ? ob->Clone() : nullptr;
                if (!copy) return false;
                obs.push_back(std::move(copy));
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return Restore(page, doc, std::move(obs), selection);
}

bool CUndoStep::ApplyAndRelease(CHyperPage& page, CHyperOleDoc* doc, std::vector<int>& selection) {
    // A copy of an object whose class cannot be made again: nothing changes.
    for (const auto& ob : m_objects)
        if (!ob) return false;
    std::vector<std::unique_ptr<CHyperOb>> obs = std::move(m_objects);
    m_objects.clear();
    return Restore(page, doc, std::move(obs), selection);
}

bool CUndoStep::Restore(CHyperPage& page, CHyperOleDoc* doc, std::vector<std::unique_ptr<CHyperOb>> obs,
                        std::vector<int>& selection) const {
    std::unique_ptr<CHyperViewOb> pageOb;
    std::unique_ptr<CHyperFrameOb> frameOb;
    try {
        if (m_pPageCopy) pageOb = m_pPageCopy->Clone();
        if (doc && m_pFrameCopy) frameOb = m_pFrameCopy->Clone();
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (pageOb) page.SetPageObject(std::move(pageOb));
    if (frameOb) doc->SetFrameObject(std::move(frameOb));
    if (!withObjects_) return true;
    page.ReleaseObjects();
    page.AdoptObjects(std::move(obs));
    selection = m_selection;
    return true;
}
