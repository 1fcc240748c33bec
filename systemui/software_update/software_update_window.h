// tWndSoftwareUpdate, window (0, 2): the full-screen window a software update runs under.
// Opening it clears the screen of the other windows and menus and stops the live sonar
// (not for an update file whose header says user data); its controls are shown disabled,
// and two status lines and the bar follow the serial download's status
// (services/download/download_status.h). While a download is received it redraws every
// 100 ms, so the lower tasks keep their time.
//
// The factory makes it without data; a file window makes it for an update file read into
// memory (OpenSoftwareUpdateForFile).
#pragma once

#include "kernel/types.h"
#include "lib/serialize/byte_buffer.h"
#include "lib/text/string.h"
#include "services/download/download_status.h"
#include "windows/window/window.h"
#include "windows/window/window_making.h"

inline constexpr tWindowIdentity kSoftwareUpdateWindow{0, 2};

enum : i32 {
    kUpdateProductBox = 0,
    kUpdateFileNameEdit = 1,
    kUpdateDeviceList = 2,
    kUpdateOldButton = 3,
    kUpdateAllButton = 4,
    kUpdateProgressBar = 5,
    kUpdateNoticeLabel = 6,
    kUpdateControlCount = 7,
};

// The only kind of data the loaded-file form takes.
inline constexpr u32 kUpdateKindLoadedFile = 4;
inline constexpr u32 kUpdateHeaderBytes = 256;
// The header's fourth word (bytes 12..15, little-endian) says user data when it is 1.
inline constexpr u32 kUpdateUserDataWordOffset = 12;
inline constexpr u32 kUpdateUserDataWord = 1;
// The pace of the redraws while a download is received.
inline constexpr u32 kUpdateRedrawMs = 100;
// The product identity a received image must carry.
inline constexpr u32 kUpdateProductFirst = 2;
inline constexpr u32 kUpdateProductSecond = 104;

// The header of an update file as far as `data` holds it: its first bytes up to 256, the
// rest zero. The user-data word is read only from a buffer of 16 bytes or more.
struct tUpdateHeader {
    u8 bytes[kUpdateHeaderBytes] = {};
    bool userData = false;
};
tUpdateHeader ReadUpdateHeader(const tByteBuffer& data);

// What one redraw shows for the status block: the two lines, the bar (-1 leaves it as
// it is), whether the program's name is drawn and whether the download was seen.
struct tUpdateView {
    tString line1;
    tString line2;
    i32 bar = -1;
    bool programName = false;
    bool receiving = false;
};
tUpdateView UpdateViewOf(const tDownloadStatus& status, u8 shownOnce, u8 writeActive, u8 readActive, u32 language);

class tWndSoftwareUpdate : public tWindow {
public:
    explicit tWndSoftwareUpdate(const tWindowMaking& making);
    // Opened from `opener` with an update file's contents; `kind` other than 4 or no data
    // makes the factory's window.
    tWndSoftwareUpdate(tWindow& opener, const tByteBuffer& data, u32 size, u32 kind);

    void CreateControls() override;
    void OnOpen() override;
    void Draw() override;
    void OnCommand(u32 eventId, u32 word) override;
    void OnDestroy() override;

    void OnUpKey(u8 pressed) override { Refuse(pressed); }
    void OnDownKey(u8 pressed) override { Refuse(pressed); }
    void OnLeftKey(u8 pressed) override { Refuse(pressed); }
    void OnRightKey(u8 pressed) override { Refuse(pressed); }
    void OnPagesKey(u8 pressed) override { Refuse(pressed); }
    void OnMenuKey(u8 pressed) override { Refuse(pressed); }
    void OnZoomOutKey(u8 pressed) override { Refuse(pressed); }
    void OnZoomInKey(u8 pressed) override { Refuse(pressed); }
    void OnAuxKey(u8 pressed) override { Refuse(pressed); }
    // Closes it, although its group (0) is the pages' whose Exit is refused.
    void OnExitKey(u8 pressed) override;

    bool HasData() const { return hasData_ != 0; }
    bool UserDataHeader() const { return headerKind_ != 0; }
    u32 UpdateSize() const { return updateSize_; }
    const tUpdateHeader& Header() const { return header_; }
    // The status lines as the last redraw left them.
    const tString& Line1() const { return line1_; }
    const tString& Line2() const { return line2_; }
    i32 Bar() const;
    u32 DrawCount() const { return drawCount_; }

private:
    void Refuse(u8 pressed) {
        if (pressed) SendKeyFlutter();
    }
    void ShowStatus();
    void PaceRedraws();

    bool hasData_ = false;
    u32 updateSize_ = 0;
    u32 bytesDone_ = 0;
    tUpdateHeader header_;
    // Nothing sets the file-update, finished or busy flags: the serial download that
    // would is not built; they keep the redraw's paths as the window defines them.
    u8 fileUpdateRunning_ = 0;
    u8 headerKind_ = 0;
    u8 finished_ = 0;
    u8 busy_ = 0;
    u8 readActive_ = 0;
    u8 writeActive_ = 0;
    u8 shownOnce_ = 0;
    u8 pacing_ = 0;
    tString line1_;
    tString line2_;
    u32 drawCount_ = 0;
};

tWindow* MakeSoftwareUpdateWindow(const tWindowMaking& making);
