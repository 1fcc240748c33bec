// A unit fixture whose card slots hold slgtool's flat log (the bottom at 30 feet), written
// before the boot, and the way to replay it through record 8.
#pragma once

#ifdef FF_SLGTOOL

#include "sonar/records/interface_sonar.h"
#include "storage/flash/slot_table.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

template <class Fixture> class tFlatLogReplay : public Fixture {
protected:
    void SetUp() override {
        log_ = folder_ / "flat.slg";
        ASSERT_EQ(RunCommand(std::string(FF_SLGTOOL) + " write '" + log_ + "' 400 --profile flat").status, 0);
        slots_ = "demo,file:" + log_;
        SetSlotSpecOverride(slots_.c_str());
        Fixture::SetUp();
    }
    void TearDown() override {
        // Before the shut-down, whose fresh globals would otherwise make the slot again.
        SetSlotSpecOverride(nullptr);
        Fixture::TearDown();
    }

    // Record 8 set to replay the log; false when the Flash package does not list it.
    bool ReplayFlatLog() {
        const u32 file = this->FileIdOf("flat.slg");
        if (file == 0xFFFFFFFF) return false;
        return this->unit.RunOnTask([&] { tInterfaceSonar::SetSimulation(1, file, 1); });
    }

    tTempFolder folder_{"flat_log_"};
    std::string log_;
    std::string slots_;
};

#endif
