// ALSA's library prints its own errors on standard error: eight lines when SDL tries its
// ALSA driver and no sound device answers. The unit says in one trace line whether it has
// sound, so ALSA's lines are dropped.
#pragma once

// Drops ALSA's error messages from now on (before SDL's audio starts).
void DropAlsaMessages();
