// tWndEMITest, window (0, 4), "EMI": a full-screen page of switches that keep the unit's
// emitting parts busy during interference measurements (display, backlight, sound, sonar,
// memory). With "Memory Test" ticked every redraw runs the memory test and a failure
// opens a box naming where and what.
#pragma once

#include "kernel/types.h"
#include "windows/window/window.h"
#include "windows/window/window_making.h"

inline constexpr tWindowIdentity kEmiTestWindow{0, 4};

// What a switch does, by kind.
enum tEmiSwitchKind : u8 {
    kEmiLcd = 0,
    kEmiLcdModule = 1,
    kEmiBacklight = 3,
    kEmiBrightness = 6,
    kEmiPiezo = 7,
    kEmiPlayNote = 8,
    kEmiUart = 9,
    kEmiUartMessages = 10,
    kEmiSonar = 11,
    kEmiUse50kHz = 12,
    kEmiUse200kHz = 13,
    kEmiMemoryTest = 14,
};

// The switches of a model with `channels` sonar channels, in their order; the two
// frequency switches only with more than one channel. Returns the count.
u32 EmiSwitchKinds(u32 channels, u8 (&kinds)[12]);

class tWndEMITest : public tWindow {
public:
    explicit tWndEMITest(const tWindowMaking& making);

    void CreateControls() override;
    void OnOpen() override;
    // The switches from the stored settings (options changed, activation).
    void OnGroupEvent() override;
    void OnInputResult(i32 index) override;
    void Redraw() override;

    void OnUpKey(u8 pressed) override;
    void OnDownKey(u8 pressed) override;
    void OnLeftKey(u8 pressed) override;
    void OnRightKey(u8 pressed) override;
    void OnPagesKey(u8 pressed) override;

    // The kind of control `index` (0xFF for none).
    u8 KindOf(i32 index) const;
    // The control of a kind, or -1 when this model has none.
    i32 IndexOf(u8 kind) const;
    bool DisplayOn() const { return displayOn_ != 0; }
    bool NotePlaying() const { return notePlaying_ != 0; }
    bool MemoryTestOn() const { return memoryTestOn_ != 0; }
    i16 SavedBrightness() const { return savedBrightness_; }
    // Memory tests run and failures shown so far.
    u32 MemoryTestsRun() const { return memoryTestsRun_; }
    u32 FailuresShown() const { return failuresShown_; }

private:
    void Refresh();
    void SetTicked(u8 kind, bool on);
    bool Ticked(i32 index) const;
    // Left and Right on the slider: one step per release, as Enter, the arrow, then Exit.
    void SideKey(u8 pressed, bool right);
    void RunMemoryTest();

    u8 kinds_[12] = {};
    u32 kindCount_ = 0;
    u8 displayOn_ = 1;
    u8 notePlaying_ = 0;
    u8 memoryTestOn_ = 0;
    i16 savedBrightness_ = 0;
    u32 memoryTestsRun_ = 0;
    u32 failuresShown_ = 0;
};

tWindow* MakeEmiTestWindow(const tWindowMaking& making);
