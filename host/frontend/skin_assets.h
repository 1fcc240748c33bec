// The skin pictures and the window icon, drawn by tools/skin at build time and embedded
// into the executable as PNG files.
#pragma once

#include <cstddef>

struct tEmbeddedFile {
    const unsigned char* data;
    size_t size;
};

// The skin with every key up, the same with every key pressed (967 x 777 each), and the
// window icon (64 x 64, with alpha).
tEmbeddedFile SkinPng();
tEmbeddedFile SkinDownPng();
tEmbeddedFile IconPng();
// The right-click menu (Screen Copy, Keys, Exit: three rows of kMenuRowHeight pixels
// inside a 1-pixel frame) and the key help panel.
tEmbeddedFile MenuPng();
tEmbeddedFile HelpPng();
