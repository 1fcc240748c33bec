// The NMEA sentences the SerialServer sends: depth (DPT, DBT), water temperature (MTW)
// and speed through the water (VHW), and the answers to commands.
#pragma once

#include "kernel/types.h"

// Room for the four sentences of one second.
inline constexpr i32 kNmeaOutputBytes = 4 * 82;

// The readings of one second; a sentence goes out only when its reading is valid.
struct tNmeaReadings {
    bool depthValid = false;
    f64 depthFeet = 0.0;
    // The keel offset the depth includes (the unit's own sonar adds it): the transducer's
    // depth below the water line, negative for the keel's below the transducer. One that
    // is not a number or beyond 100 feet counts as 0.
    f64 keelOffsetFeet = 0.0;
    bool temperatureValid = false;
    f64 celsius = 0.0;
    bool speedValid = false;
    f64 knots = 0.0;
};

// "$", the body, "*", the two upper-case hex digits of the XOR of the body, CR LF, into
// out (zero-terminated); the length, or 0 when it does not fit.
i32 WrapNmeaSentence(const char* body, char* out, i32 size);

// The sentences that the output mask (record 20's bits) selects and whose readings are
// valid, in the order DPT, DBT, MTW, VHW, with the talkers of record 20; the total
// length (0 for none). Both depth sentences give the depth below the transducer (the
// depth less the keel offset); DPT follows it with the keel offset as the transducer
// offset. One decimal each: depth and offset in metres (DPT), depth in feet, metres and
// fathoms (DBT), temperature in degrees Celsius, speed in knots and km/h.
i32 BuildNmeaOutput(const tNmeaReadings& readings, u32 outputMask, u16 talkers, char* out, i32 size);

// The answer to "$PBRMSNUM": "$PBRMSNUM,<serial number>*hh\r\n".
i32 BuildSerialNumberAnswer(u64 serialNumber, char* out, i32 size);
