// tVSlider (type id 14): a vertical fader. A graduated scale in three colour bands runs
// beside a track, and a thumb stands at the value. Up and Down move the value in edit mode,
// faster while the key is held; Exit (CancelEdit) puts back the value edit mode began with.
//
// Slots: 1 GetTypeId, 2 Draw, 8 OnRectChanged, 14 OnDownKey, 15 OnUpKey, 18 SetEditMode,
// 19 CancelEdit; 16 and 17 are the base's (a key-down is refused).
#pragma once

#include "controls/base/enterable_control.h"

class tVSlider : public tEnterableControl {
public:
    tVSlider(tPoint16 topLeft, tSize16 size, tGraphicStream& stream);

    u32 GetTypeId() const override;
    void Draw(u8 focusedLook) override;
    // The track, the bands and the thumb follow the rectangle.
    void OnRectChanged() override;
    // Down and Up: each key-down moves by the key's own step, which grows by 1 a repeat
    // after the first four, up to 5 x step; key up sets the step back. True (refused) at
    // the end of the range.
    u8 OnDownKey(u8 down) override;
    u8 OnUpKey(u8 down) override;
    // Entering edit mode remembers the value for CancelEdit.
    u8 SetEditMode(u8 on) override;
    // Leaves edit mode with the value it began with.
    void CancelEdit() override;

    // Clamped into minimum..maximum.
    void SetValue(i16 v);
    i16 GetValue() const { return value; }
    // The smaller bound becomes the minimum; the value is kept inside the range.
    void SetRange(i16 a, i16 b);

    i16 minimum = 0;
    i16 maximum = 10;
    i16 value = 5;
    i16 savedValue = 5;
    // Below 1 the keys move by 1.
    i16 step = 1;
    i16 thumbY = 0;
    // The track: bottom - 2 (one more for an even height), height - 4 rows up from there.
    i16 trackBottom = 0;
    i16 trackHeight = 0;
    i16 trackTop = 0;
    i16 trackX = 0;
    i16 thumbX = 0;
    // The band marks: the scale is in the high band above band1Y, the low band from band2Y.
    i16 band2Y = 0;
    i16 band1Y = 0;
    // The accelerating steps of the held keys and their repeat counters.
    i16 upStep = 1;
    i16 upRepeat = 0;
    i16 downStep = 1;
    i16 downRepeat = 0;

    // Thumb size and the rows of the scale: pairs of rows drawn, pairs left out.
    static constexpr i32 kThumbWidth = 24;
    static constexpr i32 kThumbHeight = 11;
    static constexpr i32 kTrackWidth = 6;

private:
    void LayOut();
    void UpdateThumb();
    void DrawScale();
};
