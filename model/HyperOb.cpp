/*
 * Implements the drawable page object. Its rectangle lives in a tracker made on demand, and
 * SetRect, Update and SaveBounds tell the page of moves, resizes, geometry and snap-point changes
 * while dropping the undo copy. A rotated shape keeps an unrotated rectangle plus an outline
 * turned about that rectangle's centre. Selection is counted into the page only while the object
 * is on a page with a view. Behaviour settings are held only when they differ from a new object's,
 * copies take every stored field except the selection style, and SerializeBase writes version 8
 * and reads the earlier layouts.
 */
#include "model/HyperOb.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "model/AnchorFmt.h"
#include "model/Archive.h"
#include "model/Connection.h"
#include "model/GroupInfo.h"
#include "model/HyperPage.h"
#include "model/SnapList.h"
#include "platform/Text.h"

VX_IMPLEMENT_SERIAL(CHyperOb, CHyperBaseOb, 0)

namespace {

// Property-name ids of the four sides.
constexpr int kPropLeft = 27136;
constexpr int kPropRight = 27137;
constexpr int kPropTop = 27138;
constexpr int kPropBottom = 27139;

// Each side is clamped to the 16-bit range the file uses; a left of 40000 becomes 32767.
CRect ClampRect(const CRect& r) {
    return CRect(vx::ClampInt16(r.left), vx::ClampInt16(r.top), vx::ClampInt16(r.right), vx::ClampInt16(r.bottom));
}

// Sides are written as left, top, right, bottom, the order ReadRect16 reads them back in.
void WriteRect16(CArchive& ar, const CRect& r) {
    ar.WriteInt16Checked(r.left, "an object's left side");
    ar.WriteInt16Checked(r.top, "an object's top side");
    ar.WriteInt16Checked(r.right, "an object's right side");
    ar.WriteInt16Checked(r.bottom, "an object's bottom side");
}

CRect ReadRect16(CArchive& ar) {
    CRect r;
    r.left = ar.ReadInt16();
    r.top = ar.ReadInt16();
    r.right = ar.ReadInt16();
    r.bottom = ar.ReadInt16();
    return r;
}

}  // namespace

// The eight CursorPointer choices, each a label and the value stored for it.
const CHyperOb::CursorChoice CHyperOb::kCursorChoices[8] = {
    {"0 - Default", 0},   {"1 - Arrow", 32512},  {"2 - IBeam", 32513}, {"3 - Cross", 32515},
    {"4 - UpArrow", 32516}, {"5 - NoDrop", 32648}, {"6 - Help", 32651},  {"99 - HotSpot", 27913}};

CHyperOb::CHyperOb() = default;
CHyperOb::~CHyperOb() = default;

// ---- geometry ----

void CHyperOb::EnsureTracker() {
    // An existing tracker is reused, but its owner, style, handle size and minimum size are always
    // reset. A second call therefore clears the selection, and CountSelection takes the object off
    // the page's count.
    if (!tracker_) tracker_ = std::make_unique<CObTracker>();
    tracker_->owner = this;
    tracker_->style = 0;
    tracker_->handleSize = 7;
    tracker_->minSize = CSize(10, 10);
    CountSelection();
}

void CHyperOb::CountSelection() {
    // The page's selected count moves only when this flag changes, so repeated calls never count
    // an object twice. The object counts while it is on the page, has a view and has a nonzero
    // tracker style.
    const bool selected = onPage_ && view_ && tracker_ && tracker_->style != 0;
    if (selected == selectionCounted_) return;
    selectionCounted_ = selected;
    view_->SelectionCounted(selected ? 1 : -1);
}

void CHyperOb::SetOnPage(bool on) {
    onPage_ = on;
    CountSelection();
}

// The accessors make the tracker on demand, so even a new object has a rectangle to return.
const CRect& CHyperOb::Rect() {
    if (!tracker_) EnsureTracker();
    return tracker_->rect;
}

double CHyperOb::RotateAngle() {
    if (!tracker_) EnsureTracker();
    return tracker_->rotateAngle;
}

void CHyperOb::SetRect(const CRect& rectIn) {
    if (!tracker_) EnsureTracker();
    // Every rectangle write drops the undo copy, even when the rectangle stays the same.
    ForgetUndoCopy();
    // Sides are stored in 16 bits: keep them within that range.
    const CRect rect = ClampRect(rectIn);
    const CRect old = tracker_->rect;
    // The link hears of changes only for an object with a code and only outside loading. It is
    // told only of the part that changed: a pure move calls OnObjectMoved alone.
    if (view_ && !code_.empty() && rect != old) {
        if (CViewLink* link = view_->link(); link && !view_->loading) {
            if (rect.left != old.left || rect.top != old.top) link->OnObjectMoved(this);
            if (rect.Width() != old.Width() || rect.Height() != old.Height()) link->OnObjectResized(this);
        }
    }
    // A group rectangle follows the top-left corner: a left moving from 10 to 25 shifts it 15 to
    // the right.
    if (groupInfo_) groupInfo_->rect.OffsetRect(rect.left - old.left, rect.top - old.top);
    // Lines are not reported as geometry. The page is told while the tracker still holds the old
    // rectangle.
    if (view_ && !IsLine()) view_->GeometryChanged(this);
    tracker_->rect = rect;
    // knownRect_ lets SaveBounds notice rectangles that changed by routes other than this one.
    knownRect_ = rect;
    // OnResized gets the old rectangle so that it can shift a rotated shape's unrotated rectangle
    // by the same centre move.
    OnResized(old);
    if (view_) view_->SnapPointsMoved(this);
}

void CHyperOb::setGroupId(int id) {
    if (groupId_ == id) return;
    groupId_ = id;
    ForgetUndoCopy();
    if (view_) view_->SnapPointsMoved(this);
}

void CHyperOb::SetSide(int side, int value) {
    CRect r = Rect();
    switch (side) {
        case 0: r.left = value; break;
        case 1: r.top = value; break;
        case 2: r.right = value; break;
        case 3: r.bottom = value; break;
        // Side numbers outside 0 to 3 leave the object unchanged.
        default: return;
    }
    // The edited, clamped rectangle is stored before it is normalised, so SetRect measures the
    // move and resize against it rather than against the rectangle before the edit. For example,
    // setting left to 50 with right at 40 stores 50..40, and SetRect then gets 40..50 with the
    // same centre.
    tracker_->rect = ClampRect(r);
    r.NormalizeRect();
    SetRect(r);
}

void CHyperOb::Move(int dx, int dy) {
    CRect r = Rect();
    r.OffsetRect(dx, dy);
    SetRect(r);
}

void CHyperOb::SetUnrotatedRect(const CRect& r) {
    if (!tracker_) EnsureTracker();
    tracker_->unrotatedRect = r;
}

void CHyperOb::SetResizeRect(const CRect& r) {
    if (!tracker_) EnsureTracker();
    tracker_->resizeRect = r;
}

void CHyperOb::OnResized(const CRect& oldRect) {
    // An unrotated object's unrotated rectangle simply follows its rectangle.
    if (!IsRotated()) {
        tracker_->unrotatedRect = tracker_->rect;
        return;
    }
    // A rotated object keeps its unrotated shape; follow the move of the
    // rectangle's centre.
    const CPoint oc = oldRect.CenterPoint(), nc = tracker_->rect.CenterPoint();
    // A centre moving from (50,50) to (60,45) shifts the unrotated rectangle by (10,-5); the
    // turned outline is then recomputed.
    tracker_->unrotatedRect.OffsetRect(nc.x - oc.x, nc.y - oc.y);
    RecalcOutline();
}

void CHyperOb::SetRotateAngleRaw(double angle) {
    if (!tracker_) EnsureTracker();
    // A NaN or infinite angle becomes 0, which counts as not rotated.
    if (!std::isfinite(angle)) angle = 0.0;
    tracker_->rotateAngle = angle;
}

// The object counts as rotated only if it may turn, has a tracker and a nonzero angle, and is not
// a special shape.
bool CHyperOb::IsRotated() const { return CanRotate() && tracker_ && tracker_->rotateAngle != 0.0 && !IsSpecialShape(); }

void CHyperOb::BuildOutline() {
    // The base outline is the closed unrotated rectangle about its centre
    // (integer halves).
    const CRect& u = tracker_->unrotatedRect;
    // Halves are integers: a 101 x 51 rectangle gives a 100 x 50 outline of five points, the first
    // repeated to close it.
    const int hw = u.Width() / 2, hh = u.Height() / 2;
    outline_ = {CPoint(-hw, -hh), CPoint(hw, -hh), CPoint(hw, hh), CPoint(-hw, hh), CPoint(-hw, -hh)};
}

void CHyperOb::RecalcOutline() {
    if (!tracker_) EnsureTracker();
    // An existing outline is reused whatever its size; only UpdateOutline rebuilds it after a size
    // change.
    if (outline_.empty()) {
        BuildOutline();
        outlineSize_ = tracker_->unrotatedRect.Size();
    }
    const CPoint c = tracker_->unrotatedRect.CenterPoint();
    rotatedOutline_.resize(outline_.size());
    for (size_t i = 0; i < outline_.size(); ++i)
        rotatedOutline_[i] = RotateAbout(CPoint(c.x + outline_[i].x, c.y + outline_[i].y), c, tracker_->rotateAngle);
}

void CHyperOb::UpdateOutline() {
    if (!tracker_) EnsureTracker();
    // The outline depends only on the unrotated size.
    if (outline_.empty() || outlineSize_ != tracker_->unrotatedRect.Size()) {
        BuildOutline();
        outlineSize_ = tracker_->unrotatedRect.Size();
    }
    RecalcOutline();
}

std::vector<CPoint> CHyperOb::GetViewPoints() const {
    // Without a tracker, the rectangle (0,0,50,50) is used here and in the geometry queries below.
    if (!rotatedOutline_.empty() && IsRotated()) return rotatedOutline_;
    const CRect r = tracker_ ? tracker_->rect : CRect(0, 0, 50, 50);
    return {r.TopLeft(), CPoint(r.right, r.top), r.BottomRight(), CPoint(r.left, r.bottom)};
}

double CHyperOb::GetScale(const CRect& r) const {
    const CRect own = tracker_ ? tracker_->rect : CRect(0, 0, 50, 50);
    // A zero-width own rectangle gives a scale of 1 rather than a division by zero.
    if (own.Width() == 0) return 1.0;
    return double(r.Width()) / double(own.Width());
}

CRect CHyperOb::GetCellRect(bool /*whole*/) const { return tracker_ ? tracker_->rect : CRect(0, 0, 50, 50); }

bool CHyperOb::IntersectsRect(const CRect& r) const {
    CRect own = tracker_ ? tracker_->rect.Normalized() : CRect(0, 0, 50, 50);
    // Growing the own rectangle by one pixel makes an object that only touches the given rectangle
    // count as intersecting.
    own.InflateRect(1, 1);
    return own.Intersects(r.Normalized());
}

bool CHyperOb::GetSheetRect(CRect& out) const {
    out = tracker_ ? tracker_->rect : CRect(0, 0, 50, 50);
    return true;
}

CRect CHyperOb::GetSnapBounds() {
    CRect r = Rect();
    if (CSnapList* list = GetSnapList(false)) {
        const CSize m = list->GetExtent();
        // The snap list's extent widens the bounds on every side.
        r.InflateRect(m.cx, m.cy);
    }
    return r;
}

// ---- repainting ----

void CHyperOb::SaveBounds() {
    // Runs after every change of an object (Update): whatever changed, the
    // undo copy no longer shows it. (An undo does not save the bounds of
    // the objects it keeps, so they keep their copies.)
    ForgetUndoCopy();
    // A rectangle changed without SetRect (a turned shape's, a property
    // item's) still tells the page: routes must see the new obstacle.
    if (view_ && !IsLine() && Rect() != knownRect_) view_->GeometryChanged(this);
    // Snap points are reported on every save, whether or not they moved.
    if (view_) view_->SnapPointsMoved(this);
    knownRect_ = Rect();
    savedRect_ = Rect();
    // The repaint area recorded here is what InvalidateSaved clears next time, so the place the
    // object left gets repainted.
    savedRepaintRect_ = GetInvalidRect(nullptr);
}

void CHyperOb::InvalidateSaved(CRect* out) {
    CRect r = savedRepaintRect_;
    // Three pixels of margin, plus the handle size in edit mode so the selection handles are
    // erased too.
    r.InflateRect(3, 3);
    if (view_ && view_->editMode) {
        const int h = tracker_ ? tracker_->handleSize : 7;
        r.InflateRect(h, h);
    }
    if (view_) view_->Invalidate(r);
    if (out) *out = r;
}

void CHyperOb::Invalidate(CRect* out) {
    // Without a window, or in a window about to repaint everything, the
    // rectangle is wanted only by a caller that asks for it.
    if (!out) {
        if (!view_) return;
        // A window that repaints everything gets one invalidate with an empty rectangle instead of
        // the object's area.
        if (view_->RepaintsAll()) {
            view_->Invalidate(CRect());
            return;
        }
    }
    CRect r = GetInvalidRect(nullptr);
    r.InflateRect(3, 3);
    if (view_) view_->Invalidate(r);
    if (out) *out = r;
}

void CHyperOb::Update(int recalc, int /*hint*/) {
    if (!tracker_) EnsureTracker();
    // A recalc refreshes the handles, the rotated outline and the ends of lines hanging on the
    // object.
    if (recalc) {
        RecalcHandles();
        if (IsRotated()) UpdateOutline();
        FollowAttachedEnds();
    }
    // The old area is invalidated first and the new one second, then the new bounds are recorded
    // for the next update. Both where the object was and where it is get repainted.
    InvalidateSaved(nullptr);
    Invalidate(nullptr);
    SaveBounds();
}

void CHyperOb::FollowAttachedEnds() {
    // Nothing follows during loading or for an object without a code, because lines name the
    // object they hang on by its code.
    if (!view_ || view_->loading || code_.empty()) return;
    CSnapList* list = GetSnapList(false);
    if (!list || !list->HasConnections()) return;
    // Only lines and connectors can hang on the object (the page keeps
    // them). Moving an end updates its line, which may reorder nothing but
    // could in principle touch the list; walk a snapshot.
    const std::vector<CHyperOb*>* hangers = view_->MayHangOn(code_);
    if (!hangers) return;
    // The loop walks a copy, so connections that update while it runs do not touch the list being
    // walked.
    const std::vector<CHyperOb*> obs = *hangers;
    for (CHyperOb* ob : obs)
        if (CConnection* c = ob->GetConnection(); c && c->HangsOn(code_)) c->FollowTarget(code_, *list);
}

void CHyperOb::RefreshSubObjects() {
    // Each sub-object is refreshed with argument 1.
    for (auto& sub : subObjects_) sub->Refresh(1);
}

// ---- view and state ----

void CHyperOb::SetView(CHyperPage* view) {
    // Counted means in the list of the page it names, which is alive.
    if (selectionCounted_) {
        // The old page takes this object off its count before the view changes, so each count is
        // undone on the page it was made on.
        view_->SelectionCounted(-1);
        selectionCounted_ = false;
    }
    view_ = view;
    CountSelection();
    // Group info, snap list and connection are pointed at this object and its new view.
    BindGroupInfo();
    if (CSnapList* list = GetSnapList(true)) list->setOwner(this);
    if (CConnection* c = GetConnection()) c->setOwner(this);
}

void CHyperOb::AttachToView(CHyperPage* view, const CRect* rect, bool applyDefaults) {
    SetView(view);
    // Attaching always resets the tracker's selection style through EnsureTracker.
    EnsureTracker();
    // Defaults are applied before any given rectangle: first the page's drawing colours, then the
    // class-defaults file.
    if (applyDefaults) ApplyViewDefaults();
    if (rect) SetRect(*rect);
    // A turned shape's unrotated rectangle is kept the way SetSide keeps a
    // rectangle: an inside-out one would count as empty and be replaced by
    // the turned bounds, which would move the shape at every save.
    // An empty one stays empty: its rectangle is the turned bounds worked
    // out from it, so taking that rectangle in its place would turn the
    // shape's bounds once more at every save.
    if (IsRotated()) {
        tracker_->unrotatedRect.NormalizeRect();
    } else if (tracker_->unrotatedRect.IsRectEmpty()) {
        tracker_->unrotatedRect = tracker_->rect;
        // Whether a shape may turn can depend on its unrotated rectangle (an
        // ellipse that is a circle may not), so one filled in here from a
        // rectangle read inside out is normalised as a turned shape's is;
        // otherwise the next read would take the shape as turned and move it.
        // Lines keep theirs: the direction of their rectangle is their shape.
        if (!IsSpecialShape()) tracker_->unrotatedRect.NormalizeRect();
    }
    // Only an object given defaults (a newly placed one) has its outline recomputed here.
    if (applyDefaults) RecalcOutline();
}

void CHyperOb::ApplyViewDefaults() {
    // The page's drawing defaults colour the object only when the link supplies them and they are
    // enabled. The class-defaults file is read in any case.
    if (const CDrawDefaults* d = view_ && view_->link() ? view_->link()->DrawDefaults() : nullptr; d && d->enabled) {
        SetBackColor(d->backColor);
        SetForeColor(d->foreColor);
    }
    PersistToFile(kDefaultsRead);
}

COLORREF CHyperOb::GetPageColor() const {
    // Falls back to the system window colour when the page has no page object.
    if (view_ && view_->pageObject()) return view_->pageObject()->GetColor();
    return vx::GetSysColor(vx::SysColor::Window);
}

const COLORREF* CHyperOb::GetCustomColors() const { return view_ ? view_->customColors.data() : nullptr; }

bool CHyperOb::IsVisible() const {
    if (view_) {
        // A layer hides the object only when the page has layers at all. Outside edit mode, the
        // Visible behaviour can also hide it.
        if (const CLayerFmt* layers = view_->pageObject() ? view_->pageObject()->layers() : nullptr)
            if (!layers->empty() && !layers->IsLayerVisible(layerId_)) return false;
        if (!view_->editMode && !behaviour().visible.AsBool()) return false;
    }
    return true;
}

bool CHyperOb::IsLocked() const {
    // A hidden object is always locked. Otherwise a locked layer locks it, and failing that the
    // object's own flag decides.
    if (!IsVisible()) return true;
    if (view_ && view_->pageObject())
        if (const CLayerFmt* layers = view_->pageObject()->layers(); layers && !layers->empty())
            if (layers->IsLayerLocked(layerId_)) return true;
    return dfltIsLocked_;
}

// The object is disabled when Enable is false or when it is hidden.
bool CHyperOb::IsEnabled() const { return behaviour().enable.AsBool() && IsVisible(); }

const CHyperOb::Behaviour& CHyperOb::DefaultBehaviour() {
    // One shared, default-built set that held behaviours are compared against.
    static const Behaviour fresh;
    return fresh;
}

CHyperOb::Behaviour& CHyperOb::EditBehaviour() {
    // Made on the first edit, so objects with default behaviour carry none.
    if (!behaviour_) behaviour_ = std::make_unique<Behaviour>();
    return *behaviour_;
}

// A read-only page forbids resizing whatever the object's own flag says.
bool CHyperOb::CanResize() const { return dfltCanResize_ && !(view_ && view_->readOnly); }

bool CHyperOb::CanSelectAlone() const { return true; }

std::string CHyperOb::LayerName() const {
    if (view_ && view_->pageObject())
        if (const CLayerFmt* layers = view_->pageObject()->layers())
            if (const CLayer* l = layers->FindLayer(layerId_)) return l->name;
    return {};
}

void CHyperOb::Deselect(bool repaint) {
    if (!tracker_) EnsureTracker();
    // The object is repainted and reported only if it was selected. SaveBounds runs in any case,
    // which drops the undo copy.
    const bool was = tracker_->style != 0;
    if (repaint && was) Invalidate(nullptr);
    tracker_->style = 0;
    CountSelection();
    SaveBounds();
    if (was) {
        selectionChanged_ = 1;
        if (view_ && view_->link()) view_->link()->OnSelectionChanged(this);
    }
}

void CHyperOb::Select(bool dominant) {
    if (!tracker_) EnsureTracker();
    const bool was = tracker_->style != 0;
    // The handles-shown bit is cleared only after the object is invalidated with its new style.
    tracker_->style = dominant ? CObTracker::kSelectedDominant : CObTracker::kSelectedOther;
    CountSelection();
    Invalidate(nullptr);
    tracker_->style &= ~CObTracker::kHandlesShown;
    // Only the dominant selection reports its position to the link.
    if (dominant && view_ && view_->link()) view_->link()->ReportPosition(GetCellRect(true));
    if (!was) {
        selectionChanged_ = 1;
        // Selecting reports OnSelectionChanged only outside edit mode, while Deselect reports it
        // in both modes.
        if (view_ && !view_->editMode && view_->link()) view_->link()->OnSelectionChanged(this);
    }
}

int CHyperOb::HitTest(int x, int y) {
    if (!tracker_) EnsureTracker();
    // The handle size is scaled from screen pixels to page units by the zoom percent. Handle 7 at
    // zoom 200 gives 3, never less than 1; without a link the zoom is 100.
    const int zoom = view_ && view_->link() ? std::max(1, view_->link()->Zoom()) : 100;
    const int handle = std::max(1, tracker_->handleSize * 100 / zoom);
    const int hit = tracker_->HitTest(CPoint(x, y), handle);
    // Misses, codes outside the handle range and offered handles are returned unchanged.
    if (hit < 0 || hit >= vx::kHitHandleCount || OffersHandle(hit)) return hit;
    // A handle that is not offered is part of the body (or of nothing).
    CRect r = tracker_->rect.Normalized();
    // Right and bottom edges are made inclusive for the body test.
    r.right += 1;
    r.bottom += 1;
    return r.PtInRect(CPoint(x, y)) ? vx::kHitInside : vx::kHitNone;
}

int CHyperOb::GetCursorAt(int x, int y) {
    if (CSnapList* list = GetSnapList(false))
        if (list->PointAt(CPoint(x, y)) >= 0) return kHotSpotCursor;
    return 0;
}

// ---- colours and font ----

COLORREF CHyperOb::GetForeColor() const {
    // -1 means the colour follows the system button-text colour; a background of -1 likewise
    // follows the page colour.
    return foreColor_ == -1 ? vx::GetSysColor(vx::SysColor::ButtonText) : foreColor_;
}

COLORREF CHyperOb::GetBackColor() const { return backColor_ == -1 ? GetPageColor() : backColor_; }

LOGFONT CHyperOb::ResolveFont(const LOGFONT& lf) const {
    // The object's own font comes first, then the page object's font, then the default font.
    if (!lf.IsEmpty()) return lf;
    if (view_ && view_->pageObject() && !view_->pageObject()->font.IsEmpty())
        return view_->pageObject()->font.logFont();
    return vx::DefaultLogFont();
}

LOGFONT CHyperOb::GetLogFont(bool resolved) const { return resolved ? ResolveFont(font_.logFont()) : font_.logFont(); }

// ---- tag ----

vx::Variant CHyperOb::GetTag() const {
    // A non-empty stored variant wins; otherwise the tag text is returned.
    if (tagValue_ && !tagValue_->IsEmpty()) return *tagValue_;
    return vx::Variant(tagText_);
}

void CHyperOb::SetTag(const vx::Variant& v) {
    tagValue_ = v.IsEmpty() ? nullptr : std::make_unique<vx::Variant>(v);
    // Only a string value updates the text. Setting a number keeps the previous text, which GetTag
    // hides while the variant is set.
    if (v.IsString()) tagText_ = v.ToString();
}

// ---- groups and snap points ----

void CHyperOb::setGroupInfo(std::unique_ptr<CGroupInfo> g) {
    // Changing the group drops the undo copy, and the page is told because the repaint area
    // includes the group's rectangle.
    ForgetUndoCopy();
    groupInfo_ = std::move(g);
    BindGroupInfo();
    // The repaint area holds the group's rectangle.
    if (view_) view_->RepaintAreaMoved(this);
}

void CHyperOb::BindGroupInfo() {
    if (!groupInfo_) return;
    groupInfo_->view = view_;
    // The group's snap points sit on the group rectangle.
    groupInfo_->snapList.setOwner(this);
    groupInfo_->snapList.setGroupRect(&groupInfo_->rect);
}

std::unique_ptr<CGroupInfo> CHyperOb::takeGroupInfo() {
    ForgetUndoCopy();
    if (groupInfo_ && view_) view_->RepaintAreaMoved(this);
    // The page is told before the group info leaves; the caller takes ownership of it.
    return std::move(groupInfo_);
}

std::unique_ptr<CGroupInfo> CHyperOb::CreateGroupInfo() const { return std::make_unique<CGroupInfo>(); }

CGroupInfo* CHyperOb::FindGroupInfo() const {
    if (groupInfo_) return groupInfo_.get();
    // A negative id means no group. Otherwise the first other object on the page with the same id
    // that holds group info supplies it.
    if (groupId_ < 0 || !view_) return nullptr;
    for (const auto& ob : view_->objects())
        if (ob.get() != this && ob->groupId_ == groupId_ && ob->groupInfo_) return ob->groupInfo_.get();
    return nullptr;
}

// The base object has no snap list, so GetSnapSet returns null and the snap-based paths do nothing
// for it.
CSnapList* CHyperOb::GetSnapList(bool /*own*/) { return nullptr; }

CAnchorFmt* CHyperOb::GetSnapSet(bool own) {
    CSnapList* list = GetSnapList(own);
    return list ? &list->set() : nullptr;
}

CSnapList* CHyperOb::GetGroupSnapList(bool own, CSnapList* list) {
    // A group member that is not asking for its own list gets the group's list when the group has
    // one; otherwise it gets the list passed in.
    if (!own && groupId_ >= 0)
        if (CGroupInfo* g = FindGroupInfo())
            if (CSnapList* gl = g->GetSnapList()) return gl;
    return list;
}

void CHyperOb::ResetConnections() {
    // Clears both the connection's attachments and the object's own snap marks.
    if (CConnection* c = GetConnection()) c->DropAttachments();
    if (CSnapList* list = GetSnapList(true)) list->ResetMarks();
}

void CHyperOb::DisconnectAll() { ResetConnections(); }

// ---- codes ----

bool CHyperOb::IsValidCode(const std::string& code) { return !vx::Trim(code).empty(); }

std::string CHyperOb::MakeCodeBase() const {
    std::string name = ClassName();
    // Up to three trailing non-letters are dropped, then a leading C and a trailing Ob. For
    // example, "CLabelOb2" becomes "CLabelOb", then "LabelOb", then "Label".
    for (int i = 0; i < 3 && !name.empty() && !std::isalpha(static_cast<unsigned char>(name.back())); ++i)
        name.pop_back();
    if (!name.empty() && name.front() == 'C') name.erase(0, 1);
    if (name.size() > 2 && name.compare(name.size() - 2, 2, "Ob") == 0) name.erase(name.size() - 2);
    return name;
}

int CHyperOb::SetCode(const std::string& name, int index) {
    // An object that already has a code keeps it unless its page's IsCodeUsed reports that code.
    // Without a page, an object with a code always keeps it, and the index comes back unchanged.
    if (!code_.empty() && !(view_ && view_->IsCodeUsed(code_, this))) return index;
    if (index < 0) {
        SetCodeRaw(name);
    } else {
        // The page's code index finds the first free number without a walk
        // over the objects per candidate.
        if (view_) index = view_->FreeCodeNumber(name, index, this);
        // Without a page the index is used as given, so "Label" with index 2 gives "Label2"
        // unchecked.
        SetCodeRaw(name + std::to_string(index));
    }
    OnCodeChanged();
    return index;
}

void CHyperOb::OnPropertyEdited(int propertyId) {
    ForgetUndoCopy();
    // A side edited in the sheet goes through SetRect on an unrotated object, so the page and the
    // link hear of it. A rotated object keeps what the sheet wrote.
    if ((propertyId == kPropLeft || propertyId == kPropTop || propertyId == kPropRight || propertyId == kPropBottom) &&
        !IsRotated())
        SetRect(Rect());
}

// ---- copying ----

void CHyperOb::CopyBaseFrom(const CHyperOb& o) {
    SetCodeRaw(o.code_);
    // Behaviour is copied only when it differs from the defaults, so the copy stays as sparse as
    // the original.
    if (o.behaviour_ && !(*o.behaviour_ == DefaultBehaviour())) behaviour_ = std::make_unique<Behaviour>(*o.behaviour_);
    else behaviour_.reset();
    cursorPointer_ = o.cursorPointer_;
    helpContextId_ = o.helpContextId_;
    toolTipText_ = o.toolTipText_;
    backColor_ = o.backColor_;
    foreColor_ = o.foreColor_;
    font_ = o.font_;
    groupId_ = o.groupId_;
    // Group info is cloned and bound to this object and its view.
    groupInfo_ = o.groupInfo_ ? o.groupInfo_->Clone() : nullptr;
    BindGroupInfo();
    layerId_ = o.layerId_;
    tagText_ = o.tagText_;
    tagValue_ = o.tagValue_ ? std::make_unique<vx::Variant>(*o.tagValue_) : nullptr;
    if (o.tracker_) {
        if (!tracker_) EnsureTracker();
        // The target's selection style is kept: copying never selects or deselects it.
        const int style = tracker_->style;
        *tracker_ = *o.tracker_;
        tracker_->owner = this;
        tracker_->style = style;
    }
    outline_ = o.outline_;
    rotatedOutline_ = o.rotatedOutline_;
    linkFlag_ = o.linkFlag_;
    shapeFlag_ = o.shapeFlag_;
    savedRect_ = o.savedRect_;
    knownRect_ = o.knownRect_;
    savedRepaintRect_ = o.savedRepaintRect_;
    dfltIsLocked_ = o.dfltIsLocked_;
    dfltCanDelete_ = o.dfltCanDelete_;
    dfltCanResize_ = o.dfltCanResize_;
    dfltCanRot_ = o.dfltCanRot_;
    dfltCanInlineEditText_ = o.dfltCanInlineEditText_;
    dfltCanEditPoints_ = o.dfltCanEditPoints_;
    subObjects_.clear();
    // Sub-objects are cloned one by one, so the copy owns its own.
    for (const auto& sub : o.subObjects_) subObjects_.push_back(sub->Clone());
    if (CSnapList* mine = GetSnapList(true))
        if (CSnapList* theirs = const_cast<CHyperOb&>(o).GetSnapList(true)) mine->CopyFrom(*theirs);
    if (CConnection* mine = GetConnection())
        if (CConnection* theirs = const_cast<CHyperOb&>(o).GetConnection()) mine->CopyFrom(*theirs);
}

void CHyperOb::CopyFrom(const CHyperOb& other) {
    if (this != &other) CopyBaseFrom(other);
}

std::unique_ptr<CHyperOb> CHyperOb::Clone() const {
    // The object is built through the class info of its actual class; a class without a factory
    // clones to null.
    std::unique_ptr<CObject> made = GetClass().create ? GetClass().create() : nullptr;
    std::unique_ptr<CHyperOb> ob(static_cast<CHyperOb*>(made.release()));
    if (ob) ob->CopyFrom(*this);
    return ob;
}

// ---- storage ----

void CHyperOb::Serialize(CArchive& ar) { SerializeBase(ar); }

void CHyperOb::SerializeBase(CArchive& ar) {
    if (ar.IsStoring()) {
        if (!tracker_) EnsureTracker();
        // Version 8 ends with a zero length byte, the tag text and two zero bytes, which the
        // reader skips.
        ar.WriteVersion(8);
        ar.WriteString(code_);
        WriteRect16(ar, tracker_->rect);
        const Behaviour& b = behaviour();
        b.pumpData.Store(ar);
        b.click.Store(ar);
        ar.WriteInt32(cursorPointer_);
        ar.WriteString(toolTipText_);
        ar.WriteInt32(helpContextId_);
        b.enable.Store(ar);
        b.visible.Store(ar);
        b.initialize.Store(ar);
        ar.WriteInt16Checked(groupId_, "a GroupID");
        ar.WriteByte(groupInfo_ ? 1 : 0);
        if (groupInfo_) groupInfo_->Serialize(ar);
        ar.WriteInt16Checked(layerId_, "a LayerID");
        // Either the connection or the shape data is written, never both, and the reader chooses
        // the same way through GetConnection.
        if (CConnection* c = GetConnection()) c->Serialize(ar);
        else SerializeShapeData(ar);
        if (CAnchorFmt* set = GetSnapSet(true)) set->Serialize(ar);
        ar.WriteDouble(tracker_->rotateAngle);
        // The unrotated rectangle is stored only for a nonzero angle, and it is read back under
        // the same test.
        if (tracker_->rotateAngle != 0.0) WriteRect16(ar, tracker_->unrotatedRect);
        ar.WriteByte(0);
        ar.WriteString(tagText_);
        ar.WriteByte(0);
        ar.WriteByte(0);
        return;
    }

    // Reading resets the tracker's selection style.
    EnsureTracker();
    const int version = ar.ReadVersion(GetClass());
    loadedVersion_ = version;
    // A negative version carries no code.
    if (version >= 0) SetCodeRaw(ar.ReadString());
    tracker_->rect = ReadRect16(ar);
    // Until a rotation is read, the unrotated rectangle equals the rectangle.
    tracker_->unrotatedRect = tracker_->rect;
    // Read into a whole set, kept only when it differs from a new object's.
    Behaviour b = behaviour();
    // Version 1 held the pump data as a plain string; later versions serialize it as a value.
    if (version == 1) b.pumpData.SetLiteral(ar.ReadString());
    else if (version >= 2) b.pumpData.Serialize(ar);
    if (version >= 3) {
        b.click.Serialize(ar);
        cursorPointer_ = ar.ReadInt32();
        toolTipText_ = ar.ReadString();
        helpContextId_ = ar.ReadInt32();
        b.enable.Serialize(ar);
        b.visible.Serialize(ar);
    }
    if (version >= 4) b.initialize.Serialize(ar);
    // The behaviour read is kept only when it differs from the defaults.
    if (b == DefaultBehaviour()) behaviour_.reset();
    else behaviour_ = std::make_unique<Behaviour>(std::move(b));
    if (version >= 5) {
        groupId_ = ar.ReadInt16();
        if (ar.ReadByte() != 0) {
            groupInfo_ = CreateGroupInfo();
            groupInfo_->Serialize(ar);
            BindGroupInfo();
        }
        layerId_ = ar.ReadInt16();
        if (CConnection* c = GetConnection()) {
            c->Serialize(ar);
            // Connections from before version 8 lose their attachments.
            if (version < 8) c->DropAttachments();
        } else {
            SerializeShapeData(ar);
        }
        if (CAnchorFmt* set = GetSnapSet(true)) set->Serialize(ar);
        const double angle = ar.ReadDouble();
        // A non-finite angle read from the file is stored as 0.
        tracker_->rotateAngle = std::isfinite(angle) ? angle : 0.0;
        if (angle != 0.0) tracker_->unrotatedRect = ReadRect16(ar);
    }
    // From version 6, a length byte is followed by that many bytes, which are skipped.
    if (version >= 6) ar.Skip(ar.ReadByte());
    if (version >= 7) {
        tagText_ = ar.ReadString();
        ar.Skip(2);
    }
    // In files before version 8, a group whose object has a non-empty snap set has the group's
    // hasSnapPoints flag cleared.
    if (version < 8 && groupInfo_)
        if (CAnchorFmt* set = GetSnapSet(true); set && !set->empty()) groupInfo_->hasSnapPoints = 0;
}
