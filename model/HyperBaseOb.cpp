/*
 * Gives the automation base an empty dispatch table and gives the base object a table that adds
 * the Code property. Every code change goes through SetCodeRaw, which drops the undo copy and
 * tells the page. SetCode builds the code from a name and an optional index, then calls
 * OnCodeChanged.
 */
#include "model/HyperBaseOb.h"

#include "model/HyperPage.h"
#include "platform/StringTable.h"

using vx::Variant;

const CClassInfo CHyperVBPSOb::classInfo = {"CHyperVBPSOb", 0, &CObject::classInfo, nullptr};
const CClassInfo CHyperBaseOb::classInfo = {"CHyperBaseOb", 0, &CHyperVBPSOb::classInfo, nullptr};

const vx::DispatchTable& CHyperVBPSOb::DispatchTableOf() {
    static const vx::DispatchTable table(nullptr, {});
    return table;
}

const vx::DispatchTable& CHyperVBPSOb::GetDispatchTable() const { return DispatchTableOf(); }

const vx::DispatchTable& CHyperBaseOb::DispatchTableOf() {
    // Built once, on the first call, on top of the automation base's table.
    static const vx::DispatchTable table(
        &CHyperVBPSOb::DispatchTableOf(),
        {vx::DispProp<CHyperBaseOb>(
            "Code", -100, Variant::Type::String, [](CHyperBaseOb& o) { return Variant(o.GetCode()); },
            [](CHyperBaseOb& o, const Variant& v) {
                // A script write skips SetCode's numbering, so the string is taken as it is;
                // OnCodeChanged then lets the object react.
                o.SetCodeRaw(v.ToString());
                o.OnCodeChanged();
            })});
    return table;
}

const vx::DispatchTable& CHyperBaseOb::GetDispatchTable() const { return DispatchTableOf(); }

COLORREF CHyperBaseOb::GetPageColor() const { return vx::RGB(255, 255, 255); }

std::string CHyperBaseOb::GetTypeNameFromId(int stringId) const {
    std::string text(vx::LoadString(stringId));
    // An id missing from the string table falls back to string 60446, the base GetToolStringId,
    // and to "Object" when that string is missing too.
    if (text.empty()) text = vx::LoadStringOr(60446, "Object");
    // Only the text before the first line feed is kept: "Button\nmore" gives "Button".
    if (const auto lf = text.find('\n'); lf != std::string::npos) text.erase(lf);
    return text;
}

void CHyperBaseOb::SetCodeRaw(std::string code) {
    // An unchanged code returns here, so the undo copy survives and the page hears nothing.
    if (code == code_) return;
    code_ = std::move(code);
    ForgetUndoCopy();
    if (view_) view_->CodeChanged(this);
}

int CHyperBaseOb::SetCode(const std::string& name, int index) {
    // ("Label", 3) gives "Label3" and ("Label", -1) gives "Label"; this base version checks
    // nothing for uniqueness.
    SetCodeRaw(index >= 0 ? name + std::to_string(index) : name);
    OnCodeChanged();
    return index;
}
