// Header check of an ICC profile carried by a colour specification box.
#pragma once

#include "kernel/types.h"

struct J2kIccInfo {
    u32 channels;   // from the colour space signature
    u32 restricted; // 1 for a monochrome or three-component matrix input profile
    u32 plain;      // 1 when restricted or the colour space is GRAY, RGB or YCbr
};

// 0, or -56 when the profile is unusable (too short, an unknown colour or connection
// space, no "acsp", a tag table past the profile).
i32 J2kCheckIccHeader(const u8* profile, u32 length, J2kIccInfo* info);
