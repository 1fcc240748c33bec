// Record 3 and the sound-option words the GroupManager and the EventGenerator keep.
#include "services/audio/audio_engine.h"
#include "services/audio/audio_messages.h"
#include "services/audio/audio_package.h"
#include "services/audio/sound_options.h"

#include "lib/settings/packed_options.h"
#include "services/event_generator/event_generator_server.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/group_manager/group_manager_messages.h"
#include "windows/group_manager/interface_group_manager.h"

void EncodeSoundOptions(const tSoundOptions& options, tPackedOptions& out) {
    // The order and widths of these fields are the record's layout; DecodeSoundOptions has to read
    // them the same way.
    out << options.soundOn << options.keyBeep << options.alarmStyle << options.level;
}

bool DecodeSoundOptions(tPackedOptions& in, tSoundOptions& out) {
    tSoundOptions read;
    in >> read.soundOn >> read.keyBeep >> read.alarmStyle >> read.level;
    // One check after the four reads covers them all, and out is assigned only past it.
    if (in.ReadPastEnd()) return false;
    out = read;
    return true;
}

tSoundOptionWords SoundOptionWords(const tSoundOptions& options) {
    tSoundOptionWords words;
    // Sound and key beep both 1 give 0x0101; key beep alone gives 0x0100.
    words.words[0] = u32(options.soundOn) | u32(options.keyBeep) << 8;
    words.words[1] = options.alarmStyle;
    words.words[2] = options.level;
    return words;
}

bool KeySoundsOn(const tSoundOptionWords& words) {
    // 0x0101 passes; 0x0001 (no key beep) and 0x0100 (sound off) do not.
    return (words.words[0] & 0xFF) != 0 && (words.words[0] >> 8 & 0xFF) != 0;
}

void tPackageAudio::GetSoundOptions(tSoundOptions* out) {
    if (!out) return;
    u32 record = kSoundOptionsRecord;
    tInterfaceDataStorage storage;
    tPackedOptions stored;
    if (storage.ReadItem(&record, 0, stored) == 0 && DecodeSoundOptions(stored, *out)) return;
    *out = tSoundOptions{};
    tPackedOptions back;
    EncodeSoundOptions(*out, back);
    // Written back so that the next read can find a full record. The result is not looked at: the
    // caller has the defaults either way.
    storage.WriteItem(&record, 0, back);
}

void tPackageAudio::SetSoundOptions(const tSoundOptions& options) {
    u32 record = kSoundOptionsRecord;
    tPackedOptions content;
    EncodeSoundOptions(options, content);
    tInterfaceDataStorage().WriteItem(&record, 0, content);
    TellSoundOptions(options);
}

// The GroupManager and the EventGenerator get the packed words, the Audio task the options
// themselves. The task's copy goes by message, so it takes effect on that task's turn.
void TellSoundOptions(const tSoundOptions& options) {
    const tSoundOptionWords words = SoundOptionWords(options);
    tInterfaceGroupManager().SetSoundOptions(words);
    EventGenerator().SetSoundOptions(words.words);
    AudioEngine().Post<tMsgAUSetSoundOptions>(options);
}
