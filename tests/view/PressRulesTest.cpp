// The edit view's press rules with overlapping objects, groups and
// Control-drags (offscreen): which object a press takes, what a
// Control-drag copies, how a group's record follows its members, the
// hover cursor, and the in-place editor on grouped objects.
#include <gtest/gtest.h>

#include <QFocusEvent>
#include <memory>

#include "command/CommandIds.h"
#include "model/GroupInfo.h"
#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"
#include "model/ObTracker.h"
#include "shapes/BorderOb.h"
#include "shapes/ShapeClasses.h"
#include "support/EditViewSetup.h"
#include "support/ViewInput.h"
#include "view/HyperView.h"
#include "view/InlineEditor.h"

using vxtest::Click;
using vxtest::Drag;
using vxtest::Key;
using vxtest::MoveTo;

namespace {

// Records the drags the page hears of.
class CDragHookView : public CHyperView {
public:
    void OnPageDragDone(CPoint start, CPoint end, bool shift, bool control) override {
        drags.push_back({start, end});
        (void)shift, (void)control;
    }
    std::vector<std::pair<CPoint, CPoint>> drags;
};

struct PressRules : ::testing::Test {
    void SetUp() override {
        RegisterShapeClasses();
        view = std::make_unique<CDragHookView>();
        vxtest::ShowEditView(*view, doc);
        doc.mainPage().gridFlags &= ~CHyperPage::kSnapToGrid;
    }
    CHyperPage& page() { return doc.mainPage(); }
    CHyperOb* Ob(const std::string& code) { return page().FindObjectByCode(code); }
    std::string Add(const CRect& r) { return vxtest::AddFrame(*view, r)->GetCode(); }
    std::vector<std::string> Selected() {
        std::vector<std::string> codes;
        for (CHyperOb* ob : view->GetSelection()) codes.push_back(ob->GetCode());
        return codes;
    }
    // Groups the objects; the first one holds the record.
    int Group(std::initializer_list<std::string> codes) {
        view->DeselectAll(false);
        for (const std::string& c : codes) view->AddToSelection(Ob(c));
        view->GroupSelection(true);
        return Ob(*codes.begin())->groupId();
    }
    Qt::CursorShape CursorAt(QPoint p) {
        MoveTo(*view, p);
        return view->viewport()->cursor().shape();
    }

    CMyDoc doc;
    std::unique_ptr<CDragHookView> view;
};

TEST_F(PressRules, AnObjectInFrontOfTheSelectionTakesTheClick) {
    const std::string back = Add(CRect(10, 10, 300, 200));
    const std::string front = Add(CRect(50, 50, 90, 90));  // added later: in front
    view->SelectObject(Ob(back));
    EXPECT_EQ(CursorAt({150, 150}), Qt::SizeAllCursor);
    EXPECT_EQ(CursorAt({60, 60}), Qt::ArrowCursor);  // the press would not move the selection
    Drag(*view, {60, 60}, {80, 60});
    EXPECT_EQ(Selected(), std::vector<std::string>{front});
    EXPECT_EQ(Ob(front)->Rect(), CRect(70, 50, 110, 90));
    EXPECT_EQ(Ob(back)->Rect(), CRect(10, 10, 300, 200));
    // Likewise when the selected object behind is one of several.
    const std::string other = Add(CRect(320, 10, 360, 50));
    view->DeselectAll(false);
    view->AddToSelection(Ob(back));
    view->AddToSelection(Ob(other));
    EXPECT_EQ(CursorAt({330, 20}), Qt::SizeAllCursor);  // a member that is not dominant
    Click(*view, {80, 60});
    EXPECT_EQ(Selected(), std::vector<std::string>{front});
}

TEST_F(PressRules, APressInsideABoxWithoutFillTakesItWhereNothingElseIsHit) {
    auto border = std::make_unique<CBorderOb>();
    border->AttachToView(view->page(), nullptr, true);
    border->SetBackColor(-1);
    ASSERT_TRUE(border->IsTransparent());
    border->SetRect(CRect(20, 20, 220, 180));
    const std::string box = view->AddObject(std::move(border), false, true)->GetCode();
    const std::string inner = Add(CRect(150, 120, 190, 160));
    // The middle of the empty box selects the box, and a drag from there
    // moves it.
    Click(*view, {100, 90});
    EXPECT_EQ(Selected(), std::vector<std::string>{box});
    Drag(*view, {100, 90}, {110, 100});
    EXPECT_EQ(Ob(box)->Rect(), CRect(30, 30, 230, 190));
    // An object inside the box still takes its own clicks.
    Click(*view, {170, 140});
    EXPECT_EQ(Selected(), std::vector<std::string>{inner});
    // Outside every object a press selects nothing.
    Click(*view, {300, 250});
    EXPECT_TRUE(Selected().empty());
}

TEST_F(PressRules, ControlDragCopiesWhatIsPressedAndLeavesTheOriginal) {
    const std::string a = Add(CRect(20, 20, 60, 60));
    // An unselected object.
    Drag(*view, {30, 30}, {30, 130}, Qt::ControlModifier);
    ASSERT_EQ(page().Count(), 2u);
    EXPECT_EQ(Ob(a)->Rect(), CRect(20, 20, 60, 60));
    ASSERT_EQ(Selected().size(), 1u);
    EXPECT_NE(Selected().front(), a);
    EXPECT_EQ(Ob(Selected().front())->Rect(), CRect(20, 120, 60, 160));
    EXPECT_EQ(view->undoCount(), 1u);
    // A selected multi-selection: both copied, the copies selected.
    view->OnCmdMsg(vx::cmd::kEditSelectAll, nullptr);
    Drag(*view, {30, 30}, {230, 30}, Qt::ControlModifier);
    ASSERT_EQ(page().Count(), 4u);
    std::vector<CRect> copies;
    for (const std::string& c : Selected()) copies.push_back(Ob(c)->Rect());
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_TRUE(std::find(copies.begin(), copies.end(), CRect(220, 20, 260, 60)) != copies.end());
    EXPECT_TRUE(std::find(copies.begin(), copies.end(), CRect(220, 120, 260, 160)) != copies.end());
    EXPECT_EQ(Ob(a)->Rect(), CRect(20, 20, 60, 60));
    EXPECT_EQ(view->undoCount(), 2u);
}

// Copies of a multi-selection: selected in the order they went in, the
// dominant object's copy dominant; Undo brings back the selection as it
// was. A copy that cannot be made leaves the selection alone.
TEST_F(PressRules, CopiesOfManyObjectsAreSelectedAndUndoSelectsTheOriginals) {
    std::vector<std::string> codes;
    for (int i = 0; i < 5; ++i) codes.push_back(Add(CRect(20 + 50 * i, 20, 60 + 50 * i, 60)));
    view->OnCmdMsg(vx::cmd::kEditSelectAll, nullptr);
    view->MakeDominant(Ob(codes[3]));
    ASSERT_EQ(view->DuplicateSelection(CPoint(0, 100)), true);
    ASSERT_EQ(page().Count(), 10u);
    const std::vector<std::string> sel = Selected();
    ASSERT_EQ(sel.size(), 5u);
    for (const std::string& c : sel) EXPECT_EQ(std::find(codes.begin(), codes.end(), c), codes.end()) << c;
    EXPECT_EQ(view->GetDominant()->Rect(), CRect(170, 120, 210, 160));
    for (size_t i = 0; i < page().Count(); ++i) {
        // Each selected entry resolves where it stands.
        CHyperOb* ob = page().At(i);
        if (ob->GetTracker()->IsSelected()) {
            EXPECT_NE(std::find(sel.begin(), sel.end(), ob->GetCode()), sel.end());
        }
    }
    view->OnCmdMsg(vx::cmd::kEditUndo, nullptr);
    ASSERT_EQ(page().Count(), 5u);
    EXPECT_EQ(Selected().size(), 5u);
    EXPECT_EQ(view->GetDominant()->GetCode(), codes[3]);

    // A copy too small to keep is dropped: nothing is copied, nothing
    // changes, and the selection stays.
    view->DeselectAll(false);
    CHyperOb* dot = Ob(codes[0]);
    dot->SetRect(CRect(20, 20, 21, 21));
    view->SelectObject(dot);
    const size_t steps = view->undoCount();
    EXPECT_EQ(view->DuplicateObjects({dot}, CPoint(5, 5)), 0);
    EXPECT_EQ(page().Count(), 5u);
    EXPECT_EQ(Selected(), std::vector<std::string>{codes[0]});
    EXPECT_EQ(view->undoCount(), steps);
}

TEST_F(PressRules, ControlDragOfAGroupMakesANewGroupAndOfOneMemberAnUngroupedCopy) {
    const std::string a = Add(CRect(20, 20, 60, 60));
    const std::string b = Add(CRect(100, 20, 140, 60));
    const int id = Group({a, b});
    ASSERT_GE(id, 0);
    view->DeselectAll(false);
    // The whole (unselected) group.
    Drag(*view, {30, 30}, {30, 130}, Qt::ControlModifier);
    ASSERT_EQ(page().Count(), 4u);
    const auto copies = Selected();
    ASSERT_EQ(copies.size(), 2u);
    const int copyId = Ob(copies[0])->groupId();
    EXPECT_GE(copyId, 0);
    EXPECT_NE(copyId, id);
    EXPECT_EQ(Ob(copies[1])->groupId(), copyId);
    EXPECT_EQ(page().GetGroupMembers(id).size(), 2u);
    int records = 0;
    for (const std::string& c : copies)
        if (const CGroupInfo* g = Ob(c)->groupInfo()) {
            ++records;
            EXPECT_EQ(g->groupId, copyId);
            EXPECT_EQ(g->rect, CRect(20, 120, 140, 160));
        }
    EXPECT_EQ(records, 1);
    EXPECT_EQ(Ob(a)->Rect(), CRect(20, 20, 60, 60));
    // The master alone (as Tab selects it): its copy is in no group and
    // carries no record.
    view->DeselectAll(false);
    view->AddToSelection(Ob(a));
    Drag(*view, {30, 30}, {30, 230}, Qt::ControlModifier);
    ASSERT_EQ(page().Count(), 5u);
    CHyperOb* lone = view->GetSingleSelection();
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(lone->groupId(), -1);
    EXPECT_EQ(lone->groupInfo(), nullptr);
    EXPECT_EQ(page().GetGroupMembers(id).size(), 2u);
    EXPECT_NE(Ob(a)->groupInfo(), nullptr);
}

TEST_F(PressRules, TheGroupRecordCoversEveryMemberAfterAPartOfTheGroupMoved) {
    const std::string a = Add(CRect(20, 20, 60, 60));
    const std::string b = Add(CRect(100, 20, 140, 60));
    const std::string c = Add(CRect(200, 20, 240, 60));
    Group({a, b, c});
    // The master alone, nudged.
    view->DeselectAll(false);
    view->AddToSelection(Ob(a));
    Key(*view, Qt::Key_Right);
    EXPECT_EQ(Ob(a)->groupInfo()->rect, CRect(21, 20, 240, 60));
    // Another member alone.
    view->DeselectAll(false);
    view->AddToSelection(Ob(c));
    Key(*view, Qt::Key_Down);
    EXPECT_EQ(Ob(a)->groupInfo()->rect, CRect(21, 20, 240, 61));
    // Two of three members: their outline has no size handles and its
    // corner moves them instead of scaling them.
    view->DeselectAll(false);
    view->AddToSelection(Ob(a));
    view->AddToSelection(Ob(b));
    EXPECT_EQ(view->GroupOutlineHandle(CPoint(140, 60)), -1);
    view->SelectObject(Ob(a));
    EXPECT_EQ(view->GroupOutlineHandle(CPoint(240, 61)), 2);
    EXPECT_EQ(CursorAt({240, 61}), Qt::SizeFDiagCursor);
}

TEST_F(PressRules, ShiftOnAGroupOutlineHandleResizesInProportion) {
    const std::string a = Add(CRect(20, 20, 60, 60));
    const std::string b = Add(CRect(100, 20, 140, 60));
    Group({a, b});
    view->SelectObject(Ob(a));
    Drag(*view, {140, 60}, {260, 70}, Qt::ShiftModifier);
    const CRect g = Ob(a)->groupInfo()->rect;
    EXPECT_EQ(g.TopLeft(), CPoint(20, 20));
    EXPECT_GT(g.Width(), 120);
    EXPECT_NEAR(g.Width(), 3 * g.Height(), 3);  // 120 x 40 kept its shape
    EXPECT_EQ(Selected().size(), 2u);
}

TEST_F(PressRules, AGroupWithATurnedMemberOnlyMovesByItsOutlineHandles) {
    auto turned = std::make_unique<CBorderOb>();
    turned->AttachToView(view->page(), nullptr, true);
    turned->SetBackColor(vx::RGB(200, 200, 200));
    turned->SetRect(CRect(100, 20, 140, 60));
    turned->SetRotateAngleRaw(30);
    const std::string b = view->AddObject(std::move(turned), false, true)->GetCode();
    const std::string a = Add(CRect(20, 20, 60, 60));
    Group({a, b});
    view->SelectObject(Ob(a));
    const CRect before = Ob(a)->groupInfo()->rect;
    const CPoint corner = before.BottomRight();
    Drag(*view, {corner.x, corner.y}, {corner.x + 40, corner.y + 20});
    // Moved by the drag, not scaled.
    EXPECT_EQ(Ob(a)->Rect().Size(), CSize(40, 40));
    EXPECT_EQ(Ob(a)->groupInfo()->rect.Size(), before.Size());
    EXPECT_EQ(Ob(a)->Rect().TopLeft(), CPoint(60, 40));
}

TEST_F(PressRules, AClickWithoutMovingChangesNothingEvenOffTheGrid) {
    const std::string a = Add(CRect(20, 20, 60, 60));
    page().gridFlags |= CHyperPage::kSnapToGrid;
    view->SelectObject(Ob(a));
    Key(*view, Qt::Key_Right);  // off the grid
    const CRect moved = Ob(a)->Rect();
    const size_t steps = view->undoCount();
    Click(*view, {40, 40});
    EXPECT_EQ(Ob(a)->Rect(), moved);
    EXPECT_EQ(view->undoCount(), steps);
    EXPECT_TRUE(view->drags.empty());
    // A real drag is reported to the page with its ends.
    page().gridFlags &= ~CHyperPage::kSnapToGrid;
    Drag(*view, {40, 40}, {70, 50});
    ASSERT_EQ(view->drags.size(), 1u);
    EXPECT_EQ(view->drags.front(), std::make_pair(CPoint(40, 40), CPoint(70, 50)));
}

struct GroupText : PressRules {
    void SetUp() override {
        PressRules::SetUp();
        a = Add(CRect(20, 40, 180, 120));
        b = Add(CRect(200, 40, 360, 120));
        Ob(a)->SetText("Alpha");
        Ob(b)->SetText("Beta");
        Group({a, b});
        view->DeselectAll(false);
        view->viewport()->grab();  // lays out the captions
    }
    std::string Text(const std::string& code) {
        std::string t;
        Ob(code)->GetText(t);
        return t;
    }
    std::string a, b;
};

TEST_F(GroupText, AClickOnAMembersTextEditsItInPlace) {
    Click(*view, {250, 80});  // selects the group
    ASSERT_EQ(Selected().size(), 2u);
    CInlineEditor* ed = view->inlineEditor();
    EXPECT_TRUE(!ed || !ed->isOpen());
    const CRect caption = Ob(b)->textRect(0);
    ASSERT_FALSE(caption.IsRectEmpty());
    // A click on the member's body is no text click.
    Click(*view, {250, 100});
    ed = view->inlineEditor();
    EXPECT_TRUE(!ed || !ed->isOpen());
    Click(*view, {caption.CenterPoint().x, caption.CenterPoint().y});
    ed = view->inlineEditor();
    ASSERT_TRUE(ed && ed->isOpen());
    EXPECT_EQ(ed->text(), QStringLiteral("Beta"));
    ed->setText(QStringLiteral("Gamma"));
    Key(*ed, Qt::Key_Return);
    EXPECT_EQ(Text(b), "Gamma");
    EXPECT_EQ(Ob(a)->Rect(), CRect(20, 40, 180, 120));
    // A typed character goes to the dominant member (the master).
    view->setFocus();
    Key(*view, Qt::Key_Z);
    ASSERT_TRUE(ed->isOpen());
    EXPECT_EQ(ed->object(), Ob(a));
    Key(*ed, Qt::Key_Escape);
    EXPECT_EQ(Text(a), "Alpha");
}

TEST_F(GroupText, AClickOnASingleObjectsBodyAwayFromItsTextOpensNoEditor) {
    view->DeselectAll(false);
    view->AddToSelection(Ob(a));
    Click(*view, {100, 100});
    CInlineEditor* ed = view->inlineEditor();
    EXPECT_TRUE(!ed || !ed->isOpen());
    const CPoint c = Ob(a)->textRect(0).CenterPoint();
    Click(*view, {c.x, c.y});
    ed = view->inlineEditor();
    ASSERT_TRUE(ed && ed->isOpen());
    EXPECT_EQ(ed->object(), Ob(a));
}

TEST_F(GroupText, AMenuOrAnotherApplicationDoesNotCloseTheEditorAndItsCommandsActOnIt) {
    view->DeselectAll(false);
    view->AddToSelection(Ob(a));
    ASSERT_TRUE(view->OpenInlineEditor(Ob(a)));
    CInlineEditor* ed = view->inlineEditor();
    for (Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(ed, &out);
        EXPECT_TRUE(ed->isOpen());
    }
    // Delete takes the selected characters, not the object.
    ed->setSelection(0, 2);
    EXPECT_TRUE(vxtest::Enabled(*view, vx::cmd::kEditClear));
    view->OnCmdMsg(vx::cmd::kEditClear, nullptr);
    EXPECT_TRUE(ed->isOpen());
    EXPECT_EQ(ed->text(), QStringLiteral("pha"));
    EXPECT_EQ(page().Count(), 2u);
    // Any other command writes the text back first.
    view->OnCmdMsg(vx::cmd::kZoomIn, nullptr);
    EXPECT_FALSE(ed->isOpen());
    EXPECT_EQ(Text(a), "pha");
}

}  // namespace
