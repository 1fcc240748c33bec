// What a received NMEA line means to the SerialServer.
#pragma once

#include "kernel/types.h"

enum class tNmeaLineKind : u8 {
    kIgnored,          // verified, but nothing the unit reads (or an RMC without a valid speed)
    kRejected,         // no "$", a bad or missing checksum, no CR LF
    kSpeedOverGround,  // an RMC with status A and a speed: `knots`
    kCommand,          // "$PBRM..." (a proprietary command)
    kSerialNumberQuery // "$PBRMSNUM", a command that asks for the unit's serial number
};

struct tNmeaLine {
    tNmeaLineKind kind = tNmeaLineKind::kRejected;
    f64 knots = 0.0;
};

// Verifies the line (lib/nmea/nmea.h) and classifies it.
tNmeaLine ClassifyNmeaLine(const char* line, i32 length);

// A plain decimal number ("12", "5.20", ".5"; no sign, exponent or spaces); false for
// anything else, and for an empty text.
bool ParseNmeaDecimal(const char* text, i32 length, f64* out);
