#include "host/sdl/alsa_messages.h"

#include <alsa/asoundlib.h>

namespace {

void Drop(const char*, int, const char*, int, const char*, ...) {}

} // namespace

// SDL loads the same libasound.so.2, so the handler reaches its calls too.
void DropAlsaMessages() { snd_lib_error_set_handler(&Drop); }
