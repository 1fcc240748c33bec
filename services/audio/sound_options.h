// Record 3's stream form and the words the GroupManager keeps.
#pragma once

#include "services/audio/audio_package.h"
#include "windows/group_manager/group_manager_messages.h"

class tPackedOptions;

void EncodeSoundOptions(const tSoundOptions& options, tPackedOptions& out);
// False (out unchanged) when the record is cut short.
bool DecodeSoundOptions(tPackedOptions& in, tSoundOptions& out);

// True when the words have sound and key beep on.
bool KeySoundsOn(const tSoundOptionWords& words);

// Hands the options to the GroupManager, the EventGenerator and the Audio task.
void TellSoundOptions(const tSoundOptions& options);
