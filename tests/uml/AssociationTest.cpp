// The association: end symbols drawn at the first and last point (boxes
// upright, solid or with the line's brush), arrows through the arrowhead
// attribute, the property sheet, automation, the tool and the records.
#include <gtest/gtest.h>

#include <cstring>

#include "support/ShapeTestSupport.h"
#include "fuzz/ReadWrite.h"
#include "model/Archive.h"
#include "model/HyperOleDoc.h"
#include "model/PropChoice.h"
#include "model/PropOb.h"
#include "platform/PainterDC.h"
#include "platform/RecordingDC.h"
#include "shapes/BorderOb.h"
#include "shapes/ShapePropIds.h"
#include "uml/UmlClasses.h"
#include "uml/UmlPropIds.h"
#include "uml/VexelConn.h"
#include "support/PageObjects.h"

using namespace shapetest;

using vxtest::RecordBytes;

namespace {

// An association ending at (100, 50), drawn without a page.
std::unique_ptr<CVexelConn> EndingAt100x50(int endSymbol, int fill = CVexelConn::kSolid) {
    // Height 8 with a horizontal last segment into (100,50): the tests below expect the end
    // symbol's box at (96,46)-(104,54), four units on each side of the end.
    auto a = std::make_unique<CVexelConn>();
    a->SetPagePoints({{20, 50}, {100, 50}});
    a->setArrowheadHeight(8);
    a->setEndSymbol(endSymbol);
    a->setFillStyle(fill);
    // A blue line lets the tests tell the line's pixels from a solid symbol, which they expect to
    // be black.
    a->SetForeColor(kBlue);
    return a;
}

// Draws only the shape, onto a white canvas with no zoom set, so one unit is one pixel.
QImage Draw(CVexelConn& a, int w = 140, int h = 100) {
    QImage img = Canvas(w, h);
    CPainterDC dc(&img);
    a.DrawShape(dc);
    return img;
}

// The recorded calls come back as text such as "Polygon 100,44 ...", which lets tests check exact
// coordinates rather than pixels.
std::string Recorded(CVexelConn& a) {
    CRecordingDC dc(CSize(200, 200));
    a.DrawShape(dc);
    return dc.Text();
}

// Bounds of the pixels that are not white, leaving out row `skipRow`.
CRect InkBounds(const QImage& img, int skipRow) {
    // The first non-white pixel seeds r, and UnionRect is used only after that, so the initial
    // empty rectangle never takes part. An image with no ink gives an empty CRect.
    CRect r;
    bool any = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Leaving out the line's own row keeps the connector out of the bounds, so only the
            // symbol is measured.
            if (y == skipRow || Px(img, x, y) == kWhite) continue;
            const CRect px(x, y, x + 1, y + 1);
            if (any)
                r.UnionRect(r, px);
            else
                r = px;
            any = true;
        }
    return r;
}

}  // namespace

TEST(AssociationSymbols, CircleAndRectangleFillTheBoxAroundTheEnd) {
    for (int symbol : {CVexelConn::kCircle, CVexelConn::kRectangle}) {
        auto a = EndingAt100x50(symbol);
        const QImage img = Draw(*a);
        // Off the line's row every mark is the symbol's, inside (96, 46)-(104, 54).
        const CRect ink = InkBounds(img, 50);
        // The square must fill its box exactly. The circle only has to stay inside the box, since
        // its rim need not reach the corners.
        if (symbol == CVexelConn::kRectangle)
            EXPECT_EQ(ink, CRect(96, 46, 104, 54));
        else {
            CRect within;
            // The union equals the box only when all the ink lies inside it.
            within.UnionRect(ink, CRect(96, 46, 104, 54));
            EXPECT_EQ(within, CRect(96, 46, 104, 54)) << symbol;
        }
        // A minimum width of 7 keeps a missing or tiny symbol from passing the containment check.
        EXPECT_GE(ink.Width(), 7);
        // The centre lies on the line's row, yet it is expected black, not blue: the solid fill
        // covers the line there.
        EXPECT_EQ(Px(img, 100, 50), kBlack) << symbol;  // solid fill
        // Circle and rectangle symbols leave the stored arrowhead at 0.
        EXPECT_EQ(a->arrowhead(), 0);
    }
    auto c = EndingAt100x50(CVexelConn::kCircle);
    EXPECT_NE(Recorded(*c).find("Ellipse 96,46,104,54"), std::string::npos) << Recorded(*c);
    auto r = EndingAt100x50(CVexelConn::kRectangle);
    EXPECT_NE(Recorded(*r).find("Rectangle 96,46,104,54"), std::string::npos) << Recorded(*r);
}

TEST(AssociationSymbols, DiamondPoints) {
    // kBrackets draws a diamond whose recorded corners are top (100,44), left (95,50), bottom
    // (100,55) and right (104,50).
    auto a = EndingAt100x50(CVexelConn::kBrackets);
    EXPECT_NE(Recorded(*a).find("Polygon 100,44 95,50 100,55 104,50"), std::string::npos)
        << Recorded(*a);
    const QImage img = Draw(*a);
    EXPECT_EQ(Px(img, 100, 50), kBlack);  // filled
    EXPECT_NE(Px(img, 100, 44), kWhite);  // the top corner
    EXPECT_NE(Px(img, 95, 50), kWhite);   // the left corner
}

TEST(AssociationSymbols, OutlineUsesTheLineBrushAndStaysUpright) {
    auto a = EndingAt100x50(CVexelConn::kRectangle, CVexelConn::kOutline);
    // A diagonal last segment: the square stays axis-aligned.
    a->SetPagePoints({{20, 10}, {100, 50}});
    const QImage img = Draw(*a);
    // No black pixel anywhere: the outline style fills nothing, and its edges take the line's
    // blue.
    EXPECT_EQ(Count(img, kBlack), 0);
    EXPECT_EQ(Px(img, 96, 46), kBlue);
    EXPECT_EQ(Px(img, 103, 53), kBlue);
    EXPECT_EQ(Px(img, 96, 53), kBlue);
}

TEST(AssociationSymbols, BothArrowsAppearAndTheStoredAttributeFollowsTheLastSymbol) {
    auto a = EndingAt100x50(CVexelConn::kArrow, CVexelConn::kOutline);
    a->setBeginSymbol(CVexelConn::kArrow);
    a->setArrowheadHeight(12);
    a->setArrowhead(0);
    // The style is read before drawing so the next check can show that drawing leaves it
    // unchanged.
    const int32_t style = a->arrowheadStyle();
    const std::string drawn = Recorded(*a);
    // Drawing changes no stored field; the next update stores what the
    // last symbol gives.
    EXPECT_EQ(a->arrowhead(), 0);
    EXPECT_EQ(a->arrowheadStyle(), style);
    // Update, not DrawShape, stores the arrowhead the end symbol maps to: 2 for kArrow, then 0
    // once the end is kCircle.
    a->Update(1, 0);
    EXPECT_EQ(a->arrowhead(), 2);
    a->setEndSymbol(CVexelConn::kCircle);
    a->Update(1, 0);
    EXPECT_EQ(a->arrowhead(), 0);
    // A head at each end.
    size_t heads = 0;
    // Each search starts one past the previous hit, so every "Polygon" is counted once; one head
    // per end gives 2.
    for (size_t at = drawn.find("Polygon"); at != std::string::npos;
         at = drawn.find("Polygon", at + 1))
        ++heads;
    EXPECT_EQ(heads, 2u) << drawn;
    // Each head's polygon starts at its tip, which is the endpoint itself: (20,50) and (100,50).
    EXPECT_NE(drawn.find("Polygon 20,50"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("Polygon 100,50"), std::string::npos) << drawn;
}

TEST(AssociationSymbols, AStaleArrowheadIsNotDrawnAndSymbolsAreRepainted) {
    // An end symbol changed from Arrow to None: the arrowhead value the
    // file still holds draws nothing.
    auto a = EndingAt100x50(CVexelConn::kNone);
    // 2 is the value kArrow stores. With kNone at the end, the drawing must still contain no
    // polygon.
    a->setArrowhead(2);
    const std::string drawn = Recorded(*a);
    EXPECT_EQ(drawn.find("Polygon"), std::string::npos) << drawn;
    // A tall diamond sticks out of the 1-unit-high path; the repaint
    // rectangle holds it.
    a->setEndSymbol(CVexelConn::kBrackets);
    // At height 30 the diamond reaches about 15 units from (100,50). The invalid rectangle must
    // therefore cover y 33 to 66 and x up to 115, beyond the line's own one-unit-high bounds.
    a->setArrowheadHeight(30);
    const CRect r = a->GetInvalidRect();
    EXPECT_LE(r.top, 50 - 17);
    EXPECT_GE(r.bottom, 50 + 16);
    EXPECT_GE(r.right, 100 + 15);
}

TEST(AssociationSymbols, NoSymbolsLooksLikeAPlainConnector) {
    auto a = EndingAt100x50(CVexelConn::kNone);
    // A plain CConnectOb with the same points and colour is the reference picture.
    CConnectOb plain;
    plain.SetPagePoints({{20, 50}, {100, 50}});
    plain.SetForeColor(kBlue);
    QImage expected = Canvas(140, 100);
    CPainterDC dc(&expected);
    plain.DrawShape(dc);
    // The reference itself: a blue line on row 50 from x 20 to 99, nothing
    // else drawn.
    EXPECT_EQ(Row(expected, 50, 0, 140, kBlue), std::string(20, '.') + std::string(80, '#') + std::string(40, '.'));
    EXPECT_EQ(Count(expected, kWhite), 140 * 100 - 80);
    // The two whole images are compared, pixel for pixel.
    EXPECT_EQ(Draw(*a), expected);
}

TEST(Association, PropertySheetShowsSymbolsInsteadOfArrowheads) {
    CVexelConn a;
    CPropList list;
    a.AddProperties(list, true);
    // None of the three arrowhead properties may be listed for an association.
    for (int id : {vx::prop::kArrowhead, vx::prop::kArrowheadHeight, vx::prop::kArrowheadStyle})
        EXPECT_EQ(list.Find(id), nullptr) << id;
    auto* begin = dynamic_cast<CPropCombo*>(list.Find(vx::prop::kSymbolBegin));
    ASSERT_NE(begin, nullptr);
    std::vector<std::string> names;
    // Each choice becomes "text=value", so one vector comparison checks the order, the names and
    // the stored values.
    for (const auto& c : begin->choices()) names.push_back(c.text + "=" + std::to_string(c.value));
    EXPECT_EQ(names, (std::vector<std::string>{"None=0", "Circle=1", "Brackets=2", "Arrow=3",
                                               "Rectangle=4"}));
    ASSERT_NE(list.Find(vx::prop::kSymbolEnd), nullptr);
    auto* height = dynamic_cast<CPropInt*>(list.Find(vx::prop::kSymbolHeight));
    ASSERT_NE(height, nullptr);
    // The symbol height is limited to the range 2 to 32.
    EXPECT_EQ(height->lower, 2);
    EXPECT_EQ(height->upper, 32);
    auto* fill = dynamic_cast<CPropCombo*>(list.Find(vx::prop::kSymbolFillStyle));
    ASSERT_NE(fill, nullptr);
    ASSERT_EQ(fill->choices().size(), 3u);
    // The third fill choice is the one the tests call kOpen.
    EXPECT_EQ(fill->choices()[2].text, "Open");
    EXPECT_NE(list.Find(vx::prop::kText), nullptr);
    EXPECT_NE(list.Find(vx::prop::kAlignment), nullptr);
}

TEST(Association, ToolTypeNameAndAutomation) {
    size_t n = 0;
    const vx::uml::ElementTool* tools = vx::uml::ElementTools(n);
    ASSERT_GT(n, 0u);
    // The first element tool has id 10000 and creates CVexelConn.
    EXPECT_EQ(tools[0].id, 10000);
    EXPECT_EQ(tools[0].objectClass, &CVexelConn::classInfo);
    // Creating the object by class name works because the shape test environment registers the UML
    // classes before any test runs.
    auto made = CClassRegistry::Instance().Create("CVexelConn");
    auto* a = dynamic_cast<CVexelConn*>(made.get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetTypeName(), "Association");
    EXPECT_TRUE(a->IsConnector());
    a->SetPagePoints({{0, 0}, {50, 0}});
    a->SetProperty("Text", vx::Variant(std::string("owns")));
    EXPECT_EQ(a->text(), "owns");
    // The default member (DISPID_VALUE) returns the same text that the "Text" property set.
    EXPECT_EQ(a->GetProperty(vx::DISPID_VALUE).ToString(), "owns");
    // The polyline members reach the association too.
    EXPECT_EQ(a->Invoke("NumberOfPoints", {}).ToLong(), 2);
    // Argument 1 selects the second point, (50,0), whose X is 50.
    const vx::Variant second[] = {vx::Variant(int32_t(1))};
    EXPECT_EQ(a->Invoke("GetPointX", second).ToLong(), 50);
}

TEST(AssociationRecord, RoundTripIsByteExactAndOlderFormsRead) {
    CHyperPage page;
    auto owned = std::make_unique<CVexelConn>();
    CVexelConn* a = owned.get();
    a->SetCodeRaw("Association1");
    page.Insert(std::move(owned));
    a->SetPagePoints({{10, 10}, {90, 10}, {90, 70}});
    a->SetText("uses");
    a->setBeginSymbol(CVexelConn::kBrackets);
    a->setEndSymbol(CVexelConn::kArrow);
    a->setFillStyle(CVexelConn::kOpen);
    a->setArrowheadHeight(14);
    const std::vector<uint8_t> bytes = RecordBytes(*a);
    auto back = RoundTrip(*a);
    EXPECT_EQ(back->beginSymbol(), CVexelConn::kBrackets);
    EXPECT_EQ(back->endSymbol(), CVexelConn::kArrow);
    EXPECT_EQ(back->fillStyle(), CVexelConn::kOpen);
    EXPECT_EQ(back->arrowheadHeight(), 14);
    EXPECT_EQ(back->text(), "uses");
    EXPECT_EQ(RecordBytes(*back), bytes);
    // The symbols' part: tag 0 and three 32-bit values at the end.
    ASSERT_GE(bytes.size(), 16u);
    // The last 16 bytes hold a 4-byte tag equal to CArchive::kTagBase, then 32-bit values for
    // begin symbol 2 (kBrackets), end symbol 3 (kArrow) and fill style 2 (kOpen), checked by the
    // first byte of each value.
    const uint8_t* tail = bytes.data() + bytes.size() - 16;
    uint32_t tag;
    std::memcpy(&tag, tail, 4);
    EXPECT_EQ(tag, CArchive::kTagBase);
    EXPECT_EQ(tail[4], 2);
    EXPECT_EQ(tail[8], 3);
    EXPECT_EQ(tail[12], 2);
    // Without the symbols' part the association reads with no symbols.
    const std::vector<uint8_t> older(bytes.begin(), bytes.end() - 16);
    CArchive in(older);
    CVexelConn old;
    old.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(old.endSymbol(), CVexelConn::kNone);
    EXPECT_EQ(old.text(), "uses");
    // Every cut is an error or an older record, never a crash.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut));
        CArchive pin(part);
        CVexelConn p;
        try {
            p.Serialize(pin);
        } catch (const CArchiveException&) {
            continue;
        }
        EXPECT_LT(pin.Remaining(), 4u) << cut;
    }
    // A copy holds every field of the original, and writes what it writes.
    auto made = a->Clone();
    auto* copy = DynamicDowncast<CVexelConn>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->beginSymbol(), CVexelConn::kBrackets);
    EXPECT_EQ(copy->endSymbol(), CVexelConn::kArrow);
    EXPECT_EQ(copy->fillStyle(), CVexelConn::kOpen);
    EXPECT_EQ(copy->arrowheadHeight(), 14);
    EXPECT_EQ(copy->text(), "uses");
    std::vector<CPoint> points;
    for (int i = 0; i < copy->PointCount(); ++i) points.push_back(copy->GetPointAt(i));
    EXPECT_EQ(points, (std::vector<CPoint>{{10, 10}, {90, 10}, {90, 70}}));
    EXPECT_EQ(RecordBytes(*copy), bytes);
}

TEST(Association, ConnectsTwoElementsAndFollowsOne) {
    CHyperPage page;
    Place<CBorderOb>(page, "A", CRect(100, 100, 200, 160));
    CBorderOb* b = Place<CBorderOb>(page, "B", CRect(400, 100, 500, 160));
    auto owned = std::make_unique<CVexelConn>();
    CVexelConn* a = owned.get();
    a->SetCodeRaw("Association1");
    page.Insert(std::move(owned));
    // (200,130) lies on A's right edge and (400,130) on B's left edge, so the Update below
    // attaches the association's ends to A and B.
    a->SetPagePoints({{200, 130}, {400, 130}});
    a->Update(1, 0);
    // Ends are attached by the target's Code, here "B".
    ASSERT_EQ(a->GetConnection()->ends[1].target, "B");
    // B moves down 60 units: end 1 follows it from (400,130) to (400,190), and end 0, attached to
    // A, stays where it was.
    b->Move(0, 60);
    b->Update(1, 0);
    EXPECT_EQ(a->EndAt(1), CPoint(400, 190));
    EXPECT_EQ(a->EndAt(0), CPoint(200, 130));
}

TEST(AssociationRecord, ADesignWithConnectorsReopensAttachedAndPassesTheFuzzCheck) {
    CMyDoc doc;
    CHyperPage& page = doc.mainPage();
    Place<CBorderOb>(page, "A", CRect(100, 100, 200, 160));
    Place<CBorderOb>(page, "B", CRect(400, 100, 500, 160));
    auto conn = std::make_unique<CConnectOb>();
    CConnectOb* c = conn.get();
    c->SetCodeRaw("Connector1");
    page.Insert(std::move(conn));
    c->SetPagePoints({{200, 130}, {400, 130}});
    c->SetText("flows");
    c->Update(1, 0);
    auto assoc = std::make_unique<CVexelConn>();
    CVexelConn* a = assoc.get();
    a->SetCodeRaw("Association1");
    page.Insert(std::move(assoc));
    // (150,160) and (450,160) lie on the bottom edges of A and B, so Update attaches the
    // association there; end 0 is asserted to be attached.
    a->SetPagePoints({{150, 160}, {450, 160}});
    a->setEndSymbol(CVexelConn::kArrow);
    a->Update(1, 0);
    ASSERT_TRUE(a->GetConnection()->ends[0].IsAttached());
    // The saved bytes are the reference both for reloading and for saving again.
    const std::vector<uint8_t> bytes = doc.SaveToBytes();

    CMyDoc back;
    ASSERT_EQ(back.LoadFromBytes(bytes).status, LoadResult::kOk);
    auto* c2 = DynamicDowncast<CConnectOb>(back.mainPage().FindObjectByCode("Connector1"));
    auto* a2 = DynamicDowncast<CVexelConn>(back.mainPage().FindObjectByCode("Association1"));
    ASSERT_NE(c2, nullptr);
    ASSERT_NE(a2, nullptr);
    // Read as saved: the same path and attachments, no route while reading.
    std::vector<CPoint> p1, p2;
    for (int i = 0; i < c->PointCount(); ++i) p1.push_back(c->GetPointAt(i));
    for (int i = 0; i < c2->PointCount(); ++i) p2.push_back(c2->GetPointAt(i));
    EXPECT_EQ(p2, p1);
    EXPECT_EQ(c2->GetConnection()->ends[1].target, "B");
    EXPECT_EQ(a2->endSymbol(), CVexelConn::kArrow);
    // Saving the reloaded document must give the same bytes, so reading changed no path or
    // attachment.
    EXPECT_EQ(back.SaveToBytes(), bytes);

    // ReadAndWriteAgain returns an empty string when it finds no problem. It runs on the whole
    // file, then on prefixes every 7 bytes, starting with the empty one.
    EXPECT_EQ(vxfuzz::ReadAndWriteAgain(bytes.data(), bytes.size()), "");
    for (size_t cut = 0; cut < bytes.size(); cut += 7)
        EXPECT_EQ(vxfuzz::ReadAndWriteAgain(bytes.data(), cut), "") << cut;
}
