// The design view's element tools, and the Definition dialog on a selected
// class box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "app/MyView.h"
#include "command/CmdTarget.h"
#include "command/CommandIds.h"
#include "dialogs/DefinitionDlg.h"
#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"
#include "shapes/BorderOb.h"
#include "shapes/ConnectOb.h"
#include "shapes/ShapeClasses.h"
#include "uml/ClassOb.h"
#include "uml/DesignElements.h"
#include "uml/UmlClasses.h"
#include "uml/VexelConn.h"

namespace {

// Runs `answer` on the next modal dialog once it is open (checked from
// the event loop the dialog runs).
void WhenDialogOpens(std::function<void(CDefinitionDlg&)> answer) {
    // The timer is parented to the application object so it lives on after this function returns.
    // With a zero interval it fires on every pass of whatever event loop is running, including the
    // one the modal dialog's exec starts.
    auto* timer = new QTimer(qApp);
    timer->setInterval(0);
    // answer is captured by value because the caller's std::function argument is gone by the time
    // the timer fires. timer is captured so the slot can stop and free its own timer.
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        // A tick that comes before the dialog is up finds no modal widget, or one of another type,
        // and waits for the next tick.
        if (auto* d = dynamic_cast<CDefinitionDlg*>(QApplication::activeModalWidget())) {
            // The timer is stopped and handed to deleteLater before answer runs, so an answer that
            // closes the dialog cannot be called again on a later tick. deleteLater waits until
            // control is back in the event loop, because the timer is still emitting here.
            timer->stop();
            timer->deleteLater();
            answer(*d);
        }
    });
    timer->start();
}

// Each test gets a fresh document and a view over it. The view is built with no parent widget.
class DesignView : public ::testing::Test {
protected:
    void SetUp() override {
        // Both class tables are registered on every SetUp, before the view is made, so the view is
        // created with shape and UML classes in place.
        RegisterShapeClasses();
        RegisterUmlClasses();
        view = std::make_unique<CMyView>(&doc, nullptr);
    }
    // Asks the view to fill a CCmdUI for id, through the same OnCmdMsg route that commands take.
    // The result is true only if a handler answered and left the command enabled, so an id nobody
    // handles reads as off.
    bool Enabled(int id) {
        CCmdUI ui(id);
        return view->OnCmdMsg(id, &ui) && ui.enabled;
    }
    CMyDoc doc;
    std::unique_ptr<CMyView> view;
};

}  // namespace

TEST_F(DesignView, RegistersTheElementToolsAfterTheLibrarysOwn) {
    view->RegisterTools();
    // Each tool id is paired with the class it must map to: the UML elements, plus the border and
    // connector classes from the library.
    const std::map<uint16_t, const CClassInfo*> expected{
        {10002, &CActorOb::classInfo},     {10003, &CClassOb::classInfo}, {10004, &CPackageOb::classInfo},
        {10006, &CComponentOb::classInfo}, {10007, &CNodeOb::classInfo},  {10008, &CUseCaseOb::classInfo},
        {10009, &CNoteOb::classInfo},      {60473, &CBorderOb::classInfo},
        {10000, &CVexelConn::classInfo},   {60481, &CConnectOb::classInfo},
    };
    // count is checked first, so a missing id compares nullptr with the class instead of throwing
    // from at.
    for (const auto& [id, cls] : expected) EXPECT_EQ(view->toolMap().count(id) ? view->toolMap().at(id) : nullptr, cls) << id;
    // An object made from a tool's class is named after its type.
    for (const auto& [id, code] : {std::pair{10003, "Class1"}, std::pair{10002, "Actor1"}, std::pair{10009, "Note1"},
                                     std::pair{10000, "Association1"}, std::pair{60481, "Connector1"}}) {
        // Each tool class builds a fresh object. made owns it and frees it at the end of each
        // pass.
        std::unique_ptr<CObject> made = view->GetToolClass(uint16_t(id))->create();
        auto* ob = static_cast<CHyperOb*>(made.get());
        // The object reports the same tool id that its class was registered under.
        EXPECT_EQ(ob->GetToolStringId(), id);
        // The main page is empty, so UniqueCode gives the type name with the first free number:
        // the type "Class" becomes "Class1".
        EXPECT_EQ(doc.mainPage().UniqueCode(ob->GetTypeName()), code);
    }
}

TEST_F(DesignView, TheDefinitionDialogEditsTheSelectedClass) {
    using vx::cmd::kClassAttributes;
    using vx::cmd::kClassOperations;
    // Insert takes ownership, so box is kept as a raw pointer for the checks that follow. It is
    // valid only while the page holds the object.
    auto owned = std::make_unique<CClassOb>();
    CClassOb* box = owned.get();
    box->SetCodeRaw("Class1");
    doc.mainPage().Insert(std::move(owned));
    box->ApplyViewDefaults();
    box->attributes().text = "id";
    // Nothing selected: the commands are off and do nothing.
    EXPECT_FALSE(Enabled(kClassAttributes));
    // With nothing selected no dialog opens, so no WhenDialogOpens answer is queued before this
    // call.
    EXPECT_FALSE(view->EditClassDefinition(CClassOb::kAttributes));
    box->Select(true);
    EXPECT_TRUE(Enabled(kClassAttributes));
    EXPECT_TRUE(Enabled(kClassOperations));

    // OK takes the edited lines.
    QString title;
    // The answer is queued before the command runs. The timer is then already going when the
    // dialog's own event loop starts, and the lambda runs inside that loop.
    WhenDialogOpens([&title](CDefinitionDlg& d) {
        title = d.windowTitle();
        EXPECT_EQ(d.edit()->toPlainText(), QStringLiteral("id"));
        d.edit()->setPlainText(QStringLiteral("id : int\nname : String\nborn : Date"));
        d.buttons()->button(QDialogButtonBox::Ok)->click();
    });
    // The command returns only after the modal dialog has closed, so title and the edited text are
    // set by the time the next checks run.
    EXPECT_TRUE(view->OnCmdMsg(kClassAttributes, nullptr));
    EXPECT_EQ(title, QStringLiteral("Attribute Definitions"));
    EXPECT_EQ(box->attributes().text, "id : int\nname : String\nborn : Date");
    EXPECT_TRUE(doc.IsModified());

    // Cancel leaves the definitions as they were.
    doc.SetModifiedFlag(false);
    WhenDialogOpens([&title](CDefinitionDlg& d) {
        title = d.windowTitle();
        d.edit()->setPlainText(QStringLiteral("lost"));
        d.buttons()->button(QDialogButtonBox::Cancel)->click();
    });
    // Operations were never given text. The discarded "lost" edit must leave them empty, and the
    // call reports no change.
    EXPECT_FALSE(view->EditClassDefinition(CClassOb::kOperations));
    EXPECT_EQ(title, QStringLiteral("Operation Definitions"));
    EXPECT_EQ(box->operations().text, "");
    EXPECT_FALSE(doc.IsModified());
    // The edit was one "Property" step of its own: Undo takes back the
    // lines, not more.
    ASSERT_EQ(view->undoCount(), 1u);
    view->Undo();
    // The object is looked up again by its code instead of through box. Undo and Redo are checked
    // against whatever object now carries "Class1".
    auto* undone = dynamic_cast<CClassOb*>(doc.mainPage().FindObjectByCode("Class1"));
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(undone->attributes().text, "id");
    view->Redo();
    box = dynamic_cast<CClassOb*>(doc.mainPage().FindObjectByCode("Class1"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->attributes().text, "id : int\nname : String\nborn : Date");

    // With several selected, the dominant class box is the one edited.
    auto second = std::make_unique<CClassOb>();
    CClassOb* other = second.get();
    other->SetCodeRaw("Class2");
    // Class2 is inserted at index 0, ahead of Class1 on the page.
    doc.mainPage().Insert(std::move(second), 0);
    other->ApplyViewDefaults();
    box->Select(false);
    other->Select(true);
    // Class2 is the class box that the definition commands would edit.
    EXPECT_EQ(view->SelectedClass(), other);
    // The definition commands are offered while a class box is selected.
    EXPECT_TRUE(Enabled(vx::cmd::kClassAttributes));
    // The commands stay on after Class2 is deselected, which shows Class1 is still selected.
    // Deselecting Class1 as well turns both commands off.
    other->Deselect(false);
    EXPECT_TRUE(Enabled(vx::cmd::kClassOperations));
    box->Deselect(false);
    EXPECT_FALSE(Enabled(vx::cmd::kClassAttributes));
    EXPECT_FALSE(Enabled(vx::cmd::kClassOperations));
}

TEST(DefinitionDialog, TitlesAndNoLengthLimit) {
    // TitleFor maps the kinds 1, 2 and 3. The first two give the same titles the dialog showed in
    // the test above.
    EXPECT_EQ(CDefinitionDlg::TitleFor(1), QStringLiteral("Attribute Definitions"));
    EXPECT_EQ(CDefinitionDlg::TitleFor(2), QStringLiteral("Operation Definitions"));
    EXPECT_EQ(CDefinitionDlg::TitleFor(3), QStringLiteral("Description"));
    std::string text = "a";
    // The dialog edits text in place. accept writes the editor's contents back into it.
    CDefinitionDlg d(text, CDefinitionDlg::kDescription);
    const QString longText(100000, QLatin1Char('x'));
    d.edit()->setPlainText(longText);
    d.accept();
    // All 100000 characters came back, so accept cuts nothing off.
    EXPECT_EQ(text.size(), 100000u);
}
