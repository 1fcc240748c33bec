/*
 * Turns a request into the bytes of a sonar log, sound or spoiled. BuildLog settles the header
 * form, column kind and record size from the variant name, then streams the header and each record
 * from ProfileRecord into memory. Faults in the header, sample counts or length are put in
 * afterwards by editing the finished bytes, so the records stay laid out at their true size while
 * the fields disagree.
 */
#include "tools/slgtool/log_writer.h"

#include "services/sonar_log/sonar_log_format.h"
#include "sonar/replay/wavelet_encoder.h"
#include "tools/slgtool/byte_streams.h"

#include <algorithm>
#include <memory>

namespace {

void PutU16(std::vector<u8>& b, size_t at, u16 v) {
    b[at] = u8(v);
    b[at + 1] = u8(v >> 8);
}

// Compressed columns are whole blocks of the wavelet: the column and zeros after it.
u16 CompressedSamples(int columnSamples) {
    // Rounds up to whole blocks: with blocks of 1024, 1920 samples give 2943 / 1024 = 2 blocks, so
    // 2048, while 1024 stays 1024.
    return u16((columnSamples + kWaveletBlock - 1) / kWaveletBlock * kWaveletBlock);
}

// A header in any form; version kSonarLogNoVersion writes the form without a version.
void WriteHeader(tSerialize& s, u16 version, u16 recordSize, u32 compressedSamples) {
    if (version == kSonarLogNoVersion) {
        s << recordSize << compressedSamples;
    } else {
        // The conditional yields an int, so the cast keeps this word at two bytes; the patches in
        // BuildLog count on the record size sitting at offset 4.
        s << version << u16(version == 0 ? 0x5A17 : 0) << recordSize << compressedSamples;
    }
}

// One compressed record of the column: its samples and zeros up to `count`, the range
// widened to match.
void WriteCompressedRecord(tSerialize& s, tSonarLogRecord r, const std::vector<u8>& column, u16 count,
                           bool overflow, tWaveletWork& work) {
    std::vector<u8> samples(column);
    samples.resize(count, 0);
    // The zeros add samples at the same depth step, so the range grows in proportion: 60 feet over
    // 1920 samples becomes 64 over 2048. The column must not be empty, since its size divides.
    r.rangeEnd = r.rangeStart + (r.rangeEnd - r.rangeStart) * f32(count) / f32(column.size());
    std::vector<u8> codes(count, 0);
    u32 scale = 0;
    if (overflow) {
        scale = 0xFFFFFFFFu;
        for (size_t i = 0; i < codes.size(); ++i) codes[i] = i % 2 ? 127 : 0;
    } else {
        EncodeWaveletColumn(samples.data(), count, codes.data(), &scale, work);
    }
    WriteSonarLogFixedPart(s, r);
    s << scale;
    s.Write(codes.data(), i32(codes.size())); // the bytes after the last code are zero filler
}

} // namespace

const std::vector<std::string>& LogVariants() {
    // BuildLog refuses a name missing here; one listed without a branch there comes out as a plain
    // log.
    static const std::vector<std::string> kVariants = {
        "plain",         "version0",   "short-header", "compressed",  "compressed-v0", "compressed-short",
        "truncated",     "bad-count",  "zero-count",   "bad-version", "small-record",  "no-count-room",
        "no-scale-room", "huge-count", "overflow",     "header-only", "checked"};
    return kVariants;
}

bool BuildLog(const tLogRequest& request, std::vector<u8>& out) {
    const std::string& variant = request.variant;
    const auto& variants = LogVariants();
    if (std::find(variants.begin(), variants.end(), variant) == variants.end()) return false;
    if (request.samples < 1 || request.samples > kSonarLogColumnSamples || request.records < 0) return false;
    const int n = variant == "header-only" ? 0 : request.records;
    const bool compressed = variant.rfind("compressed", 0) == 0 || variant == "no-scale-room" ||
                            variant == "huge-count" || variant == "overflow";
    u16 version = kSonarLogVersion;
    if (variant == "version0" || variant == "compressed-v0") version = 0;
    if (variant == "short-header" || variant == "compressed-short") version = kSonarLogNoVersion;
    const u16 compressedSamples = CompressedSamples(request.samples);
    // Fixed part, scale and one code byte per padded sample: 39 + 4 + 2048 = 2091 for 1920
    // samples. Plain records keep one size however few samples are asked for.
    const u16 recordSize = compressed ? u16(kSonarLogFixedBytes + kSonarLogScaleBytes + compressedSamples)
                                      : kSonarLogRecordBytes;
    const size_t header = version == kSonarLogNoVersion ? kSonarLogShortHeaderBytes : kSonarLogHeaderBytes;

    tVectorStream s;
    WriteHeader(s, version, recordSize, compressed ? compressedSamples : 0);
    auto work = std::make_unique<tWaveletWork>();
    std::vector<u8> samples;
    for (int i = 0; i < n; ++i) {
        tSonarLogRecord r;
        ProfileRecord(request.profile, i, n, request.samples, r, samples);
        if (variant == "checked") {
            r.check = 1;
            r.checkValue = 19970326;
        }
        if (compressed) {
            WriteCompressedRecord(s, r, samples, compressedSamples, variant == "overflow", *work);
        } else {
            WriteSonarLogRecord(s, r, samples.data(), u16(samples.size()));
        }
    }
    out = s.Bytes();
    const size_t countAt = kSonarLogFixedBytes;
    if (variant == "bad-count" || variant == "zero-count") {
        const u16 count = variant == "bad-count" ? 0xFFFF : 0;
        for (int i = 0; i < n; ++i) PutU16(out, header + size_t(i) * recordSize + countAt, count);
    } else if (variant == "bad-version") {
        PutU16(out, 0, 2);
    } else if (variant == "small-record") {
        // The versioned header holds the version at 0, a word at 2, the record size at 4 and the
        // compressed count at 6; the variants patched by these offsets all use that form.
        PutU16(out, 4, 20);
    } else if (variant == "no-count-room") {
        PutU16(out, 4, u16(kSonarLogFixedBytes + kSonarLogCountBytes - 1));
    } else if (variant == "no-scale-room") {
        PutU16(out, 4, u16(kSonarLogFixedBytes + kSonarLogScaleBytes - 1));
    } else if (variant == "huge-count") {
        // The low half of the 32-bit count comes first, then the high half.
        PutU16(out, 6, 1); // 65536 + 1
        PutU16(out, 8, 1);
    } else if (variant == "truncated" && n > 0) {
        // With no records the subtraction would wrap below zero, hence the test of n. A 1961-byte
        // record loses 980 bytes and keeps 981.
        out.resize(out.size() - recordSize / 2);
    }
    return true;
}
