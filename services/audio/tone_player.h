// What the Audio task plays: one sound at a time (an alarm's tone sequence in a style, or
// a key feedback), rendered buffer by buffer into the wave output.
#pragma once

#include "kernel/types.h"

class tTonePlayer {
public:
    tTonePlayer() = default;
    ~tTonePlayer();
    tTonePlayer(const tTonePlayer&) = delete;
    tTonePlayer& operator=(const tTonePlayer&) = delete;

    // Each replaces what plays, from its start.
    void PlayAlarm(u32 alarmId, u32 style);
    void PlayKeyBeep();
    void PlayKeyFlutter();
    void Stop();
    bool Playing() const;

    // The next `count` samples at `level` (0..1024); silence once the sound has ended.
    void Render(i16* out, u32 count, u16 level);

private:
    bool playing_ = false;
};
