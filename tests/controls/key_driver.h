// A stand-in for the window's key handling, for control tests until windows exist. It
// holds a pretend window's controls (not owned) and the focused one, and hands keys to
// the focused control as the window does:
//
//   - A key comes as (key, edge): down, repeat or up. Down and repeat call the control's
//     operation with down = 1, up with down = 0.
//   - Arrows go to the focused control while it is in edit mode (Down slot 14, Up 15,
//     Left 16, Right 17), and Left and Right also to a slider (type 11) outside edit
//     mode. Otherwise they are the window's (focus moves): kNotForControl.
//   - Enter is refused for a control whose `active` is 0. An enterable control (with
//     enterTogglesEdit) toggles SetEditMode on the key-up half; one whose IsSubmenu is
//     true gets Press (0) instead. Any other selectable control gets Press (down) on both
//     halves: with group >= 0 every selectable control of that group, else the focused
//     one.
//   - Exit, on the key-up half, ends the edit mode of the focused control (CancelEdit).
#pragma once

#include "controls/base/control.h"

#include <vector>

enum class tKey { Up, Down, Left, Right, Enter, Exit };
enum class tKeyEdge { Down, Repeat, Up };

enum class tKeyResult {
    kTaken,         // the control took the key (an arrow answered false, Enter or Exit acted)
    kRefused,       // the control refused it (an arrow answered true, Enter on an inactive control)
    kNotForControl, // the window's: focus navigation, or nothing to do
};

class tKeyDriver {
public:
    // Adds a control; the index it gets is returned.
    i32 Add(tControl* control);
    // SetFocus (0) on the focused control, SetFocus (1) on the control at `index`
    // (selectable controls only; -1 leaves none focused).
    void Focus(i32 index);
    tControl* Focused() const;

    tKeyResult Send(tKey key, tKeyEdge edge);
    // Down then up; the result of the half that acted (for arrows the down half).
    tKeyResult Press(tKey key);
    // Down, `repeats` repeats, then up; the results of every edge in order.
    std::vector<tKeyResult> Hold(tKey key, i32 repeats);

private:
    tKeyResult Arrow(tKey key, u8 down);
    tKeyResult Enter(u8 down);
    tKeyResult Exit(u8 down);

    std::vector<tControl*> controls_;
    i32 focused_ = -1;
};
