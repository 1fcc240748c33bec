// Bytes as a COM port delivers them into the SerialServer's line builder and classifier:
// the first byte chooses the size of each read. Every line is bounded, starts with "$"
// and ends with LF; reading in other sizes gives the same lines; a speed is a plain
// non-negative number that formats into a bounded sentence.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "services/serial/nmea_input.h"
#include "services/serial/nmea_line_builder.h"
#include "services/serial/nmea_output.h"
#include "services/serial/serial_port_settings.h"

namespace {

using tLines = std::vector<std::string>;

void Collect(void* context, const char* line, i32 length) {
    Check(length >= 2 && length <= tNmeaLineBuilder::kMaxLine);
    Check(line[0] == '$' && line[length - 1] == '\n');
    static_cast<tLines*>(context)->emplace_back(line, size_t(length));
}

tLines Cut(const uint8_t* data, size_t size, size_t chunk) {
    tLines lines;
    tNmeaLineBuilder builder;
    for (size_t at = 0; at < size; at += chunk) {
        const size_t n = size - at < chunk ? size - at : chunk;
        builder.Feed(data + at, u32(n), &Collect, &lines);
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 8192) return 0;
    const size_t chunk = size_t(data[0] % 64) + 1;
    ++data;
    --size;
    const tLines lines = Cut(data, size, chunk);
    Check(lines == Cut(data, size, size ? size : 1));
    for (const std::string& line : lines) {
        const tNmeaLine classified = ClassifyNmeaLine(line.data(), i32(line.size()));
        if (classified.kind != tNmeaLineKind::kSpeedOverGround) continue;
        Check(std::isfinite(classified.knots) && classified.knots >= 0.0);
        tNmeaReadings readings;
        readings.speedValid = true;
        readings.knots = classified.knots;
        char out[kNmeaOutputBytes];
        const i32 n = BuildNmeaOutput(readings, kSerialOutputVHW, kSerialTalkersBySentence, out, i32(sizeof out));
        Check(n >= 0 && n <= tNmeaLineBuilder::kMaxLine);
    }
    return 0;
}
