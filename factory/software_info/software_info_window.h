// tWndSoftwareInfo, window (1, 17): the factory test sequence's software information, the
// unit's software identity as centred lines (the serial line only on models with a serial
// option). It keeps nothing: each redraw asks the Tests package again. Exit or Pages,
// released, goes on to the next step.
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"
#include "factory/test_page/test_step_window.h"

inline constexpr tWindowIdentity kSoftwareInfoWindow{1, 17};

inline constexpr i32 kSoftwareInfoFont = 15;
inline constexpr i32 kSoftwareInfoCentreX = 240;
inline constexpr u32 kSoftwareInfoMaxLines = 6;

// The lines in the order they are drawn, and the software's name (whose height is the
// line height).
struct tSoftwareInfoLines {
    tString line[kSoftwareInfoMaxLines];
    u32 count = 0;
    tString name;
};
tSoftwareInfoLines SoftwareInfoLines(u32 language, bool withSerialLine);
// The first line's top for a window from `top` to `bottom` (its edges) and line height
// `lineHeight`: room is kept for six lines whether the serial line shows or not.
i32 SoftwareInfoFirstLineTop(i32 top, i32 bottom, i32 lineHeight, i32 margin);

class tWndSoftwareInfo : public tTestStepWindow {
public:
    explicit tWndSoftwareInfo(tWindow& parent);

    void OnOpen() override;
    void Draw() override;
};
