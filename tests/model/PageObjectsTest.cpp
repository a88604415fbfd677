// The page object and the frame object: defaults, automation, copies and
// applying the frame to its window; the custom colours of a page.
#include <gtest/gtest.h>

#include <tuple>

#include "model/Archive.h"
#include "model/HyperFrameOb.h"
#include "model/HyperPage.h"
#include "model/LayerFmt.h"
#include "support/TestSupport.h"

using vx::Variant;

namespace {

// Records every call the frame makes on its window instead of acting on a real one. NonClientSize
// 8 by 30 is what the frame must add to a client size before calling Resize. style starts with
// four bits set, so tests can see which bits a write leaves alone.
class FakeWindow : public CFrameWindowLink {
public:
    bool maximized = false;
    uint32_t style = 0x00020000 | 0x00010000 | 0x00040000 | 0x10000000;
    uint32_t exStyle = 0;
    int width = 0, height = 0, resizes = 0;
    std::string title;
    bool IsMaximized() const override { return maximized; }
    uint32_t Style() const override { return style; }
    uint32_t ExStyle() const override { return exStyle; }
    void SetStyle(uint32_t s) override { style = s; }
    void SetExStyle(uint32_t s) override { exStyle = s; }
    CSize NonClientSize() const override { return CSize(8, 30); }
    void Resize(int w, int h) override {
        width = w;
        height = h;
        ++resizes;
    }
    void SetTitle(const std::string& t) override { title = t; }
    bool MainWindowUp() const override { return true; }
    // Counts each property write the frame reports to its window.
    void OnFramePropertiesChanged() override { ++propertyWrites; }
    int propertyWrites = 0;
};

}  // namespace

TEST(PageObject, Defaults) {
    CHyperPage page;
    CHyperViewOb* v = page.pageObject();
    EXPECT_EQ(v->scrollWidth, 650);
    EXPECT_EQ(v->scrollHeight, 800);
    EXPECT_EQ(v->scrollBars, 1);
    EXPECT_DOUBLE_EQ(v->printScale, 1.0);
    EXPECT_EQ(v->GetColor(), vx::GetSysColor(vx::SysColor::Window));
    EXPECT_EQ(v->GetCode(), "TheView");
    ASSERT_EQ(page.layers()->size(), 1u);
    EXPECT_EQ(page.layers()->layer(0)->name, "Default");
    // A colour of -1 stands for the system button-face colour rather than a literal value.
    v->SetProperty("Color", Variant(-1));
    EXPECT_EQ(v->GetColor(), vx::GetSysColor(vx::SysColor::ButtonFace));
    // A print scale of 0 is not used as given; the effective scale falls back to 1.0.
    v->printScale = 0.0;
    EXPECT_DOUBLE_EQ(v->EffectivePrintScale(), 1.0);
}

TEST(PageObject, LayerPropertyByName) {
    CHyperPage page;
    CHyperViewOb* v = page.pageObject();
    const Variant name[] = {Variant("Default")};
    EXPECT_TRUE(v->GetProperty("Layer", name).ToBool());
    // Writing 0x8000 hides the named layer, as reading it back shows.
    v->SetProperty("Layer", Variant(0x8000), name);
    EXPECT_FALSE(v->GetProperty("Layer", name).ToBool());
    const Variant missing[] = {Variant("Nope")};
    EXPECT_FALSE(v->GetProperty("Layer", missing).ToBool());
    // A name that is no layer changes nothing and makes no layer.
    ASSERT_EQ(page.layers()->size(), 1u);
    const CLayer& layer = *page.layers()->layer(0);
    const std::tuple before(layer.name, layer.visible, layer.locked);
    // After this write to an unknown name, Default, hidden above, still reads false.
    v->SetProperty("Layer", Variant(1), missing);
    ASSERT_EQ(page.layers()->size(), 1u);
    EXPECT_EQ(page.layers()->FindLayerByName("Nope"), nullptr);
    EXPECT_EQ(std::tuple(layer.name, layer.visible, layer.locked), before);
    EXPECT_FALSE(v->GetProperty("Layer", name).ToBool());
    EXPECT_FALSE(v->GetProperty("Layer", missing).ToBool());
}

TEST(PageObject, FormFindSkipsPagesInEditMode) {
    CHyperPage editing, running;
    editing.pageObject()->formCode = "Orders";
    running.pageObject()->formCode = "Orders";
    running.editMode = false;
    // "ORDERS" finds the page coded "Orders", so the match ignores case. The editing page, left in
    // its default mode, is passed over in favour of the running one.
    const Variant arg[] = {Variant("ORDERS")};
    EXPECT_EQ(editing.pageObject()->Invoke("FormFind", arg).ToObject(), running.pageObject());
    EXPECT_TRUE(editing.pageObject()->Invoke("IsFormOpen", arg).ToBool());
    const Variant none[] = {Variant("Invoices")};
    EXPECT_EQ(editing.pageObject()->Invoke("FormFind", none).ToObject(), nullptr);
}

TEST(PageObject, CopyAndClone) {
    CHyperPage page;
    CHyperViewOb* v = page.pageObject();
    v->formCode = "F";
    v->GetLayers()->AddLayer("Extra");
    // Clone gives the copy its own layer list holding both layers, not a pointer to the
    // original's.
    auto copy = v->Clone();
    EXPECT_EQ(copy->formCode, "F");
    EXPECT_EQ(copy->layers()->size(), 2u);
    EXPECT_NE(copy->layers(), v->layers());
}

TEST(FrameObject, StyleFieldsApplyOnlyTheirOwnBits) {
    CHyperFrameOb frame;
    FakeWindow w;
    frame.SetWindow(&w);
    EXPECT_EQ(frame.GetCode(), "TheFrame");
    EXPECT_EQ(frame.title, "Vexelwork");
    // Only the field's own bit is taken from the value. 0xFFFDFFFF has that bit clear, so the bit
    // is cleared, and the window's other style bits keep their state.
    frame.SetProperty("MinimizeBox", Variant(int32_t(0xFFFDFFFF)));
    EXPECT_EQ(w.style & 0x00020000, 0u);
    EXPECT_NE(w.style & 0x10000000, 0u);  // other bits untouched
    frame.SetProperty("MinimizeBox", Variant(int32_t(0x00020000)));
    EXPECT_NE(w.style & 0x00020000, 0u);
    frame.SetProperty("WhatsThisHelp", Variant(int32_t(0x400)));
    EXPECT_EQ(w.exStyle, 0x400u);
}

TEST(FrameObject, ClientSizeAndMaximisedWindows) {
    CHyperFrameOb frame;
    FakeWindow w;
    frame.SetWindow(&w);
    // Width and Height set the client size. The window is resized to 400+8 = 408 by 300+30 = 330
    // using NonClientSize.
    frame.SetProperty("Width", Variant(400));
    EXPECT_EQ(w.width, 408);
    frame.SetProperty("Height", Variant(300));
    EXPECT_EQ(w.height, 330);
    // The border style changes the frame's look, not its thickness: the
    // client keeps its size, and a thin window opened again and again
    // keeps it too.
    frame.SetProperty("BorderStyle", Variant(0));
    EXPECT_EQ(w.width, 408);
    EXPECT_EQ(w.height, 330);
    frame.SetProperty("BorderStyle", Variant(0x00040000));
    EXPECT_EQ(w.width, 408);
    // The style is reset before each pass. Applying the frame again and again keeps the client at
    // 400 by 300, so the non-client size is never added twice.
    for (int i = 0; i < 3; ++i) {
        w.style = 0x00020000 | 0x00010000 | 0x00040000;
        frame.borderStyle = 0;
        frame.ApplyToWindow(CHyperFrameOb::kNoActivate);
        EXPECT_EQ(w.width - 8, 400);
        EXPECT_EQ(w.height - 30, 300);
    }
    // While the window is maximised, a new width is kept on the frame but does not resize the
    // window.
    w.maximized = true;
    const int before = w.resizes;
    frame.SetProperty("Width", Variant(500));
    EXPECT_EQ(w.resizes, before);
    EXPECT_EQ(frame.width, 500);
    EXPECT_EQ(w.title, "Vexelwork");
}

TEST(FrameObject, WritesReachTheWindowAndOnlySizesCountAsSizeEdits) {
    CHyperFrameOb frame;
    FakeWindow w;
    frame.SetWindow(&w);
    frame.SetProperty("Title", Variant(std::string("Inventory")));
    frame.SetProperty("MaximizeBox", Variant(int32_t(0xFFFEFFFF)));
    // Each write reaches the window, while sizeSets counts only the Width and Height writes.
    EXPECT_EQ(w.propertyWrites, 2);
    EXPECT_EQ(frame.sizeSets(), 0u);
    frame.SetProperty("Width", Variant(320));
    frame.SetProperty("Height", Variant(240));
    EXPECT_EQ(w.propertyWrites, 4);
    EXPECT_EQ(frame.sizeSets(), 2u);
    // Copies carry the count (undo steps compare it); files do not.
    EXPECT_EQ(frame.Clone()->sizeSets(), 2u);
    CArchive out;
    out.WriteObject(&frame);
    CArchive in(out.TakeBuffer());
    EXPECT_EQ(in.ReadOwned<CHyperFrameOb>()->sizeSets(), 0u);
}

// A fresh page holds only zero custom colours.
TEST(Page, CustomColoursAreZeroUnlessTheRecordHoldsThem) {
    CHyperPage fresh;
    for (COLORREF c : fresh.customColors) EXPECT_EQ(c, 0);
    // An untagged page record holds no colours: what the page had goes.
    CHyperPage page;
    page.customColors.fill(0x123456);
    vxtest::Bytes b;
    b.s("").dw(6).w(0).dw(0x000A000A).w(0).dw(0).w(0);
    CArchive ar(std::span<const uint8_t>(b.d));
    // wasCut false shows this short untagged record was read to its end, and the grid spacing
    // comes from it. Reading it also overwrites the colours set before with zeros.
    page.Serialize(ar);
    EXPECT_FALSE(page.wasCut());
    EXPECT_EQ(page.gridSpacing, CSize(10, 10));
    for (COLORREF c : page.customColors) EXPECT_EQ(c, 0);
}
