// Audio (package 3, own task, priority 210), placeholder until the sound package exists.
#pragma once

#include "kernel/types.h"

inline constexpr u32 kAudioPackageId = 3;

void AudioTask();

// The sound engine's stop hook of the power-off sequence (nothing plays yet).
void AudioEngineStop();
