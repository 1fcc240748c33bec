// Fuzz target: a sonar log file of arbitrary bytes through the replay's readers and
// decoders, from a file stream over memory: the header under its rule, then each record
// it counts, its fixed part, its plain or compressed column, and the column placed onto
// a 1920-sample display column over 0..60 feet and over the record's own range. The
// input's last 8 bytes also drive the code decoder directly (a scale and a sample count)
// over the whole input as code bytes. Checks: a compressed header stays within 65536
// samples and leaves room for the scale; placement writes exactly its target; sample
// bytes of 0 or 8..255 only; no heap block is left behind.
#include "fuzz/fuzz_input.h"
#include "kernel/heap.h"
#include "lib/serialize/byte_buffer_block.h"
#include "services/sonar_log/sonar_log_format.h"
#include "sonar/replay/column_placement.h"
#include "sonar/replay/compressed_record.h"
#include "storage/flash/file_read.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr i32 kMostRecords = 16;
constexpr i32 kDisplay = 1920;

void CheckSamples(const u8* samples, i32 n) {
    for (i32 i = 0; i < n; ++i) Check(samples[i] == 0 || samples[i] >= 8);
}

void Place(const u8* samples, i32 n, tColumnRange column, tColumnRange target) {
    std::vector<u8> out(kDisplay + 1, 0xA5);
    PlaceColumn(samples, n, column, target, true, out.data(), kDisplay);
    Check(out[kDisplay] == 0xA5);
}

void ReadLog(tSerialize& in, i32 length, tWaveletWork& work) {
    tSonarLogHeader h;
    if (!ReadSonarLogHeader(in, length, h)) return;
    Check(h.compressedSamples <= kSonarLogMaxCompressedSamples);
    Check(h.recordSize >= kSonarLogFixedBytes + (h.compressedSamples ? kSonarLogScaleBytes : kSonarLogCountBytes));
    std::vector<u8> samples(h.compressedSamples ? h.compressedSamples : kSonarLogColumnSamples);
    for (i32 i = 0; i < h.recordCount && i < kMostRecords; ++i) {
        tSonarLogRecord r;
        Check(ReadSonarLogRecord(in, r));
        i32 n = 0;
        if (h.compressedSamples) {
            Check(ReadCompressedColumn(in, h.recordSize, h.compressedSamples, samples.data(), work));
            n = i32(h.compressedSamples);
            CheckSamples(samples.data(), n);
        } else {
            u16 kept = 0;
            Check(ReadSonarLogPlainColumn(in, h.recordSize, r, samples.data(), u16(samples.size()), &kept));
            n = kept;
        }
        Place(samples.data(), n, {r.rangeStart, r.rangeEnd}, {0.0f, 60.0f});
        Place(samples.data(), n, {0.0f, 60.0f}, {r.rangeStart, r.rangeEnd});
    }
}

void DecodeCodes(const uint8_t* data, size_t size, tWaveletWork& work) {
    if (size < 8) return;
    const u8* tail = data + size - 8;
    const u32 scale = u32(tail[0]) | u32(tail[1]) << 8 | u32(tail[2]) << 16 | u32(tail[3]) << 24;
    const i32 count = i32((u32(tail[4]) | u32(tail[5]) << 8) % 4097);
    std::vector<u8> samples(size_t(count) + 1, 0xA5);
    DecodeWaveletColumn(data, i32(size), scale, samples.data(), count, work);
    CheckSamples(samples.data(), count);
    Check(samples[size_t(count)] == 0xA5);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const u32 heapBefore = HeapBytesInUse();
    {
        auto work = std::make_unique<tWaveletWork>();
        u8* copy = lib::NewCountedBlock(u32(size ? size : 1));
        Check(copy != nullptr);
        if (size) std::memcpy(copy, data, size);
        {
            tFileRead file;
            Check(file.OpenMemory(copy, i32(size)) == 1);
            ReadLog(file, file.Length(), *work);
        }
        lib::ReleaseCountedBlock(copy);
        DecodeCodes(data, size, *work);
    }
    Check(HeapBytesInUse() == heapBefore);
    return 0;
}
