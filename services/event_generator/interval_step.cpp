// The interval step: the handler of tMsgEGProcessInterval, once per 20 ms.
#include "services/alarms/alarms_package.h"
#include "services/event_generator/event_generator_hooks.h"
#include "services/event_generator/event_generator_server.h"
#include "services/event_generator/server_lock.h"

#include "kernel/idle.h"
#include "storage/settings/interface_data_storage.h"

namespace {

// Data type 2 of the data list: the supply voltage; flag bit 0x02: value valid.
constexpr u32 kSupplyVoltageDataType = 2;
constexpr u8 kDataValueValid = 0x02;

// A down-counter that fires when it was 0 and then starts again from `reload`.
bool Fires(i32& counter, i32 reload) {
    if (counter == 0) {
        counter = reload;
        return true;
    }
    --counter;
    return false;
}

} // namespace

void tEventGeneratorServer::ProcessInterval() {
    // The serial download work would run here, before the step; it is not built.
    const tPendingWork work = CountDown();
    if (work.blink) BroadcastEvent(kEventBlink);
    if (work.checkStorage) CheckStorage();
    if (work.readVoltage) ReadVoltage();
    if (work.activityLook) LookAtActivity();
    if (work.event45) BroadcastEvent(kEventPeriodic45);
}

// Everything of the step that only counts, under the lock: the timer table is served
// and the works that are due are noted for running outside the lock.
tEventGeneratorServer::tPendingWork tEventGeneratorServer::CountDown() {
    tServerScope scope(lock_);
    tPendingWork work;
    ++intervalCount_;
    timers_.Serve(intervalCount_, &SendTimer, this);

    // Phase 1 for 41 intervals, phase 0 for 21.
    if (Fires(blinkCounter_, 0)) {
        blinkCounter_ = blinkPhase_ ? 20 : 40;
        blinkPhase_ = blinkPhase_ ? 0 : 1;
        work.blink = true;
    }
    work.checkStorage = Fires(storageCounter_, 500);
    work.readVoltage = Fires(voltageCounter_, 50);
    if (Fires(secondsCounter_, 50)) ++seconds_;
    // The activity monitor looks every second interval (the divider counts 2, 1).
    if (activityDivider_ <= 1) {
        activityDivider_ = 2;
        work.activityLook = true;
    } else {
        --activityDivider_;
    }
    if (!event45Suppressed_ && event45Counter_-- <= 1) {
        event45Counter_ = 40;
        work.event45 = true;
    }
    return work;
}

void tEventGeneratorServer::CheckStorage() {
    u8 low = 0;
    tInterfaceDataStorage storage;
    storage.IsStorageLow(&low);
    bool raise = false;
    {
        tServerScope scope(lock_);
        if (!low) {
            storageLow_ = 0;
        } else if (!storageLow_) {
            storageLow_ = 1;
            raise = true;
        }
    }
    if (raise) tPackageAlarms::Raise(kStorageLowAlarm);
}

void tEventGeneratorServer::ReadVoltage() {
    const tEventGeneratorHooks& hooks = EventGeneratorHooks();
    const i32 hundredths = hooks.readSupplyVoltage ? hooks.readSupplyVoltage() : kDefaultSupplyVoltage;
    {
        tServerScope scope(lock_);
        supplyVoltage_ = hundredths;
    }
    if (hooks.storeDataValue) hooks.storeDataValue(kSupplyVoltageDataType, f64(hundredths), kDataValueValid);
}

// The activity counter falls by 20 while the Idle task gets to run and climbs by 1 while
// it does not (up to 80). Below 40 (idle) event 53 goes out at every look; at 40 or more
// (busy) the hold value counts down and event 53 goes out at growing gaps: each time
// the hold runs out it is reloaded with a back-off step one larger (up to 10), and in
// the back-off state it is lowered a second time in the same look.
void tEventGeneratorServer::LookAtActivity() {
    const bool idleRan = TakeIdleRanForActivity();
    bool broadcast = false;
    {
        tServerScope scope(lock_);
        if (idleRan) {
            if (activityCounter_ > 0) activityCounter_ -= 20;
            activityBackOffStep_ = 0;
        } else if (activityCounter_ < 80) {
            ++activityCounter_;
        }
        if (activityCounter_ < 40) {
            broadcast = true;
        } else {
            if (activityHold_-- <= 0) {
                activityHold_ = activityBackOffStep_;
                if (activityBackOffStep_ < 10) ++activityBackOffStep_;
                activityBackOff_ = 1;
            }
            if (activityBackOff_ && --activityHold_ < 0) broadcast = true;
        }
        if (broadcast) {
            activityHold_ = 2;
            activityBackOff_ = 0;
        }
    }
    if (broadcast) BroadcastEvent(kEventActivity);
}
