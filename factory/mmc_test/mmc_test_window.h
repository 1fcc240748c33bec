// tWndMMCTest, "MMC Card Test": a test window for the two memory-card slots, built like
// the factory test sequence's windows (leaving it asks the page it was opened from for
// the next test). No step of the sequence opens it; OpenMmcTest does.
//
// ZIN shows or hides the card controller's polling state; while it shows, the arrows set
// the controller's request record.
#pragma once

#include "kernel/types.h"
#include "windows/window/window.h"

// Not one of the factory's identities: the window is only ever opened from another.
inline constexpr tWindowIdentity kMmcTestWindow{1, 18};

// The card controller's two-word request record, which the arrows set (nothing reads it).
struct tMmcRequest {
    u8 first = 0;
    u8 second = 0;
};

// The request of window key Up, Down, Left or Right: (3, 0), (3, 1), (0, 3), (1, 3).
tMmcRequest MmcRequestOfKey(u32 key);

class tWndMMCTest : public tWindow {
public:
    explicit tWndMMCTest(tWindow& parent);

    void CreateControls() override;
    void OnOpen() override;
    void OnGroupEvent() override { RedrawWindow(); }
    void Draw() override;

    void OnUpKey(u8 pressed) override;
    void OnDownKey(u8 pressed) override;
    void OnLeftKey(u8 pressed) override;
    void OnRightKey(u8 pressed) override;
    void OnExitKey(u8 pressed) override;
    void OnPagesKey(u8 pressed) override { OnExitKey(pressed); }
    void OnMenuKey(u8 pressed) override;
    void OnZoomInKey(u8 pressed) override;

    bool PollingShown() const { return pollingShown_ != 0; }
    const tMmcRequest& Request() const { return request_; }

private:
    void Arrow(u8 pressed, u32 key);

    u8 pollingShown_ = 0;
    u8 pollingState_ = 0;
    tMmcRequest request_;
};

// Builds the window over `parent` (a test page, whose next test comes when it is left)
// and hands it to the GroupManager; false when it could not be made.
bool OpenMmcTest(tWindow& parent);
