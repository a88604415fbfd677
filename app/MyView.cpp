/*
 * Wires the design view's commands to class-box editing and the two sheets, and keeps the view
 * tied to its document through loads and teardown. The constructor registers each command with an
 * action and an update handler that enables or ticks it from the current page and selection, then
 * attaches the document through OnDocumentLoaded. SelectedClass and HasSelectedClass both scan the
 * page's objects by their trackers; EditClassDefinition uses the first and files its change as one
 * property edit. InstallClassDefinitionDialog sets the editor that CPropClass hands out, so
 * definition items open the same dialog.
 */
#include "app/MyView.h"

#include <QApplication>

#include "command/CommandIds.h"
#include "dialogs/DefinitionDlg.h"
#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"
#include "shapes/PolyLineOb.h"
#include "sheet/TabOrderDialog.h"
#include "uml/ClassOb.h"
#include "uml/UmlClasses.h"

CMyView::CMyView(CMyDoc* doc, QWidget* parent) : CCatView(parent), doc_(doc) {
    using namespace vx::cmd;
    // Both class commands share one handler and differ only in the definition kind they pass on;
    // each is enabled only while a class box is selected.
    for (const auto& [id, kind] : {std::pair{kClassAttributes, int(CClassOb::kAttributes)},
                                   std::pair{kClassOperations, int(CClassOb::kOperations)}}) {
        // The init-capture copies kind, so each handler keeps its own value after the loop ends.
        commands_.On(id, [this, kind = kind] { EditClassDefinition(kind); },
                     [this](CCmdUI& ui) { ui.Enable(HasSelectedClass()); });
    }
    // "Property Sheet" shows the sheet; "Object Sheet" opens the Tab Order
    // dialog (ticked while it is open).
    commands_.On(kPropertySheet, [this] { ShowPropertySheet(); }, [this](CCmdUI& ui) { ui.Enable(page() != nullptr); });
    commands_.On(
        kObjectSheet,
        [this] {
            // Repeats the update handler's checks, so a call with no page or with the dialog
            // already open does nothing.
            if (!page() || vx::sheet::CTabOrderDialog::IsOpen()) return;
            vx::sheet::CTabOrderDialog dialog(*this, this);
            dialog.exec();
        },
        [this](CCmdUI& ui) {
            ui.Enable(page() != nullptr && !vx::sheet::CTabOrderDialog::IsOpen());
            ui.SetCheck(vx::sheet::CTabOrderDialog::IsOpen());
        });
    // Attaching the document here makes the view usable without a separate load call.
    OnDocumentLoaded();
}

CMyView::~CMyView() {
    // Nothing may keep pointing into the objects of the closing document.
    ReleasePropertyContent();
    // doc_ may be null, and then only the property content is released.
    if (doc_) doc_->mainPage().setLink(nullptr);
}

void CMyView::OnDocumentLoaded() {
    // A reload replaces every object.
    ReleasePropertyContent();
    // SetDocument comes before OnInitialUpdate so the update works on the document just set; the
    // repaint then shows the new contents.
    SetDocument(doc_);
    OnInitialUpdate();
    viewport()->update();
}

void CMyView::RegisterTools() {
    // The base tools register first, so the design element tools follow them.
    CCatView::RegisterTools();
    size_t count = 0;
    // ElementTools sets count to the number of entries in the returned array.
    const vx::uml::ElementTool* tools = vx::uml::ElementTools(count);
    for (size_t i = 0; i < count; ++i) RegisterTool(tools[i].id, tools[i].objectClass);
}

std::unique_ptr<CHyperOb> CMyView::CombineSelection(const std::vector<CHyperOb*>& selection) {
    // An empty selection always yields a new polyline; a non-empty one yields one only when
    // ChainLines accepts it, and null otherwise.
    if (!selection.empty() && !CPolyLineOb::ChainLines(selection)) return nullptr;
    return std::make_unique<CPolyLineOb>();
}

CClassOb* CMyView::SelectedClass() const {
    CHyperPage* p = page();
    if (!p) return nullptr;
    CClassOb* found = nullptr;
    for (const auto& ob : p->objects()) {
        const CObTracker* t = ob->GetTracker();
        if (!t || !t->IsSelected()) continue;
        auto* c = DynamicDowncast<CClassOb>(ob.get());
        if (!c) continue;
        // A tracker with none of the non-dominant selection bits is the dominant one and wins at
        // once; otherwise the first selected class box met is kept, e.g. with three selected and
        // none dominant, the first is returned.
        constexpr int kOtherBit = CObTracker::kSelectedOther & ~CObTracker::kSelectedDominant;
        if ((t->style & kOtherBit) == 0) return c;  // the dominant one
        if (!found) found = c;
    }
    return found;
}

bool CMyView::HasSelectedClass() const {
    CHyperPage* p = page();
    if (!p) return false;
    // Unlike SelectedClass, dominance is not checked: any selected class box ends the scan.
    for (const auto& ob : p->objects())
        if (const CObTracker* t = ob->GetTracker(); t && t->IsSelected() && DynamicDowncast<CClassOb>(ob.get()))
            return true;
    return false;
}

bool CMyView::EditClassDefinition(int kind) {
    CClassOb* ob = SelectedClass();
    CClassDefinition* definition = ob ? ob->Definition(kind) : nullptr;
    if (!definition) return false;
    // The dialog edits a copy, so a cancelled dialog leaves the definition untouched, and
    // unchanged text counts as no edit.
    std::string text = definition->text;
    CDefinitionDlg dialog(text, kind, this);
    if (dialog.exec() != QDialog::Accepted || text == definition->text) return false;
    // One "Property" step, as the property sheet files for the same edit.
    CEditScope scope(*this, EditKind::kProperty);
    scope.Changed();
    definition->text = text;
    // Lets the box take up the new text.
    ob->Update(1, 0);
    // doc_ may be null, in which case only the object changes.
    if (doc_) doc_->SetModifiedFlag(true);
    return true;
}

void InstallClassDefinitionDialog() {
    // With no view to hand, the dialog is parented on the active window and writes straight into
    // the caller's text; the result says whether the user accepted.
    CPropClass::editor() = [](std::string& text, int kind) {
        CDefinitionDlg dialog(text, kind, QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted;
    };
}
