// What both gauge fuzz targets do with the record they read: check that every field with
// a limit lies within it, then give it to a 64 x 64 dial and draw it with a value and a
// needle switch taken from the input. The graphics server and the canvas the dial draws
// on are made once and kept for the whole run.
#pragma once

#include "controls/base/layout_values.h"
#include "controls/dial/dial.h"
#include "controls/gauge/gauge_description.h"
#include "fuzz/fuzz_input.h"
#include "graphics/canvas/canvas.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/server/graphics_server.h"
#include "host/display/screen_buffer.h"
#include "kernel/trace.h"

#include <cstring>

namespace gaugefuzz {

inline void IgnoreTrace(const char*) {}

// The stream the dials draw through, attached to a 72 x 72 canvas.
inline tGraphicStream& Stream() {
    static tGraphicStream* stream = [] {
        SetTraceSink(&IgnoreTrace);
        GraphicsServer().Reset();
        CreateScreenBuffer();
        ResetControlLayoutValues();
        // Held for the whole run: controls count their references to it.
        static tGraphicStreamRef held;
        held.Assign(new tGraphicStream);
        static tResourceHandle handle;
        const tCanvasSize size{72, 72};
        const u32 mask = 0;
        const i32 kind = 0;
        const u8 bpp8 = 0;
        if (tInterfaceGraphics().CreateCanvas(&size, &mask, &kind, &bpp8, &handle) == 0) {
            held->AttachCanvas(handle);
            held->SetEnabled(1);
        }
        return held.Get();
    }();
    return *stream;
}

inline bool Within(i32 v, u32 limit) {
    return v >= 0 && u32(v) <= limit;
}

inline void CheckLimits(const tGaugeDescription& d) {
    Check(Within(d.tickStyle, kGaugeTickStyleLimit));
    Check(Within(d.needleDirection, kGaugeNeedleDirectionLimit));
    Check(Within(d.needleType, kGaugeNeedleTypeLimit));
    Check(Within(d.dialStyle, kGaugeDialStyleLimit));
    Check(Within(d.transparency, kGaugeTransparencyLimit));
    Check(Within(d.colorScheme, kGaugeColorSchemeLimit));
    Check(Within(d.textPlacement, kGaugeTextPlacementLimit));
    Check(d.showBezel <= 1 && d.showTicks <= 1 && d.showUnits <= 1);
    for (const tGaugeThresholds* t : {&d.lower, &d.upper})
        for (i32 k = 0; k < kGaugeThresholdCount; ++k)
            Check(t->shown[k] <= 1);
}

// `control` gives the needle's value (any float, infinities and NaNs included), where
// the dial is drawn and which Draw entry draws it.
inline void DrawOnDial(const tGaugeDescription& d, tFuzzInput& control) {
    tGraphicStream& stream = Stream();
    const u32 bits = control.Raw();
    f32 value;
    std::memcpy(&value, &bits, sizeof value);
    const u8 how = control.Byte();
    auto* dial = new tDial(tSize16{64, 64}, stream);
    if (!dial) return;
    dial->SetDescription(d);
    dial->SetValue(value);
    const tPoint16 origin{i16(control.Small(-8, 16)), i16(control.Small(-8, 16))};
    ControlLayoutValues().drawSwitch = how >> 1 & 1;
    if (how & 1)
        dial->Draw(origin, how >> 2 & 1);
    else
        dial->Draw(0);
    dial->DrawTextBlock();
    // A second description on the same dial replaces the image before.
    if (how & 8) {
        dial->SetDescription(tGaugeDescription());
        dial->Draw(origin, 1);
    }
    delete dial;
    ControlLayoutValues().drawSwitch = 0;
}

} // namespace gaugefuzz
