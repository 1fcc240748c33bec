// The page chooser's opening and keys.
#include "windows/page_chooser/page_chooser.h"

#include "controls/labels/help_text.h"
#include "host/identity/model.h"
#include "lib/text/text_table.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/page_chooser/page_chooser_choices.h"
#include "windows/page_chooser/page_chooser_flags.h"
#include "windows/page_chooser/page_chooser_layout.h"
#include "windows/page_chooser/stored_pages.h"
#include "windows/window/window_layer.h"

namespace {

// The page of two panes whose help line tells which pane PAGES operates next.
constexpr u32 kSonarChartPage = 4;

// The hidden service sequence: zoom presses as digits (1 in, 2 out), then Enter. The long
// one (four presses) opens the sonar debug window, the short one (three) sets the service
// flag.
constexpr u32 kZoomInDigit = 1;
constexpr u32 kZoomOutDigit = 2;
// Each press multiplies the value by 3 and adds its digit: 1, then 1 * 3 + 2 = 5, then 5 * 3 + 1 =
// 16.
constexpr u32 kDebugSequence = (kZoomInDigit * 3 + kZoomOutDigit) * 3 + kZoomInDigit; // in, out, in
constexpr u32 kDebugSequenceZooms = 3;
// Two presses of digit 2 give 2 * 3 + 2 = 8.
constexpr u32 kServiceSequence = kZoomOutDigit * 3 + kZoomOutDigit;                   // out, out
constexpr u32 kServiceSequenceZooms = 2;
constexpr u32 kLongestSequenceZooms = 3;

} // namespace

tWndMode::tWndMode(const tWindowMaking& making)
    : tWindow(making.identity, 0, u32(kChooserScreenSize) | u32(kChooserScreenSize) << 16, 0, 0, making.ownerLock,
              making.surface, making.factory, 0) {
    title = TextString(WindowLanguage(), kTextPageChooserTitle);
}

tWindow* MakePageChooserWindow(const tWindowMaking& making) { return new tWndMode(making); }

void tWndMode::CreateControls() {
    tGraphicStream* stream = Stream();
    // A negative helpText_ means the control has not been made, so a repeated call adds no second
    // one. Without a stream nothing is made and a later call can still do it.
    if (!stream || helpText_ >= 0) return;
    const tRect r = HelpTextRect();
    // The rectangle's edges are inclusive, hence the + 1: left 10 and right 109 are 100 pixels
    // wide.
    helpText_ = AddControl(new tHelpText({i16(r.left), i16(r.top)}, {u16(r.right - r.left + 1), u16(r.bottom - r.top + 1)},
                                         *stream));
}

tString tWndMode::HelpText() const {
    const u32 language = WindowLanguage();
    u32 first = kTextPageChooserClose;
    if (currentPage_ && currentPage_->pageId == kSonarChartPage)
        first = PageChooserOperatesChart() ? kTextPageChooserOperateChart : kTextPageChooserOperateSonar;
    return TextString(language, first) + tString("\n") + TextString(language, kTextPageChooserDirections);
}

void tWndMode::OnOpen() {
    tInterfaceModeServer modes;
    const u32 groupId = StoredCurrentGroup();
    // The first group stands as the fallback when the stored id matches none; with an empty
    // registry it stays null.
    currentGroup_ = modes.NextGroup({});
    for (tModeGroupRef g = currentGroup_; g; g = modes.NextGroup(g)) {
        if (g->groupId == groupId) {
            currentGroup_ = g;
            break;
        }
    }
    currentPage_ = LastPageOf(currentGroup_);
    RefreshSplitPage();
    // The text depends on currentPage_, so it is set only after the page is known.
    if (tControl* help = Control(helpText_)) help->SetText(HelpText(), 0);

    // Fewer than two groups to choose from: Down's page step at once.
    if (VisibleGroupCount() < 2) {
        // A press and a release in one go: the press steps to the next page, the release closes
        // the chooser through ChooseDirection.
        OnDownKey(1);
        OnDownKey(0);
        return;
    }
    // A model without the chooser steps to the next group at once.
    if (GetModelCapabilityByte(0) == 0) {
        if (tModeGroupRef next = NextVisibleGroup()) ChooseGroup(next);
        zoomCounter_ = 0;
        Close();
    }
}

void tWndMode::RefreshSplitPage() {
    tGroupManagerCore* core = GroupManager().Core();
    // False without a core. OnPagesKey uses the value found at opening, not the window count at
    // the time of the key.
    splitPage_ = core && core->GroupWindowCount() > 1;
}

void tWndMode::OpenCurrentPage() {
    if (!currentGroup_) return;
    // The registry knows pages by id, but OpenGroup takes an index, so the id is looked up in the
    // store; a page not found there opens index 0.
    u32 index = currentPage_ ? StoredPageIndex(currentGroup_->groupId, currentPage_->pageId) : kNoStoredPage;
    if (index == kNoStoredPage) index = 0;
    tInterfaceGroupManager().OpenGroup(currentGroup_->groupId, index);
}

void tWndMode::ChooseGroup(const tModeGroupRef& group) {
    currentGroup_ = group;
    // The page must be replaced along with the group, since OpenCurrentPage looks up the pair.
    currentPage_ = LastPageOf(group);
    OpenCurrentPage();
    zoomCounter_ = 0;
}

// A press opens the target group's page while the chooser stays up; the release closes it. A press
// with no target only flutters, and its release still closes.
void tWndMode::ChooseDirection(u8 direction, u8 pressed) {
    RestartSequence();
    if (!pressed) {
        Close();
        return;
    }
    if (tModeGroupRef target = Target(direction)) {
        ChooseGroup(target);
    } else {
        KeyFlutterOnce();
    }
}

void tWndMode::OnUpKey(u8 pressed) { ChooseDirection(kChooseUp, pressed); }
void tWndMode::OnRightKey(u8 pressed) { ChooseDirection(kChooseRight, pressed); }
void tWndMode::OnLeftKey(u8 pressed) { ChooseDirection(kChooseLeft, pressed); }

void tWndMode::OnDownKey(u8 pressed) {
    // With fewer than two visible groups a press steps through the pages instead. The release
    // takes the common path in either case, because that is what closes the chooser.
    if (!pressed || VisibleGroupCount() >= 2) {
        ChooseDirection(kChooseDown, pressed);
        return;
    }
    RestartSequence();
    if (!ChooseNextPage()) KeyFlutterOnce();
}

void tWndMode::OnPagesKey(u8 pressed) {
    RestartSequence();
    // Acts on the release alone; the press only ends a zoom sequence.
    if (pressed) return;
    Close();
    if (splitPage_) {
        // The focus and the chooser's pane flag change together, so that the help line on the
        // two-pane page keeps naming the right pane.
        tInterfaceGroupManager().CycleFocusedWindow();
        TogglePageChooserPane();
    }
}

void tWndMode::OnExitKey(u8 pressed) {
    RestartSequence();
    if (!pressed) Close();
}

void tWndMode::RestartSequence() {
    // enterCounter_ counts the zoom presses so far and zoomCounter_ holds their digits as one
    // base-3 number; the two are reset together here.
    enterCounter_ = 0;
    zoomCounter_ = 0;
}

void tWndMode::SequenceKey(u32 digit) {
    // A fourth press starts a new sequence with itself as first digit: in, out, in, out leaves a
    // count of 1 and a value of 2. This also bounds the value at 26.
    if (enterCounter_ >= kLongestSequenceZooms) RestartSequence();
    zoomCounter_ = zoomCounter_ * 3 + digit;
    ++enterCounter_;
}

void tWndMode::OnZoomInKey(u8 pressed) {
    if (pressed) SequenceKey(kZoomInDigit);
    // The base class still gets every press and release, so counting does not replace its zoom
    // handling.
    tWindow::OnZoomInKey(pressed);
}

void tWndMode::OnZoomOutKey(u8 pressed) {
    if (pressed) SequenceKey(kZoomOutDigit);
    tWindow::OnZoomOutKey(pressed);
}

void tWndMode::OnEnterKey(u8 pressed) {
    if (!pressed) return;
    // Copied before the reset, so that each Enter press ends the sequence whether or not it
    // matches.
    const u32 zooms = enterCounter_, sequence = zoomCounter_;
    RestartSequence();
    if (zooms == kDebugSequenceZooms && sequence == kDebugSequence) {
        // The chooser closes first, then the other window is opened.
        Close();
        OpenWindow(kSonarDebugWindow);
    } else if (zooms == kServiceSequenceZooms && sequence == kServiceSequence) {
        SetServiceMode(true);
    } else {
        KeyFlutterOnce();
    }
}
