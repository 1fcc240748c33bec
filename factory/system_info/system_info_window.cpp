/*
 * Shows internal counters, a history graph and the recent trace lines, and keeps two actions
 * behind a key sequence. CreateControls builds everything from kRows, and the other methods find
 * the controls by index, so they first check that the full set exists. Redraw refreshes the
 * readouts, lets the base class draw, then paints the graph on top. Zoom key releases advance
 * progress_; when the sequence is complete unlocked_ is set, and Enter can then pass the clock
 * value to the Tests server and Exit can close the window.
 */
#include "factory/system_info/system_info_window.h"

#include "controls/buttons/check_box.h"
#include "controls/frame/frame.h"
#include "controls/labels/label.h"
#include "controls/list_box/list_box.h"
#include "controls/masked_edit/number_edit.h"
#include "graphics/colors/color_ids.h"
#include "graphics/text/text_flags.h"
#include "kernel/cpu_stats.h"
#include "kernel/heap.h"
#include "kernel/mailbox_registry.h"
#include "kernel/trace.h"
#include "lib/text/text_table.h"
#include "factory/service_screen.h"
#include "factory/tests_package/tests_package.h"

namespace {

constexpr u32 kUnlockOrder[kSystemInfoUnlockSteps] = {kWindowKeyZoomIn, kWindowKeyZoomOut, kWindowKeyZoomOut,
                                                       kWindowKeyZoomIn};
constexpr i32 kCpuClockMax = 2147483647;
constexpr u32 kModeZeroScale = 200;
constexpr u32 kModeMailboxScale = 100;

enum tRowKind : u8 { kEdit, kCheck, kFrame, kReadout, kList };

// Positions are offsets from the window's top left corner.
struct tRow {
    tRowKind kind;
    i16 x, y;
    u16 w, h;
    i32 label; // a text id, or -1
};

// A row's place in this table becomes its control index, so rows and the kSystemInfo indices must
// be changed together.
constexpr tRow kRows[kSystemInfoControlCount] = {
    {kEdit,    8,   32,  141, 49,  kTextSystemInfoCpuClock},
    {kCheck,   163, 34,  237, 21,  kTextSystemInfoThreadTimes},
    {kCheck,   163, 64,  232, 25,  kTextSystemInfoNmea2000},
    {kFrame,   132, 104, 137, 81,  kTextSystemInfoResources},
    {kReadout, 144, 128, 97,  21,  -1},
    {kReadout, 144, 152, 93,  25,  -1},
    {kFrame,   8,   104, 117, 81,  kTextSystemInfoMailboxes},
    {kReadout, 24,  128, 89,  25,  -1},
    {kReadout, 24,  152, 89,  25,  -1},
    {kFrame,   8,   200, 189, 265, kTextSystemInfoHistory},
    {kFrame,   280, 104, 185, 81,  kTextSystemInfoHeap},
    {kReadout, 292, 128, 161, 21,  -1},
    {kReadout, 292, 152, 161, 25,  -1},
    {kList,    204, 196, 265, 269, kTextSystemInfoDebugData},
};

tString Readout(u32 value, tString suffix) {
    tString text = tString::FromU32(value, false);
    text += suffix;
    return text;
}

// Falls back to the configured arena size when no arena start is reported.
u32 ArenaBytes() {
    const u8* start = nullptr;
    const u8* end = nullptr;
    HeapArenaBounds(&start, &end);
    return start ? u32(end - start) : kHeapArenaBytes;
}

} // namespace

// Returns the number of correct steps so far; keys other than the two zooms leave it unchanged. A
// wrong key that is itself the first step counts as a new start: In, In, Out, Out, In gives 1, 1,
// 2, 3, 4.
u32 NextUnlockProgress(u32 progress, u32 key) {
    if (key != kWindowKeyZoomIn && key != kWindowKeyZoomOut) return progress;
    if (progress < kSystemInfoUnlockSteps && kUnlockOrder[progress] == key) return progress + 1;
    return kUnlockOrder[0] == key ? 1 : 0;
}

// Sample and scale are both divided by 16 first, so small differences vanish: sample 50 of 100 at
// height 240 gives 3 * 240 / 6 = 120, and a sample below 16 gives 0. The product is taken in 64
// bits so that it cannot overflow.
u32 HistoryColumnHeight(u32 sample, u32 fullScale, u32 height) {
    // A full scale below 16 would make the divisor zero, so it yields no column.
    const u32 scale = fullScale / 16;
    if (scale == 0) return 0;
    return u32(u64(sample / 16) * height / scale);
}

u32 HistoryFullScale(u32 sampleMode, u32 arenaBytes) {
    switch (sampleMode) {
    case kSampleHeapBytes: return arenaBytes;
    case kSampleZero: return kModeZeroScale;
    default: return kModeMailboxScale;
    }
}

tWndInternalSystemInformation::tWndInternalSystemInformation(const tWindowMaking& making)
    : tWindow(making.identity, 0, kServiceFullScreenSize, 0, 0, making.ownerLock, making.surface,
              making.factory, 0) {}

void tWndInternalSystemInformation::CreateControls() {
    tGraphicStream* stream = Stream();
    if (!stream) return;
    title = TextString(language, kTextSystemInfoTitle);
    for (const tRow& r : kRows) {
        const tPoint16 at{i16(x + r.x), i16(y + r.y)};
        const tSize16 size{r.w, r.h};
        tControl* made = nullptr;
        switch (r.kind) {
        case kEdit: {
            tNumberEdit* edit = new tNumberEdit(at, size, *stream, nullptr, nullptr, 1);
            if (edit) edit->SetRange(0, kCpuClockMax, 0, 0);
            made = edit;
            break;
        }
        case kCheck: made = new tCheckBox(at, size, *stream); break;
        case kFrame: made = new tFrame(at, size, *stream); break;
        case kReadout: made = new tLabel(at, size, *stream); break;
        case kList: made = new tListBox(at, size, *stream, 1, 0); break;
        }
        // Stopping leaves ControlCount short of the full set, which OnOpen and Redraw test before
        // they use any control by index.
        if (!made) return;
        // Captions take a smaller font where theirs does not fit.
        if (r.label >= 0) made->SetText(TextString(language, u32(r.label)), 1);
        if (AddControl(made) < 0) return;
    }
    // Up, down, left, right: the edit and the check box side by side, the list below.
    SetRectEntry(kSystemInfoCpuClock, kSystemInfoCpuClock, kSystemInfoDebugList, kSystemInfoCpuClock,
                 kSystemInfoThreadTimes);
    SetRectEntry(kSystemInfoThreadTimes, kSystemInfoThreadTimes, kSystemInfoDebugList, kSystemInfoCpuClock,
                 kSystemInfoThreadTimes);
    SetRectEntry(kSystemInfoDebugList, kSystemInfoThreadTimes, kSystemInfoDebugList, kSystemInfoDebugList,
                 kSystemInfoDebugList);
}

void tWndInternalSystemInformation::OnOpen() {
    // Each opening starts locked, whatever happened the last time.
    unlocked_ = 0;
    progress_ = 0;
    if (ControlCount() != kSystemInfoControlCount) return;
    FillTraceList();
    // Shown, not offered: nothing here speaks NMEA 2000.
    Control(kSystemInfoNmea2000)->active = 0;
    // The tick is taken from the serial trace switch alone, although changing it also sets the CPU
    // measurement.
    static_cast<tCheckBox*>(Control(kSystemInfoThreadTimes))->ticked = GetSerialTraceSwitch() ? 1 : 0;
    auto* edit = static_cast<tNumberEdit*>(Control(kSystemInfoCpuClock));
    edit->SetRange(0, kCpuClockMax, 0, 0);
    edit->SetValue(0);
    SetFocusedControl(kSystemInfoThreadTimes);
}

void tWndInternalSystemInformation::FillTraceList() {
    auto* list = static_cast<tListBox*>(Control(kSystemInfoDebugList));
    list->Clear();
    list->SetText(TextString(language, kTextSystemInfoDbgPrintf), 0);
    const int write = TraceRingWriteIndex();
    char line[kTraceLineBytes];
    for (int i = 0; i < kTraceRingLines; ++i) {
        // Starts at the slot just before the write index and goes backwards, newest first. Adding
        // kTraceRingLines keeps the value from going negative: with write 0 and i 0 it gives the
        // last slot, kTraceRingLines - 1.
        CopyTraceRingLine((write + kTraceRingLines - 1 - i) % kTraceRingLines, line);
        list->AddItem(tString(line), 1, 0);
    }
}

void tWndInternalSystemInformation::OnInputResult(i32 index) {
    // Results from the other controls need no action here; the clock value is read when Enter is
    // released.
    if (index != kSystemInfoThreadTimes) return;
    const bool on = static_cast<tCheckBox*>(Control(kSystemInfoThreadTimes))->ticked != 0;
    SetSerialTraceSwitch(on);
    SetCpuMeasurement(on);
}

void tWndInternalSystemInformation::UpdateReadouts() {
    const tString used = TextString(language, kTextSystemInfoUsed);
    const tString peak = TextString(language, kTextSystemInfoPeak);
    const struct {
        i32 index;
        u32 value;
        // A reference to one of the two strings above, which must therefore outlive the table.
        const tString& suffix;
    } readouts[] = {
        {kSystemInfoMailboxesUsed, tMailboxRegistry::RegisteredCount(), used},
        {kSystemInfoMailboxesPeak, tMailboxRegistry::PeakCount(), peak},
        {kSystemInfoResourcesUsed, 0, used},
        {kSystemInfoResourcesPeak, 0, peak},
        {kSystemInfoHeapUsed, HeapBytesInUse(), used},
        {kSystemInfoHeapPeak, HeapPeakBytesInUse(), peak},
    };
    for (const auto& r : readouts) Control(r.index)->SetText(Readout(r.value, r.suffix), 0);
}

void tWndInternalSystemInformation::Redraw() {
    // The texts are set before the base class draws, so this redraw already shows the new values.
    if (ControlCount() == kSystemInfoControlCount) UpdateReadouts();
    tWindow::Redraw();
    // Drawn after the base class, which would otherwise paint the frame over the graph.
    if (ControlCount() == kSystemInfoControlCount && Visible()) DrawHistory();
}

void tWndInternalSystemInformation::DrawHistory() {
    tGraphicStream* stream = Stream();
    if (!stream) return;
    tGraphicStream& s = *stream;
    const tControl* area = Control(kSystemInfoHistoryFrame);
    // The graph stays 2 pixels inside the frame at the sides and bottom; the 11 taken off the
    // height keeps the tallest column clear of the top.
    const i32 right = area->right - 2;
    const i32 bottom = area->bottom - 2;
    const i32 height = area->bottom - area->top - 11;
    const u32 arena = ArenaBytes();
    s.SaveState();
    s.SetSchemeColor(0, kColorText);
    // The mode, both indices and the samples are read under one lock so that they belong together.
    // The loop must not return early, or the ring would stay locked.
    tTestsServer::LockRing();
    const u32 full = HistoryFullScale(tTestsServer::SampleMode(), arena);
    const u16 start = tTestsServer::RingStartIndex();
    u16 index = tTestsServer::RingWriteIndex();
    // Goes back through the ring from the write index, one pixel to the left per sample, until it
    // reaches the start index or the frame's left side. The sample at the start index is not
    // drawn.
    for (i32 column = right; index != start && column >= area->left + 2; --column) {
        const u32 h = HistoryColumnHeight(tTestsServer::RingSample(index), full, u32(height));
        // A sample above full scale can come out taller than the graph; it is left out, not cut to
        // fit.
        if (h > 0 && h <= u32(height)) s.DrawVLine(column, bottom - i32(h), bottom);
        // Wraps by hand, since index is unsigned: the slot before 0 is kSampleRingSize - 1.
        index = index == 0 ? u16(kSampleRingSize - 1) : u16(index - 1);
    }
    tTestsServer::UnlockRing();
    s.RestoreState();
    // The graph used slot 0 with the text colour; the caption sets its own text and halo colours
    // after the state is restored.
    s.SetSchemeColor(kSlotText, kColorText);
    s.SetSchemeColor(kSlotTextHalo, kColorWindowBack);
    s.DrawText((area->left + area->right) / 2, (area->top + area->bottom) / 2, kTextCentre | kTextHalo, 0,
               tString::FromU32(arena, false));
}

void tWndInternalSystemInformation::OnEnterKey(u8 pressed) {
    if (!pressed && unlocked_) {
        tTestsServer::OnSystemInfoEnter(u32(static_cast<tNumberEdit*>(Control(kSystemInfoCpuClock))->GetValue()), 0);
    }
    // Enter, pressed or released, breaks off a half-entered sequence, but does not lock the window
    // again.
    progress_ = 0;
    tWindow::OnEnterKey(pressed);
}

void tWndInternalSystemInformation::OnExitKey(u8 pressed) {
    // While the window is locked, this handler does not close it.
    if (!pressed && unlocked_) Close();
    progress_ = 0;
    tWindow::OnExitKey(pressed);
}

void tWndInternalSystemInformation::OnZoomInKey(u8 pressed) {
    if (!pressed) ZoomRelease(kWindowKeyZoomIn);
    tWindow::OnZoomInKey(pressed);
}

void tWndInternalSystemInformation::OnZoomOutKey(u8 pressed) {
    if (!pressed) ZoomRelease(kWindowKeyZoomOut);
    tWindow::OnZoomOutKey(pressed);
}

// Counts releases, not presses, so one keystroke is one step.
void tWndInternalSystemInformation::ZoomRelease(u32 key) {
    progress_ = NextUnlockProgress(progress_, key);
    if (progress_ < kSystemInfoUnlockSteps) return;
    // The count starts afresh, while unlocked_ stays set until the next opening.
    progress_ = 0;
    unlocked_ = 1;
    // The clock edit gets the focus in edit mode at once, so a value can be entered before Enter
    // sends it.
    SetFocusedControl(kSystemInfoCpuClock);
    if (auto* edit = static_cast<tNumberEdit*>(Control(kSystemInfoCpuClock))) edit->SetEditMode(1);
    RedrawWindow();
}

tWindow* MakeSystemInfoWindow(const tWindowMaking& making) { return new tWndInternalSystemInformation(making); }
