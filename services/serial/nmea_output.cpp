#include "services/serial/nmea_output.h"

#include "services/serial/serial_port_settings.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr f64 kMetresPerFoot = 0.3048;
constexpr f64 kFeetPerFathom = 6.0;
constexpr f64 kKmPerNauticalMile = 1.852;

struct tTalkers {
    const char* depth;
    const char* temperature;
    const char* speed;
};

tTalkers TalkersOf(u16 choice) {
    if (choice == kSerialTalkersIntegrated) return {"II", "II", "II"};
    return {"SD", "YX", "VW"};
}

// Wraps the body at out + *used; false (nothing added) when it does not fit.
bool Append(const char* body, char* out, i32 size, i32* used) {
    const i32 n = WrapNmeaSentence(body, out + *used, size - *used);
    *used += n;
    return n > 0;
}

// A sentence holds at most 82 characters: "$", the body, "*hh" and CR LF.
constexpr int kMaxBody = 82 - 6;

// A body too long for a sentence (a reading far out of range) is not sent.
template <class... A>
bool Format(char (&body)[96], const char* format, A... values) {
    const int n = std::snprintf(body, sizeof body, format, values...);
    return n > 0 && n <= kMaxBody;
}

// No hull puts its transducer or keel this far from the water line: such a keel offset
// comes from a damaged record and counts as none.
constexpr f64 kKeelOffsetLimitFeet = 100.0;

f64 KeelOffsetOf(const tNmeaReadings& readings) {
    const f64 keel = readings.keelOffsetFeet;
    return std::isfinite(keel) && std::fabs(keel) <= kKeelOffsetLimitFeet ? keel : 0.0;
}

// One decimal; an offset that rounds to nothing is "0.0" whichever side it lies on.
void TenthsWithoutMinusZero(f64 value, char (&out)[16]) {
    std::snprintf(out, sizeof out, "%.1f", value);
    if (std::strcmp(out, "-0.0") == 0) std::strcpy(out, "0.0");
}

} // namespace

i32 WrapNmeaSentence(const char* body, char* out, i32 size) {
    u8 sum = 0;
    for (const char* p = body; *p; ++p) sum ^= u8(*p);
    if (size <= 0) return 0;
    const int n = std::snprintf(out, size_t(size), "$%s*%02X\r\n", body, unsigned(sum));
    if (n < 0 || n >= size) {
        out[0] = '\0';
        return 0;
    }
    return n;
}

i32 BuildNmeaOutput(const tNmeaReadings& readings, u32 outputMask, u16 talkers, char* out, i32 size) {
    const tTalkers t = TalkersOf(talkers);
    char body[96];
    i32 used = 0;
    if (size > 0) out[0] = '\0';
    if (readings.depthValid && std::isfinite(readings.depthFeet)) {
        const f64 keel = KeelOffsetOf(readings);
        const f64 feet = readings.depthFeet - keel;
        const f64 metres = feet * kMetresPerFoot;
        if (outputMask & kSerialOutputDPT) {
            char offset[16];
            TenthsWithoutMinusZero(keel * kMetresPerFoot, offset);
            if (Format(body, "%sDPT,%.1f,%s", t.depth, metres, offset)) Append(body, out, size, &used);
        }
        if (outputMask & kSerialOutputDBT) {
            if (Format(body, "%sDBT,%.1f,f,%.1f,M,%.1f,F", t.depth, feet, metres, feet / kFeetPerFathom))
                Append(body, out, size, &used);
        }
    }
    if (readings.temperatureValid && std::isfinite(readings.celsius) && (outputMask & kSerialOutputMTW)) {
        if (Format(body, "%sMTW,%.1f,C", t.temperature, readings.celsius)) Append(body, out, size, &used);
    }
    if (readings.speedValid && std::isfinite(readings.knots) && (outputMask & kSerialOutputVHW)) {
        if (Format(body, "%sVHW,,T,,M,%.1f,N,%.1f,K", t.speed, readings.knots, readings.knots * kKmPerNauticalMile))
            Append(body, out, size, &used);
    }
    return used;
}

i32 BuildSerialNumberAnswer(u64 serialNumber, char* out, i32 size) {
    char body[48];
    std::snprintf(body, sizeof body, "PBRMSNUM,%llu", static_cast<unsigned long long>(serialNumber));
    return WrapNmeaSentence(body, out, size);
}
