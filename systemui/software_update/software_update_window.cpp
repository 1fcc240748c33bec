/*
 * Shows how a software update is getting on, full screen. Each Draw reads the download status, has
 * UpdateViewOf turn it into two text lines and a bar value, and paints them. While a download is
 * being received, Draw also starts a redraw pulse, whose event comes back through OnCommand and
 * causes the next Draw. A window made for a loaded file keeps only its size and header, and a
 * header that says user data leaves the other windows open and the status lines unpainted.
 */
#include "systemui/software_update/software_update_window.h"

#include "controls/base/control_cast.h"
#include "controls/buttons/button.h"
#include "controls/drop_down/drop_down_box.h"
#include "controls/labels/label.h"
#include "controls/list_box/list_box.h"
#include "controls/progress/progress.h"
#include "controls/text_edit/text_edit.h"
#include "graphics/colors/color_ids.h"
#include "graphics/text/text_flags.h"
#include "host/startup/executable_name.h"
#include "lib/text/text_table.h"
#include "factory/service_screen.h"
#include "systemui/software_update/software_update_opener.h"
#include "services/event_generator/event_generator_server.h"
#include "sonar/source/sonar_source.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/menu_server/interface_menu_server.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr i32 kLineFont = 14;
constexpr i32 kLineLeft = 30;
constexpr i32 kLine1Top = 30;
constexpr i32 kLine2Top = 50;
constexpr i32 kProgramNameX = 240;
constexpr i32 kProgramNameTop = 60;

enum tKind : u8 { kDropDown, kEdit, kList, kButton, kBar, kLabel };

// One control of the window. The position counts from the window's corner, and CreateControls adds
// the window's own x and y.
struct tPlace {
    tKind kind;
    i16 x, y;
    u16 w, h;
    tTextId caption;
};

// Below the status lines, which reach down to about 140 in packet mode.
constexpr tPlace kPlaces[kUpdateControlCount] = {
    {kDropDown, 30,  206, 420, 26,  kTextUpdateProduct},
    {kEdit,     30,  240, 420, 26,  kTextUpdateFileName},
    {kList,     30,  274, 420, 112, kTextUpdateDeviceList},
    {kButton,   30,  396, 200, 30,  kTextUpdateOld},
    {kButton,   250, 396, 200, 30,  kTextUpdateAll},
    {kBar,      30,  150, 420, 46,  kTextUpdateProgress},
    {kLabel,    30,  438, 420, 24,  kTextUpdateInProgress},
};
constexpr i32 kCaptionPercent = 35;

tString Number(u32 value) { return tString::FromU32(value, false); }

// done x 100 / total, held to the bar's 0..100; 0 without a total.
i32 Percent(u32 done, u32 total) {
    // Guards the division: the status may be read before a total is known.
    if (total == 0) return 0;
    // The product is made in 64 bits because done x 100 passes 32 bits once done reaches
    // 42,949,673. A count beyond its total is held: 150 of 120 would be 125 and gives 100.
    return i32(std::min<u64>(u64(done) * 100 / total, 100));
}

} // namespace

tUpdateHeader ReadUpdateHeader(const tByteBuffer& data) {
    tUpdateHeader header;
    const u32 held = std::min(data.Length(), kUpdateHeaderBytes);
    // An empty buffer may have no data pointer, and memcpy must not be given a null one even for
    // zero bytes.
    if (held) std::memcpy(header.bytes, data.Data(), held);
    if (held >= kUpdateUserDataWordOffset + 4) {
        const u8* word = header.bytes + kUpdateUserDataWordOffset;
        // Put together byte by byte, so neither the processor's byte order nor alignment matters:
        // bytes 1, 0, 0, 0 give 1, while 0, 0, 0, 1 give 16777216, which is not user data.
        const u32 value = u32(word[0]) | u32(word[1]) << 8 | u32(word[2]) << 16 | u32(word[3]) << 24;
        header.userData = value == kUpdateUserDataWord;
    }
    return header;
}

// Works from its arguments alone and changes nothing. The first matching case wins, so their order
// matters.
tUpdateView UpdateViewOf(const tDownloadStatus& status, u8 shownOnce, u8 writeActive, u8 readActive, u32 language) {
    tUpdateView view;
    // A zero count means waiting only until a reception has been shown. After that, a count that
    // falls back to zero is judged by the flags below.
    if (status.receivedCount == 0 && !shownOnce) {
        view.line1 = TextString(language, kTextUpdateWaiting);
    } else if (writeActive) {
        view.line1 = TextString(language, kTextUpdateWriting);
    } else if (readActive) {
        view.line1 = TextString(language, kTextUpdateLoading);
    } else if (!status.updateReceiving && !status.userDataReceiving) {
        // The download has ended.
        if (status.wrongProduct) {
            view.line1 = TextString(language, kTextUpdateWrongProduct);
            // Shows the received identity against the expected one: product bytes 3 and 7 add "
            // (3,7 != 2,104)" to the text.
            view.line1 += tString(" (") + Number(status.productByte1) + tString(",") + Number(status.productByte2) +
                          tString(" != ") + Number(kUpdateProductFirst) + tString(",") +
                          Number(kUpdateProductSecond) + tString(")");
        } else if (status.success) {
            view.line1 = TextString(language, kTextUpdateSuccess);
            view.bar = 100;
        } else {
            // A failed download leaves the bar at -1, so it stays where the reception stopped, as
            // it does for the wrong product.
            view.line1 = TextString(language, kTextUpdateCrcFailed);
        }
    } else {
        // ShowStatus latches this in shownOnce_, which ends the waiting text for good.
        view.receiving = true;
        view.programName = true;
        view.line1 = Number(status.receivedCount) + tString("/") + Number(status.totalCount);
        if (status.updateReceiving) {
            if (status.packetMode) {
                // The line breaks stack a heading, the packet counts, a blank row, a second
                // heading and the buffer's fill into one text.
                view.line2 = TextString(language, kTextUpdateReceivingPackets) + tString("\n") +
                             Number(status.packetsReceived) + tString(" / ") + Number(status.packetsTotal) +
                             tString("\n\n") + TextString(language, kTextUpdateBufferStatus) + tString(":\n") +
                             Number(status.receivedCount) + tString(" / ") + Number(status.bufferSize);
            } else {
                view.line2 = TextString(language, kTextUpdateReceivingUpdate);
            }
        }
        // Tested after the update case, so this text replaces the other if both flags are set.
        if (status.userDataReceiving) view.line2 = TextString(language, kTextUpdateReceivingUserData);
        // In packet mode receivedCount is the fill of the buffer, so the bar follows the packets
        // instead: 30 of 120 gives 25.
        view.bar = status.packetMode ? Percent(status.packetsReceived, status.packetsTotal)
                                     : Percent(status.receivedCount, status.totalCount);
    }
    return view;
}

tWndSoftwareUpdate::tWndSoftwareUpdate(const tWindowMaking& making)
    : tWindow(making.identity, 0, kServiceFullScreenSize, 0, 0, making.ownerLock, making.surface, making.factory,
              0) {
    // Both constructors listen for the pulse; OnCommand redraws on it.
    ListenTo(kEventRedrawPulse);
}

tWndSoftwareUpdate::tWndSoftwareUpdate(tWindow& opener, const tByteBuffer& data, u32 size, u32 kind)
    : tWindow(opener, kSoftwareUpdateWindow, 0, kServiceFullScreenSize, 0, 1) {
    ListenTo(kEventRedrawPulse);
    // A short read keeps what it got; a buffer that could not be made is no data at all.
    if (kind != kUpdateKindLoadedFile || data.IsEmpty()) return;
    // Only the header is read here: the window keeps it and the size rather than a second
    // copy of the whole file.
    hasData_ = true;
    // The caller's size, not data.Length(), which is smaller after a short read.
    updateSize_ = size;
    header_ = ReadUpdateHeader(data);
    // When set, OnOpen leaves the other windows and the sonar alone, and ShowStatus returns before
    // it paints.
    headerKind_ = header_.userData ? 1 : 0;
}

// Builds the controls in table order, which must match the kUpdate... indices: Bar and ShowStatus
// cast the control at kUpdateProgressBar to tProgress without checking its type. A failure ends
// the loop, because leaving out one row would shift the index of those after it.
void tWndSoftwareUpdate::CreateControls() {
    tGraphicStream* stream = Stream();
    if (!stream) return;
    title = TextString(language, kTextUpdateTitle);
    for (const tPlace& p : kPlaces) {
        const tPoint16 at{i16(x + p.x), i16(y + p.y)};
        const tSize16 size{p.w, p.h};
        tControl* made = nullptr;
        bool besideCaption = false;
        switch (p.kind) {
        case kDropDown:
            made = new tDropDownBox(at, size, *stream);
            besideCaption = true;
            break;
        case kEdit:
            made = new tTextEdit(at, size, *stream, nullptr, 1);
            besideCaption = true;
            break;
        case kList: made = new tListBox(at, size, *stream, 1, 0); break;
        case kButton: made = new tButton(at, size, *stream); break;
        case kBar: {
            tProgress* bar = new tProgress(at, size, *stream);
            if (bar) {
                bar->showCaption = 1;
                bar->framed = 1;
                bar->units = tString("%");
            }
            made = bar;
            break;
        }
        case kLabel: made = new tLabel(at, size, *stream); break;
        }
        if (!made) return;
        made->SetText(TextString(language, p.caption), 0);
        // Only the drop-down and the edit field share their width with a caption; the other kinds
        // skip this.
        if (tEnterableControl* enterable = besideCaption ? AsEnterable(made) : nullptr)
            enterable->SetCaptionWidth(kCaptionPercent);
        if (AddControl(made) < 0) return;
    }
}

// Expects the controls to be made already, since the closing loop disables just those that exist
// at this moment.
void tWndSoftwareUpdate::OnOpen() {
    readActive_ = 0;
    writeActive_ = 0;
    SetFocusedControl(-1);
    if (!finished_ && !fileUpdateRunning_ && !headerKind_) {
        tInterfaceMenuServer().CloseAllMenus();
        tInterfaceGroupManager().CloseAllWindows(HandleId());
        ReleaseSonarSources();
    }
    // Shown, not offered: the update is driven from the serial download.
    for (i32 i = 0; i < ControlCount(); ++i) Control(i)->active = 0;
}

// Closes on the release; the press does nothing.
void tWndSoftwareUpdate::OnExitKey(u8 pressed) {
    if (!pressed) Close();
}

// Gives -1 when there is no bar control, which differs from the -1 in tUpdateView that means
// "leave the bar as it is".
i32 tWndSoftwareUpdate::Bar() const {
    const auto* bar = static_cast<const tProgress*>(Control(kUpdateProgressBar));
    return bar ? bar->value : -1;
}

void tWndSoftwareUpdate::Draw() {
    ++drawCount_;
    if (!finished_) ShowStatus();
    PaceRedraws();
}

void tWndSoftwareUpdate::ShowStatus() {
    auto* bar = static_cast<tProgress*>(Control(kUpdateProgressBar));
    // Sets value and percent together so that they agree, and does nothing when the bar was not
    // made.
    auto setBar = [bar](i32 percent) {
        if (!bar) return;
        bar->value = percent;
        bar->percent = i16(percent);
    };
    if (fileUpdateRunning_) {
        setBar(updateSize_ ? Percent(bytesDone_, updateSize_) : 0);
        return;
    }
    if (headerKind_) return;
    const tUpdateView view = UpdateViewOf(ReadDownloadStatus(), shownOnce_, writeActive_, readActive_, language);
    // Nothing clears this again, so it holds for the life of the window.
    if (view.receiving) shownOnce_ = 1;
    if (view.bar >= 0) setBar(view.bar);
    // Stored before the stream is checked, so Line1 and Line2 are up to date even when nothing can
    // be painted.
    line1_ = view.line1;
    line2_ = view.line2;
    tGraphicStream* stream = Stream();
    if (!stream) return;
    tGraphicStream& s = *stream;
    // Keeps long status texts from being drawn outside the window.
    s.SetClipRect(tRect{x, y, Right(), Bottom()});
    s.SetFont(kLineFont);
    s.SetSchemeColor(kSlotText, kColorText);
    s.SetSchemeColor(kSlotTextHalo, kColorWindowBack);
    if (view.programName) s.DrawText(x + kProgramNameX, y + kProgramNameTop, kTextCentre, 0, tString(GetExeFileName()));
    s.DrawText(x + kLineLeft, y + kLine1Top, kTextHalo, 0, line1_);
    s.DrawText(x + kLineLeft, y + kLine2Top, kTextHalo, 0, line2_);
}

// While a download is received the texts follow it, at a pace that leaves the lower tasks
// their time.
void tWndSoftwareUpdate::PaceRedraws() {
    // Reads the status afresh, since ShowStatus can return without reading it. Once neither
    // reception flag is set, redraws no longer restart the pulse.
    const tDownloadStatus status = ReadDownloadStatus();
    if (!status.updateReceiving && !status.userDataReceiving && !busy_) return;
    // Remembers that this window started the pulse, for OnDestroy.
    pacing_ = 1;
    EventGenerator().StartRedrawPulse(kUpdateRedrawMs);
}

void tWndSoftwareUpdate::OnCommand(u32 eventId, u32) {
    if (eventId == kEventRedrawPulse) RedrawWindow();
}

// Stops the pulse only if this window started it, so one it never asked for is left alone.
void tWndSoftwareUpdate::OnDestroy() {
    if (pacing_) EventGenerator().StopRedrawPulse();
}

tWindow* MakeSoftwareUpdateWindow(const tWindowMaking& making) { return new tWndSoftwareUpdate(making); }

void OpenSoftwareUpdateForFile(tWindow& opener, const tByteBuffer& data, u32 size) {
    // The constructor does the registering, so the handle can be checked right after it; a
    // negative slot means the window was not taken.
    tWndSoftwareUpdate* window = new tWndSoftwareUpdate(opener, data, size, kUpdateKindLoadedFile);
    if (!window) return;
    // Registered, the GroupManager holds it from here; else nothing does.
    if (window->HandleId().slot < 0) DeleteResourceObject(window);
}
