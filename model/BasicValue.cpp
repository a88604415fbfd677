/*
 * Keeps a value as a code plus text. Code 0 is a literal, -1 is a script expression, and kResource
 * with a string id in the low 16 bits refers to the string table. Each literal assignment
 * re-parses the text into a cached double and long, and the other kinds leave those at zero. An
 * optional pair of binding strings is allocated only when one of them is non-empty. Serialize
 * writes a version-2 record closed by an end marker; on reading it turns expressions into the
 * literal "0.0" and reads the binding before finding the record's end.
 */
#include "model/BasicValue.h"

#include <algorithm>
#include <cstdlib>

#include "model/Archive.h"
#include "platform/StringTable.h"

// Allocates a fresh binding array rather than sharing the source's, so the two values never alias.
// A source without bindings leaves this one without any.
CBasicValue& CBasicValue::operator=(const CBasicValue& o) {
    if (this == &o) return *this;
    code_ = o.code_;
    bindingFlag_ = o.bindingFlag_;
    text_ = o.text_;
    number_ = o.number_;
    integer_ = o.integer_;
    if (o.bindings_) {
        bindings_ = std::make_unique<std::string[]>(2);
        bindings_[0] = o.bindings_[0];
        bindings_[1] = o.bindings_[1];
    } else {
        bindings_.reset();
    }
    return *this;
}

// The cached numbers are left out because they follow from the text. Bindings are read through
// binding(), so a value with no array equals one holding two empty strings.
bool CBasicValue::operator==(const CBasicValue& o) const {
    return code_ == o.code_ && text_ == o.text_ && bindingFlag_ == o.bindingFlag_ && binding(0) == o.binding(0) &&
           binding(1) == o.binding(1);
}

// The index is masked with & 1, so binding(3) reads slot 1. Without an array, the answer is one
// shared empty string.
const std::string& CBasicValue::binding(int i) const {
    static const std::string empty;
    return bindings_ ? bindings_[i & 1] : empty;
}

void CBasicValue::SetBinding(int32_t flag, std::string a, std::string b) {
    bindingFlag_ = flag;
    // Two empty texts free the array instead of storing blanks; the flag is kept in both cases.
    if (a.empty() && b.empty()) {
        bindings_.reset();
        return;
    }
    bindings_ = std::make_unique<std::string[]>(2);
    bindings_[0] = std::move(a);
    bindings_[1] = std::move(b);
}

void CBasicValue::Parse() {
    // Most stored values are "0.0", "1" or empty: read as the C library
    // reads them (whatever its locale), without asking it.
    if (text_.empty() || text_ == "0.0") {
        number_ = 0;
        integer_ = 0;
        return;
    }
    // The fast path takes an optional minus and then 1 to 9 digits. At most 999,999,999 cannot
    // overflow a long. For "-42", sign is 1, v is 42, integer_ is -42 and number_ is -42.0.
    const size_t sign = text_[0] == '-' ? 1 : 0;
    if (text_.size() > sign && text_.size() <= sign + 9 &&
        std::all_of(text_.begin() + std::ptrdiff_t(sign), text_.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        long v = 0;
        for (size_t i = sign; i < text_.size(); ++i) v = v * 10 + (text_[i] - '0');
        integer_ = sign ? -v : v;
        number_ = sign ? -double(v) : double(v);  // "-0" is -0.0, as strtod reads it
        return;
    }
    // Any other text goes through the C library. "3.5" gives number_ 3.5 and integer_ 3, because
    // atol stops at the '.'.
    number_ = std::strtod(text_.c_str(), nullptr);
    integer_ = std::atol(text_.c_str());
}

void CBasicValue::SetLiteral(std::string text) {
    code_ = kLiteral;
    text_ = std::move(text);
    Parse();
}

void CBasicValue::SetExpression(std::string text) {
    code_ = kExpression;
    text_ = std::move(text);
    number_ = 0;
    integer_ = 0;
}

void CBasicValue::SetResource(int id) {
    // Only the low 16 bits of the id are kept, so 0x12345 is stored as 0x2345.
    code_ = kResource | (id & 0xFFFF);
    text_ = "0.0";
    number_ = 0;
    integer_ = 0;
}

void CBasicValue::SetRaw(int32_t code, std::string text) {
    code_ = code;
    text_ = std::move(text);
    // Only a literal code is parsed; for other codes AsDouble and AsLong answer 0 whatever is
    // cached.
    if (code_ == kLiteral) Parse();
}

bool CBasicValue::IsSet() const {
    if (!IsExpression()) return true;
    size_t i = 0;
    // Walks the text line by line, skipping spaces, tabs and CRs. The first line with anything
    // other than the comment character makes the value set. For "  'note\n x", the second line
    // answers true.
    while (i < text_.size()) {
        size_t e = text_.find('\n', i);
        if (e == std::string::npos) e = text_.size();
        size_t j = i;
        while (j < e && (text_[j] == ' ' || text_[j] == '\t' || text_[j] == '\r')) ++j;
        if (j < e && text_[j] != kCommentChar) return true;
        i = e + 1;
    }
    return false;
}

std::string CBasicValue::DisplayText() const {
    std::string t;
    // String id 0 yields empty text, and so "(None)".
    if (IsResource()) t = ResourceId() ? std::string(vx::LoadString(ResourceId())) : std::string();
    else t = text_;
    return t.empty() ? std::string("(None)") : t;
}

void CBasicValue::Store(CArchive& ar) const {
    ar.WriteVersion(2);
    ar.WriteInt32(code_);
    ar.WriteString(text_);
    ar.WriteInt32(bindingFlag_);
    if (bindingFlag_) {
        ar.WriteString(binding(0));
        ar.WriteString(binding(1));
    }
    ar.WriteWord(0);
    ar.WriteDword(CArchive::kEndMarker);
}

void CBasicValue::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        Store(ar);
        return;
    }
    const int version = ar.ReadVersion("CObject");
    const int32_t code = ar.ReadInt32();
    std::string text = ar.ReadString();
    // A stored script expression comes back as the literal "0.0": without a
    // script engine there is nothing to evaluate it with.
    if (code == kExpression) SetLiteral("0.0");
    else SetRaw(code, std::move(text));
    // The binding is cleared first, so a record with a negative version leaves none.
    bindingFlag_ = 0;
    bindings_.reset();
    if (version >= 0) {
        const int32_t flag = ar.ReadInt32();
        std::string a, b;
        if (flag) {
            a = ar.ReadString();
            b = ar.ReadString();
        }
        SetBinding(flag, std::move(a), std::move(b));
    }
    // Records of version 2 or later end at a marker; older ones skip a two-byte trailer.
    if (version >= 2) ar.ScanToEndMarker();
    else ar.Skip(2);
}
