#include "sonar/stream/colour_map.h"

void MakeColourMap(u8 map[256], i32 lo, i32, i32, i32) {
    for (i32 i = 0; i < 256; ++i) map[i] = u8(lo);
}
