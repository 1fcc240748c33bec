#include "services/audio/tone_player.h"

#include <cstring>

tTonePlayer::~tTonePlayer() { Stop(); }

void tTonePlayer::PlayAlarm(u32, u32) { playing_ = true; }
void tTonePlayer::PlayKeyBeep() { playing_ = true; }
void tTonePlayer::PlayKeyFlutter() { playing_ = true; }
void tTonePlayer::Stop() { playing_ = false; }
bool tTonePlayer::Playing() const { return playing_; }

void tTonePlayer::Render(i16* out, u32 count, u16) {
    std::memset(out, 0, size_t(count) * sizeof(i16));
    playing_ = false;
}
