// tWndInternalSystemInformation, window (1, 5): a hidden diagnostics page, opened by a key
// sequence typed on a page. It lists the last 50 debug trace lines (newest first),
// switches the trace's serial output, shows heap and mailbox use, and draws the Tests
// package's one-second samples as a history graph.
//
// Four zoom-key releases in a fixed order (ZIN, ZOUT, ZOUT, ZIN) unlock the CPU clock
// edit; any other zoom release starts the order again, as do Enter and Exit.
#pragma once

#include "kernel/types.h"
#include "windows/window/window.h"
#include "windows/window/window_making.h"

inline constexpr tWindowIdentity kSystemInfoWindow{1, 5};

enum : i32 {
    kSystemInfoCpuClock = 0,
    kSystemInfoThreadTimes = 1,
    kSystemInfoNmea2000 = 2,
    kSystemInfoResourcesFrame = 3,
    kSystemInfoResourcesUsed = 4,
    kSystemInfoResourcesPeak = 5,
    kSystemInfoMailboxesFrame = 6,
    kSystemInfoMailboxesUsed = 7,
    kSystemInfoMailboxesPeak = 8,
    kSystemInfoHistoryFrame = 9,
    kSystemInfoHeapFrame = 10,
    kSystemInfoHeapUsed = 11,
    kSystemInfoHeapPeak = 12,
    kSystemInfoDebugList = 13,
    kSystemInfoControlCount = 14,
};

inline constexpr u32 kSystemInfoUnlockSteps = 4;

// The unlock progress after a release of window key `key` (zoom keys; any other key
// leaves it): the next key of the order moves it on, another zoom key starts again (at 1
// when that key begins the order).
u32 NextUnlockProgress(u32 progress, u32 key);

// A sample's column in a graph `height` pixels high: (sample / 16) x height / (full / 16)
// (the last division unsigned); 0 when the full scale is below 16.
u32 HistoryColumnHeight(u32 sample, u32 fullScale, u32 height);

// The full scale of a sample mode: the heap arena's size, 200, or 100.
u32 HistoryFullScale(u32 sampleMode, u32 arenaBytes);

class tWndInternalSystemInformation : public tWindow {
public:
    explicit tWndInternalSystemInformation(const tWindowMaking& making);

    void CreateControls() override;
    void OnOpen() override;
    void OnInputResult(i32 index) override;
    void Redraw() override;

    void OnEnterKey(u8 pressed) override;
    void OnExitKey(u8 pressed) override;
    void OnZoomInKey(u8 pressed) override;
    void OnZoomOutKey(u8 pressed) override;

    bool Unlocked() const { return unlocked_ != 0; }
    u32 UnlockProgress() const { return progress_; }

private:
    void FillTraceList();
    void UpdateReadouts();
    void DrawHistory();
    void ZoomRelease(u32 key);

    u8 unlocked_ = 0;
    u32 progress_ = 0;
};

tWindow* MakeSystemInfoWindow(const tWindowMaking& making);
