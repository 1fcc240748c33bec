// The sonar source's chart side: the two primary chart views, the windows' redraw event
// per chart update, and the automatic range that follows the depth.
#include "sonar/source/sonar_source.h"

#include "kernel/mailbox_registry.h"
#include "lib/settings/units.h"
#include "services/event_generator/event_generator_server.h"
#include "sonar/range/auto_range.h"
#include "sonar/records/interface_sonar.h"

// A view that can't be created clears the result, but the loop goes on to the other channel, and
// the failed channel keeps the handle it had.
bool tSonarSource::CreatePrimaryViews(tMailboxId mailbox) {
    tInterfaceSonar sonar;
    bool ok = true;
    for (u32 channel = 0; channel < 2; ++channel) {
        tSonarChartViewRequest request;
        request.width = kSonarPrimaryViewColumns;
        request.height = kSonarPrimaryViewRows;
        request.level = kSonarPrimaryViewLevel;
        request.topRow = 0;
        request.primary = 1;
        request.channel = channel;
        tHandle view;
        if (sonar.CreateChartView(request, &view) != 0) {
            ok = false;
            continue;
        }
        // The call stands left of the &&, so the client is registered even when an earlier step
        // has already failed.
        ok = sonar.AddChartClient(kSonarSourceNoticeCode, mailbox, view, 0, 0) && ok;
        // Declared outside the guarded block, so the replaced handle is destroyed only after lock_
        // has been released.
        tHandle previous;
        {
            tMutexGuard guard(lock_);
            previous = primaryViews_[channel];
            primaryViews_[channel] = view;
        }
    }
    return ok;
}

// The handle is copied out under the lock; a channel of 2 or more gives an empty handle.
tHandle tSonarSource::PrimaryView(u32 channel) {
    if (channel >= 2) return {};
    tMutexGuard guard(lock_);
    return primaryViews_[channel];
}

// While the backlog stays at or above kChartUpdateBusyBacklog, the two events alternate: after
// kEventChartUpdate comes kEventChartUpdateBusy, then kEventChartUpdate again. Once the backlog is
// smaller, each update sends the plain event.
void tSonarSource::OnChartUpdate() {
    tEventGeneratorServer& events = EventGenerator();
    const i16 waiting = tMailboxRegistry::GetMessageCount(events.Mailbox());
    // The sign is tested before the cast, as a count of -1 would become 4294967295 and pass for a
    // backlog.
    const bool busy = waiting >= 0 && u32(waiting) >= kChartUpdateBusyBacklog;
    lastChartEvent_ = (busy && lastChartEvent_ == kEventChartUpdate) ? kEventChartUpdateBusy : kEventChartUpdate;
    events.BroadcastEvent(lastChartEvent_);
}

// Record 108 gives the preset whose record 7 is read; the preset also goes back to the caller, who
// needs it to write that record.
tSonarRecord7 tSonarSource::CurrentRange(u32* preset) {
    tInterfaceSonar::GetRecord108(preset);
    tSonarRecord7 range;
    tInterfaceSonar::GetRecord7(*preset, &range);
    return range;
}

bool tSonarSource::SonarStopped() {
    u32 preset = 0;
    return CurrentRange(&preset).sonarOn == 0;
}

// Works on its own copy of the range, in which just the end changes before the whole record is
// written back to the preset.
void tSonarSource::FollowDepth(f32 depthFeet, u32 preset, tSonarRecord7 range) {
    // A stopped sonar's picture stands still: its range stays.
    if (range.flag == 0 || range.rangeStart != 0.0f || range.sonarOn == 0) return;
    UnitsSettings units;
    LoadUnitsSettings(units);
    f32 end = 0;
    // Without a new end nothing is written and no event goes out.
    if (!NextAutoRangeEnd(range.rangeEnd, depthFeet, u32(units.choice[kUnitsDepth]), &end)) return;
    range.rangeEnd = end;
    // The record is set before the event, so that the range is already changed when listeners are
    // told.
    tInterfaceSonar::SetRecord7(preset, range, 0);
    EventGenerator().BroadcastEvent(kEventRangeChanged);
}
