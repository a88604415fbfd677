// Property items: values, text forms, typed access, the linked pen items,
// the code check and the standard property lists.
#include <gtest/gtest.h>

#include <bit>

#include "support/SnapTestOb.h"
#include "model/GroupOps.h"
#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"
#include "model/ListEditors.h"
#include "model/PropChoice.h"
#include "model/PropIds.h"
#include "model/PropLists.h"
#include "support/FakeViewLink.h"
#include "support/ScopedHook.h"
#include "support/PageObjects.h"

namespace P = vx::prop;

namespace {

// Returns the item's display text; when GetValueText reports failure the test is marked failed,
// but whatever is in t is still returned.
std::string Text(const CPropOb& item) {
    std::string t;
    EXPECT_TRUE(item.GetValueText(t));
    return t;
}

// Collects GetName of each item in list order, so the comparisons below check both which items a
// standard list holds and their order.
std::vector<std::string> Names(const CPropList& list) {
    std::vector<std::string> out;
    for (size_t i = 0; i < list.size(); ++i) out.push_back(list.at(i)->GetName());
    return out;
}

// Records what FillChoices sends: each choice as a text and data pair, plus the index passed to
// SetCurrent. current starts at -2, a value no test expects, so a fill that never calls SetCurrent
// would show up.
struct Combo : CChoiceControl {
    void Clear() override { items.clear(); }
    void AddChoice(const std::string& t, int32_t d) override { items.emplace_back(t, d); }
    void SetCurrent(int i) override { current = i; }
    std::vector<std::pair<std::string, int32_t>> items;
    int current = -2;
};

// Keeps every item passed to RedrawItem, in call order, so the pen test can see which linked item
// the sheet was asked to repaint.
struct Sheet : CPropList {
    void RedrawItem(CPropOb* item) override { redrawn.push_back(item); }
    std::vector<CPropOb*> redrawn;
};

}  // namespace

TEST(PropItem, NamesAndTextForms) {
    int32_t n = 5;
    // Both negative ids give an empty name, while a known id gives its standard name; customName,
    // once set, replaces the standard name.
    CPropInt none1(-1, &n), none2(-2, &n), named(P::kLeft, &n);
    EXPECT_EQ(none1.GetName(), "");
    EXPECT_EQ(none2.GetName(), "");
    EXPECT_EQ(named.GetName(), "Left");
    named.customName = "Links";
    EXPECT_EQ(named.GetName(), "Links");
    EXPECT_EQ(Text(named), "5");

    // A colour of -1 reads as "Automatic". An explicit colour reads as its three parts joined by
    // dots, and text with only two parts is refused.
    COLORREF c = -1;
    CPropCustColor colour(P::kBackColor, &c);
    EXPECT_EQ(Text(colour), "Automatic");
    EXPECT_TRUE(colour.HasSwatch());
    colour.setValue(vx::RGB(1, 2, 3));
    EXPECT_EQ(Text(colour), "1.2.3");
    EXPECT_TRUE(colour.SetValueText("10.20.30"));
    EXPECT_EQ(colour.value(), vx::RGB(10, 20, 30));
    EXPECT_FALSE(colour.SetValueText("1.2"));

    double d = 12.5;
    EXPECT_EQ(Text(CPropDbl(P::kRotateAngle, &d)), "12.5");

    // The item shows the record's new face only after Reload, so it holds its own copy of the
    // value. GetString gives the record's whole text form, not just the face name.
    CFontRecord font;
    CPropFont f(P::kFont, &font);
    EXPECT_EQ(Text(f), "(None)");
    font.FromText("-12,0,0,0,700,0,0,0,0,0,0,0,0,Arial");
    f.Reload();
    EXPECT_EQ(Text(f), "Arial");
    std::string form;
    EXPECT_TRUE(f.GetString(form));
    EXPECT_EQ(form, font.ToText());

    // The text counts the entries: two appended items give "2 Item(s)".
    CLocalFmt locals;
    locals.Append(locals.CreateItem());
    locals.Append(locals.CreateItem());
    EXPECT_EQ(Text(CPropLocal(P::kLocalVariables, &locals)), "2 Item(s)");

    CBitmapRef bmp;
    // An empty reference reads "(None)". A set flag with an empty path reads "(Bitmap)". With a
    // path, only the file name part shows.
    CPropBitmap b(1, &bmp);
    EXPECT_EQ(Text(b), "(None)");
    b.setValue({"", true});
    EXPECT_EQ(Text(b), "(Bitmap)");
    b.setValue({"C:\\pics\\logo.bmp", true});
    EXPECT_EQ(Text(b), "logo.bmp");
}

TEST(PropItem, ValueSavedValueAndMember) {
    CHyperPage page;
    CHyperOb* a = vxtest::AddOb(page, "A", CRect(10, 0, 50, 50));
    CHyperOb* b = vxtest::AddOb(page, "B", CRect(20, 0, 50, 50));
    auto ia = a->CreateProperty(P::kLeft, true);
    auto ib = b->CreateProperty(P::kLeft, true);
    ASSERT_TRUE(ia && ib);
    // CopyValue changes only the item's working value; Apply writes it to the object, and Restore
    // puts back the value saved when the item was made. After Restore the rect is 20 again but ib
    // still holds 10, so the first Reload reports a change and the second finds none. ApplyFrom
    // then writes ib's 20 into A.
    EXPECT_FALSE(ia->IsEqual(*ib));
    ib->CopyValue(*ia);
    EXPECT_TRUE(ia->IsEqual(*ib));
    EXPECT_EQ(b->Rect().left, 20);  // only the working value changed
    ib->Apply();
    EXPECT_EQ(b->Rect().left, 10);
    ib->Restore();
    EXPECT_EQ(b->Rect().left, 20);
    EXPECT_TRUE(ib->Reload());
    EXPECT_FALSE(ib->Reload());
    ia->ApplyFrom(*ib);
    EXPECT_EQ(a->Rect().left, 20);
    // Typed access: the item answers only its own type.
    int32_t l = 0;
    double dbl = 0;
    std::string s;
    // Left is a long item, so only GetLong succeeds; the int, double and string accessors all
    // fail. SetLong reaches the object at once, without a separate Apply.
    EXPECT_TRUE(ia->GetLong(l));
    EXPECT_EQ(l, 20);
    EXPECT_FALSE(ia->GetInt(l));
    EXPECT_FALSE(ia->GetDouble(dbl));
    EXPECT_FALSE(ia->GetString(s));
    EXPECT_FALSE(ia->SetString("x"));
    EXPECT_TRUE(ia->SetLong(30));
    EXPECT_EQ(a->Rect().left, 30);
    // Items of different classes never agree.
    auto tip = a->CreateProperty(P::kToolTipText, true);
    EXPECT_FALSE(tip->IsEqual(*ia));
}

TEST(PropItem, IntegerValidation) {
    int32_t v = 0;
    // The extra arguments turn on the range check. Both bounds are inclusive: 650 passes and 651
    // is refused with the range message, while text that is not a number gets its own message.
    // Without the range arguments even 99999 passes.
    CPropInt item(P::kScrollWidth, &v, true, 0, 650);
    CPropExchange ok, range, text;
    item.Validate(ok, "650");
    EXPECT_FALSE(ok.refused());
    item.Validate(range, "651");
    EXPECT_TRUE(range.refused());
    EXPECT_EQ(range.message(), "Please enter an integer between 0 and 650.");
    item.Validate(text, "12a");
    EXPECT_EQ(text.message(), "This is not a valid number.");
    CPropInt unchecked(P::kScrollWidth, &v);
    CPropExchange any;
    unchecked.Validate(any, "99999");
    EXPECT_FALSE(any.refused());
}

TEST(PropItem, ChoicesWithoutAMatch) {
    // The value 3 matches no choice, so the text is empty, yet FillChoices still selects index 0.
    // Once the value is 1, index 1 is selected and its label becomes the text. SetValueText takes
    // a label and stores that choice's data.
    int32_t v = 3;
    CPropCombo item(P::kSymbol, &v);
    item.AddChoice("0 - No", 0);
    item.AddChoice("1 - Yes", 1);
    EXPECT_EQ(Text(item), "");
    Combo combo;
    item.FillChoices(combo);
    ASSERT_EQ(combo.items.size(), 2u);
    EXPECT_EQ(combo.items[1], std::make_pair(std::string("1 - Yes"), 1));
    EXPECT_EQ(combo.current, 0);
    item.setValue(1);
    item.FillChoices(combo);
    EXPECT_EQ(combo.current, 1);
    EXPECT_EQ(Text(item), "1 - Yes");
    EXPECT_TRUE(item.SetValueText("0 - No"));
    EXPECT_EQ(item.value(), 0);
}

TEST(PropItem, LinkedPenItems) {
    int32_t width = 1, style = 2;
    Sheet sheet;
    auto* w = static_cast<CLinePropWidth*>(sheet.Add(std::make_unique<CLinePropWidth>(27174, &width)));
    auto* s = static_cast<CLinePropStyle*>(sheet.Add(std::make_unique<CLinePropStyle>(27168, &style)));
    s->AddChoice("0 - Solid", 0);
    s->AddChoice("1 - Dash", 1);
    s->AddChoice("2 - Dot", 2);
    // The two items are tied together through the sheet. A width of 3 with style 2 forces the
    // style back to 0, and only the style is redrawn. Then style 1 forces the width to 1, and the
    // width is redrawn last.
    LinkPenItems(*w, *s);
    w->setValue(3);
    w->OnChanged();
    EXPECT_EQ(s->value(), 0);
    EXPECT_EQ(Text(*s), "0 - Solid");
    EXPECT_EQ(sheet.redrawn, std::vector<CPropOb*>{s});
    s->setValue(1);
    s->OnChanged();
    EXPECT_EQ(w->value(), 1);
    EXPECT_EQ(sheet.redrawn.back(), w);
    // The members change only when applied.
    EXPECT_EQ(width, 1);
    EXPECT_EQ(style, 2);
}

TEST(PropItem, AngleItemPostsTheRotateMessage) {
    vxtest::FakeViewLink link;
    CHyperPage page;
    page.setLink(&link);
    double angle = 0;
    // OnChanged posts exactly one message through the page's link. wParam is 0, and lParam carries
    // the angle's float bits.
    CPropAngleDbl item(P::kRotateAngle, &angle, &page);
    item.setValue(45.5);
    item.OnChanged();
    ASSERT_EQ(link.messages.size(), 1u);
    EXPECT_EQ(link.messages[0].message, 0x8212u);
    EXPECT_EQ(link.messages[0].wParam, 0u);
    EXPECT_EQ(std::bit_cast<float>(link.messages[0].lParam), 45.5f);
}

TEST(PropItem, CodeCheckRefusesCodesInUse) {
    CMyDoc doc;
    CHyperPage& page = doc.mainPage();
    CHyperOb* a = vxtest::AddOb(page, "Rect1", CRect(0, 0, 50, 50));
    CHyperOb* b = vxtest::AddOb(page, "Rect2", CRect(0, 0, 50, 50));
    CHyperOb* c = vxtest::AddOb(page, "Rect3", CRect(0, 0, 50, 50));
    CGroupState state;
    // Grouping B and C creates the group record whose code "Pair" is then set. The object code
    // check therefore sees other objects' codes, group codes and reserved names.
    CGroupOps::Group(page, {b, c}, state, false);
    b->groupInfo()->code = "Pair";
    auto item = a->CreateProperty(P::kObjectCode, true);
    auto refused = [&](const std::string& code) {
        CPropExchange dx;
        item->Validate(dx, code);
        return dx.refused();
    };
    // Comparison ignores case: other objects' codes, the group's code and the two reserved names
    // are all refused. The object's own code and empty text are accepted.
    EXPECT_TRUE(refused("rect2"));
    EXPECT_TRUE(refused("PAIR"));
    EXPECT_TRUE(refused("theview"));
    EXPECT_TRUE(refused("TheFrame"));
    EXPECT_FALSE(refused("Rect1"));  // its own code
    EXPECT_FALSE(refused(""));
    EXPECT_FALSE(refused("Other"));
    CPropExchange dx;
    // The refusal message quotes the text exactly as typed, and Validate leaves the object's code
    // unchanged.
    item->Validate(dx, "rect3");
    EXPECT_EQ(dx.message(), "(ObjectCode) \"rect3\" already in use or reserved.");
    EXPECT_EQ(a->GetCode(), "Rect1");
    // The group's own code item accepts the group's code but not a member's.
    CPropList list;
    b->groupInfo()->AddProperties(list, true);
    CPropExchange own, member;
    // The group code item compares without case against the group's own code, which it accepts,
    // and refuses a member's code.
    list.Find(P::kGroupCode)->Validate(own, "pair");
    list.Find(P::kGroupCode)->Validate(member, "Rect2");
    EXPECT_FALSE(own.refused());
    EXPECT_TRUE(member.refused());
}

TEST(PropItem, CodeIsReadOnlyWhileLinesHangOnTheSnapPoints) {
    CHyperPage page;
    auto ob = std::make_unique<CSnapTestOb>();
    CSnapTestOb* raw = ob.get();
    page.Insert(std::move(ob));
    raw->snaps.set().Rebuild(240);
    // editable is decided when the item is made, so a fresh item is created after each change.
    // Once point 2 has a line coming in, the code becomes read-only.
    EXPECT_EQ(raw->CreateProperty(P::kObjectCode, true)->editable, 1);
    raw->snaps.set().point(2)->inCount = 1;
    EXPECT_EQ(raw->CreateProperty(P::kObjectCode, true)->editable, 0);
}

TEST(PropItem, StandardListsOfObjectsPagesFramesAndGroups) {
    CMyDoc doc;
    CHyperPage& page = doc.mainPage();
    page.layers()->AddLayer("Notes");
    CHyperOb* a = vxtest::AddOb(page, "A", CRect(0, 0, 50, 50));
    CPropList list;
    a->AddProperties(list, true);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"(ObjectCode)", "Left", "Right", "Top", "Bottom",
                                                     "ToolTipText", "HelpContextID", "BackColor", "ForeColor",
                                                     "Font", "Layer", "Tag"}));
    auto* layer = static_cast<CPropCombo*>(list.Find(P::kLayer));
    // A fresh page has one layer, so the added "Notes" layer is the second choice, with value 1.
    ASSERT_EQ(layer->choices().size(), 2u);
    EXPECT_EQ(layer->choices()[1].text, "Notes");
    EXPECT_EQ(layer->choices()[1].value, 1);
    EXPECT_EQ(layer->applyOnChoice, 1);
    auto* back = list.Find(P::kBackColor);
    EXPECT_EQ(back->editor, CPropOb::kDialogButton);
    EXPECT_EQ(back->dialogTitle, P::kTitleColor);
    // Each position item gets its own upper bound: 650 for Left and 800 for Bottom.
    EXPECT_EQ(static_cast<CPropLong*>(list.Find(P::kLeft))->upper, 650);
    EXPECT_EQ(static_cast<CPropLong*>(list.Find(P::kBottom))->upper, 800);
    auto cursor = a->CreateProperty(P::kCursorPointer, true);
    // The second argument decides whether choices are filled in: true gives eight cursor choices,
    // and false gives none.
    EXPECT_EQ(static_cast<CPropCombo*>(cursor.get())->choices().size(), 8u);
    EXPECT_TRUE(static_cast<CPropCombo*>(a->CreateProperty(P::kCursorPointer, false).get())->choices().empty());
    // For a plain object these items are null rather than disabled, and an event item is made as
    // the event code kind.
    EXPECT_EQ(a->CreateProperty(P::kAnchorSnaps, true), nullptr);  // no snap points of its own
    EXPECT_EQ(a->CreateProperty(P::kRotateAngle, true), nullptr);  // cannot rotate
    EXPECT_EQ(a->CreateProperty(P::kEventChange, true)->kind, CPropOb::kEventCode);

    CPropList grouped;
    // With a group in the selection, the position, tooltip and help items are left out.
    grouped.selectionHasGroup = true;
    a->AddProperties(grouped, true);
    EXPECT_EQ(Names(grouped), (std::vector<std::string>{"(ObjectCode)", "BackColor", "ForeColor", "Font", "Layer",
                                                        "Tag"}));

    CPropList pageList;
    page.pageObject()->AddProperties(pageList, true);
    EXPECT_EQ(Names(pageList),
              (std::vector<std::string>{"(FormCode)", "PrintScale", "ScrollBars", "ScrollWidth", "ScrollHeight",
                                        "Color", "Font", "ToolTipText", "HelpContextID", "ViewLayers", "Tag", "Title",
                                        "Description"}));
    auto* title = pageList.Find(P::kTitle);
    ASSERT_TRUE(title->SetValueText("Plan"));
    // The Title item writes to the document's title, not to the page.
    title->Apply();
    EXPECT_EQ(doc.title(), "Plan");

    CPropList frameList;
    doc.frameObject()->AddProperties(frameList, true);
    EXPECT_EQ(Names(frameList), (std::vector<std::string>{"Title", "Width", "Height", "MinimizeBox", "MaximizeBox",
                                                          "BorderStyle", "WhatsThisHelp"}));
    // The frame's minimize box starts out as "1 - Yes". Choosing the other label and applying
    // writes the choice into the frame's minimizeBox word.
    auto* minBox = static_cast<CPropCombo*>(frameList.Find(P::kMinimizeBox));
    EXPECT_EQ(Text(*minBox), "1 - Yes");
    ASSERT_TRUE(minBox->SetValueText("0 - No"));
    minBox->Apply();
    EXPECT_EQ(doc.frameObject()->minimizeBox, 0xFFFDFFFFu);

    auto snap = std::make_unique<CSnapTestOb>();
    CSnapTestOb* s = snap.get();
    page.Insert(std::move(snap));
    CGroupState state;
    // Grouping the snap object gives a group list with Symbol and AnchorSnaps; applying Symbol
    // sets the group's symbol.
    CGroupOps::Group(page, {s, a}, state, true);
    CPropList groupList;
    s->groupInfo()->AddProperties(groupList, true);
    EXPECT_EQ(Names(groupList), (std::vector<std::string>{"(GroupCode)", "Symbol", "AnchorSnaps"}));
    auto* symbol = static_cast<CPropCombo*>(groupList.Find(P::kSymbol));
    symbol->setValue(1);
    symbol->Apply();
    EXPECT_EQ(s->groupInfo()->GetSymbol(), 1);
}

TEST(PropItem, LayerAndSnapSetItemsWorkOnCopies) {
    CHyperPage page;
    CPropList list;
    page.pageObject()->AddProperties(list, true);
    // The layer item shows "..." and edits through a dialog.
    auto* layers = static_cast<CPropLayer*>(list.Find(P::kViewLayers));
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ(Text(*layers), "...");
    {
        // The hook replaces the layer editor only inside this block. The editor works on the
        // item's copy, so the page keeps one layer until Apply, which also advances nextId to 2;
        // Restore brings back both the count and nextId.
        vxtest::ScopedHook hook(CListEditors::Get().editLayers, [](CLayerFmt& l, CHyperPage*) {
            l.AddLayer("Layer1");
            return true;
        });
        EXPECT_TRUE(layers->OpenDialog());
    }
    EXPECT_EQ(page.layers()->size(), 1u);  // the page's list is untouched
    layers->Apply();
    EXPECT_EQ(page.layers()->size(), 2u);
    EXPECT_EQ(page.layers()->nextId, 2);
    layers->Restore();
    EXPECT_EQ(page.layers()->size(), 1u);
    EXPECT_EQ(page.layers()->nextId, 1);

    CSnapTestOb ob;
    // Rebuild(240) leaves four points here: after one middle point is added and applied, the count
    // and nextId are both 5.
    ob.snaps.set().Rebuild(240);
    auto anchors = ob.CreateProperty(P::kAnchorSnaps, true);
    ASSERT_NE(anchors, nullptr);
    EXPECT_EQ(anchors->kind, CPropOb::kSnapSet);
    {
        vxtest::ScopedHook hook(CListEditors::Get().editAnchors, [](CAnchorFmt& set) {
            set.AddPoint(CSnapPoint::kMiddle);
            return true;
        });
        EXPECT_TRUE(anchors->OpenDialog());
    }
    // other is made before Apply, so it still holds the old set and differs. Its Reload picks up
    // the applied set, and the two then agree.
    auto other = ob.CreateProperty(P::kAnchorSnaps, true);
    EXPECT_FALSE(anchors->IsEqual(*other));
    anchors->Apply();
    EXPECT_EQ(ob.snaps.set().size(), 5u);
    EXPECT_EQ(ob.snaps.set().nextId, 5);
    EXPECT_TRUE(other->Reload());
    EXPECT_TRUE(anchors->IsEqual(*other));
}

TEST(PropItem, YesNoChoiceOnAnEventRecord) {
    CBasicValue value;
    value.SetExpression("x = 1");
    CPropComboBasic item(P::kEventClick, &value);
    // An expression record reads as choice 0. Applying choice 1 turns the record into the literal
    // "1", and Restore brings back the expression text.
    EXPECT_EQ(item.value(), 0);
    item.setValue(1);
    item.Apply();
    EXPECT_TRUE(value.IsLiteral());
    EXPECT_EQ(value.text(), "1");
    item.Restore();  // the record comes back as it was
    EXPECT_TRUE(value.IsExpression());
    EXPECT_EQ(value.text(), "x = 1");
}
