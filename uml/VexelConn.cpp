/*
 * Draws the UML association: the base connector draws the line with its own arrowheads turned off,
 * then each end gets its symbol in the line's pen. Arrow symbols reuse the base arrowhead drawing
 * by briefly setting arrowhead_ and arrowheadStyle_, and DrawShape puts both back afterwards.
 * Update stores an arrowhead value derived from the symbols. GetInvalidRect measures the heads and
 * adds the symbol squares. The record is the base record followed by a version and three ints.
 */
#include "uml/VexelConn.h"

#include "command/CommandIds.h"
#include "model/Archive.h"
#include "model/DumpContext.h"
#include "model/PropChoice.h"
#include "model/PropItems.h"
#include "model/PropOb.h"
#include "platform/DC.h"
#include "shapes/ShapePropIds.h"
#include "uml/UmlPropIds.h"

VX_IMPLEMENT_SERIAL(CVexelConn, CConnectOb, 0)

namespace P = vx::prop;

int CVexelConn::GetToolStringId() const {
    return vx::tool::kAssociation;
}

// Centres a square of side h on the point using saturating arithmetic, so points near the int
// limits cannot overflow: at (100, 50) with h = 10 the box is (95, 45, 105, 55).
CRect CVexelConn::SymbolBox(CPoint at, int h) {
    const int left = vx::SubSat(at.x, h / 2), top = vx::SubSat(at.y, h / 2);
    return CRect(left, top, vx::AddSat(left, h), vx::AddSat(top, h));
}

// Midpoints are computed in 64 bits so that right minus left cannot overflow. For the box (95, 45,
// 105, 55) the corners are (100, 43), (94, 50), (100, 56) and (105, 50): the top reaches out 2,
// the left and bottom 1, and the right not at all.
std::array<CPoint, 4> CVexelConn::DiamondPoints(const CRect& b) {
    const int midX = vx::AddSat(b.left, (int64_t(b.right) - b.left) / 2);
    const int midY = vx::AddSat(b.top, (int64_t(b.bottom) - b.top) / 2);
    return {CPoint(midX, vx::SubSat(b.top, 2)), CPoint(vx::SubSat(b.left, 1), midY),
            CPoint(midX, vx::AddSat(b.bottom, 1)), CPoint(b.right, midY)};
}

// An empty path draws nothing. An arrow symbol is drawn as the base class's arrowhead at that end
// only.
void CVexelConn::DrawSymbol(CDC& dc, int symbol, int k) {
    const int n = PointCount();
    if (n == 0) return;
    if (symbol == kArrow) {
        // The head of this end alone, in the symbols' fill style.
        arrowheadStyle_ = fillStyle_;
        arrowhead_ = k == 0 ? 1 : 2;
        DrawArrowheads(dc);
        return;
    }
    // Symbol values outside the enum draw nothing.
    if (symbol != kCircle && symbol != kBrackets && symbol != kRectangle) return;
    arrowhead_ = 0;
    DrawArrowheads(dc);
    // k = 0 takes the first point, and any other k takes the last.
    const CRect box = SymbolBox(GetPointAt(k == 0 ? 0 : n - 1), arrowheadHeight_);
    // The outline keeps the current pen's width and colour but is forced solid, so a dashed line
    // still gets whole symbols; a null pen stays null.
    const LOGPEN cur = dc.GetCurrentPen().logPen();
    const CPen oldPen = dc.SelectObject(
        CPen(cur.lopnStyle == PS_NULL ? PS_NULL : PS_SOLID, cur.lopnWidth.x, cur.lopnColor));
    // Only kSolid selects a black brush. Outline and open keep whatever brush the DC already has.
    const bool solid = fillStyle_ == kSolid;
    CBrush oldBrush;
    if (solid) oldBrush = dc.SelectObject(CBrush(vx::RGB(0, 0, 0)));
    switch (symbol) {
        case kCircle:
            dc.Ellipse(box);
            break;
        case kBrackets: {
            const std::array<CPoint, 4> pts = DiamondPoints(box);
            dc.Polygon(pts.data(), 4);
            break;
        }
        default:
            dc.Rectangle(box);
            break;
    }
    if (solid) dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void CVexelConn::DrawShape(CDC& dc) {
    if (drawingSuppressed()) return;
    // DrawSymbol overwrites both arrowhead fields, so they are saved here and restored at the end.
    const int32_t arrowhead = arrowhead_, arrowheadStyle = arrowheadStyle_;
    // The line has no heads of its own: only an Arrow symbol draws one.
    arrowhead_ = 0;
    CConnectOb::DrawShape(dc);
    if (beginSymbol_ != kNone || endSymbol_ != kNone) {
        // The symbols take the line's pen.
        dc.SaveDC();
        // SaveDC and RestoreDC(-1) undo the pen selection together with anything DrawSymbol leaves
        // selected.
        dc.SelectObject(MakePen(dc));
        if (beginSymbol_ != kNone) DrawSymbol(dc, beginSymbol_, 0);
        if (endSymbol_ != kNone) DrawSymbol(dc, endSymbol_, 1);
        dc.RestoreDC(-1);
    }
    arrowhead_ = arrowhead;
    arrowheadStyle_ = arrowheadStyle;
}

// Example: begin Arrow with end Circle gives 0, because the end symbol decides. Begin Arrow with
// no end symbol gives 1. Arrows at both ends give 2.
int CVexelConn::StoredArrowhead() const {
    const auto of = [](int32_t symbol, int k) { return symbol == kArrow ? (k == 0 ? 1 : 2) : 0; };
    if (endSymbol_ != kNone) return of(endSymbol_, 1);
    if (beginSymbol_ != kNone) return of(beginSymbol_, 0);
    return arrowhead_;
}

// The stored value is changed only when recalc is nonzero.
void CVexelConn::Update(int recalc, int hint) {
    if (recalc) arrowhead_ = StoredArrowhead();
    CConnectOb::Update(recalc, hint);
}

// The value 3 means heads at both ends. Arrow symbols are covered by that measurement, so the loop
// below skips them.
CRect CVexelConn::GetInvalidRect(CDC* dc) {
    const int32_t arrowhead = arrowhead_;
    // Measured like a line with heads at both ends when either end has an
    // arrow, so that a head's whole extent is repainted.
    arrowhead_ = (beginSymbol_ == kArrow || endSymbol_ == kArrow) ? 3 : 0;
    CRect r = CConnectOb::GetInvalidRect(dc);
    arrowhead_ = arrowhead;
    const int n = PointCount();
    if (n == 0) return r;
    for (int k = 0; k < 2; ++k) {
        const int32_t symbol = k == 0 ? beginSymbol_ : endSymbol_;
        if (symbol == kNone || symbol == kArrow) continue;
        CRect box = SymbolBox(GetPointAt(k == 0 ? 0 : n - 1), arrowheadHeight_);
        // The extra 3 units on each side leave room around the symbol's outline.
        box.InflateRect(3, 3);
        r.UnionRect(r, box);
    }
    return r;
}

void CVexelConn::CopyFrom(const CHyperOb& other) {
    if (this == &other) return;
    CConnectOb::CopyFrom(other);
    // When the source is not a CVexelConn, only the base fields are copied, and the symbols keep
    // their values.
    if (const auto* o = DynamicDowncast<CVexelConn>(&other)) {
        beginSymbol_ = o->beginSymbol_;
        endSymbol_ = o->endSymbol_;
        fillStyle_ = o->fillStyle_;
    }
}

void CVexelConn::Serialize(CArchive& ar) {
    CConnectOb::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteVersion(0);
        ar.WriteInt32(beginSymbol_);
        ar.WriteInt32(endSymbol_);
        ar.WriteInt32(fillStyle_);
        return;
    }
    // A negative version leaves the three symbol fields unchanged. The reads must follow the order
    // of the writes above.
    if (ar.ReadVersion(GetClass()) < 0) return;
    beginSymbol_ = ar.ReadInt32();
    endSymbol_ = ar.ReadInt32();
    fillStyle_ = ar.ReadInt32();
}

void CVexelConn::Dump(CDumpContext& dc) const {
    CConnectOb::Dump(dc);
    dc.Field("SymbolBegin", int64_t(beginSymbol_));
    dc.Field("SymbolEnd", int64_t(endSymbol_));
    dc.Field("SymbolFillStyle", int64_t(fillStyle_));
}

// ---- property items ----

std::unique_ptr<CPropOb> CVexelConn::CreateProperty(int id, bool withChoices) {
    switch (id) {
        case P::kSymbolBegin:
        case P::kSymbolEnd: {
            auto item = std::make_unique<CPropCombo>(
                id, id == P::kSymbolBegin ? &beginSymbol_ : &endSymbol_);
            if (withChoices) {
                item->AddChoiceId(20006, kNone);
                item->AddChoiceId(20007, kCircle);
                item->AddChoiceId(20009, kBrackets);
                item->AddChoiceId(20010, kArrow);
                item->AddChoiceId(20008, kRectangle);
            }
            return item;
        }
        case P::kSymbolHeight:
            // The symbols share the arrowhead height, which is limited to 2 to 32.
            return std::make_unique<CPropInt>(id, &arrowheadHeight_, true, 2, 32);
        case P::kSymbolFillStyle: {
            auto item = std::make_unique<CPropCombo>(id, &fillStyle_);
            if (withChoices) {
                item->AddChoiceId(20024, kSolid);
                item->AddChoiceId(20025, kOutline);
                item->AddChoiceId(20028, kOpen);
            }
            return item;
        }
        default:
            return CConnectOb::CreateProperty(id, withChoices);
    }
}

// The while loop removes every copy of each arrowhead item, since drawing derives these from the
// symbols.
void CVexelConn::AddProperties(CPropList& list, bool withChoices) {
    CConnectOb::AddProperties(list, withChoices);
    for (int id : {P::kSymbolBegin, P::kSymbolEnd, P::kSymbolHeight, P::kSymbolFillStyle})
        AddProperty(list, id, withChoices);
    // Drawing sets the arrowhead attributes from the symbols.
    for (int id : {P::kArrowhead, P::kArrowheadHeight, P::kArrowheadStyle})
        while (list.Remove(id)) {
        }
}

// ---- automation ----

const vx::DispatchTable& CVexelConn::DispatchTableOf() {
    using vx::Variant;
    // The setter calls Update(1, 0), which also refreshes the stored arrowhead value.
    auto text = [](int id) {
        return vx::DispProp<CVexelConn>(
            "Text", id, Variant::Type::String, [](CVexelConn& o) { return Variant(o.text()); },
            [](CVexelConn& o, const Variant& v) {
                o.SetText(v.ToString());
                o.Update(1, 0);
            });
    };
    // The text is also the association's value.
    static const vx::DispatchTable table(&CBasePolyOb::DispatchTableOf(),
                                         {text(1360), text(vx::DISPID_VALUE)});
    // The same Text accessors are registered under both dispatch ids. The table extends
    // CBasePolyOb's table.
    return table;
}

const vx::DispatchTable& CVexelConn::GetDispatchTable() const {
    return DispatchTableOf();
}
