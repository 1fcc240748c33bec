// The bottom profiles slgtool draws its logs from: a bottom depth per record and a column
// of sonar echoes over 0..60 feet (surface clutter, faint noise, the bottom with its
// fading return and second echo, and optionally fish arches in mid water).
#pragma once

#include "kernel/types.h"
#include "services/sonar_log/sonar_log_format.h"

#include <string>
#include <vector>

enum class tBottomShape {
    wave,  // rolling between 20 and 40 feet: 30 + 10 sin(i / 40)
    rolling, // uneven ground within 17..39 feet that joins up when the log repeats:
             // 28 + 7 sin(t) + 3 sin(3t + 1) + sin(10t + 2), t = 2 pi i / n
    flat,    // 30 feet throughout
    slope, // 15 feet at the first record down to 45 feet at the last, in a straight line
    step,  // 20 feet for the first half of the records, 40 feet from record count / 2 on
};

struct tBottomProfile {
    tBottomShape shape = tBottomShape::wave;
    bool fish = true;
};

inline constexpr f32 kProfileRange = 60.0f; // feet covered by every column
// What a column promises its readers (the tests rely on it): no sample at or past
// kClutterFeet reaches kBottomEchoLevel above the bottom, and the bottom's first sample
// (the one at depth × samples / range, rounded down) does.
inline constexpr f32 kClutterFeet = 2.0f;
inline constexpr int kBottomEchoLevel = 220;

// Reads "wave", "rolling", "flat", "slope" or "step", each optionally followed by "+fish"; false for
// anything else (`out` then as it was).
bool ParseBottomProfile(const std::string& text, tBottomProfile& out);

// The bottom depth in feet of record i of n.
f32 ProfileDepth(tBottomShape shape, int i, int n);

// Record i of n: range 0..60 feet, temperature 1 and water speed present, the profile's
// depth (valid), and its column of `count` samples (1..1920).
void ProfileRecord(const tBottomProfile& profile, int i, int n, int count, tSonarLogRecord& record,
                   std::vector<u8>& samples);
