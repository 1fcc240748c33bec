/*
 * Connects the wave ring to one SDL playback device, whose id doubles as the open flag: 0 means
 * closed. SDL pulls the samples through the call-back, and the ring's side is told whenever the
 * device opens or closes.
 */
#include "host/sdl/sdl_audio.h"

#include "host/audio/wave_ring.h"
#include "host/sdl/alsa_messages.h"
#include "kernel/trace.h"

#include <SDL.h>

namespace {

SDL_AudioDeviceID gDevice = 0;

void SDLCALL PlayRing(void*, Uint8* stream, int bytes) {
    if (bytes <= 0) return;
    // SDL counts bytes, the ring counts 16-bit samples: 1920 bytes are 960 samples.
    WaveRing().Play(reinterpret_cast<i16*>(stream), u32(bytes) / sizeof(i16));
}

} // namespace

bool OpenWaveDevice() {
    if (gDevice != 0) return true;
    DropAlsaMessages(); // the outcome is traced below, in one line
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        DbgPrintf("No sound: %s", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = int(kWaveRate);
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = Uint16(kWaveBufferSamples);
    want.callback = &PlayRing;
    // No changes allowed: SDL converts from our format to the device's.
    SDL_AudioSpec have{};
    gDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (gDevice == 0) {
        DbgPrintf("No sound: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused, so this is set before the first call-back can run.
    SetWaveDeviceOpen(true);
    SDL_PauseAudioDevice(gDevice, 0);
    DbgPrintf("Sound: %s", SDL_GetCurrentAudioDriver());
    return true;
}

void CloseWaveDevice() {
    if (gDevice == 0) return;
    // Once this returns no call-back can still touch the ring.
    SDL_CloseAudioDevice(gDevice); // waits for a call-back in progress
    gDevice = 0;
    SetWaveDeviceOpen(false);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
