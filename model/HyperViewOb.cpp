/*
 * Holds a page object's settings: background color, font, scroll area, print scale, event scripts,
 * tool tip, help context, layers and tag. It saves and loads them in a versioned record and
 * exposes them to scripts through a dispatch table built on CHyperBaseOb's. The layer list is made
 * lazily: GetLayers creates it with one default layer on first use. SetView binds the object to
 * its page. Update and several script setters then notify the page's link and repaint, and do
 * nothing while no page is bound.
 */
#include "model/HyperViewOb.h"

#include <cmath>

#include "model/Archive.h"
#include "model/HyperPage.h"

using vx::DispArgs;
using vx::DispIndexedProp;
using vx::DispMethod;
using vx::DispProp;
using vx::Variant;
using T = Variant::Type;

VX_IMPLEMENT_SERIAL(CHyperViewOb, CHyperBaseOb, 0)
VX_IMPLEMENT_SERIAL(CVexelViewOb, CHyperViewOb, 0)

CHyperViewOb::CHyperViewOb() : color(vx::GetSysColor(vx::SysColor::Window)) { font.Set(vx::DefaultLogFont()); }

CHyperViewOb::~CHyperViewOb() = default;

std::string CHyperViewOb::GetTypeName() const { return GetTypeNameFromId(26688); }

// Besides binding the page, this resets code_ to kCode and makes sure a layer list exists, so a
// bound page object always has at least one layer.
void CHyperViewOb::SetView(CHyperPage* view) {
    view_ = view;
    code_ = kCode;
    GetLayers();
}

void CHyperViewOb::CreateLayers() { layers_ = std::make_unique<CLayerFmt>(); }

// CreateLayers alone leaves the list empty, and only this path adds the default layer. CopyFrom
// and loading fill their fresh list themselves.
CLayerFmt* CHyperViewOb::GetLayers() {
    if (!layers_) {
        CreateLayers();
        layers_->AddDefaultLayer();
    }
    return layers_.get();
}

// A stored color of -1 means the system button-face color, and any other value is returned as
// stored. The Color script property reads and writes the raw field, -1 included.
COLORREF CHyperViewOb::GetColor() const { return color == -1 ? vx::GetSysColor(vx::SysColor::ButtonFace) : color; }

// NaN, infinity, 0 or a negative scale give 1.0: a stored 0.0 prints at 1.0, while 2.5 stays 2.5.
// The PrintScale property still returns the raw field.
double CHyperViewOb::EffectivePrintScale() const {
    return (std::isfinite(printScale) && printScale > 0.0) ? printScale : 1.0;
}

void CHyperViewOb::Update(int recalc, int hint) {
    if (!view_) return;
    // A recalculation is requested only when the caller asks for one and the page is in edit mode.
    // The link hears of the change before the whole page is invalidated.
    if (CViewLink* link = view_->link()) link->OnPageSettingsChanged(recalc != 0 && view_->editMode, hint);
    view_->InvalidateAll();
}

vx::Variant CHyperViewOb::GetTag() const {
    // A non-empty value set by script wins. Otherwise the text tag is returned as a string; that
    // text is what the property list edits and what gets saved.
    if (tagValue_ && !tagValue_->IsEmpty()) return *tagValue_;
    return Variant(tagText_);
}

void CHyperViewOb::SetTag(const vx::Variant& v) {
    // An empty value drops the stored value but keeps tagText_, so the text tag shows again. A
    // number such as 5 lives only in tagValue_: GetTag returns 5, yet saving writes the older
    // tagText_.
    tagValue_ = v.IsEmpty() ? nullptr : std::make_unique<Variant>(v);
    if (v.IsString()) tagText_ = v.ToString();
}

bool CHyperViewOb::GetLayerVisible(const std::string& name) {
    const CLayer* l = GetLayers()->FindLayerByName(name);
    return l && l->visible != 0;
}

void CHyperViewOb::SetLayerVisible(const std::string& name, int flags) {
    CLayer* l = GetLayers()->FindLayerByName(name);
    if (!l) return;
    // Only bit 0 of flags sets visibility, so a script value of 2 hides the layer. Setting 0x8000
    // skips the notice to the page.
    const int32_t visible = flags & 1;
    // An unchanged state returns before any notice, so setting the same state twice repaints
    // nothing.
    if (l->visible == visible) return;
    l->visible = visible;
    if (!(flags & 0x8000) && view_ && view_->link() && view_->link()->HasWindow())
        view_->OnLayerVisibilityChanged(l->id);
}

void CHyperViewOb::CopyFrom(const CHyperViewOb& o) {
    // Without this check, CreateLayers below would replace the source's own list before copying
    // from it.
    if (this == &o) return;
    code_ = o.code_;
    autoRecord = o.autoRecord;
    reportLock = o.reportLock;
    printScale = o.printScale;
    scrollBars = o.scrollBars;
    scrollWidth = o.scrollWidth;
    scrollHeight = o.scrollHeight;
    color = o.color;
    reserved = o.reserved;
    eventInitialize = o.eventInitialize;
    eventTerminate = o.eventTerminate;
    eventClick = o.eventClick;
    fourthEvent = o.fourthEvent;
    font = o.font;
    cursorPointer = o.cursorPointer;
    toolTipText = o.toolTipText;
    helpContextId = o.helpContextId;
    formCode = o.formCode;
    // The layer list is copied into a fresh list. A source without one clears this list, and the
    // SetView call below then gives it a default layer.
    if (o.layers_) {
        CreateLayers();
        layers_->CopyFrom(*o.layers_);
    } else {
        layers_.reset();
    }
    tagText_ = o.tagText_;
    tagValue_ = o.tagValue_ ? std::make_unique<Variant>(*o.tagValue_) : nullptr;
    // The copy is bound to the source's page. SetView then sets code_ to kCode, so the value
    // copied from o.code_ above does not remain.
    SetView(o.view_);
}

std::unique_ptr<CHyperViewOb> CHyperViewOb::Clone() const {
    auto c = std::make_unique<CHyperViewOb>();
    c->CopyFrom(*this);
    return c;
}

std::unique_ptr<CHyperViewOb> CVexelViewOb::Clone() const {
    auto c = std::make_unique<CVexelViewOb>();
    c->CopyFrom(*this);
    return c;
}

// Storing always writes version 4, in the order loading reads it. Loading reads each group of
// fields only when the record's version has it; fields an older record lacks keep their current
// values.
void CHyperViewOb::SerializeBase(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteVersion(4);
        ar.WriteInt32(color);
        ar.WriteInt32(autoRecord);
        ar.WriteInt32(reportLock);
        ar.WriteDouble(printScale);
        ar.WriteInt32(reserved);
        ar.WriteInt32(scrollBars);
        // Scroll sizes are stored as WORDs, and the property items keep them within 0..65535.
        ar.WriteWordChecked(scrollWidth, "the page width");
        ar.WriteWordChecked(scrollHeight, "the page height");
        eventInitialize.Serialize(ar);
        eventTerminate.Serialize(ar);
        eventClick.Serialize(ar);
        fourthEvent.Serialize(ar);
        font.Serialize(ar);
        ar.WriteInt32(cursorPointer);
        ar.WriteString(toolTipText);
        ar.WriteInt32(helpContextId);
        ar.WriteString(formCode);
        GetLayers()->Serialize(ar);
        ar.WriteString(tagText_);
        // Two zero bytes follow the tag; loading skips them for version 4.
        ar.WriteByte(0);
        ar.WriteByte(0);
        return;
    }
    const int version = ar.ReadVersion(GetClass());
    color = ar.ReadInt32();
    // Records with a negative version keep these fields optional, and each group is read only when
    // its marker is present.
    if (version >= 0) {
        autoRecord = ar.ReadInt32();
        reportLock = ar.ReadInt32();
        printScale = ar.ReadDouble();
        reserved = ar.ReadInt32();
    } else {
        if (ar.ReadMarker(CArchive::kMarker3)) autoRecord = ar.ReadInt32();
        if (ar.ReadMarker(CArchive::kMarker2)) {
            reportLock = ar.ReadInt32();
            printScale = ar.ReadDouble();
        }
        if (ar.ReadMarker(CArchive::kMarker4)) reserved = ar.ReadInt32();
    }
    if (version >= 1) {
        scrollBars = ar.ReadInt32();
        scrollWidth = ar.ReadWord();
        scrollHeight = ar.ReadWord();
    }
    if (version >= 2) {
        eventInitialize.Serialize(ar);
        eventTerminate.Serialize(ar);
        eventClick.Serialize(ar);
        fourthEvent.Serialize(ar);
        font.Serialize(ar);
        cursorPointer = ar.ReadInt32();
        toolTipText = ar.ReadString();
        helpContextId = ar.ReadInt32();
        formCode = ar.ReadString();
    }
    // Any existing list is replaced. Before version 3 no list was stored, and an empty stored list
    // also gets the default layer, so a loaded page always has one.
    CreateLayers();
    if (version >= 3) layers_->Serialize(ar);
    if (layers_->empty()) layers_->AddDefaultLayer();
    if (version >= 4) {
        tagText_ = ar.ReadString();
        ar.Skip(2);
    }
}

const vx::DispatchTable& CHyperViewOb::DispatchTableOf() {
    // Shared by OnUpdateResize and OnUpdate: both request a recalculation and a repaint through
    // Update.
    auto upd = [](CHyperViewOb& o, DispArgs) {
        o.Update(1, 0);
        return Variant();
    };
    // Built once on the first call, with the base object's table passed in as its parent.
    static const vx::DispatchTable table(
        &CHyperBaseOb::DispatchTableOf(),
        {
            DispMethod<CHyperViewOb>("IsFormOpen", 1281, T::Bool, 1,
                                     [](CHyperViewOb& o, DispArgs a) {
                                         return Variant(CHyperPage::FormFind(a[0].ToString(), &o) != nullptr);
                                     }),
            DispMethod<CHyperViewOb>("FormFind", 1282, T::Object, 1,
                                     [](CHyperViewOb& o, DispArgs a) {
                                         CHyperPage* p = CHyperPage::FormFind(a[0].ToString(), &o);
                                         // Gives a null object when no form is found; otherwise it
                                         // gives the found page's page object.
                                         return Variant(static_cast<vx::AutoObject*>(p ? p->pageObject() : nullptr));
                                     }),
            DispMethod<CHyperViewOb>("OnUpdateResize", 1283, T::Empty, 0, upd),
            DispMethod<CHyperViewOb>("OnUpdate", 1284, T::Empty, 0, upd),
            DispMethod<CHyperViewOb>("OpenDoc", 1289, T::Empty, 1,
                                     [](CHyperViewOb& o, DispArgs a) {
                                         if (o.GetView()) o.GetView()->RequestOpen(a[0].ToString());
                                         return Variant();
                                     }),
            DispProp<CHyperViewOb>(
                "Font", -512, T::String, [](CHyperViewOb& o) { return Variant(o.font.ToText()); },
                [](CHyperViewOb& o, const Variant& v) {
                    o.font.FromText(v.ToString());
                    // Font and Color setters repaint the page. PrintScale, CursorPointer,
                    // HelpContextID and ToolTipText setters only store the value.
                    if (o.GetView()) o.GetView()->InvalidateAll();
                }),
            DispProp<CHyperViewOb>(
                "PrintScale", 1292, T::Double, [](CHyperViewOb& o) { return Variant(o.printScale); },
                [](CHyperViewOb& o, const Variant& v) { o.printScale = v.ToDouble(); }),
            DispProp<CHyperViewOb>(
                "CursorPointer", 1293, T::Long, [](CHyperViewOb& o) { return Variant(o.cursorPointer); },
                [](CHyperViewOb& o, const Variant& v) { o.cursorPointer = v.ToLong(); }),
            DispProp<CHyperViewOb>(
                "HelpContextID", 1294, T::Long, [](CHyperViewOb& o) { return Variant(o.helpContextId); },
                [](CHyperViewOb& o, const Variant& v) { o.helpContextId = v.ToLong(); }),
            DispProp<CHyperViewOb>(
                "Color", -501, T::Long, [](CHyperViewOb& o) { return Variant(o.color); },
                [](CHyperViewOb& o, const Variant& v) {
                    o.color = v.ToLong();
                    if (o.GetView()) o.GetView()->InvalidateAll();
                }),
            DispProp<CHyperViewOb>(
                "ScrollBars", 1295, T::Long, [](CHyperViewOb& o) { return Variant(o.scrollBars); },
                [](CHyperViewOb& o, const Variant& v) {
                    o.scrollBars = v.ToLong();
                    // Scroll settings change the page layout, so their setters request a
                    // recalculation through Update.
                    o.Update(1, 0);
                }),
            DispProp<CHyperViewOb>(
                "ScrollWidth", 1296, T::Long, [](CHyperViewOb& o) { return Variant(o.scrollWidth); },
                [](CHyperViewOb& o, const Variant& v) {
                    o.scrollWidth = v.ToLong();
                    o.Update(1, 0);
                }),
            DispProp<CHyperViewOb>(
                "ScrollHeight", 1297, T::Long, [](CHyperViewOb& o) { return Variant(o.scrollHeight); },
                [](CHyperViewOb& o, const Variant& v) {
                    o.scrollHeight = v.ToLong();
                    o.Update(1, 0);
                }),
            DispProp<CHyperViewOb>(
                "ToolTipText", 1298, T::String, [](CHyperViewOb& o) { return Variant(o.toolTipText); },
                [](CHyperViewOb& o, const Variant& v) { o.toolTipText = v.ToString(); }),
            DispIndexedProp<CHyperViewOb>(
                "Layer", 1299, T::Bool,
                [](CHyperViewOb& o, DispArgs a) {
                    // The layer name is a required index; without it the call fails with an
                    // automation error.
                    if (a.empty()) throw vx::AutomationError("Argument not optional: Layer");
                    return Variant(o.GetLayerVisible(a[0].ToString()));
                },
                [](CHyperViewOb& o, DispArgs a, const Variant& v) {
                    if (a.empty()) throw vx::AutomationError("Argument not optional: Layer");
                    // The script value is passed as SetLayerVisible's flags, so only its bit 0 and
                    // its 0x8000 bit take effect.
                    o.SetLayerVisible(a[0].ToString(), v.ToLong());
                }),
            DispProp<CHyperViewOb>(
                "Tag", 1303, T::Empty, [](CHyperViewOb& o) { return o.GetTag(); },
                [](CHyperViewOb& o, const Variant& v) { o.SetTag(v); }),
        });
    return table;
}

const vx::DispatchTable& CHyperViewOb::GetDispatchTable() const { return DispatchTableOf(); }
