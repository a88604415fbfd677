// The UML class box: the class name at the top, then an attribute and an
// operation compartment below divider lines. The layout (dividers, and a
// box grown to fit its texts) is worked out in page units on the fixed
// measuring surface whenever the object is updated after an edit, never
// while it is drawn: viewing, zooming and printing change no stored field.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "model/PropItems.h"
#include "uml/PointModelOb.h"

// One definition text of a class box (its attributes or its operations):
// lines separated by line feeds.
class CClassDefinition : public CObject {
public:
    static const CClassInfo classInfo;
    const CClassInfo& GetClass() const override { return classInfo; }

    std::string text;

    // Line feeds plus one (an empty text is one empty line).
    size_t LineCount() const;
    // Version tag 0, then the text.
    void Serialize(CArchive& ar) override;
    bool operator==(const CClassDefinition& o) const { return text == o.text; }
};

class CClassOb : public CPointModelOb {
    VX_DECLARE_CLASS(CClassOb)
public:
    // Kinds of definition texts (the Definition dialog's titles).
    enum DefinitionKind { kAttributes = 1, kOperations = 2, kDescription = 3 };
    // Each compartment is its wrapped text's height plus this many units
    // (an empty one is one line high).
    static constexpr int kCompartmentPadding = 5;
    // Room between a divider and the text below it.
    static constexpr int kTextInset = 2;
    // The box grows in steps of this many units until its last compartment
    // ends at least this far above its bottom.
    static constexpr int kGrowStep = 20;

    static const CPoint kDefaultPoints[4];
    static const CPoint kDefaultDividers[4];

    CClassOb();

    int GetToolStringId() const override;
    void Serialize(CArchive& ar) override;
    void CopyFrom(const CHyperOb& other) override;
    std::unique_ptr<CPropOb> CreateProperty(int propertyId, bool withChoices) override;
    void AddProperties(CPropList& list, bool withChoices) override;
    void DrawShape(CDC& dc) override;
    void ApplyViewDefaults() override;
    // Lays the box out for its texts and font (see the class comment).
    void Update(int recalc, int hint) override;
    // Measures the texts for the box as it stands, so that a move lays it
    // out without measuring (a box read from a file has no measurements).
    void PrepareForEdit() override;
    // Whether the measurements stand for the texts, font and width as they
    // are.
    bool IsMeasured() const;
    void Dump(CDumpContext& dc) const override;

    const std::array<CPoint, 4>& dividers() const { return dividers_; }
    CClassDefinition& attributes() { return attributes_; }
    CClassDefinition& operations() { return operations_; }
    const CClassDefinition& attributes() const { return attributes_; }
    const CClassDefinition& operations() const { return operations_; }
    // The definition text of a kind (attributes or operations); null for
    // other kinds.
    CClassDefinition* Definition(int kind);

    // Heights in page units of the wrapped texts of a box: the name and
    // the two compartments (padding included).
    struct Heights {
        int name = 0;
        int attributes = 0;
        int operations = 0;
    };
    // Where the compartments go in `box` with the name `inset` below its
    // top: the two divider heights, and the growth the box needs so that
    // the operations end `kGrowStep` above its bottom (a multiple of
    // kGrowStep; 0 when it fits or cannot grow within `maxBottom`).
    struct Layout {
        int nameTop = 0;
        int nameHeight = 0;
        int divider1 = 0;
        int divider2 = 0;
        int end = 0;
        int growth = 0;
    };
    static Layout LayoutFor(const CRect& box, int inset, const Heights& h, int maxBottom);
    // Space above and below the name.
    int NameInset() const;
    // Lays the compartments out, measuring on `dc` (a 100 % measuring
    // context; null: the shared measuring surface, and only when the texts,
    // font or width changed since the last layout), widening the box for a
    // word wider than it and growing it downwards, and stores the dividers;
    // false for fonts that are not horizontal.
    bool LayOut(CDC* dc);

protected:
    std::span<const CPoint> DefaultPoints() const override { return kDefaultPoints; }
    void DrawFigure(CDC& dc) override;
    void DrawTexts(CDC& dc) override;
    void OnPointsFitted(const CRect& from, const CRect& to) override;
    void OnPointCountChanged() override;

private:
    // The width a box needs so that no word of its texts is cut.
    int WidestWord(CDC& dc) const;
    Heights Measure(CDC& dc, int width) const;
    void DrawDefinition(CDC& dc, const CClassDefinition& d, const CRect& r);

    // What measuring the texts gave, and for which texts, font and format
    // (`key`) and box width: a box that only moved lays out again without
    // measuring.
    struct Measured {
        uint64_t key = 0;
        int width = -1;
        int widest = 0;
        Heights heights;
    };
    uint64_t MeasureKey(const LOGFONT& lf, unsigned fmt) const;
    // The texts can be laid out: named, points complete, a horizontal font.
    bool CanLayOut(LOGFONT& lf) const;
    // Measures the widest word unless measured for these texts and font
    // (`key`), and the heights unless measured for `width`; `measuring`
    // gives the context, set up on first need.
    class MeasuringDC;
    void MeasureWidest(uint64_t key, MeasuringDC& measuring);
    void MeasureHeights(int width, MeasuringDC& measuring);
    // The width the widest word needs.
    int64_t NeededWidth() const;

    std::array<CPoint, 4> dividers_{};
    CClassDefinition attributes_;
    CClassDefinition operations_;
    std::optional<Measured> measured_;
};

// The property item of one definition text of a class box: a text item of
// kind 21 whose button opens the Definition dialog on the working text.
class CPropClass : public CPropStr {
public:
    static const CClassInfo classInfo;
    const CClassInfo& GetClass() const override { return classInfo; }
    CPropClass(int nameId, int definitionKind, CClassDefinition* member);

    int definitionKind;

    bool GetValueText(std::string& out) const override;
    bool OpenDialog() override;

    // Runs the Definition dialog on `text` for a kind; true when it ended
    // with OK. The dialog library installs it; without it nothing opens.
    using Editor = std::function<bool(std::string& text, int kind)>;
    static Editor& editor();
};
