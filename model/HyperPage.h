// The model side of a page: the objects in z-order (index 0 is the
// front-most), the page object, and the grid, guideline and custom-colour
// settings. The page view shows and edits it; without a window it loads,
// saves and answers queries on its own.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/CodeIndex.h"
#include "model/HyperOb.h"
#include "model/HyperViewOb.h"
#include "model/PaintIndex.h"
#include "model/SnapIndex.h"
#include "model/ViewLink.h"

class CArchive;
class CHyperOleDoc;

class CHyperPage {
public:
    // Grid flag bits.
    static constexpr uint32_t kShowGrid = 2;
    static constexpr uint32_t kSnapToGrid = 4;
    static constexpr uint32_t kSnapToCentre = 8;

    CHyperPage();
    ~CHyperPage();
    CHyperPage(const CHyperPage&) = delete;
    CHyperPage& operator=(const CHyperPage&) = delete;

    // ---- objects ----
    const std::vector<std::unique_ptr<CHyperOb>>& objects() const { return objects_; }
    size_t Count() const { return objects_.size(); }
    CHyperOb* At(size_t i) const { return objects_[i].get(); }
    int IndexOf(const CHyperOb* ob) const;
    // The places of many objects, found in one pass: for each of `obs` its
    // index, or -1 when it is not on the page.
    std::vector<int> IndexesOf(const std::vector<CHyperOb*>& obs) const;
    // Inserts at `index` (-1: at the end, the back) and attaches to the page.
    CHyperOb* Insert(std::unique_ptr<CHyperOb> ob, int index = -1);
    std::unique_ptr<CHyperOb> Remove(CHyperOb* ob);
    void MoveTo(CHyperOb* ob, size_t index);
    // Removes every object and makes a new default page object.
    void RemoveAll();
    // Puts `ob` in the place of the object at `index` (which must exist)
    // and attaches it; returns the object it replaced. The code and snap
    // indexes follow without looking at the other objects.
    std::unique_ptr<CHyperOb> ReplaceAt(size_t index, std::unique_ptr<CHyperOb> ob);
    // Hands all objects over (the page is left without objects).
    std::vector<std::unique_ptr<CHyperOb>> ReleaseObjects();
    // Appends objects taken from another page and attaches them here.
    void AdoptObjects(std::vector<std::unique_ptr<CHyperOb>> obs);
    // Removes the objects whose flag is set (one flag per object, in page
    // order) in one pass; returns them in page order. Many objects leave
    // the page in the time one Remove takes.
    std::vector<std::unique_ptr<CHyperOb>> RemoveMarked(const std::vector<bool>& marked);
    // The objects that carry a connection (lines and connectors), in page
    // order: what a moved object's attached ends are looked for in. Kept
    // until objects are added or removed.
    const std::vector<CHyperOb*>& ConnectionOwners() const;
    // The connection owners whose ends may hang on the object with Code
    // `code`, in page order: every one that does, perhaps a few that no
    // longer do (callers ask the connection). Null when none.
    const std::vector<CHyperOb*>* MayHangOn(const std::string& code) const;
    // An end of `owner`'s connection was attached to object `code` (read,
    // copied or snapped); MayHangOn lists it from now on.
    void EndAttached(CHyperOb* owner, const std::string& code);

    // ---- page object ----
    CHyperViewOb* pageObject() const { return pageObject_.get(); }
    void SetPageObject(std::unique_ptr<CHyperViewOb> ob);
    std::unique_ptr<CHyperViewOb> TakePageObject();
    // A default page object of the application's class.
    static std::unique_ptr<CHyperViewOb> NewPageObject();
    CLayerFmt* layers() const { return pageObject_->GetLayers(); }

    // ---- settings ----
    uint32_t gridFlags = kSnapToGrid | kShowGrid;
    CSize gridSpacing{10, 10};
    CRect guidelines{10, 10, 10, 10};
    std::array<COLORREF, 16> customColors{};
    // Highest GroupID in use; new groups take the next number.
    int highestGroupId = -1;
    bool editMode = true;
    bool readOnly = false;
    bool loading = false;
    // The view forbids rotating objects (no "RotateAngle" property).
    bool noRotate = false;
    // The document that stores this page (may be null).
    CHyperOleDoc* document = nullptr;
    // Repaint only the objects of a layer whose visibility changed.
    void OnLayerVisibilityChanged(int layerId);

    // Counts changes of the objects' placement (an object added, removed or
    // given a new rectangle, lines excepted): caches of the page's geometry
    // (the connector router's obstacles) compare it instead of the objects.
    uint64_t geometryRevision() const { return geometryRevision_; }
    void GeometryChanged() {
        ++geometryRevision_;
        ForgetPlacementLog();
    }
    // Object `ob` (not a line) was given a new rectangle: counted as above
    // and noted, so that a cache can follow the objects that moved instead
    // of looking at the page again.
    void GeometryChanged(CHyperOb* ob);
    // The objects noted by GeometryChanged(ob) after revision `since`,
    // oldest first (an object may come more than once). False when the page
    // cannot tell: something else changed too, or too long ago.
    bool PlacementChangesSince(uint64_t since, std::vector<CHyperOb*>& out) const;
    // Objects joined or left groups (their snap points become the group's
    // or their own again, their repaint areas take in the group's or leave
    // it): the snap and paint indexes start again when next asked.
    void GroupsChanged() {
        GeometryChanged();
        snaps_.Invalidate();
        paints_.Invalidate();
    }
    // Object `ob` may have moved its snap points and its repaint area (it
    // moved, was resized or updated); the snap and paint indexes file it
    // again when next asked.
    void SnapPointsMoved(CHyperOb* ob) {
        if (!Holds(ob)) return;
        snaps_.Touch(ob);
        paints_.Touch(ob);
    }
    // Only the repaint area of `ob` may have changed (a name measured while
    // drawing, a group record given or taken).
    void RepaintAreaMoved(CHyperOb* ob) {
        if (Holds(ob)) paints_.Touch(ob);
    }
    // The objects that may have a snap point within `reach` units of `pt`,
    // without walking the page (see CSnapIndex).
    void SnapCandidatesNear(CPoint pt, int reach, std::vector<CHyperOb*>& out) { snaps_.Near(pt, reach, objects_, out); }
    // A number that grows from the front of the page to the back: the
    // order objects are in without looking for them in the list.
    bool PlaceOf(const CHyperOb* ob, int64_t& place) const { return Codes().OrderOf(ob, place); }
    // PlaceOf answers without filing the whole page first (false after a
    // read or an undo handed the page a new list, until something asks).
    bool PlacesKnown() const { return !codesStale_; }
    // `ob` is in the page's list (CHyperOb::SetOnPage). Objects taken off
    // the page still point at it and may tell it of changes; the indexes
    // must not keep them, for they may be gone by the next question.
    bool Holds(const CHyperOb* ob) const;
    // The objects whose repaint rectangle may meet `area` (page units),
    // without walking the page (see CPaintIndex): every object that paints
    // there, perhaps a few more and some twice, in no particular order.
    void PaintCandidates(const CRect& area, std::vector<CHyperOb*>& out) {
        paints_.Near(area, objects_, [this](const CHyperOb* ob) { return Holds(ob); }, out);
    }
    // ---- selection ----
    // Whether an object in the list is selected, without looking at each:
    // the objects count themselves (CHyperOb::SetOnPage).
    bool HasSelectedObject() const;
    void SelectionCounted(int delta) { selectedObjects_ += delta; }

    // ---- window ----
    CViewLink* link() const { return link_; }
    void setLink(CViewLink* l) { link_ = l; }
    void Invalidate(const CRect& r) const;
    void InvalidateAll() const;
    // See CViewLink::RepaintsAll (false without a window).
    bool RepaintsAll() const { return link_ && link_->RepaintsAll(); }

    // ---- codes ----
    // Every lookup by Code goes through the page's code index, so none of
    // them walks the objects. The index is built when first needed after a
    // page was read or objects were adopted, and kept current after that.
    // The front-most object with exactly this Code, or null.
    CHyperOb* FindObjectByCode(std::string_view code) const { return Codes().Find(code); }
    // Builds the code index now if it waits to be (idle work).
    void IndexCodes() const { Codes(); }
    // The front-most object whose Code equals `code` ignoring case and that
    // is of `objectClass` (any class when null), or null.
    CHyperOb* FindObjectByCodeNoCase(std::string_view code, const CClassInfo* objectClass = nullptr) const {
        return Codes().FindNoCase(code, objectClass);
    }
    // Another object than `except` carries `code`.
    bool IsCodeUsed(std::string_view code, const CHyperBaseOb* except) const { return Codes().IsUsed(code, except); }
    // The smallest n >= from for which `stem` followed by n is the Code of
    // no object other than `except`.
    int FreeCodeNumber(const std::string& stem, int from = 1, const CHyperBaseOb* except = nullptr) {
        return Codes().FreeNumber(stem, from, except);
    }
    // A Code no object of the page has: the type name followed by the first
    // free number from 1 ("Frame1", "Frame2", ...).
    std::string UniqueCode(const std::string& typeName) { return typeName + std::to_string(FreeCodeNumber(typeName)); }
    // An object's Code was set (CHyperBaseOb::SetCodeRaw reports every
    // change); the index files the object under its new Code.
    void CodeChanged(const CHyperBaseOb* ob) {
        if (!codesStale_) codes_.Refile(ob);
    }

    // ---- queries ----
    // Number of objects on layer `layerId`.
    int CountLayerObjects(int layerId) const;
    // Puts every object of layer `from` on layer `to` and updates it.
    void MoveLayerObjects(int from, int to);
    // Members of group `groupId` in list order.
    std::vector<CHyperOb*> GetGroupMembers(int groupId) const;
    int ComputeHighestGroupId() const;

    // Asks the window to open a design file (scripts' OpenDoc).
    void RequestOpen(const std::string& path) const;
    // The first open page not in edit mode whose FormCode equals `name`
    // (ignoring case), other than the page of `self`; null when none.
    static CHyperPage* FormFind(const std::string& name, const CHyperViewOb* self = nullptr);

    // ---- storage ----
    // The page record of design files.
    void Serialize(CArchive& ar);
    // True when reading stopped at damage inside the object list.
    bool wasCut() const { return cut_; }
    const std::string& cutReason() const { return cutReason_; }
    // Whether the last read found a page object in the file (a missing one
    // is replaced by a default page object).
    bool pageObjectWasStored() const { return pageObjectStored_; }
    // After a page was read: invalid Codes get new names and the highest
    // GroupID is found. Returns true when a Code was renamed.
    bool AfterLoad();

private:
    // Selected objects in the list (see HasSelectedObject).
    int selectedObjects_ = 0;
    uint64_t geometryRevision_ = 0;
    // The objects placed anew since revision logFrom_: entry i was revision
    // logFrom_ + 1 + i.
    std::vector<CHyperOb*> placementLog_;
    uint64_t logFrom_ = 0;
    void ForgetPlacementLog() {
        placementLog_.clear();
        logFrom_ = geometryRevision_;
    }
    void LoadObjects(CArchive& ar);
    // Files objects_[i], just placed there, in the code index.
    void IndexAt(size_t i);
    // Spreads the places of the filed objects round index `i` (the one
    // being filed) over the smallest stretch of the page that has room,
    // so that `i` fits between its neighbours; false when only spreading
    // the whole page would do.
    bool SpreadPlacesAround(size_t i);
    // A line or connector joined the page: the table of owners and of
    // the targets their ends name take it in where it stands.
    void AddConnectionOwner(CHyperOb* owner);
    // The code index, built first when it is stale.
    CCodeIndex& Codes() const;

    // Declared before the objects so that it outlives them.
    mutable CCodeIndex codes_;
    CSnapIndex snaps_;
    CPaintIndex paints_;
    // The objects changed wholesale (read, adopted); the index is rebuilt
    // when it is next used.
    mutable bool codesStale_ = false;
    // ConnectionOwners(), rebuilt when the object list changed.
    mutable std::vector<CHyperOb*> owners_;
    mutable bool ownersStale_ = true;
    // Target Code -> owners whose ends were attached to it since the owners
    // were last listed.
    mutable std::unordered_map<std::string, std::vector<CHyperOb*>> hangers_;
    mutable bool hangersStale_ = true;
    std::vector<std::unique_ptr<CHyperOb>> objects_;
    std::unique_ptr<CHyperViewOb> pageObject_;
    CViewLink* link_ = nullptr;
    bool cut_ = false;
    bool pageObjectStored_ = false;
    std::string cutReason_;
};
