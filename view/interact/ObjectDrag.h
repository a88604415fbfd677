// One object dragged by a handle or by its body: a move, a resize, or a
// line's end dragged onto (or off) a snap point ("Snap/Unsnap"). With
// Control a moved object is duplicated instead.
#pragma once

#include "edit/Selection.h"
#include "view/interact/TrackDrag.h"

class CHyperOb;

namespace vx::interact {

class CObjectDrag : public CTrackDrag {
public:
    // `afterSelectAt`: the press selected the object (a move that ends
    // where it began changes nothing and files no step).
    CObjectDrag(CHyperView& view, CHyperOb& ob, int handle, CPoint page, bool afterSelectAt, bool control,
                bool holdsBatch);

protected:
    void Complete() override;
    CHyperOb* Object();

private:
    vx::edit::CObjectRef object_;
    bool afterSelectAt_;
    bool control_;
};

// A press inside the selected object's text: a click (no drag) opens the
// in-place editor over it; a drag moves the object as usual.
class CTextClick : public CObjectDrag {
public:
    CTextClick(CHyperView& view, CHyperOb& ob, CPoint page, bool control, bool holdsBatch);

protected:
    void Complete() override;
};

}  // namespace vx::interact
