// Painting a page on a device context, shared by the page views and the
// headless export: the mapping of OnPrepareDC (screen and printer), the
// background, the grid and guideline layer, the objects back to front with
// their snap points, and printing a whole page "as printed".
#pragma once

#include <optional>
#include <vector>

#include "platform/Color.h"
#include "platform/Geometry.h"

class CDC;
class CHyperOb;
class CHyperPage;
class CHyperViewOb;
class QPaintDevice;

// What a paint pass knows of the window that shows the page.
struct CPaintContext {
    int zoom = 100;
    CPoint scroll;       // device scroll position
    CSize client;        // client area in pixels
    bool showSnapPoints = true;
    // The print scale a print job carries, when it carries one.
    std::optional<double> jobScale;
    // When 0 or more: objects off `clip` are listed among the drawn ones
    // only when their repaint rectangle grown by this many pixels meets it
    // (the handles round a selected object); otherwise all are listed.
    int handleReach = -1;
    // Looks at every object of the page instead of asking its paint index
    // (the reference the index is measured and checked against).
    bool walkAll = false;
};

// Objects take the page colour as their automatic background: while a page
// prints, its colour is white. The colour is given back when the scope
// ends, also when drawing throws. A null page object is left alone.
class CPrintColourScope {
public:
    explicit CPrintColourScope(CHyperViewOb* ob);
    ~CPrintColourScope();
    CPrintColourScope(const CPrintColourScope&) = delete;
    CPrintColourScope& operator=(const CPrintColourScope&) = delete;

private:
    CHyperViewOb* ob_;
    COLORREF saved_ = 0;
};

class CPagePainter {
public:
    // Page units are screen pixels at this resolution and zoom 100.
    static constexpr int kScreenDpi = 96;
    // Guideline and page-edge colours (blue and red).
    static constexpr int kGuideColor = 0xFF0000;
    static constexpr int kEdgeColor = 0x0000FF;
    // The window area right of and below a scrolling page (grey).
    static constexpr int kBeyondPageColor = 0x808080;

    explicit CPagePainter(CHyperPage& page) : page_(page) {}

    // The page scrolls (it has a size of its own and scroll bars).
    bool Scrolls() const;
    CSize PageSize() const;

    // Screen mapping: anisotropic, window extent 100, viewport extent zoom,
    // scrolled by the scroll position when the page scrolls.
    void PrepareScreenDC(CDC& dc, const CPaintContext& ctx) const;
    // Printer mapping: a page unit is a screen pixel at the print scale
    // (the job's, else the page object's usable PrintScale).
    void PreparePrintDC(CDC& dc, const std::optional<double>& jobScale) const;
    // The scale a page prints at: the job's when usable, else PrintScale;
    // 0, negative or non-finite values print at 1.0.
    double PrintScale(const std::optional<double>& jobScale) const;

    // Fills the clipping box of `dc` (device units) with the page colour.
    void EraseBackground(CDC& dc) const;
    // Greys the part of the clipping box (device units) that lies right of
    // or below a scrolling page, so the window shows where the page ends.
    void ShadeBeyondPage(CDC& dc, const CPaintContext& ctx) const;
    // The grid dots (inverted, on the page only), guidelines and page
    // edges; `dc` in device units. Only in edit mode and when both drawing spacings exceed 1.
    void DrawGrid(CDC& dc, const CPaintContext& ctx) const;
    // Draws the visible objects from the back-most to the front-most whose
    // repaint rectangle meets `clip` (device units; every object when
    // printing), each followed by its snap points at zooms of 50 or more.
    // Returns the objects drawn, back to front. On screen the objects near
    // `clip` come from the page's paint index, in page order, when the
    // page is big (every page in checked builds, which compare them with a
    // walk over the page on pages of up to a few thousand objects).
    std::vector<CHyperOb*> DrawObjects(CDC& dc, const CRect& clip, const CPaintContext& ctx) const;
    // The snap-point squares of one object (5 x 5 screen pixels each).
    void DrawSnapPoints(CDC& dc, CHyperOb& ob) const;

    // Prints the page on `dc` (already prepared for printing): background
    // white, no handles, every visible object.
    void PrintObjects(CDC& dc) const;
    // Renders the page "as printed" into `device`: white paper, printer
    // mapping at the print scale, no handles.
    void RenderAsPrinted(QPaintDevice* device, const std::optional<double>& jobScale = std::nullopt) const;
    // The same on a printing device context of HORZRES x VERTRES pixels
    // (the SVG writer, a recording).
    void RenderAsPrinted(CDC& dc, const std::optional<double>& jobScale = std::nullopt) const;
    // Extent of the printed page in page units: the page size, or for a
    // page without size the objects' extent.
    CSize PrintExtent() const;

private:
    // One object of a repaint, back to front: drawn, or only listed (its
    // handles may reach the clip).
    struct Step {
        CHyperOb* ob;
        bool draw;
        bool operator==(const Step&) const = default;
    };
    // Whether `ob` (visible) is listed in a repaint of `clip`, and in
    // `draw` whether its repaint rectangle meets the clip.
    static bool Reaches(CDC& dc, CHyperOb& ob, const CRect& clip, const CPaintContext& ctx, bool& draw);
    // The objects of a repaint, found by walking every object.
    void WalkPlan(CDC& dc, const CRect& clip, const CPaintContext& ctx, std::vector<Step>& plan) const;
    // The same from the paint index; false when it cannot tell (an object
    // without a place), and the page is walked.
    bool IndexPlan(CDC& dc, const CRect& clip, const CPaintContext& ctx, std::vector<Step>& plan) const;

    CHyperPage& page_;
};
