/*
 * Implements the frame object, which holds the design window's caption, client size and style bits
 * and pushes them onto a CFrameWindowLink through Update and ApplyToWindow. Script writes go
 * through the dispatch table, whose setters change a field and then call Update; size writes also
 * raise the size-set counter. CopyFrom and Clone duplicate the stored fields, and the code is
 * forced back to kCode whenever the view is set. SerializeBase writes version 2. When reading, it
 * also takes older layouts, including records with a negative version whose parts are flagged by
 * markers, and a legacy value.
 */
#include "model/HyperFrameOb.h"

#include "model/Archive.h"
#include "model/HyperPage.h"
#include "model/PropIds.h"
#include "platform/StringTable.h"

using vx::DispArgs;
using vx::DispMethod;
using vx::DispProp;
using vx::Variant;
using T = Variant::Type;

VX_IMPLEMENT_SERIAL(CHyperFrameOb, CHyperBaseOb, 0)
VX_IMPLEMENT_SERIAL(CVexelFrameOb, CHyperFrameOb, 0)

CHyperFrameOb::CHyperFrameOb() : title(vx::LoadStringOr(26633, "Vexelwork")) { code_ = kCode; }

CHyperFrameOb::~CHyperFrameOb() = default;

std::string CHyperFrameOb::GetTypeName() const { return GetTypeNameFromId(26689); }

void CHyperFrameOb::SetView(CHyperPage* view) {
    view_ = view;
    // The frame's code is fixed, and it is set directly without SetCodeRaw. CopyFrom ends in
    // SetView, so a copy also ends up with kCode.
    code_ = kCode;
}

void CHyperFrameOb::Update(int recalc, int /*hint*/) {
    // The title is always pushed. Styles and size are applied only when recalc is set, and then
    // without activating the window or moving it.
    if (window_) window_->SetTitle(title);
    if (recalc) ApplyToWindow(kNoActivate | kKeepPosition);
    // The window is told last, after the title and styles are applied.
    if (window_) window_->OnFramePropertiesChanged();
}

void CHyperFrameOb::OnPropertyEdited(int propertyId) {
    // Width and Height written by the sheet count as explicit size sets, the same as the script
    // setters.
    if (propertyId == vx::prop::kWidth || propertyId == vx::prop::kHeight) ++sizeSets_;
}

void CHyperFrameOb::ApplyToWindow(uint32_t flags) {
    if (!window_) return;
    const bool maximized = window_->IsMaximized();
    // A maximised window keeps its size, because its client area is not meant to match Width x
    // Height.
    if (maximized) flags |= kKeepSize;
    uint32_t style = window_->Style();
    const uint32_t oldStyle = style;
    // For the minimize box, the maximize box and the thick frame, the field's own bit is copied
    // into the style when the two differ; the field's other bits are ignored. For example, a
    // borderStyle of 0 on a thick-framed window clears 0x00040000.
    for (const auto& [field, bit] : {std::pair{minimizeBox, kMinimizeBox}, std::pair{maximizeBox, kMaximizeBox},
                                     std::pair{borderStyle, kThickFrame}})
        if ((field & bit) != (style & bit)) style = (field & bit) ? (style | bit) : (style & ~bit);
    if (style != oldStyle) {
        window_->SetStyle(style);
        flags |= kFrameChanged;
    }
    uint32_t ex = window_->ExStyle();
    // The default whatsThisHelp, ~kContextHelp, has every bit set except the context-help bit, so
    // a new frame clears that extended style.
    if ((whatsThisHelp & kContextHelp) != (ex & kContextHelp)) {
        ex = (whatsThisHelp & kContextHelp) ? (ex | kContextHelp) : (ex & ~kContextHelp);
        window_->SetExStyle(ex);
        flags |= kFrameChanged;
    }
    // The styles are applied by this point, but the size is left alone when the caller asks for
    // it, the window is maximised or the main window is not shown yet.
    if ((flags & kKeepSize) || maximized || !window_->MainWindowUp()) return;
    // The frame keeps its thickness when the border style changes, so the
    // client comes out at exactly Width x Height.
    const CSize nc = window_->NonClientSize();
    // With Width 300, Height 200 and a non-client size of 16 x 39, the window is resized to 316 x
    // 239.
    window_->Resize(width + nc.cx, height + nc.cy);
}

void CHyperFrameOb::CopyFrom(const CHyperFrameOb& o) {
    // Copying a frame onto itself does nothing.
    if (this == &o) return;
    code_ = o.code_;
    title = o.title;
    width = o.width;
    height = o.height;
    minimizeBox = o.minimizeBox;
    maximizeBox = o.maximizeBox;
    borderStyle = o.borderStyle;
    whatsThisHelp = o.whatsThisHelp;
    sizeSets_ = o.sizeSets_;
    locals.CopyFrom(o.locals);
    // The legacy value is copied deeply, so each frame owns its own.
    legacyValue = o.legacyValue ? std::make_unique<CBasicValue>(*o.legacyValue) : nullptr;
    // SetView runs last: it replaces the copied code with kCode and points the copy at the same
    // page.
    SetView(o.view_);
}

std::unique_ptr<CHyperFrameOb> CHyperFrameOb::Clone() const {
    auto c = std::make_unique<CHyperFrameOb>();
    c->CopyFrom(*this);
    return c;
}

// Builds a CVexelFrameOb so the clone keeps the derived class; the fields copied are the base
// frame's.
std::unique_ptr<CHyperFrameOb> CVexelFrameOb::Clone() const {
    auto c = std::make_unique<CVexelFrameOb>();
    c->CopyFrom(*this);
    return c;
}

void CHyperFrameOb::SerializeBase(CArchive& ar) {
    if (ar.IsStoring()) {
        // Version 2 layout: title, width and height as words, three style dwords, the locals, then
        // the context-help dword.
        ar.WriteVersion(2);
        ar.WriteString(title);
        ar.WriteWordChecked(width, "the window width");
        ar.WriteWordChecked(height, "the window height");
        ar.WriteDword(minimizeBox);
        ar.WriteDword(maximizeBox);
        ar.WriteDword(borderStyle);
        locals.Serialize(ar);
        ar.WriteDword(whatsThisHelp);
        return;
    }
    // In the versioned layouts, the locals follow the styles. Versions 0 and 1 then hold a legacy
    // code, version 1 also a stored value, and version 2 the context-help dword instead. A
    // negative version marks a record whose optional parts are each announced by a marker.
    const int version = ar.ReadVersion(GetClass());
    title = ar.ReadString();
    width = ar.ReadWord();
    height = ar.ReadWord();
    minimizeBox = ar.ReadDword();
    maximizeBox = ar.ReadDword();
    borderStyle = ar.ReadDword();
    // Cleared first, so a value from an earlier read into this object does not survive.
    legacyValue.reset();
    uint32_t legacyCode = 0;
    if (version >= 0) {
        locals.Serialize(ar);
        if (version < 2) legacyCode = ar.ReadDword();
        if (version == 1) {
            legacyValue = std::make_unique<CBasicValue>();
            legacyValue->Serialize(ar);
        }
        if (version >= 2) whatsThisHelp = ar.ReadDword();
    } else {
        // kMarker2 comes before the locals and kMarker3 before the legacy code; either one may be
        // absent.
        if (ar.ReadMarker(CArchive::kMarker2)) locals.Serialize(ar);
        if (ar.ReadMarker(CArchive::kMarker3)) legacyCode = ar.ReadDword();
    }
    // A nonzero legacy code is folded into the legacy value (made here if needed). Its low 16 bits
    // are kept under 0xFFFE in the high half, and the value's text is kept.
    if (legacyCode != 0) {
        if (!legacyValue) legacyValue = std::make_unique<CBasicValue>();
        legacyValue->SetRaw(int32_t(0xFFFE0000u | (legacyCode & 0xFFFF)), legacyValue->text());
    }
}

const vx::DispatchTable& CHyperFrameOb::DispatchTableOf() {
    // Both update methods recompute and repaint the frame, and return an empty variant.
    auto upd = [](CHyperFrameOb& o, DispArgs) {
        o.Update(1, 0);
        return Variant();
    };
    // One setter shape serves all four style fields through a pointer to member. The value is
    // taken as a 32-bit integer, and every write reapplies the window.
    auto styleProp = [](const char* name, int id, uint32_t CHyperFrameOb::*field) {
        return DispProp<CHyperFrameOb>(
            name, id, T::Long, [field](CHyperFrameOb& o) { return Variant(int32_t(o.*field)); },
            [field](CHyperFrameOb& o, const Variant& v) {
                o.*field = uint32_t(v.ToLong());
                o.Update(1, 0);
            });
    };
    // Size setters also count an explicit size set, which an undo step compares to decide whether
    // to resize the window.
    auto sizeProp = [](const char* name, int id, int32_t CHyperFrameOb::*field) {
        return DispProp<CHyperFrameOb>(
            name, id, T::Long, [field](CHyperFrameOb& o) { return Variant(o.*field); },
            [field](CHyperFrameOb& o, const Variant& v) {
                o.*field = v.ToLong();
                ++o.sizeSets_;
                o.Update(1, 0);
            });
    };
    static const vx::DispatchTable table(
        &CHyperBaseOb::DispatchTableOf(),
        {
            DispMethod<CHyperFrameOb>("OnUpdateResize", 1281, T::Empty, 0, upd),
            DispMethod<CHyperFrameOb>("OnUpdate", 1282, T::Empty, 0, upd),
            DispProp<CHyperFrameOb>(
                "Title", -518, T::String, [](CHyperFrameOb& o) { return Variant(o.title); },
                [](CHyperFrameOb& o, const Variant& v) {
                    o.title = v.ToString();
                    // A title write only retitles the window (recalc 0) and leaves size and styles
                    // alone.
                    o.Update(0, 0);
                }),
            styleProp("MinimizeBox", 1286, &CHyperFrameOb::minimizeBox),
            styleProp("MaximizeBox", 1287, &CHyperFrameOb::maximizeBox),
            styleProp("BorderStyle", 1288, &CHyperFrameOb::borderStyle),
            styleProp("WhatsThisHelp", 1289, &CHyperFrameOb::whatsThisHelp),
            sizeProp("Width", 1290, &CHyperFrameOb::width),
            sizeProp("Height", 1291, &CHyperFrameOb::height),
        });
    return table;
}

const vx::DispatchTable& CHyperFrameOb::GetDispatchTable() const { return DispatchTableOf(); }
