#include "graphics/colors/scheme_table.h"

namespace {

// Colour ids 0-7 of schemes 0, 1 and 2; every other id is unnamed (255) for now.
constexpr u8 kRowStarts[3][8] = {
    {255, 15, 0, 7, 8, 15, 7, 0},
    {255, 7, 0, 7, 8, 15, 7, 0},
    {255, 15, 0, 7, 8, 8, 8, 0},
};

constexpr tFixedSchemes MakeSchemes() {
    tFixedSchemes s{};
    for (u32 scheme = 0; scheme < 3; ++scheme) {
        for (u32 id = 0; id < kColorIdCount; ++id)
            s.rows[scheme][id] = id < 8 ? kRowStarts[scheme][id] : 255;
    }
    return s;
}

} // namespace

constinit const tFixedSchemes kFixedSchemes = MakeSchemes();
