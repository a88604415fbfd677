// Closed shapes: frames, borders, ellipses, arcs and highlighters: defaults,
// hit testing, geometry, automation, property items and records.
#include <gtest/gtest.h>

#include <cmath>

#include "support/ShapeTestSupport.h"
#include "model/Archive.h"
#include "model/HyperOleDoc.h"
#include "model/PropChoice.h"
#include "model/PropIds.h"
#include "platform/PainterDC.h"
#include "platform/RecordingDC.h"
#include "shapes/ArcOb.h"
#include "shapes/BorderOb.h"
#include "shapes/CircleOb.h"
#include "shapes/HiliteOb.h"
#include "shapes/LineOb.h"
#include "shapes/RectOb.h"
#include "shapes/ShapePropIds.h"
#include "support/TestSupport.h"

using shapetest::Place;
using shapetest::RoundTrip;
using vx::Variant;
namespace P = vx::prop;

namespace {

// The common record of a default object, to put class records behind.
std::vector<uint8_t> BaseRecord(CHyperOb& ob) {
    // Writes only the base part of a default object through SerializeBase, so a test can append
    // hand-built class fields behind it and hand the whole buffer to a fresh object's Serialize.
    CArchive a;
    ob.SerializeBase(a);
    return a.Buffer();
}

}  // namespace

// Checks a frame's defaults, how its Alignment choices map to stored values and edit styles, and
// which colour each BorderColor route writes.
TEST(Frame, DefaultsAlignmentAndAutomation) {
    CHyperPage page;
    CRectOb* f = Place<CRectOb>(page, "F", CRect(0, 0, 100, 50));
    CRectOb fresh;
    // ApplyViewDefaults gives a new frame the tool's 100 x 50 rectangle at the origin.
    fresh.ApplyViewDefaults();
    EXPECT_EQ(fresh.Rect(), CRect(0, 0, 100, 50));
    EXPECT_EQ(f->text(), "?");
    EXPECT_EQ(f->borderStyle(), CRectOb::kEtched);
    EXPECT_EQ(f->borderWidth(), 2);
    EXPECT_FALSE(f->CanRotate());
    EXPECT_EQ(f->GetTypeName(), "Frame");
    auto align = f->CreateProperty(P::kAlignment, true);
    // The choice text names 1 - Center, yet after Apply the stored alignment is 6, so the number
    // shown in a choice differs from the value kept.
    ASSERT_TRUE(align->SetValueText("1 - Center"));
    align->Apply();
    EXPECT_EQ(f->alignment(), 6);
    // Stored alignment 6 edits as style 1, and stored 2 edits as style 2.
    EXPECT_EQ(f->GetEditStyle(), 1);
    f->setAlignment(2);
    EXPECT_EQ(f->GetEditStyle(), 2);
    f->setAlignment(5);  // out of range: drawn and edited as left
    EXPECT_EQ(f->GetEditStyle(), 0);
    // Scripts' BorderColor is the caption colour; the sheet's is the band.
    f->SetProperty("BorderColor", Variant(int32_t(vx::RGB(255, 0, 0))));
    EXPECT_EQ(f->foreColorField(), vx::RGB(255, 0, 0));
    // The script property leaves borderColor at -1; only the sheet's BorderColor item below sets
    // the band colour.
    EXPECT_EQ(f->borderColor(), -1);
    auto band = f->CreateProperty(P::kBorderColor, true);
    band->SetLong(vx::RGB(0, 0, 255));
    EXPECT_EQ(f->borderColor(), vx::RGB(0, 0, 255));
    // On a frame, DISPID_VALUE writes the same text that the Text property reads.
    f->SetProperty(vx::DISPID_VALUE, Variant("Group"));
    EXPECT_EQ(f->GetProperty("Text").ToString(), "Group");
    const auto widthItem = f->CreateProperty(P::kBorderWidth, true);
    auto* width = dynamic_cast<CPropInt*>(widthItem.get());
    ASSERT_NE(width, nullptr);
    // The sheet's border width item stops at 49.
    EXPECT_EQ(width->upper, 49);
    const auto styleItem = f->CreateProperty(P::kShapeBorderStyle, true);
    auto* style = dynamic_cast<CPropCombo*>(styleItem.get());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->choices()[3].value, 3);
}

// A transparent frame is hit only in a band along its edges, and the band depends on
// captionHeight, which is read after a Draw with the current text and font.
TEST(Frame, TransparentFramesAreHitNearTheirEdges) {
    CHyperPage page;
    CRectOb* f = Place<CRectOb>(page, "F", CRect(0, 0, 200, 200));
    f->SetText("");
    QImage img = shapetest::Canvas(220, 220);
    {
        CPainterDC dc(&img);
        f->Draw(dc);
    }
    EXPECT_EQ(f->captionHeight(), 3);
    // With no caption, captionHeight is 3; at the left edge x = 9 is still a hit and x = 10 is a
    // miss.
    EXPECT_EQ(f->HitTest(9, 100), 8);
    EXPECT_EQ(f->HitTest(10, 100), -1);
    // With a caption the margin is its height.
    f->SetText("Caption");
    LOGFONT lf = vx::DefaultLogFont();
    lf.lfHeight = -16;
    f->SetFont(lf);
    {
        CPainterDC dc(&img);
        f->Draw(dc);
    }
    const int h = f->captionHeight();
    EXPECT_GE(h, 16);
    // At the top, the band is exactly captionHeight deep: y = h - 1 hits and y = h misses.
    EXPECT_EQ(f->HitTest(100, h - 1), 8);
    EXPECT_EQ(f->HitTest(100, h), -1);
    EXPECT_FALSE(f->textRect(0).IsRectEmpty());
    // An opaque frame is hit everywhere.
    f->SetBackColor(vx::RGB(255, 255, 255));
    // An opaque back colour turns the centre, which a transparent frame misses, into a hit.
    EXPECT_EQ(f->HitTest(100, 100), 8);
}

// Every field set here comes back unchanged after a round trip, the out-of-range style 7 included;
// only EffectiveStyle maps it to etched.
TEST(Frame, Records) {
    CRectOb f;
    f.SetText("Title");
    f.setBorderColor(vx::RGB(1, 2, 3));
    f.setBorderWidth(4);
    f.setHiliteColor(vx::RGB(4, 5, 6));
    f.setBorderStyle(7);  // out of range, kept
    f.setAlignment(6);
    f.SetBackColor(vx::RGB(7, 8, 9));
    auto back = RoundTrip(f);
    EXPECT_EQ(back->text(), "Title");
    EXPECT_EQ(back->borderColor(), vx::RGB(1, 2, 3));
    EXPECT_EQ(back->borderWidth(), 4);
    EXPECT_EQ(back->hiliteColor(), vx::RGB(4, 5, 6));
    EXPECT_EQ(back->borderStyle(), 7);
    EXPECT_EQ(back->EffectiveStyle(), CRectOb::kEtched);
    EXPECT_EQ(back->alignment(), 6);
    EXPECT_EQ(back->backColorField(), vx::RGB(7, 8, 9));

    // Untagged: HiliteColor only behind the marker.
    CRectOb plain;
    const std::vector<uint8_t> base = BaseRecord(plain);
    vxtest::Bytes font;
    // The font record that closes each hand-built frame record.
    font.tag(0).dw(uint32_t(-12)).dw(400).b(0).b(0).b(0).s("Arial").b(0).b(0).b(0).b(0);
    for (bool marker : {false, true}) {
        vxtest::Bytes rec;
        // An untagged frame record holding the text Old and this font; the second pass of the loop
        // appends the marker and a colour.
        rec.raw(base).dw(0xFFFFFFFF).dw(0).dw(1).dw(0).s("Old").dw(0).dw(0xFFFFFFFF).raw(font.d);
        if (marker) rec.dw(0x22222222).dw(0x123456);
        CArchive in(rec.d);
        CRectOb old;
        old.Serialize(in);
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(old.text(), "Old");
        EXPECT_EQ(old.borderStyle(), 0);
        // Without the marker hiliteColor stays -1; with it, the colour after the marker is read,
        // and the buffer is consumed fully in both passes.
        EXPECT_EQ(old.hiliteColor(), marker ? 0x123456 : -1);
    }
}

// Covers border styles set from the sheet, hit testing for transparent, hatched and hidden
// borders, automation ids, round trips and records below version 1.
TEST(Border, StylesHitTestingAndRecords) {
    CHyperPage page;
    CBorderOb* b = Place<CBorderOb>(page, "B", CRect(0, 0, 200, 200));
    EXPECT_EQ(b->GetTypeName(), "Border");
    const auto styleItem = b->CreateProperty(P::kShapeBorderStyle, true);
    auto* style = dynamic_cast<CPropCombo*>(styleItem.get());
    ASSERT_TRUE(style->SetValueText("3 - Raised"));
    // The choice 3 - Raised stores 4, so here too the shown number and the stored value differ.
    EXPECT_EQ(style->value(), 4);
    // Transparent: hit near the edges only; opaque everywhere.
    EXPECT_EQ(b->HitTest(100, 100), -1);
    EXPECT_EQ(b->HitTest(5, 100), 8);
    b->SetHatchStyle(HS_CROSS);
    // A hatch makes the inside hit, just as an opaque fill does.
    EXPECT_EQ(b->HitTest(100, 100), 8);
    b->SetHatchStyle(99);
    b->SetBackColor(0xFFFFFF);
    b->setBorderStyle(CBorderOb::kHidden);
    EXPECT_EQ(b->HitTest(100, 100), 8);  // hidden, still hit
    b->SetProperty("BorderStyle", Variant(int32_t(CBorderOb::kSunken)));
    EXPECT_EQ(b->borderStyle(), CBorderOb::kSunken);
    EXPECT_EQ(b->penStyle(), 0);  // -504 is BorderStyle here
    // The numeric id 1320 reaches the same field that hiliteColor reads.
    b->SetProperty(1320, Variant(int32_t(0x00FF00)));
    EXPECT_EQ(b->hiliteColor(), 0x00FF00);

    b->SetPenWidth(3);
    b->SetHatchStyle(HS_DIAGCROSS);
    b->SetShadowStyle(4);
    auto back = RoundTrip(*b);
    EXPECT_EQ(back->penWidth(), 3);
    EXPECT_EQ(back->hatchStyle(), HS_DIAGCROSS);
    EXPECT_EQ(back->shadowStyle(), 4);
    EXPECT_EQ(back->borderStyle(), CBorderOb::kSunken);
    EXPECT_EQ(back->hiliteColor(), 0x00FF00);
    // A border still has four snap points after the round trip.
    EXPECT_EQ(back->snapList().set().size(), 4u);

    // Records before version 1 hold no border fields.
    CBorderOb plain;
    // Version -1 writes no tag, version 0 writes tag 0; in both cases bytes are left unread (8
    // with the tag, 4 without) and no border field is taken from them, so the pen width stays 1.
    for (int version : {-1, 0}) {
        vxtest::Bytes rec;
        rec.raw(BaseRecord(plain));
        if (version == 0) rec.tag(0);
        rec.dw(0x5555);
        CArchive in(rec.d);
        CBorderOb old;
        old.Serialize(in);
        EXPECT_EQ(in.Remaining(), version == 0 ? 8u : 4u);
        EXPECT_EQ(old.penWidth(), 1);
    }
    // A hatch that does not fit its 16 bits cannot be saved.
    b->SetHatchStyle(70000);
    CArchive out;
    EXPECT_THROW(b->Serialize(out), CArchiveException);
}

// Drawings are compared as the text CRecordingDC records, on screen and when printing, so two
// styles draw alike exactly when their strings are equal.
TEST(Border, StyleBitsTogetherDrawAsTheirStrongestBit) {
    CHyperPage page;
    CBorderOb* b = Place<CBorderOb>(page, "B", CRect(0, 0, 100, 60));
    b->SetPenWidth(3);
    // Each call sets the style, draws into a fresh recording context and returns what was
    // recorded.
    auto drawn = [&](int style, bool printing) {
        b->setBorderStyle(style);
        CRecordingDC dc;
        dc.SetPrinting(printing);
        b->Draw(dc);
        return dc.Text();
    };
    for (const bool printing : {false, true}) {
        const std::string normal = drawn(CBorderOb::kNormal, printing);
        const std::string etched = drawn(CBorderOb::kEtched, printing);
        const std::string sunken = drawn(CBorderOb::kSunken, printing);
        const std::string raised = drawn(CBorderOb::kRaised, printing);
        EXPECT_NE(etched, normal);
        EXPECT_NE(sunken, raised);
        // The 3-D bit wins over the others, sunken over raised.
        EXPECT_EQ(drawn(CBorderOb::kEtched | CBorderOb::kSunken, printing), etched);
        EXPECT_EQ(drawn(CBorderOb::kEtched | CBorderOb::kRaised, printing), etched);
        EXPECT_EQ(drawn(CBorderOb::kSunken | CBorderOb::kRaised, printing), sunken);
        // Bits without a style draw a normal border.
        EXPECT_EQ(drawn(8, printing), normal);
        // Hidden combined with sunken draws the same as hidden alone.
        EXPECT_EQ(drawn(CBorderOb::kHidden | CBorderOb::kSunken, printing), drawn(CBorderOb::kHidden, printing));
    }
    b->setBorderStyle(CBorderOb::kSunken | CBorderOb::kRaised);
    EXPECT_EQ(RoundTrip(*b)->borderStyle(), CBorderOb::kSunken | CBorderOb::kRaised);  // stored as it is
}

// A 100 x 100 box cannot rotate on its own; in a group it reports that it can, yet Update still
// brings its angle back to 0, while a 200 x 100 ellipse keeps its angle.
TEST(Ellipse, CirclesDoNotRotateAndTheOutline) {
    CHyperPage page;
    CCircleOb* c = Place<CCircleOb>(page, "C", CRect(0, 0, 100, 100));
    EXPECT_FALSE(c->CanRotate());
    c->SetRotateAngleRaw(30);
    c->Update(1, 0);
    // Update resets the raw angle 30 to 0.
    EXPECT_EQ(c->RotateAngle(), 0.0);
    // In a group a circle may be turned with the group, yet keeps angle 0.
    c->setGroupId(1);
    EXPECT_TRUE(c->CanRotate());
    c->SetRotateAngleRaw(30);
    c->Update(1, 0);
    EXPECT_EQ(c->RotateAngle(), 0.0);
    c->setGroupId(-1);
    CCircleOb* e = Place<CCircleOb>(page, "E", CRect(0, 0, 200, 100));
    EXPECT_TRUE(e->CanRotate());
    e->SetProperty("RotateAngle", Variant(30.0));
    EXPECT_EQ(e->RotateAngle(), 30.0);
    // The 200 x 100 ellipse's outline has 129 points: it starts at (100, 0), point 64 lies near
    // the far side at x <= -98, and the last point (100, 1) is near the start but not on it.
    ASSERT_EQ(e->outline().size(), 129u);
    EXPECT_EQ(e->outline().front(), CPoint(100, 0));
    EXPECT_LE(e->outline()[64].x, -98);  // about half way round
    EXPECT_EQ(e->outline().back(), CPoint(100, 1));
    EXPECT_EQ(e->GetTypeName(), "Ellipse");
    // Taller than wide: the points are swapped.
    const std::vector<CPoint> tall = CCircleOb::EllipseOutline(50, 100);
    EXPECT_EQ(tall.front(), CPoint(0, 100));
    // Degenerate ellipses give points on a line, no NaN.
    for (const CPoint& p : CCircleOb::EllipseOutline(0, 40)) EXPECT_EQ(p.x, 0);
    for (const CPoint& p : CCircleOb::EllipseOutline(0, 0)) EXPECT_EQ(p, CPoint(0, 0));
    // Hit testing: inside the ellipse, also when transparent.
    CCircleOb* h = Place<CCircleOb>(page, "H", CRect(0, 0, 200, 100));
    // (100, 50) is a hit with no back colour set, while (5, 5) lies inside the rectangle but
    // outside the ellipse, so it misses.
    EXPECT_EQ(h->HitTest(100, 50), 8);
    EXPECT_EQ(h->HitTest(5, 5), -1);
    h->SetShadowStyle(2);
    auto back = RoundTrip(*h);
    EXPECT_EQ(back->shadowStyle(), 2);
    // An ellipse has five snap points, one more than a border.
    EXPECT_EQ(back->snapList().set().size(), 5u);
}

// Per these cases, NormalizeAngle maps any angle into (-180, 180]: 450 gives 90, 190 gives -170,
// -180 gives 180, -720 gives 0, and NaN gives 0.
TEST(Arc, AngleRulesAndPoints) {
    EXPECT_EQ(CArcOb::NormalizeAngle(450), 90);
    EXPECT_EQ(CArcOb::NormalizeAngle(190), -170);
    EXPECT_EQ(CArcOb::NormalizeAngle(-180), 180);
    EXPECT_EQ(CArcOb::NormalizeAngle(-720), 0);
    EXPECT_EQ(CArcOb::NormalizeAngle(std::nan("")), 0);
    // PointAt uses the x and y radii and rounds: 45 degrees on radius 100 gives (70.7, 70.7),
    // which rounds to (71, 71); positive angles give positive y.
    EXPECT_EQ(CArcOb::PointAt(45, 100, 100), CPoint(71, 71));
    EXPECT_EQ(CArcOb::PointAt(-45, 100, 100), CPoint(71, -71));
    EXPECT_EQ(CArcOb::PointAt(135, 100, 100), CPoint(-71, 71));
    EXPECT_EQ(CArcOb::PointAt(-90, 100, 60), CPoint(0, -60));
    EXPECT_EQ(CArcOb::PointAt(180, 100, 60), CPoint(-100, 0));
    EXPECT_EQ(CArcOb::PointAt(30, 0, 0), CPoint(0, 0));
    // A zero y radius collapses x as well: 30 degrees with radii 50 and 0 gives (0, 0), not (43,
    // 0).
    EXPECT_EQ(CArcOb::PointAt(30, 50, 0), CPoint(0, 0));

    CHyperPage page;
    CArcOb* a = Place<CArcOb>(page, "A", CRect(0, 0, 40, 40), false);
    // Both angle properties are normalised the same way, and id 1331 writes the end angle.
    a->SetProperty("StartAngle", Variant(450.0));
    EXPECT_EQ(a->startAngle(), 90.0);
    a->SetProperty(1331, Variant(190.0));
    EXPECT_EQ(a->endAngle(), -170.0);
}

// An arc placed in a rectangle is a quarter ellipse: its centre is the bottom-left corner, its
// radii are the width and height, and it runs from 0 to -90.
TEST(Arc, CreatingAndResizing) {
    CHyperPage page;
    CArcOb* a = Place<CArcOb>(page, "A", CRect(100, 100, 200, 160), false);
    EXPECT_EQ(a->centre(), CPoint(100, 160));
    EXPECT_EQ(a->radiusX(), 100);
    EXPECT_EQ(a->radiusY(), 60);
    EXPECT_EQ(a->startAngle(), 0.0);
    EXPECT_EQ(a->endAngle(), -90.0);
    EXPECT_EQ(a->Rect(), CRect(100, 100, 200, 160));
    // The right edge dragged to 300.
    a->SetRect(CRect(100, 100, 300, 160));
    a->Update(1, 0);
    EXPECT_EQ(a->centre(), CPoint(100, 160));
    EXPECT_EQ(a->radiusX(), 200);
    EXPECT_EQ(a->Rect(), CRect(100, 100, 300, 160));

    CArcOb* b = Place<CArcOb>(page, "B", CRect(100, 100, 200, 160), false);
    // The right edge dragged across the left one: mirrored.
    b->SetRect(CRect(100, 100, 0, 160));
    b->Update(1, 0);
    EXPECT_EQ(b->startAngle(), -90.0);
    EXPECT_EQ(b->endAngle(), 180.0);
    EXPECT_EQ(b->centre(), CPoint(100, 160));
    EXPECT_EQ(b->Rect(), CRect(0, 100, 100, 160));

    // Dragged leftward and upward: 180 to 90, centre at the start x.
    CArcOb* c = Place<CArcOb>(page, "C", CRect(200, 200, 100, 100), false);
    EXPECT_EQ(c->startAngle(), 180.0);
    EXPECT_EQ(c->endAngle(), 90.0);
    EXPECT_EQ(c->centre(), CPoint(200, 100));
    EXPECT_EQ(c->Rect(), CRect(100, 100, 200, 200));
    // Moving moves the centre.
    c->Move(10, 5);
    c->Update(1, 0);
    EXPECT_EQ(c->centre(), CPoint(210, 105));
    // A new arc of the tool.
    CArcOb fresh;
    fresh.ApplyViewDefaults();
    EXPECT_EQ(fresh.Rect(), CRect(0, 0, 40, 40));
    // The tool's default 40 x 40 rectangle centres the new arc at its bottom-left corner, (0, 40).
    EXPECT_EQ(fresh.centre(), CPoint(0, 40));
    // Made wider and moved down at once (as a new arc dragged out below
    // the top of the page is): the arc goes where its rectangle went.
    CArcOb* d = Place<CArcOb>(page, "D", CRect(20, 160, 100, 200));
    EXPECT_EQ(d->Rect(), CRect(20, 160, 100, 200));
    EXPECT_EQ(d->centre(), CPoint(20, 200));
    EXPECT_EQ(d->radiusX(), 80);
    EXPECT_EQ(d->radiusY(), 40);
    // A change of size and position at once re-places the arc from the new rectangle: the centre
    // becomes its bottom-left (20, 340), not the old centre shifted.
    d->SetRect(CRect(20, 300, 60, 340));
    d->Update(1, 0);
    EXPECT_EQ(d->Rect(), CRect(20, 300, 60, 340));
    EXPECT_EQ(d->centre(), CPoint(20, 340));
}

TEST(Arc, HalfEllipsesFitAndWedgesAreHitInside) {
    CHyperPage page;
    CArcOb* a = Place<CArcOb>(page, "A", CRect(0, 0, 10, 10), false);
    // SetArc fits the rectangle to the arc: the 0 to 180 half of a 100 x 50 ellipse centred at
    // (100, 100) spans (0, 50, 200, 100).
    a->SetArc(CPoint(100, 100), 100, 50, 0, 180);  // the upper half
    EXPECT_EQ(a->Rect(), CRect(0, 50, 200, 100));
    // Doubling the width doubles radiusX and moves the centre to x 200, the middle of the new
    // rectangle, because the half ellipse spans both sides of its centre.
    a->SetRect(CRect(0, 50, 400, 100));
    a->Update(1, 0);
    EXPECT_EQ(a->radiusX(), 200);
    EXPECT_EQ(a->centre(), CPoint(200, 100));
    EXPECT_EQ(a->Rect(), CRect(0, 50, 400, 100));
    // A filled wedge is hit inside its outline only.
    CArcOb* w = Place<CArcOb>(page, "W", CRect(0, 0, 10, 10), false);
    w->SetArc(CPoint(100, 100), 100, 100, 0, -90);
    w->SetWedge(true);
    w->SetBackColor(0xFFFFFF);
    // (130, 70) lies inside the wedge's outline and hits; (195, 5) lies outside it and misses
    // while the wedge is filled.
    EXPECT_EQ(w->HitTest(130, 70), 8);
    EXPECT_EQ(w->HitTest(195, 5), -1);
    w->SetBackColor(-1);  // transparent: anywhere in the rectangle
    EXPECT_EQ(w->HitTest(195, 5), 8);
    // Through automation, Wedge reads as 1.
    EXPECT_EQ(w->GetProperty("Wedge").ToLong(), 1);
}

TEST(Arc, Records) {
    CHyperPage page;
    CArcOb* a = Place<CArcOb>(page, "A", CRect(100, 100, 200, 160), false);
    a->SetWedge(true);
    a->SetPenWidth(2);
    a->SetBackColor(vx::RGB(1, 1, 1));
    auto back = RoundTrip(*a);
    EXPECT_TRUE(back->wedge());
    EXPECT_EQ(back->centre(), CPoint(100, 160));
    EXPECT_EQ(back->radiusX(), 100);
    EXPECT_EQ(back->Rect(), a->Rect());
    EXPECT_EQ(back->penWidth(), 2);

    // Version 0: a quadrant code after PenStyle.
    CArcOb plain;
    plain.SetRect(CRect(0, 0, 50, 30));
    const std::vector<uint8_t> base = BaseRecord(plain);
    // Quadrant code 3 centres the 50 x 30 arc at the top-right (50, 0) and runs from 180 to 90;
    // codes 0 and 9 both give the bottom-left centre starting at 0.
    for (int code : {3, 0, 9}) {
        vxtest::Bytes rec;
        rec.raw(base).tag(0).dw(0xFFFFFFFF).dw(0).dw(1).dw(0).w(uint16_t(code));
        CArchive in(rec.d);
        CArcOb old;
        old.Serialize(in);
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(old.radiusX(), 50);
        EXPECT_EQ(old.radiusY(), 30);
        if (code == 3) {
            EXPECT_EQ(old.centre(), CPoint(50, 0));
            EXPECT_EQ(old.startAngle(), 180.0);
            EXPECT_EQ(old.endAngle(), 90.0);
        } else {
            EXPECT_EQ(old.centre(), CPoint(0, 30));
            EXPECT_EQ(old.startAngle(), 0.0);
        }
    }
    // Damaged numbers: NaN angles and huge radii stay harmless.
    vxtest::Bytes rec;
    // A tag 1 record with a NaN start angle, an end angle of 1e300 and radii at the 32-bit
    // extremes; the NaN reads as 0, the end angle ends up finite in (-180, 180], and each radius
    // in 0..0xFFFF.
    rec.raw(base).tag(1).dw(0).dw(0).dw(1).dw(0).b(1).dbl(std::nan("")).dbl(1e300).dw(0x7FFFFFFF).dw(0x80000000).dw(5).dw(5);
    CArchive in(rec.d);
    CArcOb odd;
    odd.Serialize(in);
    EXPECT_EQ(odd.startAngle(), 0.0);
    EXPECT_TRUE(std::isfinite(odd.endAngle()));
    EXPECT_GT(odd.endAngle(), -180.0);
    EXPECT_LE(odd.endAngle(), 180.0);
    EXPECT_GE(odd.radiusX(), 0);
    EXPECT_LE(odd.radiusX(), 0xFFFF);
    EXPECT_GE(odd.radiusY(), 0);
    EXPECT_LE(odd.radiusY(), 0xFFFF);
    // The damaged arc is painted for real, so the clamped values must also keep the drawing in
    // bounds.
    QImage img = shapetest::Canvas(50, 50);
    CPainterDC dc(&img);
    odd.Draw(dc);
    // Whatever is drawn lies on the arc's ellipse box (a pixel of pen
    // around it).
    const CPoint c = odd.centre();
    // The box is the centre plus or minus each radius, widened by one pixel for the pen, and by
    // two on the right and bottom because CRect leaves those edges out.
    CRect box(c.x - odd.radiusX() - 1, c.y - odd.radiusY() - 1, c.x + odd.radiusX() + 2, c.y + odd.radiusY() + 2);
    int outside = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            outside += shapetest::Px(img, x, y) != shapetest::kWhite && !box.PtInRect(CPoint(x, y));
    EXPECT_EQ(outside, 0);
}

TEST(Arc, TurnedFlatArcReadOntoAPageWritesTheSameRecordAgain) {
    // A flat arc has an empty box; turned, that box is its unrotated
    // rectangle, while its turned rectangle need not be empty.
    CArcOb flat;
    // The x radius is 0, so the arc is flat and its unrotated box is empty.
    flat.SetArc(CPoint(0, 513), 0, 507, 0.0, -90.0);
    const CRect box = flat.GetTracker()->unrotatedRect;
    const CPoint centre = flat.centre();
    ASSERT_TRUE(box.IsRectEmpty());
    flat.SetRotateAngleRaw(30.0);
    // The turned rectangle is set by hand so that it differs from the empty unrotated box.
    flat.GetTracker()->rect = CRect(100, 100, 200, 200);
    CArchive first;
    flat.Serialize(first);

    const auto readOntoPage = [](CHyperPage& page, const std::vector<uint8_t>& bytes) {
        CArchive in(bytes);
        auto ob = std::make_unique<CArcOb>();
        ob->Serialize(in);
        EXPECT_TRUE(in.AtEnd());
        CArcOb* raw = ob.get();
        page.Insert(std::move(ob));
        // RecalcHandles runs after insertion, so whatever it recomputes from the page is in place
        // before the object is written again.
        raw->RecalcHandles();
        return raw;
    };
    CHyperPage page;
    CArcOb* read = readOntoPage(page, first.Buffer());
    EXPECT_EQ(read->GetTracker()->unrotatedRect, box);
    EXPECT_EQ(read->centre(), centre);
    CArchive second;
    read->Serialize(second);
    CArcOb* again = readOntoPage(page, second.Buffer());
    EXPECT_EQ(again->centre(), centre);
    EXPECT_EQ(again->Rect(), read->Rect());
    CArchive third;
    again->Serialize(third);
    // Only the second and third records are compared, so the check is that a record read onto a
    // page writes itself back unchanged.
    EXPECT_EQ(third.Buffer(), second.Buffer());
}

// A hilite is transparent and cannot rotate, offers no back colour, fore colour or font items, and
// keeps any colour number it is given.
TEST(Hilite, DefaultsRecordsAndChoices) {
    CHiliteOb h;
    EXPECT_EQ(h.hiliteColor(), CHiliteOb::kYellow);
    EXPECT_TRUE(h.IsTransparent());
    EXPECT_FALSE(h.CanRotate());
    EXPECT_EQ(h.GetTypeName(), "Hilite");
    CPropList list;
    h.AddProperties(list, true);
    EXPECT_EQ(list.Find(P::kBackColor), nullptr);
    EXPECT_EQ(list.Find(P::kForeColor), nullptr);
    EXPECT_EQ(list.Find(P::kFont), nullptr);
    auto* colour = dynamic_cast<CPropCombo*>(list.Find(P::kHiliteColor));
    ASSERT_NE(colour, nullptr);
    ASSERT_TRUE(colour->SetValueText("2 - Magenta"));
    colour->Apply();
    // Choice 2 - Magenta and the number 5 map to the named constants, and a round trip keeps 5 as
    // cyan.
    EXPECT_EQ(h.hiliteColor(), CHiliteOb::kMagenta);
    h.SetProperty("HiliteColor", Variant(5));
    EXPECT_EQ(RoundTrip(h)->hiliteColor(), CHiliteOb::kCyan);
    h.setHiliteColor(77);
    // Out of range, 77 is drawn as yellow by EffectiveColor, yet the round trip stores 77 as it
    // is.
    EXPECT_EQ(h.EffectiveColor(), CHiliteOb::kYellow);
    EXPECT_EQ(RoundTrip(h)->hiliteColor(), 77);
}

TEST(Shapes, AnswerTheFormatPropertyIds) {
    // The format commands find attributes by these ids on every shape that
    // has them, and skip shapes that do not.
    CLineOb line;
    CBorderOb border;
    CCircleOb ellipse;
    CArcOb arc;
    CRectOb frame;
    CHiliteOb hilite;
    struct Case {
        CHyperOb* ob;
        std::vector<int> has, lacks;
    } cases[] = {
        {&line, {P::kPenWidth, P::kPenStyle, P::kArrowhead, P::kHatchStyle, P::kShadowStyle, P::kForeColor,
                 P::kBackColor, P::kRotateAngle},
         {P::kBorderWidth, P::kAlignment}},
        {&border, {P::kPenWidth, P::kHatchStyle, P::kShadowStyle, P::kBackColor, P::kForeColor, P::kRotateAngle,
                   P::kHiliteColor},
         {P::kPenStyle, P::kArrowhead, P::kAlignment}},
        {&ellipse, {P::kPenWidth, P::kPenStyle, P::kHatchStyle, P::kShadowStyle, P::kBackColor}, {P::kArrowhead}},
        {&arc, {P::kPenWidth, P::kPenStyle, P::kBackColor, P::kIsWedge, P::kAngle1, P::kAngle2, P::kRotateAngle}, {}},
        {&frame, {P::kBorderWidth, P::kAlignment, P::kBorderColor, P::kHiliteColor, P::kText, P::kForeColor},
         {P::kPenWidth, P::kPenStyle, P::kHatchStyle, P::kShadowStyle, P::kRotateAngle}},
        {&hilite, {P::kHiliteColor}, {P::kBackColor, P::kForeColor, P::kFont, P::kPenWidth, P::kRotateAngle}},
    };
    for (const Case& c : cases) {
        // CreateProperty returns null for an id the shape lacks; the class name and id in the
        // message tell which case failed.
        for (int id : c.has) EXPECT_NE(c.ob->CreateProperty(id, true), nullptr) << c.ob->ClassName() << " " << id;
        for (int id : c.lacks) EXPECT_EQ(c.ob->CreateProperty(id, true), nullptr) << c.ob->ClassName() << " " << id;
    }
    // The integer and long items answer typed writes.
    auto width = frame.CreateProperty(P::kBorderWidth, true);
    int32_t v = 0;
    // SetInt writes through to the frame with no Apply call, unlike the alignment choice earlier,
    // as the borderWidth check shows.
    EXPECT_TRUE(width->SetInt(5));
    EXPECT_TRUE(width->GetInt(v));
    EXPECT_EQ(v, 5);
    EXPECT_EQ(frame.borderWidth(), 5);
}

// The JSON dump names each class and shows its default fields: a frame's style 1 and text ?, an
// arc's end angle -90 and radiusX 100, and the hilite colour 13.
TEST(Shapes, DumpShowsTheirFields) {
    CMyDoc doc;
    CHyperPage& page = doc.mainPage();
    Place<CRectOb>(page, "Frame1", CRect(0, 0, 100, 50));
    Place<CArcOb>(page, "Arc1", CRect(100, 100, 200, 160), false);
    Place<CHiliteOb>(page, "Hi", CRect(0, 0, 10, 10));
    const std::string json = doc.DumpJson();
    for (const char* s : {"\"class\": \"CRectOb\"", "\"BorderStyle\": 1", "\"Text\": \"?\"", "\"class\": \"CArcOb\"",
                          "\"EndAngle\": -90", "\"radiusX\": 100", "\"HiliteColor\": 13"})
        EXPECT_NE(json.find(s), std::string::npos) << s;
}
