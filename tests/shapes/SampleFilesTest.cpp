// Whole design files: every sample reads and writes back byte for byte, in
// the newest tag form and in the older class-name-hash form of every version,
// and a copy of any stored class writes what the original writes.
#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>
#include <set>

#include "model/Archive.h"
#include "model/AnchorFmt.h"
#include "model/DumpContext.h"
#include "model/GroupInfo.h"
#include "model/HyperListFmt.h"
#include "model/HyperOleDoc.h"
#include "model/HyperOleOb.h"
#include "model/HyperViewOb.h"
#include "model/LayerFmt.h"
#include "platform/QtConv.h"
#include "shapes/ArcOb.h"
#include "support/FullDisk.h"

namespace {

std::vector<std::string> SampleFiles() {
    std::vector<std::string> files;
    const QDir dir(QStringLiteral(VX_SAMPLES_DIR));
    for (const QString& name : dir.entryList({QStringLiteral("*.vxw")}, QDir::Files, QDir::Name))
        files.push_back(vx::FromQString(dir.filePath(name)));
    return files;
}

struct Outcome {
    LoadResult::Status status;
    std::string message;
    std::vector<uint8_t> saved;
    bool operator==(const Outcome&) const = default;
};

Outcome Read(const std::vector<uint8_t>& bytes) {
    CMyDoc doc;
    const LoadResult r = doc.LoadFromBytes(bytes);
    Outcome o{r.status, r.message, {}};
    if (r.status != LoadResult::kFailed) {
        try {
            o.saved = doc.SaveToBytes();
        } catch (const CArchiveException& e) {
            o.message += e.what();
        }
    }
    return o;
}

void PutDword(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
}

}  // namespace

TEST(SampleFiles, EverySampleWritesBackTheSameBytes) {
    const auto files = SampleFiles();
    ASSERT_GE(files.size(), 2u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::vector<uint8_t> bytes = vxtest::ReadAll(file);
        ASSERT_FALSE(bytes.empty());
        CMyDoc doc;
        const LoadResult r = doc.LoadFromFile(file);
        ASSERT_EQ(r.status, LoadResult::kOk) << r.message;
        EXPECT_EQ(doc.SaveToBytes(), bytes);
    }
}

TEST(SampleFiles, OlderHashTagsOfEveryVersionReadLikeNewTags) {
    // Every name a record may hash: the registered classes and the plain
    // records' names.
    std::vector<std::string> names = {"CObject", "CHyperView", "CClassDefinition"};
    for (const CClassInfo* c : CClassRegistry::Instance().All()) names.push_back(c->name);
    // The samples carry every kind of tagged record: each of these names is
    // the most derived class of some tag's record. (A plain object's
    // record, hashed with its own class name, is covered by the archive
    // tests: the samples hold only shapes.) Any class of a record's line
    // hashes its tag, "CObject" every one, so each name is tried at the
    // stored version until some tag takes it.
    const std::vector<std::string> kinds = {"CObject", "CHyperView", "CGroupInfo", "CVexelFrameOb", "CVexelViewOb",
                                            "CRectOb", "CBorderOb", "CCircleOb", "CArcOb", "CHiliteOb", "CLineOb",
                                            "CTextOb", "CBitmapOb"};
    std::set<std::string> seen;
    // Tags seen, and (tag, version) pairs compared on a read that succeeded:
    // a match of two failed reads shows nothing.
    int tags = 0, comparedOnSuccess = 0;
    for (const std::string& file : SampleFiles()) {
        SCOPED_TRACE(file);
        const std::vector<uint8_t> bytes = vxtest::ReadAll(file);
        for (size_t at = 0; at + 4 <= bytes.size(); ++at) {
            if (bytes[at + 1] != 0xCD || bytes[at + 2] != 0xCD || bytes[at + 3] != 0xBA) continue;
            std::set<int> versions = {0, 1, 2, bytes[at]};
            for (int v : versions) {
                std::vector<uint8_t> newForm = bytes;
                newForm[at] = uint8_t(v);
                const Outcome expected = Read(newForm);
                if (v == bytes[at]) {
                    ++tags;
                    EXPECT_NE(expected.status, LoadResult::kFailed)
                        << "the sample does not read with its own tag at byte " << at << ": " << expected.message;
                }
                bool found = false;
                for (size_t i = 0; i < names.size() && !found; ++i) {
                    std::vector<uint8_t> older = newForm;
                    PutDword(older, at, CArchive::ClassNameHash(names[i]) | uint32_t(v));
                    if (Read(older) == expected) {
                        found = true;
                        // The next tag most likely hashes the same name.
                        std::rotate(names.begin(), names.begin() + long(i), names.begin() + long(i) + 1);
                    }
                }
                EXPECT_TRUE(found) << "the tag at byte " << at << " with version " << v
                                   << " is not read the same in the hash form";
                comparedOnSuccess += found && expected.status != LoadResult::kFailed;
                if (v != bytes[at]) continue;
                for (const std::string& kind : kinds) {
                    if (seen.count(kind)) continue;
                    std::vector<uint8_t> older = newForm;
                    PutDword(older, at, CArchive::ClassNameHash(kind) | uint32_t(v));
                    if (Read(older) == expected) seen.insert(kind);
                }
            }
        }
    }
    EXPECT_GE(tags, 100);
    // Each tag with its own version, and more where an older version reads too.
    EXPECT_GT(comparedOnSuccess, tags);
    for (const std::string& kind : kinds) EXPECT_TRUE(seen.count(kind)) << kind;
}

namespace {

// Gives every writable property a value other than the one it has.
void ChangeEveryProperty(vx::AutoObject& o) {
    for (const vx::DispMember* m : o.GetDispatchTable().Members()) {
        if (m->kind != vx::DispMember::Kind::Property || !m->put) continue;
        try {
            const vx::Variant now = o.GetProperty(m->name);
            switch (m->type) {
                case vx::Variant::Type::Long: o.SetProperty(m->name, vx::Variant(now.ToLong() + 3)); break;
                case vx::Variant::Type::Double: o.SetProperty(m->name, vx::Variant(now.ToDouble() + 12.5)); break;
                case vx::Variant::Type::Bool: o.SetProperty(m->name, vx::Variant(!now.ToBool())); break;
                case vx::Variant::Type::String: o.SetProperty(m->name, vx::Variant(now.ToString() + "x")); break;
                default: break;
            }
        } catch (const std::exception&) {
            // Indexed members and values a setter refuses stay as they are.
        }
    }
}

// Fills a list with items whose every field is off its default.
void FillList(CHyperListFmt& list) {
    if (auto* layers = DynamicDowncast<CLayerFmt>(&list)) {
        layers->AddLayer("Back")->locked = 1;
        layers->AddLayer("Front")->visible = 0;
        layers->insertionIndex = 1;
        layers->onlyCurrentEditable = 1;
    } else if (auto* set = DynamicDowncast<CAnchorFmt>(&list)) {
        CSnapPoint* p = set->AddPoint(CSnapPoint::kMiddle);
        p->dX = 3;
        p->dY = -4;
        p->byPixel = 0;
        p->inCount = 1;
        p->outCount = 2;
        p->maxIn = 5;
        p->maxOut = 6;
        p->gridOffset = 7;
        p->colour = 0x123456;
        p->useColour = 1;
        p->tip = "Centre";
        set->limit = 1;
        set->nextId = 9;
    } else if (auto* locals = DynamicDowncast<CLocalFmt>(&list)) {
        auto v = std::make_unique<CLocalVar>();
        v->number1 = 1;
        v->number2 = 2;
        v->text1 = "one";
        v->text2 = "two";
        v->flag = 1;
        locals->Append(std::move(v));
    } else if (auto* choices = DynamicDowncast<CChoiceFmt>(&list)) {
        auto c = std::make_unique<CChoice>();
        c->text = "Yes";
        c->value = 4;
        choices->Append(std::move(c));
    } else {
        ADD_FAILURE() << "no values for the list class " << list.GetClass().name;
    }
}

void FillItem(CHyperOleItem& item) {
    item.itemNumber = 12;
    item.adviseAspects = 4;
    item.monikerFlag = 1;
    item.drawAspect = 2;
    item.setStorage({0xD0, 0xCF, 0x11, 0xE0, 0x00, 0xFF});
    item.extentWidth = 2540;
    item.extentHeight = 1270;
}

// A copy made the way the program copies objects of this kind; null when
// the class has no copy operation.
std::unique_ptr<CObject> CopyOf(CObject& o) {
    if (auto* ob = DynamicDowncast<CHyperOb>(&o)) return ob->Clone();
    if (auto* page = DynamicDowncast<CHyperViewOb>(&o)) return page->Clone();
    if (auto* frame = DynamicDowncast<CHyperFrameOb>(&o)) return frame->Clone();
    if (auto* group = DynamicDowncast<CGroupInfo>(&o)) return group->Clone();
    if (auto* item = DynamicDowncast<CHyperOleItem>(&o)) {
        // Items are copied with their objects.
        auto copy = std::make_unique<CHyperOleItem>();
        copy->CloneFrom(*item);
        return copy;
    }
    if (auto* list = DynamicDowncast<CHyperListFmt>(&o)) {
        std::unique_ptr<CObject> copy = o.GetClass().create();
        static_cast<CHyperListFmt*>(copy.get())->CopyFrom(*list);
        return copy;
    }
    return nullptr;
}

std::string DumpOf(const CHyperOb& ob) {
    CDumpContext dc;
    dc.BeginObject();
    ob.Dump(dc);
    dc.EndObject();
    return dc.str();
}

std::vector<uint8_t> Written(CHyperPage& page, const CObject& o) {
    CArchive ar;
    ar.m_pPage = &page;
    ar.WriteObject(&o);
    return ar.Buffer();
}

}  // namespace

TEST(SampleFiles, ACopyOfEveryClassWritesWhatTheOriginalWrites) {
    // Classes that are stored but never copied.
    const std::set<std::string> notCopied = {"CLongObject"};
    int checked = 0;
    for (const CClassInfo* cls : CClassRegistry::Instance().All()) {
        if (!cls->create || notCopied.count(cls->name)) continue;
        SCOPED_TRACE(cls->name);
        CHyperPage page;
        std::unique_ptr<CObject> original = cls->create();
        std::unique_ptr<CObject> plain = cls->create();
        CObject* o = original.get();
        if (auto* ob = DynamicDowncast<CHyperOb>(o)) {
            // Objects live on a page.
            page.Insert(std::unique_ptr<CHyperOb>(static_cast<CHyperOb*>(original.release())));
            ob->SetCodeRaw("Original");
            ob->SetRect(CRect(11, 22, 133, 144));
            static_cast<CHyperOb*>(plain.get())->SetCodeRaw("Original");
            static_cast<CHyperOb*>(plain.get())->SetRect(CRect(11, 22, 133, 144));
        }
        if (auto* list = DynamicDowncast<CHyperListFmt>(o)) FillList(*list);
        if (auto* item = DynamicDowncast<CHyperOleItem>(o)) FillItem(*item);
        if (auto* ole = DynamicDowncast<CHyperOleOb>(o)) {
            ole->SetItem(std::make_unique<CHyperOleItem>());
            FillItem(*ole->GetItem());
        }
        if (auto* group = DynamicDowncast<CGroupInfo>(o)) {
            group->GetSnapSet()->AddPoint(CSnapPoint::kTop)->tip = "Top";
            group->rect = CRect(1, 2, 3, 4);
        }
        if (auto* autoOb = dynamic_cast<vx::AutoObject*>(o)) ChangeEveryProperty(*autoOb);
        const std::vector<uint8_t> bytes = Written(page, *o);
        // The values took: the original no longer writes a default object.
        const std::vector<uint8_t> defaults = Written(page, *plain);
        size_t changed = bytes.size() > defaults.size() ? bytes.size() - defaults.size() : 0;
        for (size_t i = 0; i < std::min(bytes.size(), defaults.size()); ++i) changed += bytes[i] != defaults[i];
        EXPECT_GE(changed, 4u);
        const std::unique_ptr<CObject> copy = CopyOf(*o);
        ASSERT_TRUE(copy) << "no copy operation";
        EXPECT_EQ(&copy->GetClass(), cls);
        EXPECT_EQ(Written(page, *copy), bytes);
        // Field by field as well, through the dump, which also shows values
        // that are not stored (a field the writer drops on both sides).
        if (const auto* ob = DynamicDowncast<CHyperOb>(o)) {
            EXPECT_EQ(DumpOf(*DynamicDowncast<CHyperOb>(copy.get())), DumpOf(*ob));
        }
        ++checked;
    }
    EXPECT_GE(checked, 18);
}

TEST(SampleFiles, EveryClassRotatedOrInsideOutReadsBackAsItWasWritten) {
    // Rotated objects with a normal and an inside-out unrotated rectangle,
    // and unrotated objects whose rectangle is inside out: the first read
    // gives the angle and unrotated rectangle that were written, and writing
    // and reading again changes nothing.
    struct Case {
        const char* name;
        double angle;
        CRect rect, unrotated;
    };
    const Case cases[] = {
        {"rotated", 30.0, CRect(10, 20, 110, 80), CRect(20, 30, 100, 70)},
        {"rotated, unrotated inside out", 30.0, CRect(10, 20, 110, 80), CRect(100, 70, 20, 30)},
        {"rotated, both inside out", 45.0, CRect(110, 80, 10, 20), CRect(100, 70, 20, 30)},
        {"rotated, unrotated empty", 90.0, CRect(10, 20, 110, 80), CRect(40, 40, 40, 40)},
        {"inside out", 0.0, CRect(110, 80, 10, 21), CRect(110, 80, 10, 21)},
    };
    int checked = 0, turned = 0;
    for (const CClassInfo* cls : CClassRegistry::Instance().All()) {
        if (!cls->create || !cls->IsDerivedFrom(CHyperOb::classInfo)) continue;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(cls->name) + ", " + c.name);
            CMyDoc doc;
            std::unique_ptr<CObject> o = cls->create();
            auto* ob = static_cast<CHyperOb*>(o.get());
            doc.mainPage().Insert(std::unique_ptr<CHyperOb>(static_cast<CHyperOb*>(o.release())));
            ob->SetCodeRaw("Turned");
            ob->SetRect(c.rect);
            ob->SetRotateAngleRaw(c.angle);
            ob->SetUnrotatedRect(c.unrotated);
            const std::vector<uint8_t> first = doc.SaveToBytes();
            CMyDoc once;
            ASSERT_EQ(once.LoadFromBytes(first).status, LoadResult::kOk);
            ASSERT_EQ(once.mainPage().Count(), 1u);
            // The angle reads as written; a turned shape keeps the unrotated
            // rectangle that was written, put the right way round. (An empty
            // one may stop a shape from turning: an ellipse of no size is a
            // circle. The rectangle of a turned shape is worked out from
            // them, whatever was written for it.)
            CHyperOb* read = once.mainPage().objects()[0].get();
            ASSERT_NE(read->GetTracker(), nullptr);
            // (A line's angle is its direction, which its rectangle gives.)
            if (!read->IsSpecialShape()) {
                EXPECT_EQ(read->RotateAngle(), c.angle);
            }
            const bool arc = cls == &CArcOb::classInfo;  // its rectangles come from its centre and radii
            if (read->IsRotated() && !c.unrotated.IsRectEmpty() && !arc) {
                EXPECT_EQ(read->GetTracker()->unrotatedRect, c.unrotated.Normalized());
            }
            const std::vector<uint8_t> second = once.SaveToBytes();
            CMyDoc twice;
            ASSERT_EQ(twice.LoadFromBytes(second).status, LoadResult::kOk);
            EXPECT_EQ(twice.SaveToBytes(), second);
            ASSERT_EQ(twice.mainPage().Count(), 1u);
            CHyperOb* again = twice.mainPage().objects()[0].get();
            EXPECT_EQ(again->Rect(), read->Rect());
            EXPECT_EQ(again->RotateAngle(), read->RotateAngle());
            EXPECT_EQ(again->GetTracker()->unrotatedRect, read->GetTracker()->unrotatedRect);
            turned += read->IsRotated();
            ++checked;
        }
    }
    EXPECT_GE(checked, 5 * 8);
    // The unrotated rectangle was compared for the classes that turn.
    EXPECT_GE(turned, 4 * 5);
}
