#include "sonarui/flasher/flasher_window.h"

#include "services/overlay/overlay_state.h"
#include "sonar/records/interface_sonar.h"
#include "sonarui/flasher/flasher_ring_mask.h"
#include "windows/menu_server/interface_menu_server.h"
#include "windows/menus/menu_item_records.h"
#include "windows/menus/window_menu.h"
#include "windows/window/window_requests.h"

namespace {

constexpr u16 kScreenSize = 480;
constexpr u32 Pack(u32 low, u32 high) { return (low & 0xFFFF) | high << 16; }

// A pane of a page stands at its layout item's place; opened by itself, on the whole screen.
u32 PositionOf(const tWindowMaking& m) { return m.position != 0 || m.size != 0 ? m.position : 0; }
u32 SizeOf(const tWindowMaking& m) {
    return m.position != 0 || m.size != 0 ? m.size : Pack(kScreenSize, kScreenSize);
}

// The EventGenerator's events the flasher listens to: chart updates (3), 1, and the range
// changed (8).
constexpr u32 kFlasherEvents[] = {3, 1, 8};
constexpr u32 kRangeChangedEvent = 8;

// The context menu's rows and their order keys: the sonar's own rows and the overlay
// configuration (record 7).
struct tContextRow {
    u32 type;
    u16 key;
};
constexpr tContextRow kContextRows[] = {
    {1001, 203}, {1002, 206}, {MenuRecordType(7), 209}, {1006, 211}, {1003, 216}, {1005, 215},
};

// Key repeat of the arrows and the keys 9 and 10; the GroupManager keeps one period a
// window, the last one given (200 ms).
struct tKeyRepeat {
    u32 key;
    u32 periodMs;
};
constexpr tKeyRepeat kKeyRepeats[] = {
    {kWindowKeyLeft, 200}, {kWindowKeyRight, 200}, {kWindowKeyUp, 20}, {kWindowKeyDown, 20}, {9, 200}, {10, 200},
};

} // namespace

tWndSonarFlasher::tWndSonarFlasher(const tWindowMaking& making)
    : tWindow(making.identity, PositionOf(making), SizeOf(making), 0, 0, making.ownerLock, making.surface,
              making.factory, 0) {
    for (u32 id : kFlasherEvents) ListenTo(id);
}

tWndSonarFlasher::~tWndSonarFlasher() = default;

tFlasherPane tWndSonarFlasher::Pane(u32 index) const {
    if (!Dual()) return {x, y, w, h, 0, record5_.b};
    const i32 left = FlasherDialPaneWidth(w, true);
    if (index == 0) return {x, y, left, h, 1, record5_.c};
    const i32 right = x + w / 2;
    return {right, y, x + w - right, h, 0, record5_.b};
}

void tWndSonarFlasher::OnOpen() {
    BuildFlasherGeometry(geometry_, FlasherDialPaneWidth(w, Dual()), h);
    BuildFlasherRingMask(mask_, geometry_.radii.outer, geometry_.radii.inner);
    // Nothing else asks for the keys' repeat.
    SetupKeyRepeat();
}

void tWndSonarFlasher::StepSensitivity(u8 pressed, i32 delta) {
    if (!pressed) return;
    u8 refused = 0;
    tInterfaceSonar().StepSensitivity(variant_, 0, delta, 0, &refused);
    if (refused) SendKeyFlutter();
}

void tWndSonarFlasher::OnUpKey(u8 pressed) { StepSensitivity(pressed, 1); }
void tWndSonarFlasher::OnRightKey(u8 pressed) { StepSensitivity(pressed, 1); }
void tWndSonarFlasher::OnDownKey(u8 pressed) { StepSensitivity(pressed, -1); }
void tWndSonarFlasher::OnLeftKey(u8 pressed) { StepSensitivity(pressed, -1); }

void tWndSonarFlasher::SetupKeyRepeat() {
    tWindowRequests* r = WindowRequests();
    if (!r) return;
    for (const tKeyRepeat& k : kKeyRepeats) r->SetKeyRepeat(Identity(), k.key, 1, k.periodMs);
}

void tWndSonarFlasher::OpenContextMenu() {
    tInterfaceMenuServer menus;
    menus.ClearMenuEntries();
    for (const tContextRow& row : kContextRows) menus.AddMenuEntry({kMenuRowGroup, row.type}, row.key);
    AddStandardContextMenuEntries();
    PublishMenuOverlayArea(i32(MenuState().MenuEntryCount()));
}

void tWndSonarFlasher::OnCommand(u32 eventId, u32) {
    if (eventId != kRangeChangedEvent) return;
    OnGroupEvent();
    // The broadcast redraws on chart updates only; a new range shows at once.
    RedrawWindow();
}

tWindow* MakeSonarFlasherWindow(const tWindowMaking& making) { return new tWndSonarFlasher(making); }
