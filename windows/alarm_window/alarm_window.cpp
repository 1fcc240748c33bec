/*
 * Shows an alarm's title above a hint line in a box of fixed size. Draw looks the title up by the
 * alarm id in the window's identity on each call, so no alarm state is kept here.
 */
#include "windows/alarm_window/alarm_window.h"

#include "graphics/colors/color_ids.h"
#include "graphics/text/text_flags.h"
#include "windows/window/window_layer.h"

namespace {

// Indexed by alarm id, so the order matters; ids 3 to 6 share the fish title. A missing entry
// would still compile, as a zero value.
constexpr tTextId kTitles[kAlarmCount] = {
    kTextAlarmShallowWater, kTextAlarmDeepWater,     kTextAlarmAnchorDrift,       kTextAlarmFish,
    kTextAlarmFish,         kTextAlarmFish,          kTextAlarmFish,              kTextAlarmDepthZone,
    kTextAlarmLowBattery,   kTextAlarmSettingsMemoryLow, kTextAlarmCardInserted,  kTextAlarmCardRemoved,
    kTextAlarmNotice,       kTextAlarmLogStopped,    kTextAlarmCardFull,          kTextAlarmSonarFault,
    kTextAlarmNmeaLost,     kTextAlarmWaterTemperature, kTextAlarmHighVoltage,
};

// Bold 16 for the title; the line under it in the dialog font.
constexpr i32 kTitleFont = 16;

// Width goes in the low half, height in the high: 300 by 110 packs to 110 * 65536 + 300 = 7209260.
constexpr u32 Pack(u32 low, u32 high) { return (low & 0xFFFF) | high << 16; }

} // namespace

tTextId AlarmTitleText(u32 alarmId) { return alarmId < kAlarmCount ? kTitles[alarmId] : kTextAlarmNotice; }

tWndAlarm::tWndAlarm(const tWindowMaking& making)
    : tWindow(making.identity, 0, Pack(kWidth, kHeight), 1, 0, making.ownerLock, making.surface, making.factory,
              0) {}

void tWndAlarm::Draw() {
    tGraphicStream* s = Stream();
    // Leaving before SaveState keeps saves and restores paired.
    if (!s) return;
    const i32 centreX = x + i32(w) / 2;
    s->SaveState();
    s->SetSchemeColor(kSlotText, kColorText);
    s->SetFont(kTitleFont);
    // At height 110 the title is centred 36 below the top edge and the hint 73.
    s->DrawText(centreX, y + i32(h) / 3, kTextCentre | kTextMiddle, 0, TextString(language, AlarmTitleText(AlarmId())));
    s->SetFont(LayoutMetrics().dialogFont);
    s->DrawText(centreX, y + 2 * i32(h) / 3, kTextCentre | kTextMiddle, 0, TextString(language, kTextAlarmPressExit));
    s->RestoreState();
}

tWindow* MakeAlarmWindow(const tWindowMaking& making) { return new tWndAlarm(making); }
