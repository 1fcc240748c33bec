/*
 * Prepares the stored settings for the chosen start, freezes the settings image, blinks the screen
 * and powers off. The order matters: each preparation must finish its erasing and saving before
 * the freeze, after which the image stays as it is.
 */
#include "factory/special_modes/start_mode_switch.h"

#include "graphics/interface/interface_graphics.h"
#include "host/identity/board.h"
#include "host/identity/model.h"
#include "factory/tests_package/tests_package.h"
#include "services/event_generator/package_event_generator.h"
#include "sonar/records/interface_sonar.h"
#include "storage/settings/interface_data_storage.h"
#include "storage/settings/persistant.h"

namespace {

constexpr u32 kDemoModeRecord = 85;
constexpr u32 kBurnInRecord = 97;
constexpr u32 kFactoryTestRecord = 154;

void SaveRecord(u32 record) {
    tInterfaceDataStorage().SaveItem(&record, 0);
}

void PrepareNormalStart() {
    SettingsImage().EraseAll();
}

bool RefusesDemo() {
    return ProductRefusesDemo() && GetModelCapabilityByte(0) == 0;
}

void PrepareDemoStart() {
    // Both conditions are needed to refuse: a product that refuses demo mode but has a nonzero
    // capability byte 0 still gets it.
    if (RefusesDemo()) {
        PrepareNormalStart();
        return;
    }
    tPackageEventGenerator().SetDemoMode(0);
    u32 preset = 0;
    tInterfaceSonar::GetRecord108(&preset);
    tSonarRecord7 record7;
    tInterfaceSonar::GetRecord7(preset, &record7);
    // The record's first word: the sonar-on byte and the chart speed.
    if (record7.sonarOn != 0 || record7.chartSpeed != 0) {
        record7.sonarOn = 0;
        record7.chartSpeed = 0;
        tInterfaceSonar::SetRecord7(preset, record7, 0);
    }
    // The erase comes before SaveRecord, as it would otherwise wipe the demo record just saved.
    SettingsImage().EraseAll();
    tPackageEventGenerator().SetDemoMode(1);
    SaveRecord(kDemoModeRecord);
}

// Unlike the other two, this keeps the stored settings and saves just its two records.
void PrepareBurnInStart() {
    tPackageTests::SetRecord97(1);
    tPackageTests::SetRecord154(0);
    SaveRecord(kBurnInRecord);
    SaveRecord(kFactoryTestRecord);
}

void BlinkAndPowerOff() {
    // The even number of flips brings the display back to its starting inversion after 4 * 0.5 = 2
    // seconds.
    for (u32 i = 0; i < kStartModeBlinkFlips; ++i) {
        tInterfaceGraphics().ToggleInvert();
        DelayMicroseconds(kStartModeBlinkMicroseconds);
    }
    tTestsServer::PowerOff();
}

} // namespace

void SwitchStartModeAndPowerOff(u32 mode) {
    switch (mode) {
    case kNextStartNormal: PrepareNormalStart(); break;
    case kNextStartDemo: PrepareDemoStart(); break;
    case kNextStartBurnIn: PrepareBurnInStart(); break;
    // An unknown mode prepares nothing, yet the freeze, blink and power-off below still follow.
    default: break;
    }
    SettingsImage().FreezeUntilExit();
    BlinkAndPowerOff();
}
