#include "services/audio_placeholder.h"

#include "host/package_row_placeholder.h"

void AudioTask() { ServePackageMailbox(kAudioPackageId); }

void AudioEngineStop() {}
