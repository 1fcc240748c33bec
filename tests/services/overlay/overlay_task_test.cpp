// The "Overlay Data" task in a booted unit: jobs posted through its client run on the
// task, which broadcasts their start and end; and the settings menus' "Show" row over
// record 153.
#include "services/overlay/overlay_data_task.h"
#include "services/overlay/overlay_show_row.h"
#include "services/overlay/overlay_state.h"
#include "services/overlay/overlay_store.h"

#include "services/event_generator/event_generator_server.h"
#include "services/event_generator/event_listener.h"
#include "storage/settings/interface_data_storage.h"
#include "tests/support/unit_harness.h"
#include "windows/menus/menu_item_records.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// Jobs and menu calls are started from a unit task with RunOnTask, and the test thread then
// compares the outcome. The job test lets unit.Idle() finish the posted work before it reads
// LastResult and the event ids the listener collected, so both the order and the number of events
// are checked. The "Show" test drives the row through its menu record and checks that the row,
// OverlaySwitch and IsOverlayEnabled agree.
class EventLog : public tEventListener {
public:
    const u32* ListenedEvents(i16* count) const override {
        *count = 4;
        return kIds;
    }
    void HandleCommandLocked(u32 eventId) override { events.push_back(eventId); }
    void RetainListener() override {}
    void ReleaseListener() override {}

    std::vector<u32> events;

private:
    static constexpr u32 kIds[4] = {58, 59, 60, 61};
};

using OverlayDataUnit = UnitHarnessTest;

} // namespace

TEST_F(OverlayDataUnit, JobsRunOnTheTaskBetweenTheirEvents) {
    EventLog log;
    ASSERT_TRUE(unit.RunOnTask([&] { EventGenerator().AddListener(&log); }));
    EXPECT_EQ(tPackageOverlayData::LastResult(), kOverlayJobNone);

    bool posted = false;
    // A true return only says that the job was taken. Its failure shows in LastResult once Idle
    // has let the task work.
    ASSERT_TRUE(unit.RunOnTask([&] { posted = tPackageOverlayData::Import(0xFFFFFF00u); }));
    EXPECT_TRUE(posted);
    ASSERT_TRUE(unit.Idle());
    EXPECT_EQ(tPackageOverlayData::LastResult(), kOverlayJobFailed); // no such file
    EXPECT_EQ(log.events, (std::vector<u32>{58, 59}));

    // No card in the unit: the export fails too, and says so.
    log.events.clear();
    ASSERT_TRUE(unit.RunOnTask([&] { posted = tPackageOverlayData::Export(tString("A:\\overlay.xml")); }));
    EXPECT_TRUE(posted);
    ASSERT_TRUE(unit.Idle());
    EXPECT_EQ(tPackageOverlayData::LastResult(), kOverlayJobFailed);
    EXPECT_EQ(log.events, (std::vector<u32>{60, 61}));
    // The log is a local whose retain and release do nothing, so it has to be unregistered before
    // the test returns and its address goes stale.
    ASSERT_TRUE(unit.RunOnTask([&] { EventGenerator().RemoveListener(&log); }));
}

TEST_F(OverlayDataUnit, ShowRowSwitchesRecord153) {
    const u32 show = MenuRecordType(kOverlayShowItem);
    i32 state = -1;
    ASSERT_TRUE(unit.RunOnTask([&] {
        tMenuCall call;
        call.item = kOverlayShowItem;
        state = RunMenuSlot(show, 3, call); // missing record: on
    }));
    EXPECT_EQ(state, 1);
    // Slot 0 with code 6 flips the switch and slot 3 reads it back. From the missing record's 1,
    // three flips give 0, 1, 0.
    for (int expected : {0, 1, 0}) {
        ASSERT_TRUE(unit.RunOnTask([&] {
            tMenuCall call;
            call.item = kOverlayShowItem;
            call.code = 6;
            RunMenuSlot(show, 0, call);
            state = RunMenuSlot(show, 3, call);
        }));
        EXPECT_EQ(state, expected);
        EXPECT_EQ(OverlaySwitch(), expected == 1);
        bool enabled = false;
        ASSERT_TRUE(unit.RunOnTask([&] { enabled = IsOverlayEnabled(); }));
        EXPECT_EQ(enabled, expected == 1);
    }
}
