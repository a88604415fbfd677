// Page objects: defaults, rectangle rules, code names, font text, tags,
// automation and class-defaults files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "model/Archive.h"
#include "model/GroupInfo.h"
#include "model/HyperPage.h"
#include "support/PageObjects.h"
#include "support/TestSupport.h"

using vx::Variant;

TEST(HyperOb, NewObjectDefaults) {
    CHyperOb ob;
    EXPECT_EQ(ob.groupId(), -1);
    EXPECT_EQ(ob.layerId(), 0);
    EXPECT_EQ(ob.backColorField(), -1);
    EXPECT_EQ(ob.foreColorField(), -1);
    EXPECT_EQ(ob.enableValue().text(), "1");
    EXPECT_EQ(ob.visibleValue().text(), "1");
    EXPECT_FALSE(ob.dfltIsLocked());
    EXPECT_TRUE(ob.dfltCanDelete() && ob.dfltCanResize() && ob.dfltCanRot() && ob.dfltCanInlineEditText() &&
                ob.dfltCanEditPoints());
    EXPECT_EQ(ob.Rect(), CRect(0, 0, 50, 50));
    EXPECT_EQ(ob.eventClick().code(), CBasicValue::kResource);
    EXPECT_EQ(ob.eventClick().DisplayText(), "(None)");
    EXPECT_TRUE(ob.IsTransparent());
    EXPECT_EQ(ob.GetForeColor(), vx::GetSysColor(vx::SysColor::ButtonText));
}

TEST(HyperOb, SettingASideNormalisesTheRectangle) {
    CHyperOb ob;
    ob.SetRect(CRect(10, 10, 20, 20));
    ob.SetProperty("Left", Variant(30));
    EXPECT_EQ(ob.Rect(), CRect(20, 10, 30, 20));
    ob.Invoke("Move", std::vector<Variant>{Variant(5), Variant(-5)});
    EXPECT_EQ(ob.Rect(), CRect(25, 5, 35, 15));
    EXPECT_EQ(ob.GetProperty(1287).ToLong(), 15);  // Bottom by dispatch id
}

TEST(HyperOb, RectanglesStayWithinSixteenBits) {
    CHyperOb ob;
    ob.SetRect(CRect(-40000, 0, 40000, 100));
    EXPECT_EQ(ob.Rect(), CRect(-32768, 0, 32767, 100));
}

TEST(HyperOb, GroupRectangleFollowsTheMaster) {
    CHyperOb ob;
    ob.SetRect(CRect(0, 0, 10, 10));
    auto g = std::make_unique<CGroupInfo>();
    g->rect = CRect(0, 0, 100, 50);
    ob.setGroupInfo(std::move(g));
    ob.SetRect(CRect(5, 7, 15, 17));
    EXPECT_EQ(ob.groupInfo()->rect, CRect(5, 7, 105, 57));
}

TEST(HyperOb, CodeNames) {
    CHyperPage page;
    for (const char* c : {"Rect1", "Rect2"}) {
        auto ob = std::make_unique<CHyperOb>();
        ob->SetCodeRaw(c);
        page.Insert(std::move(ob));
    }
    CHyperOb* fresh = page.Insert(std::make_unique<CHyperOb>());
    EXPECT_EQ(fresh->SetCode("Rect", 1), 3);
    EXPECT_EQ(fresh->GetCode(), "Rect3");
    // A code already unique stays.
    EXPECT_EQ(fresh->SetCode("Other", 1), 1);
    EXPECT_EQ(fresh->GetCode(), "Rect3");
    CHyperOb plain;
    plain.SetCode("Name", -1);
    EXPECT_EQ(plain.GetCode(), "Name");
    EXPECT_EQ(plain.MakeCodeBase(), "Hyper");
    EXPECT_FALSE(CHyperOb::IsValidCode(" \t"));
    EXPECT_TRUE(CHyperOb::IsValidCode("x"));
}

namespace {

// An object that reports the class name it is given; the defaults file name
// depends on that name alone.
class NamedOb : public CHyperOb {
public:
    explicit NamedOb(const char* name) : info_{name, 1, &CHyperOb::classInfo, nullptr} {}
    const CClassInfo& GetClass() const override { return info_; }

private:
    CClassInfo info_;
};

}  // namespace

TEST(HyperOb, DefaultsFileNames) {
    EXPECT_EQ(CHyperOb().GetDefaultsFileName(), "Hype.Ob");
    // One name per path of the 8.3-style builder: the trailing small letters
    // (up to three) become the extension with the capital before them, the
    // leading "C" goes, and the head keeps at most 8 characters.
    const std::pair<const char*, const char*> names[] = {
        {"CRectOb", "Rec.Ob"},            // one small letter: "Ob" is the extension
        {"CArcOb", "Ar.Ob"},
        {"CBorderOb", "Borde.Ob"},
        {"CUseCaseOb", "UseCas.Ob"},
        {"CVexelFrameOb", "VexelFra.Ob"},  // a head of 9 is cut to 8
        {"CComponentOb", "Componen.Ob"},   // a head of exactly 8 stays
        {"CVexelConn", "VexelConn"},       // three small letters: no extension
        {"CLabel", "L.bel"},               // two small letters, stopped by the length
        {"C1DOb", "1.Ob"},
        {"CBox", "Box"},                   // four characters: nothing counts as trailing
        {"Widget", "Wi.get"},              // no leading C to take away
    };
    for (const auto& [cls, file] : names) EXPECT_EQ(NamedOb(cls).GetDefaultsFileName(), file) << cls;
}

TEST(HyperOb, FontText) {
    CFontRecord f;
    EXPECT_TRUE(f.FromText("-13,0,0,0,700,1,0,0,0,0,0,0,34,Arial Narrow"));
    EXPECT_EQ(f.logFont().lfHeight, -13);
    EXPECT_EQ(f.logFont().lfWeight, 700);
    EXPECT_EQ(f.logFont().lfPitchAndFamily, 34);
    EXPECT_EQ(f.logFont().lfFaceName, "Arial Narrow");
    EXPECT_EQ(f.ToText(), "-13,0,0,0,700,1,0,0,0,0,0,0,34,Arial Narrow");
    // Twelve numbers: not a font; the record is left automatic.
    EXPECT_FALSE(f.FromText("-13,0,0,0,700,1,0,0,0,0,0,0,Arial"));
    EXPECT_TRUE(f.IsEmpty());
    EXPECT_FALSE(f.FromText(""));
}

TEST(HyperOb, TagFollowsStringsOnly) {
    CHyperOb ob;
    ob.SetProperty("Tag", Variant("note"));
    EXPECT_EQ(ob.tagText(), "note");
    ob.SetProperty("Tag", Variant(12));
    EXPECT_EQ(ob.tagText(), "note");
    EXPECT_EQ(ob.GetProperty("Tag").ToLong(), 12);
}

TEST(HyperOb, EnableAndVisibleThroughAutomation) {
    CHyperOb ob;
    ob.SetProperty("Enable", Variant(0));
    EXPECT_EQ(ob.enableValue().text(), "0");
    EXPECT_FALSE(ob.IsEnabled());
    ob.SetProperty("RotateAngle", Variant(90.0));
    EXPECT_DOUBLE_EQ(ob.GetProperty("rotateangle").ToDouble(), 90.0);
    // The base class cannot rotate, so it never reports itself rotated.
    EXPECT_FALSE(ob.IsRotated());
    EXPECT_THROW(ob.SetProperty("LayerName", Variant("x")), vx::AutomationError);
}

// The script hooks and enable/visible values are held apart: copies and
// read objects hold them only when they differ from a new object's, and
// the bytes written are the same either way.
TEST(HyperOb, BehaviourValuesAreStoredAlikeWhetherHeldOrNot) {
    CHyperOb fresh;
    const std::vector<uint8_t> plain = vxtest::RecordBytes(fresh);
    CHyperOb asked;
    asked.eventClick();  // held now, with a new object's values
    EXPECT_EQ(vxtest::RecordBytes(asked), plain);
    EXPECT_EQ(asked.Clone()->behaviour(), CHyperOb::Behaviour{});

    CHyperOb set;
    set.eventClick().SetLiteral("go");
    set.SetProperty("Visible", Variant(0));
    const std::vector<uint8_t> bytes = vxtest::RecordBytes(set);
    EXPECT_NE(bytes, plain);
    auto copy = set.Clone();
    EXPECT_EQ(copy->eventClick().text(), "go");
    EXPECT_EQ(copy->visibleValue().text(), "0");
    EXPECT_EQ(vxtest::RecordBytes(*copy), bytes);
    // Read back: the values come back; a plain record reads as plain.
    CHyperOb read;
    CArchive in(std::span<const uint8_t>(bytes.data(), bytes.size()));
    read.Serialize(in);
    EXPECT_EQ(read.behaviour(), set.behaviour());
    EXPECT_EQ(vxtest::RecordBytes(read), bytes);
    CArchive in2(std::span<const uint8_t>(plain.data(), plain.size()));
    read.Serialize(in2);
    EXPECT_EQ(read.behaviour(), CHyperOb::Behaviour{});
    EXPECT_TRUE(read.IsVisible());
    EXPECT_EQ(vxtest::RecordBytes(read), plain);
}

TEST(HyperOb, LayersDecideVisibilityAndLocking) {
    CHyperPage page;
    CLayerFmt* layers = page.layers();
    CLayer* hidden = layers->AddLayer("Hidden");
    hidden->visible = 0;
    CLayer* locked = layers->AddLayer("Locked");
    locked->locked = 1;
    CHyperOb* onDefault = page.Insert(std::make_unique<CHyperOb>());
    CHyperOb* onHidden = page.Insert(std::make_unique<CHyperOb>());
    onHidden->setLayerId(hidden->id);
    CHyperOb* onLocked = page.Insert(std::make_unique<CHyperOb>());
    onLocked->setLayerId(locked->id);
    EXPECT_TRUE(onDefault->IsVisible());
    EXPECT_FALSE(onDefault->IsLocked());
    EXPECT_FALSE(onHidden->IsVisible());
    EXPECT_TRUE(onHidden->IsLocked());
    EXPECT_TRUE(onLocked->IsVisible());
    EXPECT_TRUE(onLocked->IsLocked());
    EXPECT_EQ(onLocked->GetProperty("LayerName").ToString(), "Locked");
    layers->onlyCurrentEditable = 1;
    EXPECT_FALSE(onDefault->IsLocked());
    layers->insertionIndex = 2;
    EXPECT_TRUE(onDefault->IsLocked());
    // Only the current layer (index 2, "Locked") is editable, and a locked
    // layer stays locked even when it is current.
    EXPECT_TRUE(onLocked->IsLocked());
    EXPECT_TRUE(onHidden->IsLocked());
    CLayer* open = layers->AddLayer("Open");
    CHyperOb* onOpen = page.Insert(std::make_unique<CHyperOb>());
    onOpen->setLayerId(open->id);
    EXPECT_TRUE(onOpen->IsLocked());
    layers->insertionIndex = 3;
    EXPECT_FALSE(onOpen->IsLocked());
    EXPECT_TRUE(onDefault->IsLocked());
    EXPECT_TRUE(onLocked->IsLocked());
}

TEST(HyperOb, ClassDefaultsFileIsATemplateForNewObjects) {
    CHyperOb tmpl;
    tmpl.SetCodeRaw("Template");
    tmpl.SetRect(CRect(100, 100, 180, 140));
    tmpl.setHelpContextId(77);
    tmpl.setToolTipText("from template");
    tmpl.setGroupId(4);
    tmpl.SaveAsDefaults();
    EXPECT_EQ(tmpl.Rect(), CRect(100, 100, 180, 140));
    EXPECT_EQ(tmpl.PersistToFile(CHyperOb::kDefaultsExists), 1);

    CHyperPage page;
    auto ob = std::make_unique<CHyperOb>();
    ob->SetCodeRaw("Mine");
    CHyperOb* raw = ob.get();
    page.Insert(std::move(ob));
    const CRect where(10, 10, 30, 30);
    raw->AttachToView(&page, &where, true);
    EXPECT_EQ(raw->helpContextId(), 77);
    EXPECT_EQ(raw->toolTipText(), "from template");
    EXPECT_EQ(raw->Rect(), where);
    // The template's identity does not carry over.
    EXPECT_EQ(raw->GetCode(), "Mine");
    EXPECT_EQ(raw->groupId(), -1);

    EXPECT_EQ(tmpl.PersistToFile(CHyperOb::kDefaultsDelete), 1);
    EXPECT_EQ(tmpl.PersistToFile(CHyperOb::kDefaultsExists), 0);
    EXPECT_EQ(tmpl.PersistToFile(CHyperOb::kDefaultsRead), 0);
}

TEST(HyperOb, CloneCopiesEverything) {
    CHyperOb ob;
    ob.SetCodeRaw("A");
    ob.SetRect(CRect(1, 2, 3, 4));
    ob.setHelpContextId(9);
    auto g = std::make_unique<CGroupInfo>();
    g->code = "G";
    ob.setGroupInfo(std::move(g));
    auto copy = ob.Clone();
    EXPECT_EQ(copy->GetCode(), "A");
    EXPECT_EQ(copy->Rect(), CRect(1, 2, 3, 4));
    EXPECT_EQ(copy->helpContextId(), 9);
    ASSERT_NE(copy->groupInfo(), nullptr);
    EXPECT_NE(copy->groupInfo(), ob.groupInfo());
    EXPECT_EQ(copy->groupInfo()->code, "G");
}

TEST(BasicValue, IsSetIgnoresBlankAndCommentExpressions) {
    CBasicValue v;
    v.SetExpression("  \n' only a comment\n");
    EXPECT_FALSE(v.IsSet());
    v.SetExpression("' comment\nx = 1");
    EXPECT_TRUE(v.IsSet());
    v.SetLiteral("2.5");
    EXPECT_DOUBLE_EQ(v.AsDouble(), 2.5);
    EXPECT_EQ(v.AsLong(), 2);
    v.SetLiteral("");
    EXPECT_EQ(v.DisplayText(), "(None)");
}

// Literals read as the C library reads them, also where reading skips it
// (plain integers, "0.0"): the same number, the same integer, the same sign
// of zero.
TEST(BasicValue, LiteralsReadAsTheCLibraryReadsThem) {
    for (const char* text : {"", "0", "0.0", "1", "-1", "-0", "007", "123456789", "-123456789", "1234567890",
                             "99999999999", "1.5", "-2.75", " 12", "12abc", "-", "+5", "1e3", "0x10", "--1"}) {
        SCOPED_TRACE(text);
        CBasicValue v;
        v.SetLiteral(text);
        const double number = std::strtod(text, nullptr);
        EXPECT_EQ(v.AsLong(), std::atol(text));
        EXPECT_EQ(v.AsDouble(), number);
        EXPECT_EQ(std::signbit(v.AsDouble()), std::signbit(number));
    }
}
