// The EventGenerator's ties to packages that are not built yet or that sit above it
// (the sonar side, the data list, the sonar log recorder, the device list, demo mode,
// the Tests package's supply reading and the GroupManager's redraw). Each hook defaults
// to nothing (the supply reading to 1170, the Tests package's value until it reads one).
//
// Hooks are set while no EventGenerator task runs (initializers, test set-up) and read
// on the EventGenerator task.
#pragma once

#include "kernel/message.h"
#include "kernel/types.h"
#include "services/event_generator/event_generator_records.h"

struct tEventGeneratorHooks {
    // Sonar source: the demo step (a delayed call-back's cookie that is not the redraw
    // pulse's), its set-up at the start-up step, and the limits and installation it
    // keeps.
    void (*sonarDemoStep)(u16 cookie) = nullptr;
    void (*sonarSourceStartUp)() = nullptr;
    void (*sonarSourceAlarmSettings)(const tAlarmSettings& record) = nullptr;
    void (*sonarSourceInstallation)(const tSonarInstallation& record) = nullptr;
    // The Sonar package's calls of the record 9 and 11 setters.
    void (*sonarSetAlarmSettings)(const tAlarmSettings& record) = nullptr;
    void (*sonarSetLogSource)(const tSonarLogSource& record) = nullptr;
    // Sonar (package 18) and Flash (package 7) notices, handed to the sonar source, the
    // log recorder and the device list in that order.
    void (*sonarSourceNotice)(const tMessage& notice) = nullptr;
    void (*logRecorderNotice)(const tMessage& notice) = nullptr;
    void (*deviceListNotice)(const tMessage& notice) = nullptr;
    // The sonar log recorder's copy of record 11.
    void (*logRecorderSource)(const tSonarLogSource& record) = nullptr;
    // The data list: stores a value into the entry of the data type (found or added) and
    // sets the flag bits of that entry.
    void (*storeDataValue)(u32 dataType, f64 value, u8 flagBits) = nullptr;
    // Demo mode, from tMsgEGSetDemoMode.
    void (*setDemoMode)(u8 mode) = nullptr;
    // The supply voltage in hundredths of a volt; null reads 1170.
    i32 (*readSupplyVoltage)() = nullptr;
    // Asks the GroupManager for a redraw (scope 0 deferred, 1 changed windows, 2 all).
    void (*requestRedraw)(u32 scope) = nullptr;
};

inline constexpr i32 kDefaultSupplyVoltage = 1170;

void SetEventGeneratorHooks(const tEventGeneratorHooks& hooks);
const tEventGeneratorHooks& EventGeneratorHooks();
