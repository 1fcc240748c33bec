// Fuzz target: a sonar log file of arbitrary bytes, read as the replay reads it: the
// header under its rule, then each record the header counts, its fixed part and its plain
// column. Read once from a stream that serves the bytes in small chunks and once from a
// file stream over memory (which reads zeros past the end). Checks: a header the rule
// accepts counts only whole records inside the file; a column never keeps more samples
// than its record holds; both streams read the same; no heap block is left behind.
#include "fuzz/chunked_stream.h"
#include "fuzz/fuzz_input.h"
#include "kernel/heap.h"
#include "lib/serialize/byte_buffer_block.h"
#include "services/sonar_log/sonar_log_format.h"
#include "storage/flash/file_read.h"

#include <cstring>
#include <vector>

namespace {


// At most this many records are read of a file (enough to cross many refills).
constexpr i32 kMostRecords = 64;

struct tSeen {
    bool header = false;
    tSonarLogHeader h;
    std::vector<tSonarLogRecord> records;
    std::vector<u16> counts;
};

tSeen ReadLog(tSerialize& in, i32 length) {
    tSeen seen;
    seen.header = ReadSonarLogHeader(in, length, seen.h);
    if (!seen.header) return seen;
    const tSonarLogHeader& h = seen.h;
    Check(h.recordCount >= 1);
    Check(h.dataStart == kSonarLogHeaderBytes || h.dataStart == kSonarLogShortHeaderBytes);
    Check(h.recordSize >= kSonarLogFixedBytes);
    Check(i64(h.dataStart) + i64(h.recordCount) * h.recordSize <= length);
    std::vector<u8> samples(kSonarLogColumnSamples);
    for (i32 i = 0; i < h.recordCount && i < kMostRecords; ++i) {
        tSonarLogRecord r;
        u16 count = 0;
        Check(ReadSonarLogRecord(in, r)); // inside the file, so never short
        Check(ReadSonarLogPlainColumn(in, h.recordSize, r, samples.data(), u16(samples.size()), &count));
        Check(count <= kSonarLogColumnSamples);
        Check(i32(count) <= i32(h.recordSize) - kSonarLogFixedBytes - kSonarLogCountBytes || count == 0);
        seen.records.push_back(r);
        seen.counts.push_back(count);
    }
    return seen;
}

bool SameBits(const tSonarLogRecord& a, const tSonarLogRecord& b) {
    // Compared field by field: the values may be NaN, and the record has padding.
    auto bits = [](f32 v) {
        u32 u;
        std::memcpy(&u, &v, 4);
        return u;
    };
    bool same = bits(a.rangeStart) == bits(b.rangeStart) && bits(a.rangeEnd) == bits(b.rangeEnd) &&
                bits(a.depth) == bits(b.depth) && a.depthValid == b.depthValid && a.depthFlag == b.depthFlag &&
                a.check == b.check && a.checkValue == b.checkValue;
    for (int i = 0; i < kSonarLogSensors; ++i)
        same = same && a.sensors[i].present == b.sensors[i].present &&
               bits(a.sensors[i].value) == bits(b.sensors[i].value);
    return same;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const u32 heapBefore = HeapBytesInUse();
    {
        tChunkedStream chunked(data, size, 63);
        const tSeen a = ReadLog(chunked, i32(size));

        u8* copy = lib::NewCountedBlock(u32(size ? size : 1));
        Check(copy != nullptr);
        if (size) std::memcpy(copy, data, size);
        tSeen b;
        {
            tFileRead file;
            Check(file.OpenMemory(copy, i32(size)) == 1);
            b = ReadLog(file, file.Length());
        }
        lib::ReleaseCountedBlock(copy);

        Check(a.header == b.header);
        Check(a.records.size() == b.records.size());
        for (size_t i = 0; i < a.records.size(); ++i) {
            Check(SameBits(a.records[i], b.records[i]));
            Check(a.counts[i] == b.counts[i]);
        }
    }
    Check(HeapBytesInUse() == heapBefore);
    return 0;
}
