/*
 * Holds the alarm switch in an atomic that starts as on, traces raised alarms without looking at
 * that switch, and starts the package with a placeholder handler.
 */
#include "services/alarms.h"

#include "host/startup/package_row_placeholder.h"
#include "kernel/trace.h"

#include <atomic>

namespace {
constinit std::atomic<bool> gAlarmsOn{true};
}

void tPackageAlarms::SetAlarmsOn(bool on) { gAlarmsOn.store(on); }
bool tPackageAlarms::AlarmsOn() { return gAlarmsOn.load(); }

void tPackageAlarms::Raise(u32 alarmId) { DbgPrintf("alarm %u raised", unsigned(alarmId)); }

void AlarmsEntry(tPackageStartRecord& record) {
    StartTasklessPackage(record, kAlarmsPackageId, &PlaceholderMessageHandler);
}
