/*
 * Reads sonar records and writes them back through tInterfaceSonar, which makes the server take
 * them on. ApplySonarSettings settles the preset first, passes it to ApplySonarPreset for the
 * records keyed by preset, and then goes through the rest. Two records are changed on the way:
 * record 16 and the simulation.
 */
#include "sonar/source/apply_sonar_settings.h"

#include "sonar/records/interface_sonar.h"

namespace {

constexpr u32 kNoRecordedFile = 0xFFFFFFFFu;
constexpr int kRecord16ClearedBytes = 6;

} // namespace

void ApplySonarPreset(u32 preset) {
    tSonarRecord5 receiver;
    tInterfaceSonar::GetRecord5(preset, &receiver);
    tInterfaceSonar::SetRecord5(preset, receiver, 0);

    for (u32 channel = 0; channel < 2; ++channel) {
        // The key takes the channel first and the preset second: for preset 2 the loop goes
        // through {0, 2} and {1, 2}.
        const tSonarChannelKey key{channel, preset};
        tSonarRecord6 gain;
        tInterfaceSonar::GetRecord6(key, &gain);
        tInterfaceSonar::SetRecord6(key, gain, 0);
    }
    for (u32 channel = 0; channel < 2; ++channel) {
        const tSonarChannelKey key{channel, preset};
        tSonarRecord94 words;
        tInterfaceSonar::GetRecord94(key, &words);
        tInterfaceSonar::SetRecord94(key, words);
    }

    tSonarRecord7 range;
    tInterfaceSonar::GetRecord7(preset, &range);
    tInterfaceSonar::SetRecord7(preset, range, 0);

    tSonarColourTable colours;
    tInterfaceSonar::GetColourTable(preset, &colours);
    tInterfaceSonar::SetColourTable(preset, colours);
}

void ApplySonarSettings() {
    u32 preset = 0;
    tInterfaceSonar::GetRecord108(&preset);
    tInterfaceSonar::SetRecord108(preset, 0);

    // The preset read from record 108 picks the records applied here, so record 108 has to be read
    // before this call.
    ApplySonarPreset(preset);

    tSonarRecord16 record16;
    tInterfaceSonar::GetRecord16(&record16);
    // The stored form's first six bytes are members 2, 0, 1, 4, 3 and 5.
    for (int i = 0; i < kRecord16ClearedBytes; ++i) record16.member[i] = 0;
    // Members from index 6 on go back as they were read.
    tInterfaceSonar::SetRecord16(record16);

    // The unit starts without simulation; the sonar switches its built-in scene on by
    // itself on a model with the demo feature.
    u8 simulate = 0;
    u32 fileIndex = kNoRecordedFile;
    u8 third = 1;
    tInterfaceSonar::GetSimulation(&simulate, &fileIndex, &third);
    // Of the three values read, third alone is written back; a stored simulate of 1 or a stored
    // file index is replaced here.
    tInterfaceSonar::SetSimulation(0, kNoRecordedFile, third);

    u32 transducer = 0;
    tInterfaceSonar::GetRecord72(&transducer);
    tInterfaceSonar::SetRecord72(transducer, 0);
    tSonarPalette palette;
    tInterfaceSonar::GetRecord73(&palette);
    tInterfaceSonar::SetRecord73(palette);
    tSonarPalettes palettes;
    tInterfaceSonar::GetRecord74(&palettes);
    tInterfaceSonar::SetRecord74(palettes);

    tInterfaceSonar::SetServerOptions(1);
    tInterfaceSonar::RefreshPresetParameters();
}
