/*
 * Splits off a compressed record's scale and passes the remaining byte count to the wavelet
 * decoder.
 */
#include "sonar/replay/compressed_record.h"

#include "lib/serialize/serialize.h"
#include "services/sonar_log/sonar_log_format.h"

bool ReadCompressedColumn(tSerialize& in, u16 recordSize, u32 sampleCount, u8* samples, tWaveletWork& work) {
    const i32 codeBytes = i32(recordSize) - kSonarLogFixedBytes - kSonarLogScaleBytes;
    // Checked before reading, so a refusal here leaves the stream where it was.
    if (codeBytes < 0 || sampleCount > kSonarLogMaxCompressedSamples) return false;
    u8 b[kSonarLogScaleBytes];
    if (!in.ReadExact(b, kSonarLogScaleBytes)) return false;
    // Lowest byte first: 10 27 00 00 gives 0x2710.
    const u32 scale = u32(b[0]) | u32(b[1]) << 8 | u32(b[2]) << 16 | u32(b[3]) << 24;
    return ReadWaveletColumn(in, codeBytes, scale, samples, i32(sampleCount), work);
}
