/*
 * Typed rows of the property sheet: integer, long, real, angle, text, object-code, colour and font
 * items. Each keeps a working value that it turns to and from text with the locale-independent
 * parsers below. Each checks typed text through CPropExchange before it is applied, and reads or
 * writes the bound member directly through typed accessors that return false when no member is
 * bound. A few items act after a change: the line width resets the style row, the angle posts a
 * rotation to the view, and the code item tells the view its code changed.
 */
#include "model/PropItems.h"

#include <bit>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model/GroupInfo.h"
#include "model/HyperFrameOb.h"
#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"
#include "model/PropChoice.h"
#include "model/PropIds.h"
#include "platform/StringTable.h"
#include "platform/Text.h"

VX_IMPLEMENT_ABSTRACT(CPropInt, CPropOb)
VX_IMPLEMENT_ABSTRACT(CLinePropWidth, CPropInt)
VX_IMPLEMENT_ABSTRACT(CPropLong, CPropOb)
VX_IMPLEMENT_ABSTRACT(CPropDbl, CPropOb)
VX_IMPLEMENT_ABSTRACT(CPropAngleDbl, CPropDbl)
VX_IMPLEMENT_ABSTRACT(CPropStr, CPropOb)
VX_IMPLEMENT_ABSTRACT(CPropCodeStr, CPropStr)
VX_IMPLEMENT_ABSTRACT(CPropColor, CPropOb)
VX_IMPLEMENT_ABSTRACT(CPropCustColor, CPropColor)
VX_IMPLEMENT_ABSTRACT(CPropFont, CPropOb)

namespace {

// A whole decimal integer (blanks around it allowed) that fits 32 bits.
bool ParseInt(const std::string& text, int32_t& out) {
    const std::string t = vx::Trim(text);
    if (t.empty()) return false;
    char* end = nullptr;
    errno = 0;
    // errno is cleared first so that ERANGE can only come from this call; strtoll also takes a
    // leading sign.
    const long long v = std::strtoll(t.c_str(), &end, 10);
    // Rejects text left after the digits ("12a") and values outside 32 bits ("3000000000" fits a
    // long long but fails here); out is untouched on every failure.
    if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    out = int32_t(v);
    return true;
}

// A decimal number with a point, whatever the user's locale says (the C
// library's own parsing follows LC_NUMERIC, which may want a comma).
bool ParseDouble(const std::string& text, double& out) {
    const std::string t = vx::Trim(text);
    const char* first = t.data();
    const char* last = t.data() + t.size();
    // from_chars takes a leading minus but not a plus, so a plus is skipped here; a lone "+" is
    // then empty and refused.
    if (first != last && *first == '+') ++first;
    if (first == last) return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
    // from_chars also reads "inf" and "nan", which isfinite turns away, and end != last refuses
    // trailing text such as "1.5cm".
    if (ec != std::errc() || end != last || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// "%g" with a decimal point whatever the locale.
std::string FormatDouble(double v) {
    char buf[64];
    // Six significant digits: 3.14159265 gives "3.14159" and 1e7 gives "1e+07"; the buffer is far
    // larger than such text needs.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// Replaces only the first occurrence, which is enough for message templates that hold each
// placeholder once.
std::string Replace(std::string s, const std::string& what, const std::string& with) {
    const auto at = s.find(what);
    if (at != std::string::npos) s.replace(at, what.size(), with);
    return s;
}

void CheckInteger(CPropExchange& dx, const std::string& text, int32_t lower, int32_t upper) {
    int32_t v = 0;
    // A text that is not a number is refused with its own message before the range is looked at.
    if (!ParseInt(text, v)) {
        dx.Refuse(vx::LoadStringOr(vx::prop::kNotANumber, "This is not a valid number."));
        return;
    }
    if (v < lower || v > upper) {
        // With lower 1 and upper 10 the message reads "between 1 and 10".
        std::string msg = vx::LoadStringOr(vx::prop::kIntegerRange, "Please enter an integer between %1 and %2.");
        msg = Replace(msg, "%1", std::to_string(lower));
        dx.Refuse(Replace(msg, "%2", std::to_string(upper)));
    }
}

}  // namespace

// ---- integers ----

CPropInt::CPropInt(int nameId, int32_t* member, bool validateIt, int32_t lower, int32_t upper, int editor, int kind)
    : CPropValueT<int32_t>(nameId, editor, kind, member), lower(lower), upper(upper) {
    // The range check in Validate runs only when validateIt was passed; lower and upper are kept
    // either way.
    validate = validateIt ? 1 : 0;
}

// Shows the working copy, not the member; Apply is what copies one to the other.
bool CPropInt::GetValueText(std::string& out) const {
    out = vx::Format("%d", value_);
    return true;
}

// ParseInt writes value_ only on success, so a refused text leaves the working value as it was.
bool CPropInt::SetValueText(const std::string& text) { return ParseInt(text, value_); }

void CPropInt::Validate(CPropExchange& dx, const std::string& proposed) {
    if (validate) CheckInteger(dx, proposed, lower, upper);
}

// Reads the member itself, bypassing the working copy; false when the item was made with no
// member.
bool CPropInt::GetInt(int32_t& out) const {
    if (!member_) return false;
    out = *member_;
    return true;
}

bool CPropInt::SetInt(int32_t v) {
    if (!member_) return false;
    *member_ = v;
    return true;
}

void CLinePropWidth::OnChanged() {
    // A width above 1 forces a non-zero style row back to 0, and that row is redrawn so the sheet
    // shows the value set here.
    if (value_ > 1 && style && style->value() != 0) {
        style->setValue(0);
        RedrawRow(style);
    }
}

CPropLong::CPropLong(int nameId, int32_t* member, bool validateIt, int32_t lower, int32_t upper, int editor,
                     int kind)
    : CPropValueT<int32_t>(nameId, editor, kind, member), lower(lower), upper(upper) {
    validate = validateIt ? 1 : 0;
}

bool CPropLong::GetValueText(std::string& out) const {
    out = vx::Format("%ld", long(value_));
    return true;
}

bool CPropLong::SetValueText(const std::string& text) { return ParseInt(text, value_); }

void CPropLong::Validate(CPropExchange& dx, const std::string& proposed) {
    if (validate) CheckInteger(dx, proposed, lower, upper);
}

bool CPropLong::GetLong(int32_t& out) const {
    if (!member_) return false;
    out = *member_;
    return true;
}

bool CPropLong::SetLong(int32_t v) {
    if (!member_) return false;
    *member_ = v;
    return true;
}

// ---- reals ----

bool CPropDbl::GetValueText(std::string& out) const {
    out = FormatDouble(value_);
    return true;
}

bool CPropDbl::SetValueText(const std::string& text) { return ParseDouble(text, value_); }

// Only the form of the number is checked; real items carry no range.
void CPropDbl::Validate(CPropExchange& dx, const std::string& proposed) {
    double v = 0;
    if (!ParseDouble(proposed, v)) dx.Refuse(vx::LoadStringOr(vx::prop::kNotANumber, "This is not a valid number."));
}

bool CPropDbl::GetDouble(double& out) const {
    if (!member_) return false;
    out = *member_;
    return true;
}

bool CPropDbl::SetDouble(double v) {
    if (!member_) return false;
    *member_ = v;
    return true;
}

void CPropAngleDbl::OnChanged() {
    if (!view || !view->link()) return;
    // The angle is narrowed to float and its bits travel as the 32-bit message parameter, so the
    // receiver must bit_cast them back to float rather than read an integer.
    const float angle = float(value_);
    view->link()->PostViewMessage(kRotateMessage, 0, std::bit_cast<uint32_t>(angle));
}

// ---- texts ----

bool CPropStr::GetValueText(std::string& out) const {
    out = value_;
    return true;
}

bool CPropStr::SetValueText(const std::string& text) {
    // A positive maxLength cuts the text with vx::Utf8Left; zero or less keeps it whole, and any
    // text is accepted.
    value_ = maxLength > 0 ? vx::Utf8Left(text, size_t(maxLength)) : text;
    return true;
}

bool CPropStr::GetString(std::string& out) const {
    if (!member_) return false;
    out = *member_;
    return true;
}

bool CPropStr::SetString(const std::string& v) {
    if (!member_) return false;
    *member_ = v;
    return true;
}

// The base writes the member first, so the view is told about the code the member now holds;
// ApplyFrom, Restore and SetString keep the same order.
void CPropCodeStr::Apply() {
    CPropStr::Apply();
    if (view && self) view->CodeChanged(self);
}

void CPropCodeStr::ApplyFrom(const CPropOb& other) {
    CPropStr::ApplyFrom(other);
    if (view && self) view->CodeChanged(self);
}

void CPropCodeStr::Restore() {
    CPropStr::Restore();
    if (view && self) view->CodeChanged(self);
}

bool CPropCodeStr::SetString(const std::string& v) {
    const bool done = CPropStr::SetString(v);
    if (view && self) view->CodeChanged(self);
    return done;
}

void CPropCodeStr::Validate(CPropExchange& dx, const std::string& proposed) {
    const std::string code = vx::Trim(proposed);
    // An empty code, or an item with no view to compare against, is accepted.
    if (code.empty() || !view) return;
    // Codes clash without regard to case: "Button1" is refused when an object already has
    // "button1".
    auto same = [&](const std::string& other) { return vx::EqualsNoCaseUtf8(other, code); };
    // The page's own code and the frame's reserved code count as taken, and so does the document
    // frame object's code when there is one.
    bool used = same(view->pageObject()->GetCode()) || same(CHyperFrameOb::kCode);
    if (CHyperOleDoc* doc = view->document; doc && doc->frameObject()) used = used || same(doc->frameObject()->GetCode());
    for (const auto& ob : view->objects()) {
        if (used) break;
        // The object this item edits is skipped, so keeping its current code is not a clash.
        if (ob.get() != self && same(ob->GetCode())) used = true;
        // A group's code counts only for an object whose group id is 0 or more, in a group other
        // than this item's group.
        if (const CGroupInfo* g = ob->groupInfo(); g && g != group && ob->groupId() >= 0 && same(g->code)) used = true;
    }
    if (!used) return;
    const std::string msg =
        vx::LoadStringOr(vx::prop::kCodeInUse, "(ObjectCode) \"%s\" already in use or reserved.");
    dx.Refuse(Replace(msg, "%s", code));
}

// ---- colours and fonts ----

bool CPropColor::GetValueText(std::string& out) const {
    // kAutoColor shows as the localized word; any other colour shows as red.green.blue in decimal,
    // e.g. "255.128.0".
    if (value_ == vx::kAutoColor) out = vx::LoadStringOr(vx::prop::kTextAutomatic, "Automatic");
    else out = vx::Format("%d.%d.%d", vx::GetRValue(value_), vx::GetGValue(value_), vx::GetBValue(value_));
    return true;
}

bool CPropColor::SetValueText(const std::string& text) {
    // Compared with the same localized word GetValueText shows, so the two round-trip.
    if (text == vx::LoadStringOr(vx::prop::kTextAutomatic, "Automatic")) {
        value_ = vx::kAutoColor;
        return true;
    }
    int r = 0, g = 0, b = 0;
    char tail = 0;
    // The trailing %c matches only when text follows the third number, making the count 4: "1.2.3"
    // passes with 3, while "1.2.3x" is refused.
    if (std::sscanf(text.c_str(), "%d.%d.%d%c", &r, &g, &b, &tail) != 3) return false;
    // Each channel must fit a byte; "256.0.0" is refused and value_ keeps its old colour.
    if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) return false;
    value_ = vx::RGB(r, g, b);
    return true;
}

bool CPropColor::GetLong(int32_t& out) const {
    if (!member_) return false;
    out = *member_;
    return true;
}

bool CPropColor::SetLong(int32_t v) {
    if (!member_) return false;
    *member_ = v;
    return true;
}

bool CPropFont::GetValueText(std::string& out) const {
    const std::string& face = value_.logFont().lfFaceName;
    // A font with nothing set, or one with a blank face name, shows the localized "(None)".
    out = (value_.IsEmpty() || face.empty()) ? vx::LoadStringOr(vx::prop::kTextNone, "(None)") : face;
    return true;
}

bool CPropFont::GetString(std::string& out) const {
    if (!member_) return false;
    // Gives the member's whole ToText form, which SetString hands back to FromText; GetValueText
    // shows only the face name.
    out = member_->ToText();
    return true;
}

bool CPropFont::SetString(const std::string& v) {
    if (!member_) return false;
    // Returns true whenever a member is bound, whatever FromText makes of the text.
    member_->FromText(v);
    return true;
}
