#include "services/alarms/alarm_rows.h"

namespace {

// Depth and anchor (0-2), depth zone and battery (7, 8) stay until acknowledged; the fish
// alarms (3-6) go after 3 s; the notices (9-18) after 5 s. The sonar-side alarms 0-8
// need a model with the first capability.
constexpr u32 kFishTimeoutMs = 3000;
constexpr u32 kNoticeTimeoutMs = 5000;
constexpr tAlarmRow kFish{kFishTimeoutMs, true, tAlarmFamily::kFish};

constexpr tAlarmRow kRows[kAlarmCount] = {
    {kUntilAcknowledged, true}, {kUntilAcknowledged, true}, {kUntilAcknowledged, true},
    kFish,                      kFish,                      kFish,
    kFish,                      {kUntilAcknowledged, true}, {kUntilAcknowledged, true},
    {kNoticeTimeoutMs, false},  {kNoticeTimeoutMs, false},  {kNoticeTimeoutMs, false},
    {kNoticeTimeoutMs, false},  {kNoticeTimeoutMs, false},  {kNoticeTimeoutMs, false},
    {kNoticeTimeoutMs, false},  {kNoticeTimeoutMs, false},  {kNoticeTimeoutMs, false},
    {kNoticeTimeoutMs, false},
};

} // namespace

const tAlarmRow* AlarmRow(u32 alarmId) { return alarmId < kAlarmCount ? &kRows[alarmId] : nullptr; }
