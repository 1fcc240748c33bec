// tInterfaceSonar's Get and Set accessors of the settings records.
#include "sonar/records/interface_sonar.h"

#include "sonar/records/sonar_record_hooks.h"
#include "sonar/records/sonar_record_io.h"
#include "windows/group_manager/interface_group_manager.h"

namespace {

// Runs a hand-over to the server under the server mutex.
template <class Call>
void UnderServerMutex(Call call) {
    // The template works with an empty table too: each lambda tests its own entry, so a Set then
    // does no more than write the record.
    const tSonarRecordHooks& hooks = SonarRecordHooks();
    if (hooks.lockServer) hooks.lockServer();
    call(hooks);
    if (hooks.unlockServer) hooks.unlockServer();
}

} // namespace

// An index at or past kLanguageCount falls back to 0, so the preset names are never looked up with
// an unknown language.
u32 SonarUserLanguage() {
    u32 language = 0;
    tInterfaceGroupManager().GetLanguage(language);
    return language < kLanguageCount ? language : 0;
}

// The default must be in *out before the read, because the decoder overwrites just the fields it
// reaches. A record cut after b keeps the default c to f, and that mix is written back, so a Get
// can write to storage.
void tInterfaceSonar::GetRecord5(u32 preset, tSonarRecord5* out) {
    if (!out) return;
    *out = DefaultRecord5(preset);
    GetSonarRecord(kSonarReceiverRecord, PresetItem(preset), *out, EncodeRecord5, DecodeRecord5);
}

// Storage is written before the server mutex is taken, and the hook runs under it. The notify byte
// goes into the stored content and not to the hook. The item keeps the low 16 bits of the preset,
// while the hook receives the full index.
void tInterfaceSonar::SetRecord5(u32 preset, const tSonarRecord5& value, u8 notify) {
    PutSonarRecord(kSonarReceiverRecord, PresetItem(preset), value, EncodeRecord5, &notify);
    UnderServerMutex([&](const tSonarRecordHooks& h) { if (h.setReceiver) h.setReceiver(preset, value); });
}

// Each channel has its own item: preset 3, channel 1 gives 3 * 2 + 1 = 7. The default depends on
// the preset alone, so both channels start out equal.
void tInterfaceSonar::GetRecord6(const tSonarChannelKey& key, tSonarRecord6* out) {
    if (!out) return;
    *out = DefaultRecord6(key.preset);
    GetSonarRecord(kSonarChannelGainRecord, ChannelItem(key), *out, EncodeRecord6, DecodeRecord6);
}

void tInterfaceSonar::SetRecord6(const tSonarChannelKey& key, const tSonarRecord6& value, u8 notify) {
    PutSonarRecord(kSonarChannelGainRecord, ChannelItem(key), value, EncodeRecord6, &notify);
    UnderServerMutex([&](const tSonarRecordHooks& h) { if (h.setChannelGain) h.setChannelGain(key, value); });
}

void tInterfaceSonar::GetRecord7(u32 preset, tSonarRecord7* out) {
    if (!out) return;
    *out = DefaultRecord7(preset);
    GetSonarRecord(kSonarRangeRecord, PresetItem(preset), *out, EncodeRecord7, DecodeRecord7);
}

void tInterfaceSonar::SetRecord7(u32 preset, const tSonarRecord7& value, u8 notify) {
    PutSonarRecord(kSonarRangeRecord, PresetItem(preset), value, EncodeRecord7, &notify);
    UnderServerMutex([&](const tSonarRecordHooks& h) { if (h.setRange) h.setRange(preset, value); });
}

// The member initialisers of tSonarSimulation (0, 0xFFFFFFFF, 1) serve as the default here. A null
// pointer skips that one result; the read, and the write-back of a missing record, happen
// regardless.
void tInterfaceSonar::GetSimulation(u8* simulate, u32* fileIndex, u8* flag) {
    tSonarSimulation value;
    GetSonarRecord(kSonarSimulationRecord, 0, value, EncodeSimulation, DecodeSimulation);
    if (simulate) *simulate = value.simulate;
    if (fileIndex) *fileIndex = value.fileIndex;
    if (flag) *flag = value.third;
}

void tInterfaceSonar::SetSimulation(u8 simulate, u32 fileIndex, u8 flag) {
    const tSonarSimulation value{simulate, fileIndex, flag};
    PutSonarRecord(kSonarSimulationRecord, 0, value, EncodeSimulation);
    UnderServerMutex([&](const tSonarRecordHooks& h) { if (h.setSimulation) h.setSimulation(value); });
}

// The default is the same for every preset, though each preset has its own stored item.
void tInterfaceSonar::GetColourTable(u32 preset, tSonarColourTable* out) {
    if (!out) return;
    *out = DefaultColourTable();
    GetSonarRecord(kSonarColourTableRecord, PresetItem(preset), *out, EncodeColourTable, DecodeColourTable);
}

void tInterfaceSonar::SetColourTable(u32 preset, const tSonarColourTable& value) {
    PutSonarRecord(kSonarColourTableRecord, PresetItem(preset), value, EncodeColourTable);
    UnderServerMutex([&](const tSonarRecordHooks& h) { if (h.setColourTable) h.setColourTable(preset, value); });
}

// No default is set here: what the caller put in *inOut plays that part. If the record is missing,
// those bytes are stored, so the structure must be filled in before the call.
void tInterfaceSonar::GetRecord16(tSonarRecord16* inOut) {
    if (inOut) GetSonarRecord(kSonarRecord16, 0, *inOut, EncodeRecord16, DecodeRecord16);
}

void tInterfaceSonar::SetRecord16(const tSonarRecord16& value) {
    PutSonarRecord(kSonarRecord16, 0, value, EncodeRecord16);
    UnderServerMutex([&](const tSonarRecordHooks& h) { if (h.setRecord16) h.setRecord16(value); });
}

// The default palette has index -1, the value for which SetRecord73 skips the server.
void tInterfaceSonar::GetRecord73(tSonarPalette* out) {
    if (!out) return;
    *out = tSonarPalette{};
    GetSonarRecord(kSonarPaletteRecord, 0, *out, EncodePalette, DecodePalette);
}

void tInterfaceSonar::SetRecord73(const tSonarPalette& value) {
    PutSonarRecord(kSonarPaletteRecord, 0, value, EncodePalette);
    // A palette with a negative index is stored but not handed over, which keeps the condition
    // stated for setPalette.
    if (value.index < 0) return;
    UnderServerMutex([&](const tSonarRecordHooks& h) { if (h.setPalette) h.setPalette(value); });
}

void tInterfaceSonar::GetRecord74(tSonarPalettes* out) {
    if (!out) return;
    *out = tSonarPalettes{};
    GetSonarRecord(kSonarPalettesRecord, 0, *out, EncodePalettes, DecodePalettes);
}

void tInterfaceSonar::SetRecord74(const tSonarPalettes& value) {
    PutSonarRecord(kSonarPalettesRecord, 0, value, EncodePalettes);
    // The first palette decides for all three. A default set has indices -1, 0 and 0, so testing
    // either of the others would let it through.
    if (value.palette[0].index < 0) return;
    UnderServerMutex([&](const tSonarRecordHooks& h) { if (h.setPalettes) h.setPalettes(value); });
}

void tInterfaceSonar::GetRecord94(const tSonarChannelKey& key, tSonarRecord94* out) {
    if (!out) return;
    *out = tSonarRecord94{};
    GetSonarRecord(kSonarRecord94, ChannelItem(key), *out, EncodeRecord94, DecodeRecord94);
}

void tInterfaceSonar::SetRecord94(const tSonarChannelKey& key, const tSonarRecord94& value) {
    PutSonarRecord(kSonarRecord94, ChannelItem(key), value, EncodeRecord94);
    UnderServerMutex([&](const tSonarRecordHooks& h) { if (h.setRecord94) h.setRecord94(key, value); });
}

// Without a stored record the answer is preset 0, which is then written back.
void tInterfaceSonar::GetRecord108(u32* preset) {
    if (!preset) return;
    *preset = 0;
    GetSonarRecord(kSonarPresetRecord, 0, *preset, EncodeWord, DecodeWord);
}

void tInterfaceSonar::SetRecord108(u32 preset, u8 notify) {
    PutSonarRecord(kSonarPresetRecord, 0, preset, EncodeWord, &notify);
    UnderServerMutex([&](const tSonarRecordHooks& h) { if (h.setPresetIndex) h.setPresetIndex(preset); });
}

// The default names are in the user's language at the time of the call. Once written back they are
// read as stored text, so a later change of language does not translate them.
void tInterfaceSonar::GetWaterTypePreset(tSonarPresetNames* out) {
    if (!out) return;
    *out = DefaultPresetNames(SonarUserLanguage());
    GetSonarRecord(kSonarPresetNamesRecord, 0, *out, EncodePresetNames, DecodePresetNames);
}

void tInterfaceSonar::SetWaterTypePreset(const tSonarPresetNames& names) {
    PutSonarRecord(kSonarPresetNamesRecord, 0, names, EncodePresetNames);
    UnderServerMutex([&](const tSonarRecordHooks& h) { if (h.setPresetNames) h.setPresetNames(names); });
}

// Nothing is returned: the call makes sure that the record exists, writing empty content when the
// read fails and leaving a found record as it is.
void tInterfaceSonar::GetServerOptions() {
    tPackedOptions stored;
    if (ReadSonarRecord(kSonarServerOptionsRecord, 0, stored)) return;
    tPackedOptions empty;
    WriteSonarRecord(kSonarServerOptionsRecord, 0, empty);
}

void tInterfaceSonar::SetServerOptions(u8 notify) {
    tPackedOptions content;
    // The notify byte is the whole content of this record, and postServerOptions takes no
    // arguments.
    content << notify;
    WriteSonarRecord(kSonarServerOptionsRecord, 0, content);
    UnderServerMutex([&](const tSonarRecordHooks& h) { if (h.postServerOptions) h.postServerOptions(); });
}
