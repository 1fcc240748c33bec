/*
 * Moves a sound level one step and clamps the i32 sum, so 1020 upward lands on 1024; a direction
 * of 0 counts as down.
 */
#include "factory/backlight_test/sound_level_steps.h"

#include <algorithm>

i16 StepSoundLevel(i16 level, i32 direction) {
    const i32 next = i32(level) + (direction > 0 ? kSoundLevelStep : -kSoundLevelStep);
    return i16(std::clamp<i32>(next, 0, kSoundLevelMax));
}
