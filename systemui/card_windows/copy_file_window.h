// tWndCopyFile: the progress of a file copy, opened from another window. Its bar follows
// the bytes a progress function reports; Exit does not close it (the copy goes on), the
// window that started the copy closes it.
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"
#include "windows/window/window.h"

// An identity of its own; the window factory makes nothing for it.
inline constexpr tWindowIdentity kCopyFileWindow{1, 70};

enum : i32 {
    kCopyFileWait = 0,
    kCopyFileBar = 1,
    kCopyFileControlCount = 2,
};

// The bytes copied so far.
using tCopyBytesDone = u32 (*)(void* context);

// done x 100 / total, truncated: 0 for a total of 0, at most 100.
i32 CopyProgressPercent(u32 done, u32 total);

class tWndCopyFile : public tWindow {
public:
    tWndCopyFile(tWindow& parent, const tString& fileName, u32 byteTotal, tCopyBytesDone bytesDone, void* context);

    void CreateControls() override;
    void OnOpen() override;
    void OnCommand(u32 eventId, u32 word) override;
    void OnDestroy() override;
    void OnExitKey(u8 pressed) override;

    // Asks the progress function and sets the bar.
    void UpdateProgress();
    i32 Progress() const { return progress_; }

private:
    tString fileName_;
    u32 byteTotal_;
    tCopyBytesDone bytesDone_;
    void* context_;
    i32 progress_ = 0;
};
