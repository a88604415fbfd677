// Undo steps share the copies of objects that did not change: a step copies
// only the changed objects, and applying a step keeps the page's objects
// that are still exactly the step's. Whatever was shared, every step gives
// back its state byte for byte, in any order.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "model/Connection.h"
#include "model/HyperOleDoc.h"
#include "model/HyperPage.h"
#include "model/SnapList.h"
#include "shapes/LineOb.h"
#include "shapes/RectOb.h"
#include "shapes/ShapeClasses.h"
#include "support/PageObjects.h"
#include "support/SnapTestOb.h"
#include "uml/UmlClasses.h"
#include "view/UndoStep.h"

namespace {

struct UndoSharing : ::testing::Test {
    void SetUp() override {
        RegisterShapeClasses();
        RegisterUmlClasses();
    }
    CHyperPage& page() { return doc.mainPage(); }
    std::unique_ptr<CUndoStep> Snapshot(std::vector<int> selection = {}) {
        return std::make_unique<CUndoStep>(page(), &doc, selection, vx::undo::kProperty);
    }
    std::vector<CHyperOb*> Objects() {
        std::vector<CHyperOb*> out;
        for (size_t i = 0; i < page().Count(); ++i) out.push_back(page().At(i));
        return out;
    }
    CMyDoc doc;
};

void Move(CHyperOb* ob, int dx, int dy) {
    CRect r = ob->Rect();
    r.OffsetRect(dx, dy);
    ob->SetRect(r);
    ob->Update(1, 0);
}

TEST_F(UndoSharing, AStepCopiesOnlyWhatChangedAndAnUndoRemakesOnlyThat) {
    for (int i = 0; i < 20; ++i)
        vxtest::AddOb<CRectOb>(page(), "Frame" + std::to_string(i + 1), CRect(30 * i, 10, 30 * i + 20, 30));
    const auto before = Snapshot();
    const std::vector<CHyperOb*> obs = Objects();
    std::vector<const CHyperOb*> copies;
    for (CHyperOb* ob : obs) copies.push_back(ob->undoCopy().get());
    const std::vector<uint8_t> original = doc.SaveToBytes();

    Move(obs[3], 5, 7);
    EXPECT_EQ(obs[3]->undoCopy(), nullptr);
    const auto after = Snapshot();
    for (size_t i = 0; i < obs.size(); ++i) {
        const bool shared = obs[i]->undoCopy().get() == copies[i];
        EXPECT_EQ(shared, i != 3) << i;
    }

    // Undo: the moved object is made from the step, the others stay.
    std::vector<int> sel;
    size_t made = 0;
    ASSERT_TRUE(before->Apply(page(), &doc, sel, &made));
    EXPECT_EQ(made, 1u);
    EXPECT_EQ(doc.SaveToBytes(), original);
    for (size_t i = 0; i < obs.size(); ++i) {
        if (i != 3) {
            EXPECT_EQ(page().At(i), obs[i]) << i;
        }
    }
    EXPECT_NE(page().At(3), obs[3]);
    // The restored object holds the copy it was made from: a step taken now
    // copies nothing.
    EXPECT_EQ(page().At(3)->undoCopy().get(), copies[3]);
    ASSERT_TRUE(after->Apply(page(), &doc, sel, &made));
    EXPECT_EQ(made, 1u);
    EXPECT_EQ(page().At(3)->Rect().left, 3 * 30 + 5);

    // Objects removed, added and reordered since: the others are found by
    // their copies, wherever they stand now.
    CHyperOb* kept = page().At(10);
    page().Remove(page().At(0));
    vxtest::AddOb<CRectOb>(page(), "New", 0)->SetRect(CRect(0, 100, 20, 120));
    page().MoveTo(page().At(5), 15);
    ASSERT_TRUE(before->Apply(page(), &doc, sel, &made));
    EXPECT_EQ(made, 2u);  // the removed one and the moved one
    EXPECT_EQ(doc.SaveToBytes(), original);
    EXPECT_EQ(page().At(10), kept);
    EXPECT_EQ(page().FindObjectByCode("New"), nullptr);
    EXPECT_EQ(page().FindObjectByCode("Frame1"), page().At(0));
}

TEST_F(UndoSharing, AttachingALineEndDropsTheTargetsCopy) {
    CSnapTestOb::Register();
    auto* frame = vxtest::AddOb<CSnapTestOb>(page(), "Frame1", CRect(100, 100, 200, 160));
    frame->snaps.Rebuild(1);
    frame->Update(1, 0);
    CLineOb* line = vxtest::AddOb<CLineOb>(page(), "Line1", CRect(10, 10, 60, 60));
    line->Update(1, 0);
    const auto before = Snapshot();
    const std::vector<uint8_t> original = doc.SaveToBytes();
    ASSERT_NE(frame->undoCopy(), nullptr);
    // The snap point's count is stored with the frame, which did not move.
    CPoint end = frame->snaps.Position(*frame->snaps.set().point(0));
    ASSERT_TRUE(line->GetConnection()->SnapEnd(1, end, false, CSnapList::kSnapTolerance));
    EXPECT_EQ(frame->undoCopy(), nullptr);
    EXPECT_EQ(line->undoCopy(), nullptr);
    const std::vector<uint8_t> attached = doc.SaveToBytes();
    ASSERT_NE(attached, original);
    const auto after = Snapshot();
    std::vector<int> sel;
    ASSERT_TRUE(before->Apply(page(), &doc, sel));
    EXPECT_EQ(doc.SaveToBytes(), original);
    ASSERT_TRUE(after->Apply(page(), &doc, sel));
    EXPECT_EQ(doc.SaveToBytes(), attached);
}

// Seeded edits on the sample designs (moves that drag attached lines along,
// renames, layers, groups, removals, copies, z-order), a step after each;
// then the steps applied in a random order, each giving its bytes.
TEST_F(UndoSharing, StepsAppliedInAnyOrderGiveTheirStatesByteForByte) {
    for (const char* name : {"shapes", "uml", "welcome", "text"}) {
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(std::string(name) + " seed " + std::to_string(seed));
            ASSERT_EQ(doc.LoadFromFile(std::string(VX_SAMPLES_DIR) + "/" + name + ".vxw").status, LoadResult::kOk);
            std::mt19937 rng(seed);
            auto pick = [&rng](size_t n) { return size_t(rng() % uint32_t(n)); };
            std::vector<std::unique_ptr<CUndoStep>> steps;
            std::vector<std::vector<uint8_t>> states;
            for (int e = 0; e < 12; ++e) {
                steps.push_back(Snapshot());
                states.push_back(doc.SaveToBytes());
                if (page().Count() == 0) break;
                CHyperOb* ob = page().At(pick(page().Count()));
                switch (pick(7)) {
                    case 0: Move(ob, int(pick(41)) - 20, int(pick(41)) - 20); break;
                    case 1: ob->SetCodeRaw(ob->GetCode() + "x"); break;
                    case 2: ob->setLayerId(int(pick(3))); break;
                    case 3: ob->setGroupId(int(pick(2)) - 1); break;
                    case 4: page().Remove(ob); break;
                    case 5:
                        if (auto copy = ob->Clone()) {
                            copy->SetCodeRaw("Copy" + std::to_string(e));
                            page().Insert(std::move(copy), int(pick(page().Count() + 1)))->Update(1, 0);
                        }
                        break;
                    default: page().MoveTo(ob, pick(page().Count())); break;
                }
            }
            steps.push_back(Snapshot());
            states.push_back(doc.SaveToBytes());
            std::vector<int> sel;
            for (int k = 0; k < 30; ++k) {
                const size_t s = pick(steps.size());
                ASSERT_TRUE(steps[s]->Apply(page(), &doc, sel));
                ASSERT_EQ(doc.SaveToBytes(), states[s]) << "step " << s;
                // Now and then an edit between two restores.
                if (k % 7 == 3 && page().Count() > 0) Move(page().At(pick(page().Count())), 3, 0);
            }
        }
    }
}

}  // namespace

// A used-up step hands over the copies no one else holds as the page's
// objects, and copies again the ones another step still holds: that step
// still gives back its bytes afterwards.
TEST_F(UndoSharing, AUsedUpStepHandsOverOnlyTheCopiesNoOneElseHolds) {
    for (int i = 0; i < 6; ++i)
        vxtest::AddOb<CRectOb>(page(), "Frame" + std::to_string(i + 1), CRect(30 * i, 10, 30 * i + 20, 30));
    const std::vector<CHyperOb*> obs = Objects();
    auto first = Snapshot();
    const std::vector<uint8_t> atFirst = doc.SaveToBytes();
    const CHyperOb* shared = obs[1]->undoCopy().get();
    Move(obs[0], 3, 0);
    auto second = Snapshot();
    const CHyperOb* alone = obs[0]->undoCopy().get();
    const std::vector<uint8_t> atSecond = doc.SaveToBytes();
    Move(obs[0], 3, 0);
    Move(obs[1], 0, 4);

    // Frame1's copy in `second` is held by that step alone; Frame2's is
    // shared with `first`.
    std::vector<int> sel;
    size_t made = 0;
    ASSERT_TRUE(second->ApplyAndRelease(page(), &doc, sel, &made));
    EXPECT_EQ(made, 2u);
    EXPECT_EQ(doc.SaveToBytes(), atSecond);
    EXPECT_EQ(page().At(0), alone);
    EXPECT_EQ(page().At(0)->undoCopy(), nullptr);
    EXPECT_NE(page().At(1), shared);
    EXPECT_EQ(page().At(1)->undoCopy().get(), shared);
    second.reset();
    ASSERT_TRUE(first->Apply(page(), &doc, sel));
    EXPECT_EQ(doc.SaveToBytes(), atFirst);

    // Taken back directly: a copy held twice is copied, one held once is
    // handed over.
    std::shared_ptr<const CHyperOb> copy = vx::undo::MakeCopy(*page().At(2));
    std::shared_ptr<const CHyperOb> other = copy;
    const CHyperOb* raw = copy.get();
    std::unique_ptr<CHyperOb> a = vx::undo::TakeCopy(copy);
    EXPECT_NE(a.get(), raw);
    EXPECT_EQ(copy.get(), raw);
    other.reset();
    std::unique_ptr<CHyperOb> b = vx::undo::TakeCopy(copy);
    EXPECT_EQ(b.get(), raw);
    EXPECT_EQ(copy, nullptr);
}
