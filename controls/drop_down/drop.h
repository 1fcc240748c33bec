// tDrop: the abstract base of the drop-down controls. A closed box shows one value with
// an arrow button at its right end; Enter opens it (edit mode), the arrows move through
// the choices while the box keeps showing the old value, Enter takes the new one and Exit
// puts the old one back. The subclasses draw the value (slot 23) and the open choices
// (slot 22): tDropDownBox a list of texts, tDropDownSymbols a grid of symbol images.
//
// The caption stands left of the value part when the control has a caption share; the
// value part begins at ValueLeft().
#pragma once

#include "controls/base/enterable_control.h"

// The screen the open list or grid must stay on.
inline constexpr i32 kDropScreenWidth = 480;
inline constexpr i32 kDropScreenHeight = 480;

class tDrop : public tEnterableControl {
public:
    ~tDrop() override = default;

    // 2: the closed box (or, in edit mode, its open look and the open choices); nothing
    // when the control is disabled.
    void Draw(u8 focusedLook) override;

    // 22: the open choices, drawn last in edit mode.
    virtual void DrawOpenList(u8 focusedLook) = 0;
    // 23: the value inside the box; the caller restores the drawing state afterwards.
    virtual void DrawValue(i32 boxTop, i32 centreY, i32 valueLeft, u8 focusedLook) = 0;

    // Given to the constructor and kept; nothing reads it.
    u8 dropOption = 0;

protected:
    tDrop(tPoint16 topLeft, tSize16 size, tGraphicStream& stream, u8 option);
};

// Sets the clip rectangle to the given corners; false, changing nothing, when they
// enclose nothing (the caller then leaves out what it would have clipped).
bool SetDropClip(tGraphicStream& stream, i32 left, i32 top, i32 right, i32 bottom);
