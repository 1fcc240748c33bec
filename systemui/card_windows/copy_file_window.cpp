/*
 * Shows a copy's progress by polling: a timed pulse makes the window ask the progress function for
 * the byte count, set the bar and redraw. Each handled pulse starts the next, and destroying the
 * window stops them. The progress function and its context must stay valid until then.
 */
#include "systemui/card_windows/copy_file_window.h"

#include "controls/progress/progress.h"
#include "lib/text/text_table.h"
#include "systemui/card_windows/card_layout.h"
#include "services/event_generator/event_generator_server.h"

namespace {

constexpr i32 kWidth = 300;
constexpr i32 kHeight = 130;
constexpr u32 kProgressPulseMs = 250;
constexpr u16 N = 0xFFFF;

constexpr tLayoutRow kRows[kCopyFileControlCount] = {
    {kLayoutLabel,    10, 35, 280, 22, -1, N, N, N, N, {}, 0},
    {kLayoutProgress, 10, 62, 280, 60, -1, N, N, N, N, {}, 1},
};
constexpr u16 kTexts[kCopyFileControlCount] = {kTextCopyFileWait, kNoCardText};

// Packs x into the low and y into the high 16 bits: 300 x 130 on the 480 x 480 screen gives x 90,
// y 175.
u32 Centred(i32 w, i32 h) { return u32((480 - w) / 2) | u32((480 - h) / 2) << 16; }

} // namespace

i32 CopyProgressPercent(u32 done, u32 total) {
    if (total == 0) return 0;
    // Worked in floating point, as done * 100 would overflow 32 bits from about 43 million bytes
    // on; 1 of 3 gives 33.
    const f64 percent = f64(done) * 100.0 / f64(total);
    return percent >= 100.0 ? 100 : i32(percent);
}

tWndCopyFile::tWndCopyFile(tWindow& parent, const tString& fileName, u32 byteTotal, tCopyBytesDone bytesDone,
                           void* context)
    : tWindow(parent, kCopyFileWindow, Centred(kWidth, kHeight), u32(kWidth) | u32(kHeight) << 16, 0, 1),
      fileName_(fileName), byteTotal_(byteTotal), bytesDone_(bytesDone), context_(context) {}

void tWndCopyFile::CreateControls() {
    BuildCardLayout(*this, {kTextCopyFileTitle, kRows, kTexts, kCopyFileControlCount, 0, -1});
    ListenTo(kEventRedrawPulse);
}

void tWndCopyFile::OnOpen() {
    if (auto* bar = static_cast<tProgress*>(Control(kCopyFileBar))) {
        bar->showCaption = 1;
        bar->SetText(fileName_, 0);
    }
    // Sets the bar at once instead of leaving it until the first pulse after 250 ms.
    UpdateProgress();
    SetFocusedControl(-1);
    EventGenerator().StartRedrawPulse(kProgressPulseMs);
}

void tWndCopyFile::OnCommand(u32 eventId, u32) {
    if (eventId != kEventRedrawPulse) return;
    UpdateProgress();
    RedrawWindow();
    EventGenerator().StartRedrawPulse(kProgressPulseMs);
}

void tWndCopyFile::OnDestroy() { EventGenerator().StopRedrawPulse(); }

void tWndCopyFile::UpdateProgress() {
    progress_ = CopyProgressPercent(bytesDone_ ? bytesDone_(context_) : 0, byteTotal_);
    if (auto* bar = static_cast<tProgress*>(Control(kCopyFileBar))) {
        bar->value = progress_;
        bar->percent = i16(progress_);
    }
}

void tWndCopyFile::OnExitKey(u8 pressed) {
    // Acts on the key's release, not on its press.
    if (!pressed) SendKeyFlutter();
}
