/*
 * Turns sonar columns and readings into the log's bytes and back through tSerialize. Fields go one
 * by one, never as whole structs, so padding stays out of the file. A writer puts out one header,
 * then whole records. A reader takes the header first, because its record size bounds each later
 * read, then for plain columns alternates ReadSonarLogRecord and ReadSonarLogPlainColumn.
 */
#include "services/sonar_log/sonar_log_format.h"

#include "lib/serialize/serialize.h"

#include <cstring>

namespace {

// The bytes are joined as u32 because a u8 shifted by 24 as an int could reach the sign bit;
// memcpy then carries the bits over: 00 00 80 3F gives 1.0.
f32 GetF32(const u8* p) {
    u32 bits = u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24;
    f32 v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

i32 GetI32(const u8* p) { return i32(u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24); }

// Consumes n bytes; false when the stream ends first.
bool Skip(tSerialize& in, i32 n) {
    u8 scratch[256];
    // An n of zero or less reads nothing and succeeds, as happens for a record size of 39 or
    // below.
    while (n > 0) {
        i32 step = n < i32(sizeof scratch) ? n : i32(sizeof scratch);
        if (!in.ReadExact(scratch, step)) return false;
        n -= step;
    }
    return true;
}

} // namespace

void WriteSonarLogHeader(tSerialize& out) {
    out << kSonarLogVersion << u16(0) << kSonarLogRecordBytes << u32(0);
}

// Range 8 bytes, sensors 4 * 5, depth and check 11: 39 in all. The order must match the offsets in
// ReadSonarLogRecord.
void WriteSonarLogFixedPart(tSerialize& out, const tSonarLogRecord& r) {
    out << r.rangeStart << r.rangeEnd;
    for (const tSonarLogSensor& s : r.sensors) out << s.present << s.value;
    out << r.depth << r.depthValid << r.depthFlag << r.check << r.checkValue;
}

void WriteSonarLogRecord(tSerialize& out, const tSonarLogRecord& r, const u8* samples, u16 count) {
    if (count > kSonarLogColumnSamples) count = kSonarLogColumnSamples;
    if (!samples) count = 0;
    WriteSonarLogFixedPart(out, r);
    out << count;
    if (count) out.Write(samples, count);
    static constexpr u8 kZeros[256] = {};
    // 1000 samples leave 920 zeros: 39 + 2 + 1000 + 920 = 1961. Readers find the next record by
    // size alone.
    for (i32 rest = kSonarLogColumnSamples - count; rest > 0;) {
        i32 step = rest < i32(sizeof kZeros) ? rest : i32(sizeof kZeros);
        out.Write(kZeros, step);
        rest -= step;
    }
}

bool ReadSonarLogHeader(tSerialize& in, i32 fileLength, tSonarLogHeader& out) {
    u8 head[kSonarLogHeaderBytes];
    if (fileLength < kSonarLogShortHeaderBytes || !in.ReadExact(head, 2)) return false;
    tSonarLogHeader h;
    // 1961 here selects the short form, 1 the versioned one; 2 to 100 are refused below.
    const u16 first = u16(head[0] | head[1] << 8);
    if (first >= kSonarLogFirstRecordSize) {
        if (!in.ReadExact(head + 2, 4)) return false;
        h.version = kSonarLogNoVersion;
        h.headerWord = 0;
        h.recordSize = first;
        h.compressedSamples = u32(GetI32(head + 2));
        h.dataStart = kSonarLogShortHeaderBytes;
    } else {
        if (first > kSonarLogVersion || fileLength < kSonarLogHeaderBytes) return false;
        if (!in.ReadExact(head + 2, kSonarLogHeaderBytes - 2)) return false;
        h.version = first;
        h.headerWord = u16(head[2] | head[3] << 8);
        h.recordSize = u16(head[4] | head[5] << 8);
        h.compressedSamples = u32(GetI32(head + 6));
        h.dataStart = kSonarLogHeaderBytes;
    }
    // A record must hold its fixed part and the column's sample count (plain) or scale
    // (compressed), and a compressed column no more than the decoder's buffers take;
    // the file must hold one whole record.
    if (h.compressedSamples > kSonarLogMaxCompressedSamples) return false;
    const i32 columnHead = h.compressedSamples ? kSonarLogScaleBytes : kSonarLogCountBytes;
    if (h.recordSize < kSonarLogFixedBytes + columnHead) return false;
    // The size is at least 41 by now, so this can't divide by zero. A partial last record is not
    // counted: 6393 bytes give (6393 - 10) / 1961 = 3.
    h.recordCount = (fileLength - h.dataStart) / h.recordSize;
    if (h.recordCount < 1) return false;
    out = h;
    return true;
}

bool ReadSonarLogRecord(tSerialize& in, tSonarLogRecord& out) {
    u8 b[kSonarLogFixedBytes];
    if (!in.ReadExact(b, kSonarLogFixedBytes)) return false;
    tSonarLogRecord r;
    r.rangeStart = GetF32(b);
    r.rangeEnd = GetF32(b + 4);
    for (int i = 0; i < kSonarLogSensors; ++i) {
        r.sensors[i].present = b[8 + 5 * i];
        r.sensors[i].value = GetF32(b + 9 + 5 * i);
    }
    r.depth = GetF32(b + 28);
    r.depthValid = b[32];
    r.depthFlag = b[33];
    r.check = b[34];
    r.checkValue = GetI32(b + 35);
    out = r;
    return true;
}

bool ReadSonarLogPlainColumn(tSerialize& in, u16 recordSize, tSonarLogRecord& record, u8* samples, u16 capacity,
                             u16* count) {
    if (count) *count = 0;
    i32 left = i32(recordSize) - kSonarLogFixedBytes;
    if (left < kSonarLogCountBytes) return Skip(in, left);
    u8 nBytes[2];
    if (!in.ReadExact(nBytes, 2)) return false;
    left -= kSonarLogCountBytes;
    const i32 n = nBytes[0] | nBytes[1] << 8;
    // If 2000 samples are claimed and 1920 bytes are left, 80 are lost, and a range of 0 to 100
    // ends at 100 - 80 * 100 / 2000 = 96.
    i32 kept = n;
    if (kept > left) {
        kept = left;
        // The samples that did not fit took their share of the range with them.
        const f32 start = record.rangeStart;
        f32 end = record.rangeEnd - f32(n - kept) * (record.rangeEnd - start) / f32(n);
        record.rangeEnd = end < start ? start : end;
    }
    // A small capacity or null samples limits only what is stored: the range stays as it is, and
    // the Skip below passes over the rest.
    const i32 stored = samples ? (kept < capacity ? kept : capacity) : 0;
    if (stored > 0 && !in.ReadExact(samples, stored)) return false;
    if (!Skip(in, left - stored)) return false;
    if (count) *count = u16(stored);
    return true;
}
