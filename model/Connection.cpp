/*
 * Keeps the two ends of a line, each naming a target object by Code and a snap point id. The
 * target is resolved through the page each time it is needed. SnapEnd detaches the end unless only
 * testing, then searches through the page's snap index (or a given candidate list). Attach records
 * the code and id, raises the point's in or out count, drops the affected undo copies and
 * announces the target to the page. DetachEnd undoes the count; FollowTarget moves attached ends
 * after their target moves. Serialize persists both ends whenever either has a target.
 */
#include "model/Connection.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#include "model/Archive.h"
#include "model/HyperPage.h"
#include "model/SnapList.h"

void CConnection::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteInt32(resizeCode);
        ar.WriteByte(directionFlag);
        const uint16_t n = HasTarget() ? 2 : 0;
        ar.WriteWord(n);
        for (int i = 0; i < n; ++i) {
            ar.WriteInt16Checked(ends[i].point, "a snap point id");
            ar.WriteString(ends[i].target);
        }
        return;
    }
    resizeCode = ar.ReadInt32();
    directionFlag = ar.ReadByte();
    const size_t at = ar.Tell();
    const uint16_t n = ar.ReadWord();
    // More than two ends fails the archive at the count's offset.
    if (n > 2) ar.FailAt("a line records " + std::to_string(n) + " attached ends; a line has two", at);
    // Ends are reset before reading, so with n of 0 or 1 the remaining ends stay free.
    ends[0] = End{};
    ends[1] = End{};
    for (int i = 0; i < n; ++i) {
        ends[i].point = ar.ReadInt16();
        ends[i].target = ar.ReadString();
        // A point without a target is no attachment; the end is free, as it
        // will be written.
        if (ends[i].target.empty()) ends[i].point = -1;
    }
    Announce();
}

// Copies the ends as they are without touching any snap point's counts.
void CConnection::CopyFrom(const CConnection& o) {
    if (this == &o) return;
    ends[0] = o.ends[0];
    ends[1] = o.ends[1];
    resizeCode = o.resizeCode;
    directionFlag = o.directionFlag;
    Announce();
}

void CConnection::Announce() {
    CHyperPage* page = owner_ ? owner_->GetView() : nullptr;
    if (!page) return;
    // Only ends with a target are reported; nothing is reported without an owner or page.
    for (const End& e : ends)
        if (!e.target.empty()) page->EndAttached(owner_, e.target);
}

void CConnection::DropAttachments() {
    // Unlike DetachEnd, the targets' counts and undo copies are left alone.
    ends[0] = End{};
    ends[1] = End{};
}

std::vector<CConnection::Candidate> CConnection::Candidates() const {
    std::vector<Candidate> out;
    CHyperPage* page = owner_ ? owner_->GetView() : nullptr;
    if (!page) return out;
    std::unordered_set<const CSnapList*> offered;
    for (size_t i = page->Count(); i-- > 0;) {
        CHyperOb* ob = page->At(i);
        // The owner and objects without a Code are skipped, since an end records its target by
        // Code.
        if (ob == owner_ || ob->GetCode().empty()) continue;
        CSnapList* list = ob->GetSnapList(false);
        if (!list || list->IsEmpty()) continue;
        // Group members share their group's list: offer it once.
        if (!offered.insert(list).second) continue;
        out.push_back({ob, list});
    }
    return out;
}

namespace {
// A snap point's counts are stored with the object that owns its list: that
// object's undo copy no longer shows it.
void CountChanged(const CSnapList* list) {
    if (list && list->owner()) list->owner()->ForgetUndoCopy();
}
}  // namespace

CSnapPoint* CConnection::FindPoint(int k, CSnapList** listOut) const {
    // k & 1 picks the end, so any k maps to 0 or 1.
    const End& e = ends[k & 1];
    if (!e.IsAttached() || !owner_ || !owner_->GetView()) return nullptr;
    CHyperOb* target = owner_->GetView()->FindObjectByCode(e.target);
    CSnapList* list = target ? target->GetSnapList(false) : nullptr;
    if (!list) return nullptr;
    if (listOut) *listOut = list;
    return list->set().FindById(e.point);
}

void CConnection::DetachEnd(int k) {
    End& e = ends[k & 1];
    // An end that is already free changes no count and keeps the owner's undo copy.
    if (e.target.empty() && e.point == -1) return;
    CSnapList* list = nullptr;
    if (CSnapPoint* p = FindPoint(k, &list)) {
        // End 0 is an arrival (inCount) and end 1 a departure (outCount). A count never goes below
        // 0.
        int32_t& count = (k & 1) == 0 ? p->inCount : p->outCount;
        if (count > 0) --count;
        CountChanged(list);
    }
    // The end is freed even when its target or point can no longer be found.
    e = End{};
    if (owner_) owner_->ForgetUndoCopy();
}

void CConnection::Detach(const std::string& code) {
    for (int k = 0; k < 2; ++k)
        if (!ends[k].target.empty() && (code.empty() || ends[k].target == code)) DetachEnd(k);
}

bool CConnection::TrySnap(const Candidate& c, int k, CPoint& pt, bool onlyTest, int tolerance, Found& found,
                          bool& pushed) {
    const CAnchorFmt& set = c.list->set();
    const size_t n = c.list->Count();
    const CSnapList::Frame frame = c.list->GetFrame();
    if (!frame.valid) return false;
    for (size_t i = 0; i < n; ++i) {
        CSnapPoint& p = *set.point(i);
        const CPoint pos = CSnapList::PositionIn(frame, p);
        const CRect sq = CSnapList::SnapSquare(pos, tolerance);
        if (!sq.PtInRect(pt)) continue;
        // When testing, the point this end already holds answers even if full, since this end's
        // own attachment fills it.
        if (onlyTest && ends[k].target == c.object->GetCode() && ends[k].point == p.id) {
            found = {c.object, &p, pos, c.list};
            return true;
        }
        if (!CSnapList::IsFull(p, k) && !RefuseTarget(c.object, p, k)) {
            found = {c.object, &p, pos, c.list};
            return true;
        }
        // A full point: out of its square, to the nearest sides.
        pt.x = (pt.x - sq.left < sq.right - pt.x) ? sq.left - 1 : sq.right;
        pt.y = (pt.y - sq.top < sq.bottom - pt.y) ? sq.top - 1 : sq.bottom;
        pushed = true;
    }
    return false;
}

bool CConnection::FindSnap(int k, CPoint& pt, bool onlyTest, const std::vector<Candidate>& candidates, int tolerance,
                           Found& found) {
    for (const Candidate& c : candidates) {
        bool pushed = false;
        // The push flag is not needed here, because later candidates simply see the moved pt.
        if (TrySnap(c, k, pt, onlyTest, tolerance, found, pushed)) return true;
    }
    return false;
}

bool CConnection::FindSnapNear(int k, CPoint& pt, bool onlyTest, int tolerance, Found& found) {
    CHyperPage* page = owner_ ? owner_->GetView() : nullptr;
    if (!page) return false;
    // The points whose square can hold `pt` lie within this many units.
    const int reach = std::max(tolerance, 0) + 2;
    // The objects are tried from the back of the page to the front, as
    // Candidates() lists them. A full point pushes `pt` away; the objects
    // behind the one that pushed it were tried already, so the search goes
    // on among the nearer ones around the new place.
    int64_t before = INT64_MAX;
    std::unordered_set<const CSnapList*> offered;
    std::vector<CHyperOb*> near;
    std::vector<std::pair<int64_t, CHyperOb*>> order;
    for (;;) {
        page->SnapCandidatesNear(pt, reach, near);
        order.clear();
        for (CHyperOb* ob : near) {
            if (ob == owner_ || ob->GetCode().empty()) continue;
            CSnapList* list = ob->GetSnapList(false);
            if (!list || list->IsEmpty()) continue;
            int64_t place = 0;
            // Places at or behind `before` belong to objects already tried in earlier rounds.
            if (!page->PlaceOf(ob, place) || place >= before) continue;
            order.emplace_back(place, ob);
        }
        // Largest place first, that is back-most first, matching the order of Candidates().
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        bool pushed = false;
        for (const auto& [place, ob] : order) {
            CSnapList* list = ob->GetSnapList(false);
            // Group members share their group's list: offered once.
            if (!offered.insert(list).second) continue;
            before = place;
            if (TrySnap({ob, list}, k, pt, onlyTest, tolerance, found, pushed)) return true;
            // After a push, the nearby objects are gathered again around the new spot.
            if (pushed) break;
        }
        // Without a push, every nearby candidate was tried and none took the end.
        if (!pushed) return false;
    }
}

bool CConnection::Attach(int k, CPoint& pt, bool onlyTest, bool ok, const Found& found) {
    // A test or a failed search returns the answer unchanged and modifies nothing.
    if (!ok || onlyTest) return ok;
    ends[k].target = found.object->GetCode();
    ends[k].point = found.point->id;
    if (owner_) owner_->ForgetUndoCopy();
    // Both undo copies are dropped because the owner's ends and the target point's counts changed.
    ++(k == 0 ? found.point->inCount : found.point->outCount);
    found.object->ForgetUndoCopy();
    CountChanged(found.list);
    Announce();
    pt = found.pos;
    return true;
}

bool CConnection::SnapEnd(int k, CPoint& pt, bool onlyTest, int tolerance) {
    k &= 1;
    // Detaching first stops this end's own earlier attachment from counting against the point
    // during the search.
    if (!onlyTest) DetachEnd(k);
    Found found;
#ifndef NDEBUG
    // Checked builds compare the search through the page's snap index with
    // the walk over every object it stands in for.
    CPoint walked = pt;
    Found byWalk;
    const bool walkOk = FindSnap(k, walked, onlyTest, Candidates(), tolerance, byWalk);
#endif
    const bool ok = FindSnapNear(k, pt, onlyTest, tolerance, found);
#ifndef NDEBUG
    // Checked builds abort when the indexed search and the full walk disagree on success, final
    // pt, object or point.
    if (walkOk != ok || walked != pt || (ok && (byWalk.object != found.object || byWalk.point != found.point))) {
        std::fprintf(stderr, "snap index disagrees with the page walk for %s end %d at %d,%d\n",
                     owner_ ? owner_->GetCode().c_str() : "?", k, int(walked.x), int(walked.y));
        std::abort();
    }
#endif
    return Attach(k, pt, onlyTest, ok, found);
}

bool CConnection::SnapEnd(int k, CPoint& pt, bool onlyTest, const std::vector<Candidate>& candidates, int tolerance) {
    k &= 1;
    if (!onlyTest) DetachEnd(k);
    Found found;
    const bool ok = FindSnap(k, pt, onlyTest, candidates, tolerance, found);
    return Attach(k, pt, onlyTest, ok, found);
}

bool CConnection::Resnap(bool onlyTest) {
    CHyperPage* page = owner_ ? owner_->GetView() : nullptr;
    // Fails when there is no page, while the page loads, or when the owner is in a group.
    if (!page || page->loading || owner_->groupId() >= 0) return false;
    CPoint e0, e1;
    if (!GetEnds(e0, e1)) return false;
    // End 1 is snapped before end 0; the ends are stored only when one of them attached.
    const bool a1 = SnapEnd(1, e1, onlyTest);
    const bool a0 = SnapEnd(0, e0, onlyTest);
    if ((a0 || a1) && !onlyTest) SetEnds(e0, e1);
    return a0 || a1;
}

bool CConnection::FollowTarget(const std::string& code, CSnapList& list) {
    if (code.empty()) return false;
    CPoint e[2];
    if (!GetEnds(e[0], e[1])) return false;
    bool moved = false;
    for (int k = 0; k < 2; ++k) {
        // Only ends on this code that hold a point id are moved.
        if (ends[k].target != code || ends[k].point == -1) continue;
        const CSnapPoint* p = list.set().FindById(ends[k].point);
        CPoint pos;
        if (!p || !list.Position(*p, pos)) {
            // The point is gone: the end stays where it is, free.
            ends[k] = End{};
            continue;
        }
        if (pos != e[k]) {
            e[k] = pos;
            moved = true;
        }
    }
    if (!moved) return false;
    SetEnds(e[0], e[1]);
    if (CObTracker* t = owner_->GetTracker()) t->currentHandle = -1;
    owner_->Update(1, 0);
    return true;
}

COLORREF CConnection::AttachedColour() const {
    // End 0 is preferred and end 1 used only when end 0 is free; -1 means neither is attached.
    const int k = ends[0].IsAttached() ? 0 : ends[1].IsAttached() ? 1 : -1;
    if (k < 0) return -1;
    const CSnapPoint* p = FindPoint(k);
    return p && p->useColour ? p->colour : -1;
}
