// Where the settings records' accessors hand their values to the sonar server. The
// table is empty until the Sonar package fills it; an empty entry does nothing.
#pragma once

#include "sonar/records/sonar_records.h"

// The server's transducer state that applying a transducer (records 70 and 72) changes.
struct tSonarTransducerState {
    u32 transducerId = 0xFFFFFFFFu; // none applied yet
    u32 alternateIndex = 0;
    u32 presentFrequency[2] = {};
    u32 previousFrequency[2] = {};
};

struct tSonarRecordHooks {
    // The server mutex, around every hand-over.
    void (*lockServer)() = nullptr;
    void (*unlockServer)() = nullptr;

    void (*setReceiver)(u32 preset, const tSonarRecord5&) = nullptr;
    void (*setChannelGain)(const tSonarChannelKey&, const tSonarRecord6&) = nullptr;
    void (*setRange)(u32 preset, const tSonarRecord7&) = nullptr;
    void (*setSimulation)(const tSonarSimulation&) = nullptr;
    void (*setColourTable)(u32 preset, const tSonarColourTable&) = nullptr;
    void (*setRecord16)(const tSonarRecord16&) = nullptr;
    void (*setPalette)(const tSonarPalette&) = nullptr;   // only with an index of 0 or more
    void (*setPalettes)(const tSonarPalettes&) = nullptr; // only with a first index of 0 or more
    void (*setRecord94)(const tSonarChannelKey&, const tSonarRecord94&) = nullptr;
    void (*setPresetIndex)(u32 preset) = nullptr;
    void (*setPresetNames)(const tSonarPresetNames&) = nullptr;
    void (*postServerOptions)() = nullptr;
    // The preset's sensitivity limits (record 77) into the server.
    void (*setLimits)(const tSonarRecord77&) = nullptr;

    // The preset index the server holds (null: record 108's).
    u32 (*serverPreset)() = nullptr;
    // The server's transducer state (null: one kept beside the accessors).
    tSonarTransducerState* (*transducerState)() = nullptr;
    // Tells the GroupManager that options changed.
    void (*optionsChanged)() = nullptr;
};

const tSonarRecordHooks& SonarRecordHooks();
void SetSonarRecordHooks(const tSonarRecordHooks& hooks);
