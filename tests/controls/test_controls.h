// Minimal concrete controls over the three base classes, for the base's tests: each
// counts its OnRectChanged calls.
#pragma once

#include "controls/base/enterable_control.h"

// Three thin controls, one over each base class, whose constructors pass position, size and stream
// straight on. All three answer the same type id, so a test cannot tell them apart by it. The
// plain one also replaces OnRectChanged with a counter and does not call the base version.
inline constexpr u32 kTestControlTypeId = 99;

class tPlainTestControl : public tControl {
public:
    tPlainTestControl(tPoint16 topLeft, tSize16 size, tGraphicStream& s) : tControl(topLeft, size, s) {}
    u32 GetTypeId() const override { return kTestControlTypeId; }
    void OnRectChanged() override { ++rectChanges; }
    i32 rectChanges = 0;
};

class tSelectableTestControl : public tSelectableControl {
public:
    tSelectableTestControl(tPoint16 topLeft, tSize16 size, tGraphicStream& s)
        : tSelectableControl(topLeft, size, s) {}
    u32 GetTypeId() const override { return kTestControlTypeId; }
};

class tEnterableTestControl : public tEnterableControl {
public:
    tEnterableTestControl(tPoint16 topLeft, tSize16 size, tGraphicStream& s)
        : tEnterableControl(topLeft, size, s) {}
    u32 GetTypeId() const override { return kTestControlTypeId; }
};
