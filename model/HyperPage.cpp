#include "model/HyperPage.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "model/Archive.h"
#include "model/Connection.h"
#include "model/HyperFrameOb.h"
#include "model/HyperOleDoc.h"
#include "model/ObTracker.h"
#include "model/ObjectBlock.h"
#include "platform/Text.h"

namespace {

// Spacing of the code index's places for objects in page order; new
// objects take a place halfway between their neighbours. Objects added one
// after another at one spot (copies going in front of each other) halve
// the room there each time; when it runs out the places round the spot are
// spread again (SpreadPlacesAround).
constexpr int64_t kPlaceGap = int64_t(1) << 32;

// Every page alive, for FormFind.
std::vector<CHyperPage*>& AllPages() {
    static std::vector<CHyperPage*> pages;
    return pages;
}

}  // namespace

CHyperPage::CHyperPage() {
    // Each page counts its revisions in a range of its own, so a cache keyed
    // by page address and revision never takes a new page at a reused
    // address for the old one.
    static std::atomic<uint64_t> pages{0};
    geometryRevision_ = (pages.fetch_add(1) + 1) << 32;
    logFrom_ = geometryRevision_;
    SetPageObject(NewPageObject());
    AllPages().push_back(this);
}

CHyperPage::~CHyperPage() {
    codes_.Clear();
    objects_.clear();
    auto& all = AllPages();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

std::unique_ptr<CHyperViewOb> CHyperPage::NewPageObject() { return std::make_unique<CVexelViewOb>(); }

void CHyperPage::SetPageObject(std::unique_ptr<CHyperViewOb> ob) {
    pageObject_ = ob ? std::move(ob) : NewPageObject();
    pageObject_->SetView(this);
}

std::unique_ptr<CHyperViewOb> CHyperPage::TakePageObject() {
    auto old = std::move(pageObject_);
    SetPageObject(NewPageObject());
    return old;
}

int CHyperPage::IndexOf(const CHyperOb* ob) const {
    for (size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i].get() == ob) return int(i);
    return -1;
}

CCodeIndex& CHyperPage::Codes() const {
    if (codesStale_) {
        codes_.Build(objects_, kPlaceGap);
        codesStale_ = false;
    }
    return codes_;
}

void CHyperPage::IndexAt(size_t i) {
    if (codesStale_) return;
    int64_t prev = 0, next = 0;
    const bool hasPrev = i > 0 && codes_.OrderOf(objects_[i - 1].get(), prev);
    const bool hasNext = i + 1 < objects_.size() && codes_.OrderOf(objects_[i + 1].get(), next);
    int64_t order = 0;
    if (hasPrev && hasNext) {
        if (next - prev >= 2) {
            order = prev + (next - prev) / 2;
        } else if (SpreadPlacesAround(i) && codes_.OrderOf(objects_[i - 1].get(), prev) &&
                   codes_.OrderOf(objects_[i + 1].get(), next) && next - prev >= 2) {
            order = prev + (next - prev) / 2;
        } else {
            // No room nearby: spread every place out again.
            codes_.Renumber(objects_, kPlaceGap);
            order = int64_t(i) * kPlaceGap;
        }
    } else if (hasPrev) {
        order = prev + kPlaceGap;
    } else if (hasNext) {
        order = next - kPlaceGap;
    }
    codes_.Add(objects_[i].get(), order);
}

bool CHyperPage::SpreadPlacesAround(size_t i) {
    const size_t n = objects_.size();
    // Each object of the stretch gets this much room at least, so that a
    // few more can go in at the same spot before it is spread again.
    constexpr int64_t kRoom = 1 << 10;
    for (size_t reach = 2; reach < n; reach *= 2) {
        const size_t lo = i > reach ? i - reach : 0, hi = std::min(n - 1, i + reach);
        if (lo == 0 && hi == n - 1) return false;
        // The places just outside the stretch bound it; past an end of the
        // page there is room enough.
        const size_t count = hi - lo + 1;  // `i` included
        int64_t below = 0, above = 0;
        if (lo > 0) {
            if (!codes_.OrderOf(objects_[lo - 1].get(), below)) return false;
        } else {
            if (!codes_.OrderOf(objects_[lo == i ? lo + 1 : lo].get(), below)) return false;
            below -= int64_t(count + 1) * kPlaceGap;
        }
        if (hi + 1 < n) {
            if (!codes_.OrderOf(objects_[hi + 1].get(), above)) return false;
        } else {
            if (!codes_.OrderOf(objects_[hi == i ? hi - 1 : hi].get(), above)) return false;
            above += int64_t(count + 1) * kPlaceGap;
        }
        const int64_t step = (above - below) / int64_t(count + 1);
        if (step < kRoom) continue;
        for (size_t k = lo; k <= hi; ++k)
            if (k != i) codes_.SetOrder(objects_[k].get(), below + int64_t(k - lo + 1) * step);
        return true;
    }
    return false;
}

void CHyperPage::AddConnectionOwner(CHyperOb* owner) {
    int64_t place = 0;
    if (ownersStale_ || !PlaceOf(owner, place)) {
        ownersStale_ = true;
        return;
    }
    // The owners stay in page order: the new one goes before the first
    // owner behind it (one lookup per probe).
    const auto at = std::partition_point(owners_.begin(), owners_.end(), [&](const CHyperOb* o) {
        int64_t other = 0;
        return PlaceOf(o, other) && other < place;
    });
    owners_.insert(at, owner);
    if (const CConnection* c = owner->GetConnection())
        for (const CConnection::End& e : c->ends) EndAttached(owner, e.target);
}

const std::vector<CHyperOb*>& CHyperPage::ConnectionOwners() const {
    if (ownersStale_) {
        owners_.clear();
        for (const auto& ob : objects_)
            if (ob->GetConnection()) owners_.push_back(ob.get());
        ownersStale_ = false;
        hangersStale_ = true;
    }
    return owners_;
}

void CHyperPage::GeometryChanged(CHyperOb* ob) {
    // Followers of the log ask after a few changes each; a log this long
    // means nobody follows closely, and they look at the page again.
    constexpr size_t kMaxLogged = 4096;
    ++geometryRevision_;
    if (placementLog_.size() >= kMaxLogged) {
        ForgetPlacementLog();
        return;
    }
    placementLog_.push_back(ob);
}

bool CHyperPage::PlacementChangesSince(uint64_t since, std::vector<CHyperOb*>& out) const {
    out.clear();
    if (since < logFrom_ || since > geometryRevision_) return false;
    out.assign(placementLog_.begin() + std::ptrdiff_t(since - logFrom_), placementLog_.end());
    return true;
}

const std::vector<CHyperOb*>* CHyperPage::MayHangOn(const std::string& code) const {
    const std::vector<CHyperOb*>& owners = ConnectionOwners();
    if (hangersStale_) {
        hangers_.clear();
        for (CHyperOb* ob : owners)
            if (const CConnection* c = ob->GetConnection())
                for (const CConnection::End& e : c->ends)
                    if (!e.target.empty()) {
                        std::vector<CHyperOb*>& list = hangers_[e.target];
                        if (list.empty() || list.back() != ob) list.push_back(ob);
                    }
        hangersStale_ = false;
    }
    const auto it = hangers_.find(code);
    return it == hangers_.end() ? nullptr : &it->second;
}

void CHyperPage::EndAttached(CHyperOb* owner, const std::string& code) {
    if (hangersStale_ || ownersStale_ || code.empty()) return;
    std::vector<CHyperOb*>& list = hangers_[code];
    if (std::find(list.begin(), list.end(), owner) != list.end()) return;
    // Kept in page order, as ConnectionOwners lists them.
    int64_t place = 0;
    if (!PlaceOf(owner, place)) {
        hangersStale_ = true;
        return;
    }
    auto at = list.end();
    for (auto i = list.begin(); i != list.end(); ++i) {
        int64_t other = 0;
        if (PlaceOf(*i, other) && other > place) {
            at = i;
            break;
        }
    }
    list.insert(at, owner);
}

CHyperOb* CHyperPage::Insert(std::unique_ptr<CHyperOb> ob, int index) {
    CHyperOb* raw = ob.get();
    // Lines are no obstacles to routes (their moves do not count either),
    // unless one holds a group's record: routes need not look again.
    if (!raw->IsLine() || raw->groupInfo()) GeometryChanged();
    const size_t at = index < 0 || size_t(index) > objects_.size() ? objects_.size() : size_t(index);
    objects_.insert(objects_.begin() + std::ptrdiff_t(at), std::move(ob));
    // The page first: the object's old page may be gone.
    raw->AttachToView(this, nullptr, false);
    raw->SetOnPage(true);
    IndexAt(at);
    if (raw->GetConnection()) AddConnectionOwner(raw);
    snaps_.Touch(raw);
    paints_.Touch(raw);
    return raw;
}

std::unique_ptr<CHyperOb> CHyperPage::Remove(CHyperOb* ob) {
    GeometryChanged();
    const int i = IndexOf(ob);
    if (i < 0) return nullptr;
    ownersStale_ = true;
    if (!codesStale_) codes_.Remove(ob);
    snaps_.Forget(ob);
    paints_.Forget(ob);
    auto owned = std::move(objects_[size_t(i)]);
    objects_.erase(objects_.begin() + i);
    owned->SetOnPage(false);
    return owned;
}

std::unique_ptr<CHyperOb> CHyperPage::ReplaceAt(size_t index, std::unique_ptr<CHyperOb> ob) {
    std::unique_ptr<CHyperOb>& slot = objects_[index];
    // Another object stands there now: caches of the placement look again.
    GeometryChanged();
    if (slot->GetConnection() || ob->GetConnection()) ownersStale_ = true;
    if (!codesStale_) codes_.Remove(slot.get());
    snaps_.Forget(slot.get());
    paints_.Forget(slot.get());
    std::unique_ptr<CHyperOb> old = std::move(slot);
    old->SetOnPage(false);
    slot = std::move(ob);
    slot->SetView(this);
    slot->SetOnPage(true);
    IndexAt(index);
    snaps_.Touch(slot.get());
    paints_.Touch(slot.get());
    return old;
}

std::vector<std::unique_ptr<CHyperOb>> CHyperPage::RemoveMarked(const std::vector<bool>& marked) {
    std::vector<std::unique_ptr<CHyperOb>> out;
    size_t leaving = 0;
    for (size_t i = 0; i < std::min(marked.size(), objects_.size()); ++i) leaving += marked[i] ? 1 : 0;
    // When most of the page leaves, the code and snap indexes are built
    // again from the objects that stay when next asked, which is faster than
    // taking every leaving object out of them.
    const bool refile = leaving > 1024 && leaving > objects_.size() / 2;
    if (refile) {
        codes_.Clear();
        codesStale_ = true;
        snaps_.Invalidate();
        paints_.Invalidate();
    }
    size_t kept = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (i < marked.size() && marked[i]) {
            if (!refile) {
                if (!codesStale_) codes_.Remove(objects_[i].get());
                snaps_.Forget(objects_[i].get());
                paints_.Forget(objects_[i].get());
            }
            objects_[i]->SetOnPage(false);
            out.push_back(std::move(objects_[i]));
        } else {
            if (kept != i) objects_[kept] = std::move(objects_[i]);
            ++kept;
        }
    }
    objects_.resize(kept);
    if (!out.empty()) {
        GeometryChanged();
        ownersStale_ = true;
    }
    return out;
}

std::vector<int> CHyperPage::IndexesOf(const std::vector<CHyperOb*>& obs) const {
    std::unordered_map<const CHyperOb*, int> where;
    where.reserve(obs.size());
    for (const CHyperOb* ob : obs) where.emplace(ob, -1);
    for (size_t i = 0; i < objects_.size(); ++i)
        if (const auto it = where.find(objects_[i].get()); it != where.end()) it->second = int(i);
    std::vector<int> out;
    out.reserve(obs.size());
    for (const CHyperOb* ob : obs) out.push_back(where[ob]);
    return out;
}

bool CHyperPage::Holds(const CHyperOb* ob) const { return ob->onPage() && ob->GetView() == this; }

bool CHyperPage::HasSelectedObject() const {
#ifndef NDEBUG
    // Checked builds compare the count with the walk it stands in for.
    bool walked = false;
    for (const auto& ob : objects_)
        if (const CObTracker* t = ob->GetTracker(); t && t->IsSelected()) walked = true;
    if (walked != (selectedObjects_ > 0) || selectedObjects_ < 0) {
        std::fprintf(stderr, "the page counts %d selected objects, the walk finds %s\n", selectedObjects_,
                     walked ? "some" : "none");
        std::abort();
    }
#endif
    return selectedObjects_ > 0;
}

void CHyperPage::MoveTo(CHyperOb* ob, size_t index) {
    auto owned = Remove(ob);
    if (!owned) return;
    ownersStale_ = true;
    index = std::min(index, objects_.size());
    objects_.insert(objects_.begin() + std::ptrdiff_t(index), std::move(owned));
    objects_[index]->SetOnPage(true);
    IndexAt(index);
    snaps_.Touch(objects_[index].get());
    paints_.Touch(objects_[index].get());
}

std::vector<std::unique_ptr<CHyperOb>> CHyperPage::ReleaseObjects() {
    GeometryChanged();
    snaps_.Invalidate();
    paints_.Invalidate();
    codes_.Clear();
    codesStale_ = false;
    std::vector<std::unique_ptr<CHyperOb>> out = std::move(objects_);
    objects_.clear();
    for (const auto& ob : out) ob->SetOnPage(false);
    ownersStale_ = true;
    return out;
}

void CHyperPage::AdoptObjects(std::vector<std::unique_ptr<CHyperOb>> obs) {
    GeometryChanged();
    snaps_.Invalidate();
    paints_.Invalidate();
    objects_.reserve(objects_.size() + obs.size());
    codesStale_ = true;
    ownersStale_ = true;
    for (auto& ob : obs) {
        CHyperOb* raw = ob.get();
        objects_.push_back(std::move(ob));
        raw->SetView(this);
        raw->SetOnPage(true);
    }
}

void CHyperPage::RemoveAll() {
    GeometryChanged();
    snaps_.Invalidate();
    paints_.Invalidate();
    codes_.Clear();
    codesStale_ = false;
    objects_.clear();
    selectedObjects_ = 0;
    ownersStale_ = true;
    SetPageObject(NewPageObject());
    highestGroupId = -1;
}

void CHyperPage::Invalidate(const CRect& r) const {
    if (link_) link_->InvalidatePageRect(r);
}

void CHyperPage::InvalidateAll() const {
    if (link_) link_->InvalidateAll();
}

void CHyperPage::RequestOpen(const std::string& path) const {
    if (link_) link_->RequestOpen(path);
}

void CHyperPage::OnLayerVisibilityChanged(int layerId) {
    for (const auto& ob : objects_)
        if (ob->layerId() == layerId) ob->Invalidate(nullptr);
}

CHyperPage* CHyperPage::FormFind(const std::string& name, const CHyperViewOb* /*self*/) {
    for (CHyperPage* p : AllPages())
        if (!p->editMode && vx::EqualsNoCaseUtf8(p->pageObject()->formCode, name)) return p;
    return nullptr;
}

int CHyperPage::CountLayerObjects(int layerId) const {
    int n = 0;
    for (const auto& ob : objects_)
        if (ob->layerId() == layerId) ++n;
    return n;
}

void CHyperPage::MoveLayerObjects(int from, int to) {
    for (const auto& ob : objects_)
        if (ob->layerId() == from) {
            ob->setLayerId(to);
            ob->Update(0, 0);
        }
}

std::vector<CHyperOb*> CHyperPage::GetGroupMembers(int groupId) const {
    std::vector<CHyperOb*> out;
    if (groupId < 0) return out;
    for (const auto& ob : objects_)
        if (ob->groupId() == groupId) out.push_back(ob.get());
    return out;
}

int CHyperPage::ComputeHighestGroupId() const {
    int h = -1;
    for (const auto& ob : objects_) h = std::max(h, ob->groupId());
    return h;
}

bool CHyperPage::AfterLoad() {
    // Blank codes are cleared first, so that the index never files them
    // (a name with a number is never blank, so the names come out the same).
    std::vector<CHyperOb*> invalid;
    for (const auto& ob : objects_)
        if (!CHyperOb::IsValidCode(ob->GetCode())) {
            ob->SetCodeRaw({});
            invalid.push_back(ob.get());
        }
    for (CHyperOb* ob : invalid) ob->SetCode(ob->GetTypeName(), 1);
    const bool renamed = !invalid.empty();
    highestGroupId = ComputeHighestGroupId();
    return renamed;
}

// ---- the page record ----

void CHyperPage::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteVersion(1);
        ar.WriteString({});
        ar.WriteDword(gridFlags);
        ar.WriteWord(0);
        ar.WriteDword((uint32_t(uint16_t(gridSpacing.cy)) << 16) | uint16_t(gridSpacing.cx));
        ar.WriteInt32(guidelines.left);
        ar.WriteInt32(guidelines.top);
        ar.WriteInt32(guidelines.right);
        ar.WriteInt32(guidelines.bottom);
        for (COLORREF c : customColors) ar.WriteInt32(c);
        CObjectBlock::Write(ar, CObjectBlock::kPage, objects_);
        ar.WriteDword(0);
        ar.WriteObject(pageObject_.get());
        return;
    }

    cut_ = false;
    cutReason_.clear();
    pageObjectStored_ = false;
    loading = true;
    struct LoadingGuard {
        bool& flag;
        ~LoadingGuard() { flag = false; }
    } guard{loading};

    // The page views that write this record, most derived first: older
    // files tag it with the name hash of any of them.
    static constexpr std::string_view kPageRecordLine[] = {
        "CMyView", "CCatView", "CHyperOleView", "CHyperFmtView", "CHyperFmtViewL0",
        "CFreeHandView", "CHyperView", "CHyperRunView", "CObject"};
    const int version = ar.ReadVersion(kPageRecordLine);
    ar.ReadString();
    gridFlags = ar.ReadDword();
    if (gridFlags == 1) gridFlags = 6;
    ar.ReadWord();
    const uint32_t spacing = ar.ReadDword();
    gridSpacing = CSize(int32_t(spacing & 0xFFFF), int32_t(spacing >> 16));
    if (version >= 1) {
        guidelines.left = ar.ReadInt32();
        guidelines.top = ar.ReadInt32();
        guidelines.right = ar.ReadInt32();
        guidelines.bottom = ar.ReadInt32();
    }
    // Records without the colours leave them all 0.
    customColors.fill(0);
    if (version >= 0)
        for (COLORREF& c : customColors) c = ar.ReadInt32();
    LoadObjects(ar);
}

void CHyperPage::LoadObjects(CArchive& ar) {
    snaps_.Invalidate();
    paints_.Invalidate();
    objects_.clear();
    selectedObjects_ = 0;
    ownersStale_ = true;
    codes_.Clear();
    codesStale_ = true;
    CObjectBlock::Sink sink;
    sink.begin = [this](size_t, size_t fits) { objects_.reserve(fits); };
    sink.take = [this](std::unique_ptr<CHyperOb> ob) {
        CHyperOb* raw = ob.get();
        objects_.push_back(std::move(ob));
        raw->AttachToView(this, nullptr, false);
        raw->SetOnPage(true);
        IndexAt(objects_.size() - 1);  // only once the index is in use
        raw->RefreshSubObjects();
        raw->RecalcHandles();
    };
    if (const std::optional<CObjectBlock::Cut> cut = CObjectBlock::Read(ar, CObjectBlock::kPage, sink)) {
        // The objects read so far stay; the rest of the page is lost.
        cut_ = true;
        cutReason_ = cut->Describe();
        SetPageObject(NewPageObject());
        return;
    }
    try {
        ar.ReadDword();
        std::unique_ptr<CHyperViewOb> pageObject = ar.ReadOwned<CHyperViewOb>();
        pageObjectStored_ = pageObject != nullptr;
        SetPageObject(std::move(pageObject));
    } catch (const CArchiveException& e) {
        // All objects are here; only the page settings are lost.
        cut_ = true;
        cutReason_ = std::string("the page settings: ") + e.what();
        SetPageObject(NewPageObject());
        return;
    }
    // Older files kept an event value in the window; it belongs to the page.
    if (ar.m_pDocument)
        if (CHyperFrameOb* frame = ar.m_pDocument->frameObject(); frame && frame->legacyValue) {
            pageObject_->eventInitialize = *frame->legacyValue;
            frame->legacyValue.reset();
        }
}
