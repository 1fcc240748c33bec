/*
 * The audio task just calls ServePackageMailbox for package 3; stopping does nothing.
 */
#include "services/audio_placeholder.h"

#include "host/startup/package_row_placeholder.h"

void AudioTask() { ServePackageMailbox(kAudioPackageId); }

void AudioEngineStop() {}
