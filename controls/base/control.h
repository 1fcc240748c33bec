// tControl: the base of every dialog control. A control owns its rectangle (i16 corners,
// inclusive, with width = right - left + 1 and height = bottom - top + 1 kept at all
// times), its caption and font, a handful of flags the window reads, and one counted
// reference to the window's graphic stream, through which it draws.
//
// The virtual operations stand in the order of the window protocol's slots:
//   0 destructor, 1 GetTypeId, 2 Draw, 3 SetText, 4 SetEnabled, 5 IsEnabled, 6 GetRect,
//   7 SetRect, 8 OnRectChanged, 9 SetAutoSize.
// tSelectableControl (selectable_control.h) continues with 10-13 and tEnterableControl
// (enterable_control.h) with 14-21.
#pragma once

#include "controls/base/control_geometry.h"
#include "controls/base/control_type_ids.h"
#include "graphics/stream/graphic_stream.h"
#include "kernel/array.h"
#include "kernel/counted_ref.h"
#include "kernel/heap_object.h"
#include "kernel/types.h"
#include "lib/text/string.h"

using tGraphicStreamRef = tCountedRef<tGraphicStream, &DeleteObject<tGraphicStream>>;

class tControl : public tHeapObject {
public:
    tControl(const tControl&) = delete;
    tControl& operator=(const tControl&) = delete;

    // 0: releases the caption and the stream reference.
    virtual ~tControl() = default;
    // 1
    virtual u32 GetTypeId() const = 0;
    // 2: nothing in the base.
    virtual void Draw(u8 focusedLook);
    // 3: fits the text into the control (see control.cpp); fitFont 1 keeps the fitted text
    // and the font that fits, 0 keeps the text as given and the font.
    virtual void SetText(const tString& text, u8 fitFont);
    // 4, 5
    virtual u8 SetEnabled(u8 on);
    virtual u8 IsEnabled() const;
    // 6: the four corners.
    virtual tRect16& GetRect(tRect16& out) const;
    // 7: the corners as given (a right or bottom edge more than one before its left or
    // top is raised to one before it: an empty control), then OnRectChanged.
    virtual void SetRect(tPoint16 topLeft, tPoint16 bottomRight);
    // 8: nothing in the base; controls with inner parts lay them out again here.
    virtual void OnRectChanged();
    // 9: stores autoSize and answers whether the control can size itself.
    virtual u8 SetAutoSize(u8 on);

    // The font by id (0..26); the metrics are refreshed and a non-empty caption measured
    // again. The current font changes nothing.
    void SetFont(i32 fontId);
    // Both x (or both y) corners moved by the delta, cut so that the corners stay in the
    // i16 range; then OnRectChanged.
    void OffsetX(i16 dx);
    void OffsetY(i16 dy);

    tGraphicStream* Stream() const { return stream.Get(); }

    // ---- Fields, in the order the window protocol lists them ----------------------
    i16 left = 0;
    i16 top = 0;
    i16 right = 0;
    i16 bottom = 0;
    u16 width = 0;
    u16 height = 0;
    tGraphicStreamRef stream;
    tString text;
    // -1 until the constructor's SetFont.
    i32 font = -1;
    // The font's size and descent (GetFontMetrics).
    u16 fontMetricB = 0;
    u16 fontMetricA = 0;
    // The caption's measured extent; the height without the descent.
    u16 textWidth = 0;
    u16 textHeight = 0;
    // 0: the window refuses Enter and captions are drawn engraved (drop shadow).
    u8 active = 1;
    // 0: nothing is drawn and the focus passes the control by.
    u8 enabled = 1;
    u8 selectable = 0;
    u8 enterable = 0;
    u8 dropFlag = 0;
    // Push buttons: SetText measures 4 pixels smaller each way, and the window releases
    // the button when the focus leaves it.
    u8 pushButton = 0;
    u8 autoSize = 0;
    u8 autoSizeCapable = 0;

protected:
    // right = left + width - 1 and bottom = top + height - 1 (cut at 32767), one reference
    // to the stream, then the default control font.
    tControl(tPoint16 topLeft, tSize16 size, tGraphicStream& stream);

    // width and height from the corners.
    void UpdateSize();
private:
    // The width and the height of the box SetText fits the text into.
    void MeasuringBox(i32& boxWidth, i32& boxHeight) const;
    void RefreshFontMetrics();
    // textWidth and textHeight of `text` in `font`.
    void MeasureText();
};

// textHeight less the descent, not below 0.
u16 HeightWithoutDescent(i32 height, u16 descent);
