/*
 * Turns a font id into its name by direct indexing, after a range check.
 */
#include "graphics/fonts/font_names.h"

namespace {

// The position is the id: PLAIN_5 is 1, BOLD_START 11, LAST 27. START and END entries take ids
// too.
const char* const kFontNames[kFontNameCount] = {
    "PLAIN_START", "PLAIN_5",          "PLAIN_7",          "PLAIN_8",          "PLAIN_10",
    "PLAIN_12",    "PLAIN_14",         "PLAIN_16",         "PLAIN_19",         "PLAIN_22",
    "PLAIN_END",   "BOLD_START",       "BOLD_7",           "BOLD_8",           "BOLD_10",
    "BOLD_12",     "BOLD_16",          "BOLD_NUMERIC_22",  "BOLD_NUMERIC_29",  "BOLD_NUMERIC_36",
    "BOLD_NUMERIC_48", "BOLD_NUMERIC_72", "BOLD_NUMERIC_130", "BOLD_END",     "BLOCK_NUMERIC_5",
    "BLOCK_3x5",   "BLOCK_5x5",        "LAST",
};

} // namespace

const char* FontIdName(i32 id) { return id >= 0 && id < kFontNameCount ? kFontNames[id] : nullptr; }
