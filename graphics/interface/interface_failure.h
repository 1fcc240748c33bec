// How a tInterfaceGraphics operation fails: every output it was given is zeroed and the
// result is 1. A null argument is such a failure.
#pragma once

#include "lib/text/string.h"

namespace graphics_interface {

template <typename T> void Zero(T* out) {
    if (out) *out = T{};
}

inline void Zero(tString* out) {
    if (out) out->Clear();
}

// 1 after zeroing every output.
template <typename... Outs> u32 Failed(Outs*... outs) {
    (Zero(outs), ...);
    return 1;
}

// True when every argument is given.
template <typename... Args> bool Given(const Args*... args) {
    return (... && (args != nullptr));
}

} // namespace graphics_interface
