// The fixed colour schemes 0-2: palette index by colour id. Scheme 3, the user scheme,
// starts as scheme 0.
#pragma once

#include "graphics/server/graphics_server.h"

struct tFixedSchemes {
    u8 rows[3][kColorIdCount];
};

extern const tFixedSchemes kFixedSchemes;
