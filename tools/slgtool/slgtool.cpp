// slgtool: writes sonar log files in the recorder's form and the other forms replay reads.
//
//   slgtool write OUT N [VARIANT]
//
// writes a header and N records of a demo scene (a bottom between 20 and 40 feet under a
// 60-foot range, fish arches, water temperature and speed). VARIANT picks the form:
//   plain            the recorder's file (the default): version 1, plain columns
//   version0         plain columns under a version 0 header (header word 0x5A17)
//   short-header     plain columns under the header form without a version: the first
//                    word is the record size
//   compressed       version 1, compressed columns: 2048 samples (the 1920 of the column
//                    and zeros, over 0..64 feet), a scale per record and code bytes with
//                    zero runs, in records of 2091 bytes
//   compressed-v0    the same under a version 0 header
//   compressed-short the same under the header form without a version
// or spoils the file on purpose, for tests of the readers:
//   truncated        the last record cut in half
//   bad-count        every record claims 65535 samples, more than its record holds
//   zero-count       every record claims 0 samples
//   bad-version      header version 2
//   small-record     a record size (20) below the fixed part of a record
//   no-count-room    a plain record size (40) without room for the sample count
//   no-scale-room    a compressed record size (42) without room for the scale
//   huge-count       65537 compressed samples
//   overflow         compressed records whose scale is 0xFFFFFFFF, codes 0 and 127 by turns
//   header-only      the header and no record
//   checked          every record's check byte set with a check value out of bounds
// Exit status 0 written, 1 not written, 2 bad arguments.
#include "services/sonar_log/sonar_log_format.h"
#include "lib/serialize.h"
#include "sonar/replay/wavelet_encoder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A growing byte vector as a write stream.
class tVectorStream : public tSerialize {
public:
    tVectorStream() : bytes_(65536) { Attach(bytes_.data(), i32(bytes_.size())); }
    std::vector<u8> Bytes() const { return std::vector<u8>(bytes_.begin(), bytes_.begin() + WritePosition()); }

protected:
    bool Refill(u8*) override { return false; }
    bool Flush() override {
        bytes_.resize(bytes_.size() * 2);
        SetBuffer(bytes_.data(), i32(bytes_.size()));
        return true;
    }

private:
    std::vector<u8> bytes_;
};

constexpr f32 kRange = 60.0f;

// Column i of the demo scene and its readings.
void DemoColumn(int i, tSonarLogRecord& r, std::vector<u8>& samples) {
    const f32 depth = 30.0f + 10.0f * std::sin(f32(i) / 40.0f);
    r = tSonarLogRecord{};
    r.rangeStart = 0.0f;
    r.rangeEnd = kRange;
    r.sensors[0] = {1, 10.0f + 0.5f * std::sin(f32(i) / 100.0f)};
    r.sensors[kSonarLogWaterSpeed] = {1, 4.0f};
    r.depth = depth;
    r.depthValid = 1;
    samples.assign(kSonarLogColumnSamples, 0);
    const int bottom = int(depth / kRange * kSonarLogColumnSamples);
    for (int s = 0; s < kSonarLogColumnSamples; ++s) {
        int v = s < 40 ? 250 - 5 * s : (s * 37 + i * 11) % 13; // surface clutter, noise
        if (s >= bottom) v = 230 - (s - bottom) / 4;             // the bottom, fading
        const int fish = 600 + 8 * std::abs(i % 60 - 30);         // an arch every 60 columns
        if (i % 60 > 20 && i % 60 < 40 && std::abs(s - fish) < 6) v = 200;
        samples[size_t(s)] = u8(v < 0 ? 0 : v > 255 ? 255 : v);
    }
}

void PutU16(std::vector<u8>& b, size_t at, u16 v) {
    b[at] = u8(v);
    b[at + 1] = u8(v >> 8);
}

constexpr u16 kCompressedSamples = 2048; // whole blocks of 1024
constexpr u16 kCompressedRecordBytes = u16(kSonarLogFixedBytes + kSonarLogScaleBytes + kCompressedSamples);

// A header in any form; version kSonarLogNoVersion writes the form without a version.
void WriteHeader(tSerialize& s, u16 version, u16 recordSize, u32 compressedSamples) {
    if (version == kSonarLogNoVersion) {
        s << recordSize << compressedSamples;
    } else {
        s << version << u16(version == 0 ? 0x5A17 : 0) << recordSize << compressedSamples;
    }
}

// One compressed record of the column: its 1920 samples and zeros up to 2048, the range
// widened to match.
void WriteCompressedRecord(tSerialize& s, tSonarLogRecord r, const std::vector<u8>& column, bool overflow,
                           tWaveletWork& work) {
    std::vector<u8> samples(column);
    samples.resize(kCompressedSamples, 0);
    r.rangeEnd = r.rangeStart + (r.rangeEnd - r.rangeStart) * f32(kCompressedSamples) / f32(column.size());
    std::vector<u8> codes(kCompressedSamples, 0);
    u32 scale = 0;
    if (overflow) {
        scale = 0xFFFFFFFFu;
        for (size_t i = 0; i < codes.size(); ++i) codes[i] = i % 2 ? 127 : 0;
    } else {
        EncodeWaveletColumn(samples.data(), kCompressedSamples, codes.data(), &scale, work);
    }
    WriteSonarLogFixedPart(s, r);
    s << scale;
    s.Write(codes.data(), i32(codes.size())); // the bytes after the last code are zero filler
}

bool Build(const std::string& variant, int n, std::vector<u8>& out) {
    static const char* const kVariants[] = {
        "plain",       "version0",     "short-header", "compressed",    "compressed-v0", "compressed-short",
        "truncated",   "bad-count",    "zero-count",   "bad-version",   "small-record",  "no-count-room",
        "no-scale-room", "huge-count", "overflow",     "header-only",   "checked"};
    bool known = false;
    for (const char* v : kVariants) known = known || variant == v;
    if (!known) return false;
    if (variant == "header-only") n = 0;
    const bool compressed = variant.rfind("compressed", 0) == 0 || variant == "no-scale-room" ||
                            variant == "huge-count" || variant == "overflow";
    u16 version = kSonarLogVersion;
    if (variant == "version0" || variant == "compressed-v0") version = 0;
    if (variant == "short-header" || variant == "compressed-short") version = kSonarLogNoVersion;
    const u16 recordSize = compressed ? kCompressedRecordBytes : kSonarLogRecordBytes;
    const size_t header = version == kSonarLogNoVersion ? kSonarLogShortHeaderBytes : kSonarLogHeaderBytes;

    tVectorStream s;
    WriteHeader(s, version, recordSize, compressed ? kCompressedSamples : 0);
    auto work = std::make_unique<tWaveletWork>();
    std::vector<u8> samples;
    for (int i = 0; i < n; ++i) {
        tSonarLogRecord r;
        DemoColumn(i, r, samples);
        if (variant == "checked") {
            r.check = 1;
            r.checkValue = 19970326;
        }
        if (compressed) {
            WriteCompressedRecord(s, r, samples, variant == "overflow", *work);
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
        PutU16(out, 4, 20);
    } else if (variant == "no-count-room") {
        PutU16(out, 4, u16(kSonarLogFixedBytes + kSonarLogCountBytes - 1));
    } else if (variant == "no-scale-room") {
        PutU16(out, 4, u16(kSonarLogFixedBytes + kSonarLogScaleBytes - 1));
    } else if (variant == "huge-count") {
        PutU16(out, 6, 1); // 65536 + 1
        PutU16(out, 8, 1);
    } else if (variant == "truncated" && n > 0) {
        out.resize(out.size() - recordSize / 2);
    }
    return true;
}

bool WriteFile(const char* path, const std::vector<u8>& bytes) {
    const std::string temporary = std::string(path) + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: slgtool write OUT N [plain|version0|short-header|compressed|compressed-v0|"
                 "compressed-short|truncated|bad-count|zero-count|bad-version|small-record|no-count-room|"
                 "no-scale-room|huge-count|overflow|header-only|checked]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5 || std::strcmp(argv[1], "write") != 0) return Usage();
    char* end = nullptr;
    const long n = std::strtol(argv[3], &end, 10);
    if (*argv[3] == 0 || *end != 0 || n < 0 || n > 100000) return Usage();
    std::vector<u8> bytes;
    if (!Build(argc == 5 ? argv[4] : "plain", int(n), bytes)) return Usage();
    if (!WriteFile(argv[2], bytes)) {
        std::fprintf(stderr, "slgtool: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
