// The property items of page objects: the factory answers the standard
// property-name ids of every design object.
#include "model/AnchorFmt.h"
#include "model/HyperOb.h"
#include "model/HyperPage.h"
#include "model/PropChoice.h"
#include "model/PropIds.h"
#include "model/PropLists.h"
#include "model/SnapList.h"

namespace P = vx::prop;

// The base object builds no property items: every id gives null here, and AddProperties adds none,
// so a class that offers properties overrides both.
std::unique_ptr<CPropOb> CHyperBaseOb::CreateProperty(int /*propertyId*/, bool /*withChoices*/) { return nullptr; }

void CHyperBaseOb::AddProperties(CPropList& /*list*/, bool /*withChoices*/) {}

// CreateProperty is asked only for ids the list wants, so no item is built for an id the list
// would skip. Its result goes to the list as it is, null included, and the list's answer comes
// back.
CPropOb* CHyperBaseOb::AddProperty(CPropList& list, int id, bool withChoices) {
    return list.Wants(id) ? list.Add(CreateProperty(id, withChoices)) : nullptr;
}

// The choices keep the order of the shared kCursorChoices table, each with its text shown and its
// value stored.
void CHyperBaseOb::FillCursorChoices(CPropCombo& list) const {
    for (const auto& c : CHyperOb::kCursorChoices) list.AddChoice(c.text, c.value);
}

namespace {

// The page's size limits the sides: its fixed size, or the window's client
// area when the page has none.
CSize PageLimits(const CHyperPage* view) {
    // Without a page, both sides may reach INT16_MAX.
    if (!view) return CSize(INT16_MAX, INT16_MAX);
    const CHyperViewOb* page = view->pageObject();
    // A page without scroll bars is bounded by the linked window's client area. That holds only
    // while both sides of the area are positive: a 0 x 600 client falls through to the page's
    // scroll size.
    if (!page->scrollBars && view->link()) {
        const CSize client = view->link()->ClientSize();
        if (client.cx > 0 && client.cy > 0) return client;
    }
    return CSize(page->scrollWidth, page->scrollHeight);
}

std::unique_ptr<CPropOb> ColorItem(int nameId, COLORREF* member) {
    // Colour items open a dialog from a button titled kTitleColor, and applyOnChoice applies a
    // picked colour at once.
    auto item = std::make_unique<CPropCustColor>(nameId, member, CPropOb::kDialogButton);
    item->dialogTitle = P::kTitleColor;
    item->applyOnChoice = 1;
    return item;
}

}  // namespace

std::unique_ptr<CPropOb> CHyperOb::CreateProperty(int id, bool withChoices) {
    // Each item keeps a pointer into this object, so the tracker has to exist before the side
    // items take the addresses of its rect.
    if (!tracker_) EnsureTracker();
    const CSize limits = PageLimits(view_);
    switch (id) {
        case P::kLeft:
            // Left and right are held to 0..page width, and top and bottom to 0..page height, from
            // the limits found once above.
            return std::make_unique<CPropLong>(id, &tracker_->rect.left, true, 0, limits.cx);
        case P::kRight:
            return std::make_unique<CPropLong>(id, &tracker_->rect.right, true, 0, limits.cx);
        case P::kTop:
            return std::make_unique<CPropLong>(id, &tracker_->rect.top, true, 0, limits.cy);
        case P::kBottom:
            return std::make_unique<CPropLong>(id, &tracker_->rect.bottom, true, 0, limits.cy);
        case P::kRotateAngle:
            // Null when the object cannot rotate or its page forbids rotation, so the sheet shows
            // no angle.
            if (!CanRotate() || (view_ && view_->noRotate)) return nullptr;
            return std::make_unique<CPropDbl>(id, &tracker_->rotateAngle);
        case P::kObjectCode: {
            auto item = std::make_unique<CPropCodeStr>(id, &code_, view_, this);
            // Connection records name the object by its code: keep it while
            // line ends hang on its snap points.
            if (CSnapList* list = GetSnapList(true); list && list->HasConnections()) item->editable = 0;
            return item;
        }
        case P::kBackColor:
            // Colours and font give null for objects without them, so the sheet leaves them out.
            return HasBackColor() ? ColorItem(id, &backColor_) : nullptr;
        case P::kForeColor:
            return HasForeColor() ? ColorItem(id, &foreColor_) : nullptr;
        case P::kFont:
            return HasFont() ? std::make_unique<CPropFont>(id, &font_) : nullptr;
        case P::kHelpContextId:
            return std::make_unique<CPropLong>(id, &helpContextId_);
        case P::kToolTipText:
            return std::make_unique<CPropStr>(id, &toolTipText_);
        case P::kTag:
            return std::make_unique<CPropStr>(id, &tagText_);
        case P::kCursorPointer: {
            auto item = std::make_unique<CPropCombo>(id, &cursorPointer_);
            if (withChoices) FillCursorChoices(*item);
            return item;
        }
        case P::kLayer: {
            auto item = std::make_unique<CPropCombo>(id, &layerId_);
            // A chosen layer applies at once. The choices are the page object's layers in order,
            // shown by name and stored by id; there are none without a view or a layer list.
            item->applyOnChoice = 1;
            if (withChoices && view_)
                if (const CLayerFmt* layers = view_->pageObject()->layers())
                    for (size_t i = 0; i < layers->size(); ++i)
                        item->AddChoice(layers->layer(i)->name, layers->layer(i)->id);
            return item;
        }
        case P::kEventPumpData:
            return std::make_unique<CPropBasic>(id, &eventPumpData());
        case P::kEventClick:
        // The change event is bound to the same eventClick() member as the click event, so both
        // ids edit one value.
        case P::kEventChange:
            return std::make_unique<CPropBasic>(id, &eventClick());
        case P::kEventInitialize:
            return std::make_unique<CPropBasic>(id, &eventInitialize());
        case P::kAnchorSnaps: {
            CAnchorFmt* set = GetSnapSet(true);
            // An anchor item exists only when GetSnapSet(true) yields a set.
            return set ? std::make_unique<CPropAnchor>(id, set) : nullptr;
        }
        default:
            // Ids not handled here go to the base, which gives null.
            return CHyperBaseOb::CreateProperty(id, withChoices);
    }
}

void CHyperOb::AddProperties(CPropList& list, bool withChoices) {
    // Inside a group, the four sides, the tooltip and the help id are left out. For example, with
    // groupId_ 3 the list is offered kObjectCode, the colours, kFont, kLayer, kRotateAngle,
    // kAnchorSnaps and kTag, in that order. The cursor and event ids are not in this array; they
    // are built only when asked for by id.
    const bool grouped = list.selectionHasGroup || groupId_ >= 0;
    const int all[] = {P::kObjectCode, P::kLeft,  P::kRight,       P::kTop,         P::kBottom,
                       P::kToolTipText, P::kHelpContextId, P::kBackColor, P::kForeColor, P::kFont,
                       P::kLayer,      P::kRotateAngle, P::kAnchorSnaps, P::kTag};
    for (int id : all) {
        const bool placed = id == P::kLeft || id == P::kRight || id == P::kTop || id == P::kBottom ||
                            id == P::kToolTipText || id == P::kHelpContextId;
        if (grouped && placed) continue;
        AddProperty(list, id, withChoices);
    }
}
