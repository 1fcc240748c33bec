// tWndCheckFreeStorage: how full the settings store is, as a bar of percent, in a window
// of its own rectangle (281 x 111 at the top-left corner).
#pragma once

#include "kernel/types.h"
#include "windows/window/window.h"
#include "windows/window/window_making.h"

// An identity of its own; the window factory makes nothing for it.
inline constexpr tWindowIdentity kCheckFreeStorageWindow{1, 73};

enum : i32 {
    kFreeStorageBar = 0,
    kFreeStorageEmpty = 1,
    kFreeStorageFull = 2,
    kFreeStorageHelp = 3,
    kFreeStorageControlCount = 4,
};

inline constexpr i32 kFreeStorageWidth = 281;
inline constexpr i32 kFreeStorageHeight = 111;

// The fill level (a fraction) in percent, rounded half away from zero.
i32 StorageFillPercent(f32 usage);

class tWndCheckFreeStorage : public tWindow {
public:
    // The owner lock, surface and factory of `making`; its place and size are the window's
    // own.
    explicit tWndCheckFreeStorage(const tWindowMaking& making);

    void CreateControls() override;
    void OnOpen() override;

    i32 Percent() const { return percent_; }

private:
    i32 percent_ = 0;
};
