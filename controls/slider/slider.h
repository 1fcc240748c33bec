// tSlider (type id 11): a horizontal bar filled up to the value, with an optional caption
// at its left and the value text (the control's `text`, set by the window) centred in the
// bar. Left and Right move the value by `step`; the window hands them over without edit
// mode, and Up and Down end the edit.
//
// Slots: 1 GetTypeId, 2 Draw, 8 OnRectChanged (7 SetRect is the base's, which calls it),
// 14 OnDownKey, 15 OnUpKey, 16 OnLeftKey, 17 OnRightKey; 18 SetEditMode and 19 CancelEdit
// are the base's.
#pragma once

#include "controls/base/enterable_control.h"

class tSlider : public tEnterableControl {
public:
    // The bar fills the control: trackWidth = width, trackLeft = left + 1. With showCaption
    // 0 no caption space is measured; keepFlag is kept for the owning window.
    tSlider(tPoint16 topLeft, tSize16 size, tGraphicStream& stream, u8 showCaption, u8 keepFlag);
    // The caption at the left and the bar in the right trackWidth pixels (at most the
    // width): trackLeft = left + width - trackWidth.
    tSlider(tPoint16 topLeft, tSize16 size, tGraphicStream& stream, const tString& caption, u16 trackWidth);

    u32 GetTypeId() const override;
    void Draw(u8 focusedLook) override;
    // A slider without a shown caption gives the bar the whole width again; then the value's
    // positions are recomputed.
    void OnRectChanged() override;
    // Up and Down: leave edit mode, return false.
    u8 OnDownKey(u8 down) override;
    u8 OnUpKey(u8 down) override;
    // Left and Right: a step towards the end, stopping at it; at the end the key is handed
    // back with handBackAtEnds. Key up does nothing. False when the key was taken.
    u8 OnLeftKey(u8 down) override;
    u8 OnRightKey(u8 down) override;

    // Clamped into minimum..maximum.
    void SetValue(i16 v);
    i16 GetValue() const { return value; }
    // A step of 0 moves by 1.
    void SetStep(u16 s);
    // The smaller bound becomes the minimum; the value is kept inside the range.
    void SetRange(i16 a, i16 b);

    // Left at the minimum or Right at the maximum returns this (1: the window gives the
    // key-refused feedback).
    u8 handBackAtEnds = 1;
    // The owning window's; the slider does not read it.
    u8 keepFlag = 0;
    u8 showCaption = 0;
    i16 minimum = 0;
    i16 maximum = 10;
    i16 value = 5;
    // The bar's width and left edge (its frame is one pixel further left).
    u16 trackWidth = 0;
    i16 trackLeft = 0;
    tString caption;
    // Kept as given, so that a large step stays a large step; never 0.
    u16 step = 1;
    // Where the fill ends (the value's position) and where the value 0 stands.
    i16 fillX = 0;
    i16 zeroX = 0;
    u8 captionRightAligned = 0;
    u8 captionAtTop = 0;

private:
    bool CaptionShown() const { return showCaption && !caption.IsEmpty(); }
    void LayOutTrack();
    void UpdatePositions();
    void DrawFill();
    void DrawCaption();
};
