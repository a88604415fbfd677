// The class box: compartment layout, growth, what it draws, copies, and the
// definition property items.
#include <gtest/gtest.h>

#include <functional>

#include "support/ShapeTestSupport.h"
#include "platform/RecordingDC.h"
#include "uml/ClassOb.h"
#include "uml/UmlPropIds.h"
#include "support/Pixels.h"
#include "support/ScopedHook.h"

using shapetest::Place;
namespace P = vx::prop;

namespace {

// A class box with a font 10 units high (the recording context measures
// text from the font height alone).
CClassOb* Box(CHyperPage& page, const CRect& r, const char* name) {
    CClassOb* c = Place<CClassOb>(page, "C", r);
    c->SetText(name);
    LOGFONT lf;
    lf.lfHeight = -10;
    lf.lfFaceName = "Sans";
    c->SetFont(lf);
    return c;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(ClassBox, TheNameSitsAtTheTopAndTheCompartmentsFollowIt) {
    CHyperPage page;
    CClassOb* c = Box(page, CRect(0, 0, 80, 80), "Ab");
    c->Update(1, 0);
    // A one-line name and empty definitions: the first divider lies below
    // the name at the top, each compartment is one line plus padding, and
    // the box grows until the operations end 20 units above its bottom.
    const CRect r = c->Rect();
    const int inset = c->NameInset();
    const int d1 = c->dividers()[0].y, d2 = c->dividers()[2].y;
    EXPECT_GT(d1, inset + 5);
    EXPECT_LT(d1, inset + 30);
    EXPECT_EQ(c->dividers()[1], CPoint(80, d1));
    const int oneLine = d2 - d1;
    EXPECT_GT(oneLine, CClassOb::kCompartmentPadding + 5);
    EXPECT_GE(r.bottom, d2 + oneLine + CClassOb::kGrowStep);
    EXPECT_EQ(r.bottom % CClassOb::kGrowStep, 0);
    // Three attribute lines take three lines' room.
    c->attributes().text = "a\nb\nc";
    c->Update(1, 0);
    EXPECT_GT(c->dividers()[2].y - c->dividers()[0].y, 3 * (oneLine - CClassOb::kCompartmentPadding));
    EXPECT_GE(c->Rect().bottom, c->dividers()[2].y + oneLine + CClassOb::kGrowStep);
    // The box never shrinks.
    const CRect grown = c->Rect();
    c->attributes().text.clear();
    c->Update(1, 0);
    EXPECT_EQ(c->Rect(), grown);
}

TEST(ClassBox, LayoutArithmetic) {
    const CClassOb::Heights h{10, 17, 17};
    // Growth in steps of 20, none when it fits, none past the largest
    // bottom a rectangle can store.
    CClassOb::Layout l = CClassOb::LayoutFor(CRect(0, 0, 80, 80), 5, h, INT16_MAX);
    EXPECT_EQ(l.nameTop, 5);
    EXPECT_EQ(l.divider1, 20);
    EXPECT_EQ(l.divider2, 37);
    EXPECT_EQ(l.end, 54);
    EXPECT_EQ(l.growth, 0);
    l = CClassOb::LayoutFor(CRect(0, 0, 80, 60), 5, h, INT16_MAX);
    EXPECT_EQ(l.growth, 20);
    l = CClassOb::LayoutFor(CRect(0, 0, 80, 60), 5, h, 70);
    EXPECT_EQ(l.growth, 0);
    // Points a rectangle cannot hold (read from a damaged file and squeezed
    // flat) do not grow.
    l = CClassOb::LayoutFor(CRect(0, INT32_MIN, 80, INT32_MIN + 80), 5, {10, 100000, 17}, INT16_MAX);
    EXPECT_EQ(l.growth, 0);
    // A box at the bottom of the page with a huge list stops growing there.
    CHyperPage page;
    CClassOb* c = Box(page, CRect(0, 32000, 80, 32080), "Ab");
    c->attributes().text = std::string(5000, '\n');
    c->Update(1, 0);
    EXPECT_LE(c->Rect().bottom, INT16_MAX);
    EXPECT_GT(c->Rect().bottom, 32700);
}

TEST(ClassBox, AWordWiderThanTheBoxWidensIt) {
    CHyperPage page;
    CClassOb* c = Box(page, CRect(0, 0, 40, 80), "CustomerAccountManager");
    c->Update(1, 0);
    const CRect r = c->Rect();
    EXPECT_EQ(r.left, 0);
    EXPECT_GT(r.right, 80);
    EXPECT_EQ(r.Width() % CClassOb::kGrowStep, 0);
    EXPECT_EQ(c->points()[1].x, r.right);
    EXPECT_EQ(c->points()[2].x, r.right);
    EXPECT_EQ(c->dividers()[1].x, r.right);
    // Drawn, the whole name is in the box.
    CRecordingDC dc;
    c->Draw(dc);
    EXPECT_NE(dc.Text().find("CustomerAccountManager"), std::string::npos);
    // A long definition word widens it too.
    c->operations().text = "+ recalculateEverythingNowPlease()";
    c->Update(1, 0);
    EXPECT_GT(c->Rect().right, r.right);
}

// A box lays out from what its texts measured while they, its font and its
// width stay: moved, it lays out as before, shifted; with a new font, a
// new alignment or a new width it measures again, as a fresh box would.
TEST(ClassBox, AMovedBoxLaysOutShiftedAndAChangedOneAsAFreshOne) {
    CHyperPage page;
    const auto fill = [](CClassOb* c) {
        if (c->attributes().text.empty()) c->attributes().text = "- id : int\n- a rather long attribute name : Text";
        c->operations().text = "+ place()";
        c->Update(1, 0);
    };
    CClassOb* c = Box(page, CRect(10, 10, 90, 90), "Order");
    fill(c);
    const CRect r = c->Rect();
    const auto dividers = c->dividers();
    CRect moved = r;
    moved.OffsetRect(37, 11);
    c->SetRect(moved);
    c->Update(1, 0);
    EXPECT_EQ(c->Rect(), moved);
    for (size_t i = 0; i < dividers.size(); ++i) EXPECT_EQ(c->dividers()[i], dividers[i] + CPoint(37, 11)) << i;

    // Each change below is made to `c` and to a fresh box placed where `c`
    // stands: both lay out alike.
    const auto same = [&](const std::function<void(CClassOb*)>& change, const char* what) {
        CClassOb* fresh = Box(page, c->Rect(), "Order");
        fresh->SetFont(c->GetLogFont(true));
        fresh->attributes().text = c->attributes().text;
        fill(fresh);
        change(c);
        change(fresh);
        EXPECT_EQ(c->Rect(), fresh->Rect()) << what;
        EXPECT_EQ(c->dividers(), fresh->dividers()) << what;
    };
    same([](CClassOb* b) {
        LOGFONT lf = b->GetLogFont(true);
        lf.lfHeight = -17;
        b->SetFont(lf);
        b->Update(1, 0);
    }, "font");
    const int before = c->dividers()[2].y - c->dividers()[0].y;
    same([](CClassOb* b) {
        b->attributes().text = "- id : int\n- a rather long attribute name : Text\n- b\n- c";
        b->Update(1, 0);
    }, "texts");
    EXPECT_GT(c->dividers()[2].y - c->dividers()[0].y, before);
    same([](CClassOb* b) {
        CRect wide = b->Rect();
        wide.right += 300;
        b->SetRect(wide);
        b->Update(1, 0);
    }, "width");
    // A copy lays out like its original.
    std::unique_ptr<CHyperOb> copy = c->Clone();
    auto* cc = static_cast<CClassOb*>(copy.get());
    cc->Update(1, 0);
    EXPECT_EQ(cc->dividers(), c->dividers());
}

// Measuring ahead (the window's idle work on a box read from a file)
// changes nothing, and the box lays out after a move exactly as one that
// measures then.
TEST(ClassBox, APreparedBoxLaysOutAsAnUnpreparedOne) {
    CHyperPage page;
    for (const char* name : {"Order", "AnExceptionallyLongClassNameThatWidensTheBox"}) {
        CClassOb* boxes[2];
        for (CClassOb*& b : boxes) {
            b = Box(page, CRect(10, 10, 90, 90), name);
            b->attributes().text = "- id : int\n- a rather long attribute name : Text";
            b->operations().text = "+ place()";
        }
        CClassOb* prepared = boxes[0];
        CClassOb* plain = boxes[1];
        EXPECT_FALSE(prepared->IsMeasured());
        prepared->PrepareForEdit();
        // A box its name will widen is measured once widened.
        EXPECT_EQ(prepared->IsMeasured(), std::string(name) == "Order") << name;
        EXPECT_FALSE(plain->IsMeasured());
        EXPECT_EQ(prepared->Rect(), plain->Rect()) << name;
        EXPECT_EQ(prepared->dividers(), plain->dividers()) << name;
        for (CClassOb* b : boxes) {
            CRect r = b->Rect();
            r.OffsetRect(13, 7);
            b->SetRect(r);
            b->Update(1, 0);
            EXPECT_TRUE(b->IsMeasured()) << name;
        }
        EXPECT_EQ(prepared->Rect(), plain->Rect()) << name;
        EXPECT_EQ(prepared->dividers(), plain->dividers()) << name;
        EXPECT_EQ(prepared->Rect().Width() > 80, std::string(name) != "Order") << name;
    }
}

TEST(ClassBox, DrawingChangesNothing) {
    CHyperPage page;
    CClassOb* c = Box(page, CRect(10, 10, 130, 90), "Order");
    c->attributes().text = "- id : int\n- date : Date\n- total : Money";
    c->operations().text = "+ place()";
    c->Update(1, 0);
    const CRect r = c->Rect();
    const auto dividers = c->dividers();
    // At every zoom and when printing, the stored layout stays.
    for (int zoom : {25, 50, 75, 100, 150, 200, 400})
        for (bool printing : {false, true}) {
            vxtest::PaintPage(page, 300, 300, zoom, printing);
            EXPECT_EQ(c->Rect(), r) << zoom;
            EXPECT_EQ(c->dividers(), dividers) << zoom;
        }
    // Loading keeps what a file stores until the next edit.
    std::unique_ptr<CClassOb> back = shapetest::RoundTrip(*c);
    EXPECT_EQ(back->dividers(), dividers);
}

TEST(ClassBox, WhatItDraws) {
    CHyperPage page;
    CClassOb* c = Box(page, CRect(0, 0, 80, 400), "");
    CRecordingDC dc;
    c->Draw(dc);
    // An empty name: the rectangle and both stored dividers, no texts.
    std::string text = dc.Text();
    EXPECT_EQ(Count(text, "Rectangle 0,0,80,400"), 1) << text;
    const auto stored = c->dividers();
    EXPECT_NE(text.find("Line 0," + std::to_string(stored[0].y)), std::string::npos) << text;
    EXPECT_NE(text.find("Line 0," + std::to_string(stored[2].y)), std::string::npos) << text;
    EXPECT_EQ(Count(text, "Text"), 0) << text;
    // With a name: each divider once, at its new place, then the texts.
    c->SetText("Order");
    c->attributes().text = "id";
    c->operations().text = "run()";
    c->Update(1, 0);
    dc.Clear();
    c->Draw(dc);
    text = dc.Text();
    EXPECT_NE(c->dividers(), stored);
    EXPECT_EQ(Count(text, "Line 0," + std::to_string(c->dividers()[0].y)), 1) << text;
    EXPECT_NE(text.find("Order"), std::string::npos);
    EXPECT_NE(text.find("id"), std::string::npos);
    EXPECT_NE(text.find("run()"), std::string::npos);
    // A vertical font shows the name alone and leaves the dividers.
    LOGFONT lf = c->GetLogFont(false);
    lf.lfEscapement = 900;
    c->SetFont(lf);
    const auto dividers = c->dividers();
    c->Update(1, 0);
    dc.Clear();
    c->Draw(dc);
    EXPECT_EQ(c->dividers(), dividers);
    EXPECT_EQ(dc.Text().find("run()"), std::string::npos);
    // Copies carry the dividers and both definitions.
    auto copy = c->Clone();
    auto* box = static_cast<CClassOb*>(copy.get());
    EXPECT_EQ(box->dividers(), c->dividers());
    EXPECT_EQ(box->attributes().text, "id");
    EXPECT_EQ(box->operations().text, "run()");
}

TEST(ClassBox, DefinitionItems) {
    CHyperPage page;
    CClassOb* c = Box(page, CRect(0, 0, 80, 80), "Order");
    c->attributes().text = "id : int\nname : String";
    CPropList list;
    c->AddProperties(list, true);
    // Name, Attribute and Operation come last.
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(list.at(list.size() - 3)->nameId, P::kClassName);
    auto* attributes = dynamic_cast<CPropClass*>(list.at(list.size() - 2));
    auto* operations = dynamic_cast<CPropClass*>(list.at(list.size() - 1));
    ASSERT_TRUE(attributes && operations);
    EXPECT_EQ(attributes->kind, 21);
    EXPECT_EQ(attributes->definitionKind, CClassOb::kAttributes);
    EXPECT_EQ(operations->definitionKind, CClassOb::kOperations);
    std::string shown;
    ASSERT_TRUE(attributes->GetValueText(shown));
    EXPECT_EQ(shown, "id : int ...");
    // The name item edits the same text as "Text".
    CPropOb* name = list.Find(P::kClassName);
    ASSERT_TRUE(name->SetValueText("Invoice"));
    name->Apply();
    EXPECT_EQ(c->text(), "Invoice");

    // The button runs the editor on the working text; OK applies it.
    int asked = 0;
    vxtest::ScopedHook editor(CPropClass::editor(), [&asked](std::string& text, int kind) {
        ++asked;
        EXPECT_EQ(kind, CClassOb::kOperations);
        text = "run()\nstop()";
        return true;
    });
    ASSERT_TRUE(operations->OpenDialog());
    EXPECT_EQ(c->operations().text, "");  // not yet applied
    operations->Apply();
    EXPECT_EQ(c->operations().text, "run()\nstop()");
    // Cancel leaves the working text and the class as they were.
    editor.Set([](std::string& text, int) {
        text = "changed";
        return false;
    });
    EXPECT_FALSE(attributes->OpenDialog());
    attributes->Apply();
    EXPECT_EQ(c->attributes().text, "id : int\nname : String");
    // Without an editor (headless) nothing opens.
    editor.Set(nullptr);
    EXPECT_FALSE(attributes->OpenDialog());
    EXPECT_EQ(asked, 1);
    // Items compare by their texts.
    CPropClass a(P::kClassAttribute, 1, &c->attributes());
    CPropClass b(P::kClassAttribute, 1, &c->attributes());
    EXPECT_TRUE(a.IsEqual(b));
    b.SetValueText("other");
    EXPECT_FALSE(a.IsEqual(b));
}
