// Copy, Cut, Paste, drops, the drag-out and Control-drag duplication of
// the edit view (offscreen): what the private block holds, where pasted
// objects go, their names and groups, the undo steps, damaged and
// oversized data, plain text and pictures from other programs.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "command/CommandIds.h"
#include "model/Archive.h"
#include "model/Connection.h"
#include "model/GroupInfo.h"
#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"
#include "model/LayerFmt.h"
#include "model/ObjectBlock.h"
#include "platform/ClipFormats.h"
#include "shapes/BitmapOb.h"
#include "shapes/LineOb.h"
#include "model/SnapList.h"
#include "shapes/ShapeClasses.h"
#include "support/BmpBuilder.h"
#include "support/EditViewSetup.h"
#include "support/PageObjects.h"
#include "support/TestSupport.h"
#include "support/ViewInput.h"
#include "uml/UmlClasses.h"
#include "view/HyperOleView.h"
#include "view/InlineEditor.h"
#include "view/UndoStep.h"
#include "view/interact/DragOut.h"
#include "view/interact/ZoomDrag.h"

namespace {

// The MIME type of the private object block that Copy writes and Paste and drops read.
const QString kObjects = QStringLiteral("application/x-vexelwork-objects");

// Keeps what a drag-out offers (the offscreen platform's drag does nothing).
class CClipView : public CHyperOleView {
public:
    // Takes ownership of the offered data and reports a copy, so the drag-out code finishes as if
    // a drop had copied. The test then inspects `dragged`.
    Qt::DropAction RunDrag(QMimeData* data) override {
        dragged.reset(data);
        return Qt::CopyAction;
    }
    // Stays null until a drag-out has run.
    std::unique_ptr<QMimeData> dragged;
};

// An object's record without what a paste gives afresh: its Code, its
// group numbers and the ends' attachments.
std::vector<uint8_t> Comparable(const CHyperOb& ob) {
    // Works on a clone, so the object on the page keeps its code, groups and attachments.
    std::unique_ptr<CHyperOb> c = ob.Clone();
    c->ResetConnections();
    c->SetCodeRaw("");
    // Every grouped object is given group 0 and ungrouped objects keep their negative id. So an
    // original in group 3 and its pasted copy in group 7 compare equal.
    if (c->groupId() >= 0) c->setGroupId(0);
    // The group record's own number and code are cleared as well, because a paste gives them
    // afresh.
    if (CGroupInfo* g = c->groupInfo()) {
        g->groupId = 0;
        g->code.clear();
    }
    return vxtest::RecordBytes(*c);
}

QByteArray Block(const std::vector<uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// Each test starts from an empty document in an edit view shown offscreen.
struct Clipboard : ::testing::Test {
    void SetUp() override {
        RegisterShapeClasses();
        RegisterUmlClasses();
        view = std::make_unique<CClipView>();
        vxtest::ShowEditView(*view, doc);
        // With grid snapping and the grid off, pasted and dropped rectangles land exactly where
        // the tests expect.
        page().gridFlags &= ~(CHyperPage::kSnapToGrid | CHyperPage::kShowGrid);
        // Clears anything left on the clipboard by earlier tests, so paste starts out disabled.
        QGuiApplication::clipboard()->clear();
    }
    CHyperPage& page() { return doc.mainPage(); }
    CHyperOb* Add(const CRect& r) { return vxtest::AddFrame(*view, r); }
    void Run(int id) { view->OnCmdMsg(id, nullptr); }
    bool Enabled(int id) { return vxtest::Enabled(*view, id); }
    // Goes through SelectionToTransfer, so the order is the one a copy would use.
    std::vector<CRect> SelectedRects() {
        std::vector<CRect> out;
        for (CHyperOb* ob : view->SelectionToTransfer()) out.push_back(ob->Rect());
        return out;
    }
    void PutOnClipboard(const QString& mime, const QByteArray& bytes) {
        // The clipboard takes ownership of the data object, so it is allocated with new and not
        // deleted here.
        auto* data = new QMimeData;
        data->setData(mime, bytes);
        QGuiApplication::clipboard()->setMimeData(data);
    }
    // Sends enter, move and drop of `data` at `p`; whether the drop was taken.
    bool Drop(QMimeData& data, QPoint p, Qt::KeyboardModifiers mods = {}, Qt::DropAction* action = nullptr) {
        QDragEnterEvent enter(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, mods);
        QCoreApplication::sendEvent(view->viewport(), &enter);
        // A refused enter means the view never sees the move or the drop, as with a real drag.
        if (!enter.isAccepted()) return false;
        QDragMoveEvent move(p, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, mods);
        QCoreApplication::sendEvent(view->viewport(), &move);
        QDropEvent drop(QPointF(p), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, mods);
        QCoreApplication::sendEvent(view->viewport(), &drop);
        // The drop action is reported only when the caller asks for it.
        if (action) *action = drop.dropAction();
        return drop.isAccepted();
    }

    // `doc` is declared before `view`, so the view is destroyed first, while its document still
    // exists.
    CMyDoc doc;
    std::unique_ptr<CClipView> view;
};

}  // namespace

TEST_F(Clipboard, EverySampleObjectSurvivesSelectAllCopyDeletePaste) {
    for (const char* name : {"shapes.vxw", "uml.vxw"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(doc.LoadFromFile(std::string(VX_SAMPLES_DIR) + "/" + name).status, LoadResult::kOk);
        view->SetDocument(&doc);
        view->OnInitialUpdate();
        // New objects go on the insertion layer: the samples' objects are there.
        const size_t n = page().Count();
        ASSERT_GT(n, 5u);
        // Connectors stay in front of the other objects: each kind keeps
        // its own order.
        const auto records = [this, n] {
            std::vector<std::vector<uint8_t>> list;
            for (bool connectors : {false, true})
                for (size_t i = n; i-- > 0;)
                    if (page().At(i)->IsConnector() == connectors) list.push_back(Comparable(*page().At(i)));
            return list;
        };
        const std::vector<std::vector<uint8_t>> before = records();
        Run(vx::cmd::kEditSelectAll);
        ASSERT_TRUE(Enabled(vx::cmd::kEditCopy));
        Run(vx::cmd::kEditCopy);
        // Clear empties the page, so every object afterwards comes from the paste.
        Run(vx::cmd::kEditClear);
        ASSERT_EQ(page().Count(), 0u);
        ASSERT_TRUE(Enabled(vx::cmd::kEditPaste));
        Run(vx::cmd::kEditPaste);
        ASSERT_EQ(page().Count(), n);
        // The whole paste is a single insert step, not one step per object.
        EXPECT_EQ(view->currentUndo()->action(), vx::undo::kInsert);
        const std::vector<std::vector<uint8_t>> after = records();
        // Equal records show that nothing but the code, groups and attachments changed in the
        // round trip.
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(after[i], before[i]) << "object " << i;
        EXPECT_EQ(view->selection().Count(), n);
        // The design saves and reads back whole.
        const std::string path = vxtest::TempDir() + "/" + name;
        ASSERT_EQ(doc.SaveToFile(path), "");
        // A separate document, so the reload does not depend on the state of the view.
        CMyDoc again;
        ASSERT_EQ(again.LoadFromFile(path).status, LoadResult::kOk);
        EXPECT_EQ(again.mainPage().Count(), n);
    }
}

TEST_F(Clipboard, CutIsOneDeleteStepAndPasteOneInsertStep) {
    Add(CRect(20, 20, 60, 60));
    Add(CRect(100, 20, 140, 60));
    view->SelectAll();
    Run(vx::cmd::kEditCut);
    EXPECT_EQ(page().Count(), 0u);
    // One step for both objects shows that Cut is a single delete step.
    EXPECT_EQ(view->undoCount(), 1u);
    EXPECT_EQ(view->currentUndo()->action(), vx::undo::kDelete);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(kObjects));
    Run(vx::cmd::kEditPaste);
    EXPECT_EQ(page().Count(), 2u);
    EXPECT_EQ(view->undoCount(), 2u);
    EXPECT_EQ(view->currentUndo()->action(), vx::undo::kInsert);
    // Back where they were cut from, selected.
    EXPECT_EQ(SelectedRects(), (std::vector<CRect>{CRect(20, 20, 60, 60), CRect(100, 20, 140, 60)}));
    view->Undo();
    EXPECT_EQ(page().Count(), 0u);
}

TEST_F(Clipboard, CopiesKeepTheirOrderAndFreshNamesAndAFurtherPasteMovesOn) {
    CHyperOb* a = Add(CRect(20, 20, 60, 60));
    CHyperOb* b = Add(CRect(40, 40, 80, 80));  // in front of a
    const std::string codeA = a->GetCode(), codeB = b->GetCode();
    view->SelectAll();
    Run(vx::cmd::kEditCopy);
    Run(vx::cmd::kEditPaste);
    ASSERT_EQ(page().Count(), 4u);
    // Back to front as copied, in front of the originals.
    EXPECT_EQ(page().At(0)->Rect(), CRect(40, 40, 80, 80));
    EXPECT_EQ(page().At(1)->Rect(), CRect(20, 20, 60, 60));
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NE(page().At(i)->GetCode(), codeA);
        EXPECT_NE(page().At(i)->GetCode(), codeB);
    }
    EXPECT_NE(page().At(0)->GetCode(), page().At(1)->GetCode());
    // The same block again does not cover the first copies.
    Run(vx::cmd::kEditPaste);
    ASSERT_EQ(page().Count(), 6u);
    EXPECT_EQ(SelectedRects(), (std::vector<CRect>{CRect(30, 30, 70, 70), CRect(50, 50, 90, 90)}));
    // A single object pasted is a single selection.
    view->SelectObject(a);
    Run(vx::cmd::kEditCopy);
    Run(vx::cmd::kEditPaste);
    EXPECT_EQ(view->selection().Count(), 1u);
    // One pasted object gives a single selection, not a multi-selection of one.
    EXPECT_FALSE(view->IsMultiSelection());
}

TEST_F(Clipboard, PastedGroupsBecomeNewGroupsEachTime) {
    CHyperOb* a = Add(CRect(20, 20, 60, 60));
    CHyperOb* b = Add(CRect(100, 20, 140, 60));
    view->DeselectAll(false);
    view->AddToSelection(a);
    view->AddToSelection(b);
    // Groups the two selected frames, so both carry the same non-negative group id.
    view->GroupSelection(true);
    const int original = a->groupId();
    ASSERT_GE(original, 0);
    Run(vx::cmd::kEditCopy);
    std::vector<int> ids;
    for (int round = 0; round < 2; ++round) {
        Run(vx::cmd::kEditPaste);
        const auto sel = view->GetSelection();
        ASSERT_EQ(sel.size(), 2u);
        const int id = sel[0]->groupId();
        EXPECT_EQ(sel[1]->groupId(), id);
        EXPECT_NE(id, original);
        // Only one member of each pasted group carries the group record, and its code is built
        // from the new number.
        int records = 0;
        for (CHyperOb* ob : sel)
            if (const CGroupInfo* g = ob->groupInfo()) {
                ++records;
                EXPECT_EQ(g->groupId, id);
                EXPECT_EQ(g->code, "Group" + std::to_string(id));
            }
        EXPECT_EQ(records, 1);
        ids.push_back(id);
    }
    // Each paste takes the next group number: two pastes give consecutive ids, for example 2 and
    // 3.
    EXPECT_EQ(ids[1], ids[0] + 1);
    // The original group keeps both members after the copies are made.
    EXPECT_EQ(page().GetGroupMembers(original).size(), 2u);
}

TEST_F(Clipboard, CopiedConnectorsKeepTheirGeometryAndLoseTheirAttachments) {
    ASSERT_EQ(doc.LoadFromFile(std::string(VX_SAMPLES_DIR) + "/shapes.vxw").status, LoadResult::kOk);
    view->SetDocument(&doc);
    view->OnInitialUpdate();
    // Every line or connector of the sample with an attached end.
    std::vector<std::string> attached;
    for (size_t i = 0; i < page().Count(); ++i)
        if (CConnection* c = page().At(i)->GetConnection())
            if (c->ends[0].IsAttached() || c->ends[1].IsAttached()) attached.push_back(page().At(i)->GetCode());
    ASSERT_FALSE(attached.empty());
    for (const std::string& code : attached) {
        SCOPED_TRACE(code);
        CHyperOb* ob = page().FindObjectByCode(code);
        view->SelectObject(ob);
        Run(vx::cmd::kEditCopy);
        const QByteArray bytes = QGuiApplication::clipboard()->mimeData()->data(kObjects);
        // The clipboard data has no mark in front, so the archive reads from its first byte.
        CArchive ar(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
        auto read = CObjectBlock::ReadAll(ar, CObjectBlock::kSelection);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->size(), 1u);
        CHyperOb& copy = *read->front();
        EXPECT_EQ(copy.Rect(), ob->Rect());
        EXPECT_FALSE(copy.GetConnection()->ends[0].IsAttached());
        EXPECT_FALSE(copy.GetConnection()->ends[1].IsAttached());
        // The original keeps its ends.
        EXPECT_TRUE(ob->GetConnection()->ends[0].IsAttached() || ob->GetConnection()->ends[1].IsAttached());
        // A Control-drag copy away from the objects hangs on nothing either.
        ASSERT_EQ(view->DuplicateObjects({ob}, CPoint(3, 37)), 1);
        CHyperOb* dup = view->GetSingleSelection();
        ASSERT_NE(dup, nullptr);
        EXPECT_FALSE(dup->GetConnection()->ends[0].IsAttached());
        EXPECT_FALSE(dup->GetConnection()->ends[1].IsAttached());
        view->Undo();
    }
}

TEST_F(Clipboard, DamagedBlocksPasteNothingAndSayWhy) {
    CHyperOb* a = Add(CRect(20, 20, 60, 60));
    view->SelectObject(a);
    Run(vx::cmd::kEditCopy);
    const QByteArray good = QGuiApplication::clipboard()->mimeData()->data(kObjects);
    // Blocks of other writers are padded: bytes after the objects are fine.
    PutOnClipboard(kObjects, good + QByteArray(4096 - good.size() % 4096, '\0'));
    Run(vx::cmd::kEditPaste);
    EXPECT_EQ(page().Count(), 2u);
    view->SelectObject(a);
    // The undo count and the selection of `a` are taken after the good paste. Each damaged paste
    // must leave both as they are.
    const size_t steps = view->undoCount();

    vxtest::Bytes twoOfOne;  // the second entry refers back to the first
    twoOfOne.w(2).raw(std::vector<uint8_t>(good.begin() + 2, good.end())).w(2);
    vxtest::Bytes hugeCount;
    // The good block with its two leading bytes replaced by 0xFFFF and nothing added.
    hugeCount.w(0xFFFF).raw(std::vector<uint8_t>(good.begin() + 2, good.end()));
    // The cases are half a good block, a single byte, the two blocks built above and a short
    // hand-made block.
    const std::vector<QByteArray> damaged = {
        good.left(good.size() / 2), QByteArray("\x01", 1), Block(twoOfOne.d), Block(hugeCount.d),
        QByteArray("\x01\x00\xFF\xFF\x01\x00\x05\x00" "CNone", 13),
    };
    for (const QByteArray& bytes : damaged) {
        PutOnClipboard(kObjects, bytes);
        // Paste stays enabled for damaged data: enabling looks at the format, and the bytes are
        // only judged when the paste runs.
        EXPECT_TRUE(Enabled(vx::cmd::kEditPaste));
        Run(vx::cmd::kEditPaste);
        EXPECT_EQ(page().Count(), 2u);
        EXPECT_EQ(view->undoCount(), steps);
        // A refused paste keeps the old selection instead of clearing it.
        EXPECT_EQ(view->GetSingleSelection(), a);
        EXPECT_TRUE(view->lastMessage().startsWith(QStringLiteral("Nothing was pasted"))) << view->lastMessage().toStdString();
    }
    // The object that would have two owners is named.
    PutOnClipboard(kObjects, Block(twoOfOne.d));
    Run(vx::cmd::kEditPaste);
    // The message names the object's position and says why it was refused.
    EXPECT_TRUE(view->lastMessage().contains(QStringLiteral("object 2 of 2"))) << view->lastMessage().toStdString();
    EXPECT_TRUE(view->lastMessage().contains(QStringLiteral("a second time"))) << view->lastMessage().toStdString();
}

TEST_F(Clipboard, MoreObjectsThanABlockCountsAreRefusedNotWrapped) {
    CHyperOb* a = Add(CRect(20, 20, 60, 60));
    // A copy of 65,536 objects would store a count of 0.
    const std::vector<CHyperOb*> many(65536, a);
    std::string why;
    // Refused before anything is written, and the reason states the limit with its thousands
    // separator.
    EXPECT_FALSE(view->SerializeSelection(many, &why));
    EXPECT_NE(why.find("65,535"), std::string::npos);
    QMimeData source;
    EXPECT_FALSE(view->FillSelectionSource(source, &many));
    // A failed fill leaves the data object with no formats, so a drag never offers part of a
    // selection.
    EXPECT_TRUE(source.formats().isEmpty());
    EXPECT_FALSE(view->lastMessage().isEmpty());
    // A paste that would take the page past 65,535 objects is refused.
    view->SelectObject(a);
    Run(vx::cmd::kEditCopy);
    // The frame plus 65,534 blank objects makes 65,535; the one-object paste would make 65,536.
    for (int i = 0; i < 65534; ++i) page().Insert(std::make_unique<CHyperOb>());
    ASSERT_EQ(page().Count(), 65535u);
    Run(vx::cmd::kEditPaste);
    EXPECT_EQ(page().Count(), 65535u);
    EXPECT_TRUE(view->lastMessage().contains(QStringLiteral("65,535")));
}

TEST_F(Clipboard, EnablingFollowsTheModeTheSelectionAndTheInsertionLayer) {
    EXPECT_FALSE(Enabled(vx::cmd::kEditCopy));
    EXPECT_FALSE(Enabled(vx::cmd::kEditCut));
    EXPECT_FALSE(Enabled(vx::cmd::kEditPaste));
    CHyperOb* a = Add(CRect(20, 20, 60, 60));
    view->SelectObject(a);
    EXPECT_TRUE(Enabled(vx::cmd::kEditCopy));
    EXPECT_TRUE(Enabled(vx::cmd::kEditCut));
    Run(vx::cmd::kEditCopy);
    EXPECT_TRUE(Enabled(vx::cmd::kEditPaste));
    CLayerFmt* layers = page().layers();
    ASSERT_NE(layers, nullptr);
    // A page without layers gets a default one, so the insertion layer (found with -1) exists.
    if (layers->empty()) layers->AddDefaultLayer();
    CLayer* insertion = layers->FindLayer(-1);
    ASSERT_NE(insertion, nullptr);
    // A locked insertion layer disables Paste even though the clipboard holds a block.
    insertion->locked = 1;
    EXPECT_FALSE(Enabled(vx::cmd::kEditPaste));
    // The command is run directly, bypassing the disabled menu item; the page still holds one
    // object.
    Run(vx::cmd::kEditPaste);  // the handler checks again
    EXPECT_EQ(page().Count(), 1u);
    insertion->locked = 0;
    // A hidden insertion layer also disables Paste.
    insertion->visible = 0;
    EXPECT_FALSE(Enabled(vx::cmd::kEditPaste));
    insertion->visible = 1;
    // Outside edit mode, Copy and Paste are both off whatever the selection or clipboard holds.
    page().editMode = false;
    EXPECT_FALSE(Enabled(vx::cmd::kEditCopy));
    EXPECT_FALSE(Enabled(vx::cmd::kEditPaste));
    page().editMode = true;
    // Text of another program can be pasted.
    QGuiApplication::clipboard()->setText(QStringLiteral("plain"));
    EXPECT_TRUE(Enabled(vx::cmd::kEditPaste));
}

TEST_F(Clipboard, TextAndPicturesFromOtherProgramsBecomeObjects) {
    // Non-ASCII text comes back unchanged as the new object's text.
    QGuiApplication::clipboard()->setText(QStringLiteral("Grüße!"));
    Run(vx::cmd::kEditPaste);
    ASSERT_EQ(page().Count(), 1u);
    std::string text;
    ASSERT_TRUE(page().At(0)->GetText(text));
    EXPECT_EQ(text, "Grüße!");
    EXPECT_EQ(view->currentUndo()->action(), vx::undo::kInsert);

    // A picture (PNG), and a packed bitmap with colour masks.
    QImage red(6, 4, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    PutOnClipboard(QStringLiteral("image/png"), png);
    Run(vx::cmd::kEditPaste);
    ASSERT_EQ(page().Count(), 2u);
    auto* bitmap = dynamic_cast<CBitmapOb*>(view->GetSingleSelection());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->imageValue().kind(), CImageValue::kPasted);
    EXPECT_EQ(bitmap->imageValue().image().size(), QSize(6, 4));

    vxtest::BmpFields fields;
    fields.bitCount = 32;
    fields.compression = 3;
    fields.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    fields.pixels = {0xFF, 0x00, 0x00, 0, 0xFF, 0x00, 0x00, 0, 0xFF, 0x00, 0x00, 0, 0xFF, 0x00, 0x00, 0};
    const std::vector<uint8_t> file = vxtest::BuildBmp(fields);
    // Drops the 14-byte file header, leaving the packed form that the clipboard carries.
    PutOnClipboard(QStringLiteral("image/bmp"), Block(std::vector<uint8_t>(file.begin() + 14, file.end())));
    Run(vx::cmd::kEditPaste);
    ASSERT_EQ(page().Count(), 3u);
    bitmap = dynamic_cast<CBitmapOb*>(view->GetSingleSelection());
    ASSERT_NE(bitmap, nullptr);
    // The first pixel's bytes FF 00 00 00 read as 0x000000FF; the red mask gives 0 and the blue
    // mask gives 255, so the pixel is pure blue.
    EXPECT_EQ(bitmap->imageValue().image().pixel(0, 0) & 0xFFFFFF, 0x0000FFu);

    // A bitmap whose header claims rows it does not hold pastes nothing.
    fields.pixels.resize(6);
    const std::vector<uint8_t> lying = vxtest::BuildBmp(fields);
    PutOnClipboard(QStringLiteral("image/bmp"), Block(std::vector<uint8_t>(lying.begin() + 14, lying.end())));
    Run(vx::cmd::kEditPaste);
    EXPECT_EQ(page().Count(), 3u);
    // The page keeps three objects, and the message says the picture was refused.
    EXPECT_TRUE(view->lastMessage().startsWith(QStringLiteral("The picture was not pasted")));
}

TEST_F(Clipboard, CopyOffersThePictureDrawnAsPrinted) {
    CHyperOb* a = Add(CRect(20, 20, 60, 50));
    view->SelectObject(a);
    Run(vx::cmd::kEditCopy);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->formats().contains(QStringLiteral("image/png")));
    ASSERT_TRUE(data->hasFormat(QStringLiteral("image/svg+xml")));
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(data->data(QStringLiteral("image/png")), "PNG"));
    // The frame covers 20..60 by 20..50, and both edges are drawn: 40 + 1 by 30 + 1 pixels.
    EXPECT_EQ(picture.size(), QSize(41, 31));
    // The fill inside, white paper outside the frame; no handles at the
    // corners of the selected frame.
    EXPECT_EQ(picture.pixel(20, 15) & 0xFFFFFF, 0xC8C8C8u);
    EXPECT_EQ(picture.pixel(40, 30) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(picture.pixel(1, 1) & 0xFFFFFF, 0xC8C8C8u);
}

TEST_F(Clipboard, ControlDragDuplicatesWithoutTouchingTheClipboard) {
    Add(CRect(20, 20, 60, 60));
    QGuiApplication::clipboard()->setText(QStringLiteral("keep me"));
    // A Control-drag of 100 pixels downwards moves the copy from (20, 20, 60, 60) to (20, 120, 60,
    // 160) as one undo step.
    vxtest::Drag(*view, {30, 30}, {30, 130}, Qt::ControlModifier);
    ASSERT_EQ(page().Count(), 2u);
    EXPECT_EQ(view->GetSingleSelection()->Rect(), CRect(20, 120, 60, 160));
    EXPECT_EQ(view->undoCount(), 1u);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("keep me"));
    // The clipboard still holds only the text; the duplication never wrote the private block.
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(kObjects));
    // A multi-selection: the copy of the dominant object leads.
    view->SelectAll();
    CHyperOb* lead = view->GetDominant();
    const CRect leadRect = lead->Rect();
    vxtest::Drag(*view, {30, 30}, {230, 30}, Qt::ControlModifier);
    ASSERT_EQ(page().Count(), 4u);
    CRect expected = leadRect;
    expected.OffsetRect(200, 0);
    // The dominant object's copy becomes the dominant object, offset by the drag's 200 pixels.
    EXPECT_EQ(view->GetDominant()->Rect(), expected);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("keep me"));
}

TEST_F(Clipboard, DropsPlaceDesignDataAndReportWhatTheyDid) {
    CHyperOb* a = Add(CRect(20, 20, 60, 60));
    view->SelectObject(a);
    QMimeData data;
    // With no list given, the current selection fills the data.
    ASSERT_TRUE(view->FillSelectionSource(data));
    Qt::DropAction action = Qt::IgnoreAction;
    // Centred on the drop point; Control copies, else it is a move.
    EXPECT_TRUE(Drop(data, {200, 150}, Qt::ControlModifier, &action));
    EXPECT_EQ(action, Qt::CopyAction);
    ASSERT_EQ(page().Count(), 2u);
    // The 40 × 40 frame is centred on (200, 150), so it spans (180, 130, 220, 170).
    EXPECT_EQ(view->GetSingleSelection()->Rect(), CRect(180, 130, 220, 170));
    EXPECT_EQ(view->currentUndo()->action(), vx::undo::kInsert);
    EXPECT_TRUE(Drop(data, {300, 150}, {}, &action));
    EXPECT_EQ(action, Qt::MoveAction);
    // A move is reported but the view still places a third object; removing the originals is left
    // to the source.
    EXPECT_EQ(page().Count(), 3u);

    // A drop that places nothing fails, so a moving source keeps its data.
    QMimeData damaged;
    damaged.setData(kObjects, QByteArray("\x02\x00\xFF", 3));
    // The drop is refused, so a move source does not delete what was never placed.
    EXPECT_FALSE(Drop(damaged, {100, 100}));
    EXPECT_EQ(page().Count(), 3u);

    // A design file from a file manager is the main window's to open.
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/plan.vxw"))});
    file.setText(QStringLiteral("/tmp/plan.vxw"));
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &file, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view->viewport(), &enter);
    // A local design file is refused at enter, leaving it for the main window to open.
    EXPECT_FALSE(enter.isAccepted());

    // Outside edit mode nothing is taken.
    page().editMode = false;
    EXPECT_FALSE(Drop(data, {100, 100}));
    page().editMode = true;
}

TEST_F(Clipboard, ToolRequestsCreateTheirObjectOnAnOpenInsertionLayer) {
    QMimeData request;
    // "!" followed by a tool's number asks the view to create that tool's object at the drop
    // point.
    request.setText(QStringLiteral("!%1").arg(vx::tool::kText));
    EXPECT_TRUE(Drop(request, {200, 150}));
    ASSERT_EQ(page().Count(), 1u);
    // A centre x between 200 and 209 shows the new text object is centred on the drop point.
    EXPECT_EQ(page().At(0)->Rect().CenterPoint().x / 10, 20);
    EXPECT_EQ(view->CurrentTool(), vx::tool::kText);
    // Returns to the select tool, so the following drops are not taken by the text tool.
    view->tools().ReturnToSelect();
    // "!" alone, a zero id and an unknown id are plain text.
    for (const char* text : {"!", "!0", "!12345"}) {
        QMimeData plain;
        plain.setText(QString::fromLatin1(text));
        const size_t before = page().Count();
        EXPECT_TRUE(Drop(plain, {100, 100}));
        ASSERT_EQ(page().Count(), before + 1);
        std::string got;
        ASSERT_TRUE(view->GetSingleSelection()->GetText(got));
        EXPECT_EQ(got, text);
    }
    // A bitmap is made after the drop has returned (it may ask for its
    // picture in a dialog).
    QMimeData bitmap;
    bitmap.setText(QStringLiteral("!%1").arg(vx::tool::kBitmap));
    const size_t before = page().Count();
    Drop(bitmap, {150, 150});
    EXPECT_EQ(page().Count(), before);
    // The object appears only once the event loop runs after the drop, so the test waits for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return page().Count() == before + 1; }));
    // Nothing lands on a locked insertion layer.
    CLayerFmt* layers = page().layers();
    if (layers->empty()) layers->AddDefaultLayer();
    layers->FindLayer(-1)->locked = 1;
    // With the insertion layer locked, the same text-tool request that worked above is refused and
    // adds nothing.
    EXPECT_FALSE(Drop(request, {200, 150}));
    EXPECT_EQ(page().Count(), before + 1);
}

TEST_F(Clipboard, AltDragOutCopiesTheSelectionAndWithoutOneZooms) {
    CHyperOb* a = Add(CRect(20, 20, 60, 60));
    // Alt-press on an empty spot with nothing selected starts a zoom drag; the release ends it.
    vxtest::Press(*view, {150, 150}, Qt::AltModifier);
    EXPECT_NE(dynamic_cast<vx::interact::CZoomDrag*>(view->activeInteraction()), nullptr);
    vxtest::Release(*view, {150, 150}, Qt::AltModifier);
    view->SelectObject(a);
    const auto steps = view->undoCount();
    // With a selection, the same Alt-drag offers the selection as data. The frame is neither moved
    // nor copied, and no undo step is added.
    vxtest::Drag(*view, {200, 200}, {260, 200}, Qt::AltModifier);
    ASSERT_NE(view->dragged, nullptr);
    EXPECT_TRUE(view->dragged->hasFormat(kObjects));
    EXPECT_TRUE(view->dragged->formats().contains(QStringLiteral("image/png")));
    EXPECT_EQ(view->GetSingleSelection(), a);
    EXPECT_EQ(a->Rect(), CRect(20, 20, 60, 60));
    EXPECT_EQ(page().Count(), 1u);
    EXPECT_EQ(view->undoCount(), steps);
}


TEST_F(Clipboard, WithCentreSnappingAPasteIsCentredInTheWindowOnTheGrid) {
    page().gridFlags |= CHyperPage::kShowGrid | CHyperPage::kSnapToGrid | CHyperPage::kSnapToCentre;
    page().gridSpacing = CSize(10, 10);
    // Three cells wide: the centre half a cell off the grid lines; two
    // cells wide: on a grid line.
    for (const auto& [width, remainder] : {std::pair{30, 5}, std::pair{20, 0}}) {
        SCOPED_TRACE(width);
        CHyperOb* a = Add(CRect(20, 20, 20 + width, 40));
        view->SelectObject(a);
        Run(vx::cmd::kEditCopy);
        Run(vx::cmd::kEditPaste);
        CHyperOb* copy = view->GetSingleSelection();
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy, a);
        const CPoint c = copy->Rect().CenterPoint();
        EXPECT_EQ(c.x % 10, remainder);
        // Within one grid cell of (200, 150).
        EXPECT_LE(std::abs(c.x - 200), 10);
        EXPECT_LE(std::abs(c.y - 150), 10);
        EXPECT_EQ(copy->Rect().Width(), width);
    }
    // A grid spacing of 0 read from a file counts as 1 (no division by 0).
    page().gridSpacing = CSize(0, 0);
    Run(vx::cmd::kEditPaste);
    // Two frames and two copies from the loop, plus this paste, make five objects.
    EXPECT_EQ(page().Count(), 5u);
}

TEST_F(Clipboard, WhileTheInPlaceEditorIsOpenTheCommandsActOnItsText) {
    QGuiApplication::clipboard()->setText(QStringLiteral("Note"));
    Run(vx::cmd::kEditPaste);
    CHyperOb* text = view->GetSingleSelection();
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(view->OpenInlineEditor(text));
    // With the editor open and the clipboard empty, Paste is off; Copy is off because no text is
    // selected in the editor.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(Enabled(vx::cmd::kEditPaste));
    EXPECT_FALSE(Enabled(vx::cmd::kEditCopy));  // no text selected in the editor
    QGuiApplication::clipboard()->setText(QStringLiteral(" more"));
    EXPECT_TRUE(Enabled(vx::cmd::kEditPaste));
    Run(vx::cmd::kEditPaste);
    // The paste goes into the editor's text; no new object is made.
    EXPECT_EQ(page().Count(), 1u);
    EXPECT_TRUE(view->inlineEditor()->text().contains(QStringLiteral("more")));
}

TEST_F(Clipboard, ADroppedLineTakesTheMarkedSnapPointWithItsSecondEnd) {
    // A bitmap has snap points at its edges' midpoints.
    auto bitmap = std::make_unique<CBitmapOb>();
    // The bitmap is attached to the page before its rectangle is set, then added without snapping.
    bitmap->AttachToView(view->page(), nullptr, true);
    bitmap->SetRect(CRect(100, 100, 180, 160));
    CHyperOb* target = view->AddObject(std::move(bitmap), false, true);
    ASSERT_NE(target, nullptr);
    CSnapList* snaps = target->GetSnapList(false);
    ASSERT_TRUE(snaps && snaps->Count() > 0);
    // The page position of the bitmap's first snap point; the drop should land the line's end
    // there.
    const CPoint point = snaps->Position(*snaps->set().point(0));
    auto owned = std::make_unique<CLineOb>();
    owned->AttachToView(view->page(), nullptr, true);
    owned->SetRect(CRect(250, 40, 330, 90));
    CHyperOb* line = view->AddObject(std::move(owned), false, true);
    ASSERT_NE(line, nullptr);
    QMimeData data;
    const std::vector<CHyperOb*> list{line};
    ASSERT_TRUE(view->FillSelectionSource(data, &list));
    // Turns snap points on, which the view must show before a drag can snap.
    view->OnCmdMsg(vx::cmd::kViewSnapPoints, nullptr);
    ASSERT_TRUE(view->m_bShowSnapPoints);
    // Near the point: the marker shows it, and the drop puts end 1 there.
    const QPoint near(point.x + 2, point.y + 1);
    QDragEnterEvent enter(near, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view->viewport(), &enter);
    EXPECT_TRUE(view->dragSnaps());
    QDragMoveEvent move(near, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view->viewport(), &move);
    ASSERT_TRUE(view->snapMarkerShown());
    EXPECT_EQ(view->snapMarker(), point);
    QDropEvent drop(QPointF(near), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(view->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The marker is cleared once the drop is done.
    EXPECT_FALSE(view->snapMarkerShown());
    CHyperOb* copy = view->GetSingleSelection();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, line);
    CPoint e0, e1;
    ASSERT_TRUE(copy->GetConnection()->GetEnds(e0, e1));
    EXPECT_EQ(e1, point);
    // Same size as the original line, so the copy was moved as a whole to put end 1 on the point,
    // not stretched to it.
    EXPECT_EQ(copy->Rect().Size(), line->Rect().Size());
}
