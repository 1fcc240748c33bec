// Display option record 1 on a unit booted by the unit harness: one of its words written
// and applied, or the record read, on the probe task.
#pragma once

#include "graphics/interface/interface_graphics.h"
#include "tests/support/unit_harness.h"

inline bool StoreDisplayOptionWord(tUnitHarness& unit, u32 word, u16 value) {
    return unit.RunOnTask([=] {
        tDisplayOptions options;
        tInterfaceGraphics().GetDisplayOptions(&options);
        options.words[word] = value;
        const u32 apply = 1;
        tInterfaceGraphics().SetDisplayOptions(&options, &apply);
    });
}

inline tDisplayOptions StoredDisplayOptions(tUnitHarness& unit) {
    tDisplayOptions options{};
    EXPECT_TRUE(unit.RunOnTask([&] { tInterfaceGraphics().GetDisplayOptions(&options); }));
    return options;
}
