// tEnterableControl: a selectable control that Enter puts into edit mode (lists,
// drop-downs, sliders, edits). Slots 14-21 of the window protocol:
//   14 OnDownKey, 15 OnUpKey, 16 OnLeftKey, 17 OnRightKey (each false when it took the
//   key, true when refused), 18 SetEditMode, 19 CancelEdit, 20 IsSubmenu,
//   21 SetCaptionWidth.
#pragma once

#include "controls/base/selectable_control.h"

class tEnterableControl : public tSelectableControl {
public:
    ~tEnterableControl() override = default;

    // 14-17: the arrow keys while in edit mode (down 1 on press and repeat, 0 on release).
    // The base takes none: each returns its argument.
    virtual u8 OnDownKey(u8 down);
    virtual u8 OnUpKey(u8 down);
    virtual u8 OnLeftKey(u8 down);
    virtual u8 OnRightKey(u8 down);
    // 18: stores editMode and returns the argument.
    virtual u8 SetEditMode(u8 on);
    // 19: leaves edit mode.
    virtual void CancelEdit();
    // 20
    virtual bool IsSubmenu() const;
    // 21: the caption's share of the width in percent; 0 gives the caption no share.
    // Returns hasCaptionShare.
    virtual bool SetCaptionWidth(i32 percent);

    // Where the value part (box, list, track) begins: left + width x captionShare / 100
    // with a share, else left.
    i32 ValueLeft() const;

    // With no caption share, SetText measures the caption in half the height.
    u8 captionAbove = 0;
    u8 editMode = 0;
    // Enter in edit mode goes to the window's commit operation.
    u8 enterToCommit = 0;
    u8 enterTogglesEdit = 1;
    // A list with its caption on top frames only the caption when focused.
    u8 captionFocusBox = 1;
    u8 hasCaptionShare = 0;
    i32 captionShare = 0;

protected:
    tEnterableControl(tPoint16 topLeft, tSize16 size, tGraphicStream& stream);
};
