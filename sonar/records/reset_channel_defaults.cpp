// Restoring a preset, and the server's sensitivity limits from record 77.
#include "sonar/records/interface_sonar.h"

#include "sonar/records/sonar_record_hooks.h"
#include "sonar/records/sonar_record_io.h"

// Writes the defaults as records without calling the per-record set hooks; the limits alone reach
// the server, through RefreshPresetParameters. The mutex is held across all the writes, so code
// that takes it does not run between them.
void tInterfaceSonar::ResetChannelDefaults(u32 preset) {
    const tSonarRecordHooks& hooks = SonarRecordHooks();
    const u16 item = PresetItem(preset);
    const u8 notify = 1;
    if (hooks.lockServer) hooks.lockServer();

    tSonarRecord7 range;
    GetRecord7(preset, &range);
    tSonarRecord7 defaults7 = DefaultRecord7(preset);
    // The user's range end survives the reset: a stored 40 stays 40 although the default is 100 or
    // 60.
    defaults7.rangeEnd = range.rangeEnd;
    PutSonarRecord(kSonarRangeRecord, item, defaults7, EncodeRecord7, &notify);
    PutSonarRecord(kSonarReceiverRecord, item, DefaultRecord5(preset), EncodeRecord5, &notify);
    for (u32 channel = 0; channel < 2; ++channel) {
        // Preset 2 resets items 4 and 5, one for each channel.
        const u16 channelItem = ChannelItem({channel, preset});
        PutSonarRecord(kSonarRecord94, channelItem, tSonarRecord94{}, EncodeRecord94);
        PutSonarRecord(kSonarChannelGainRecord, channelItem, DefaultRecord6(preset), EncodeRecord6, &notify);
    }
    PutSonarRecord(kSonarColourTableRecord, item, DefaultColourTable(), EncodeColourTable);

    tSonarPresetNames names;
    // One record holds all eight names, so the present ones are read first and a single row is
    // replaced. Preset 9 would replace row 0.
    GetWaterTypePreset(&names);
    names.name[PresetRow(preset)] = DefaultPresetName(SonarUserLanguage(), preset);
    PutSonarRecord(kSonarPresetNamesRecord, 0, names, EncodePresetNames);

    PutSonarRecord(kSonarLimitsRecord, item, DefaultRecord77(), EncodeRecord77);
    // Released here because RefreshPresetParameters takes the mutex itself; the limits must
    // already be written, since it reads them back.
    if (hooks.unlockServer) hooks.unlockServer();

    RefreshPresetParameters();

    SaveSonarRecord(kSonarReceiverRecord, item);
    SaveSonarRecord(kSonarRangeRecord, item);
    SaveSonarRecord(kSonarColourTableRecord, item);
    for (u32 channel = 0; channel < 2; ++channel) {
        SaveSonarRecord(kSonarRecord94, ChannelItem({channel, preset}));
        SaveSonarRecord(kSonarChannelGainRecord, ChannelItem({channel, preset}));
    }
    SaveSonarRecord(kSonarPresetNamesRecord, 0);
}

// Loads the limits of the preset in use, which need not be the one just reset: the server's index
// when serverPreset is filled, otherwise the index in record 108.
void tInterfaceSonar::RefreshPresetParameters() {
    const tSonarRecordHooks& hooks = SonarRecordHooks();
    if (hooks.lockServer) hooks.lockServer();
    u32 preset = 0;
    if (hooks.serverPreset) preset = hooks.serverPreset();
    else GetRecord108(&preset);
    tSonarRecord77 limits = DefaultRecord77();
    GetSonarRecord(kSonarLimitsRecord, PresetItem(preset), limits, EncodeRecord77, DecodeRecord77);
    if (hooks.setLimits) hooks.setLimits(limits);
    if (hooks.unlockServer) hooks.unlockServer();
}
