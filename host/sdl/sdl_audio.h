// The wave output on an SDL audio device: 48 kHz mono 16-bit in 20 ms periods, whose
// call-back plays the wave ring (host/audio/wave_ring.h). Its call-back runs under SDL's
// audio lock: it only copies from the ring (silence when it is empty) and never enters
// the kernel.
#pragma once

// Opens the default device (SDL_AUDIODRIVER chooses the driver) and starts it. False
// when SDL refuses: the 20 ms clock then plays the ring silently. Either way one trace
// line tells; ALSA's own messages are dropped (alsa_messages.h).
bool OpenWaveDevice();
// Stops and closes the device (nothing when none is open).
void CloseWaveDevice();
