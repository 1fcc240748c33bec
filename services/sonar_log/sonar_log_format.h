// The sonar log file: a header, then records of a fixed size, each a sonar column with
// the readings taken beside it. All values little-endian.
//
// Header: a u16 first word. When it is 101 or more it is the record size and the header
// goes on with the u32 compressed sample count (6 bytes in all). Otherwise it is the
// header version (0 or 1 only), followed by a u16 header word, the u16 record size and
// the u32 compressed sample count (10 bytes); 0 compressed samples means plain columns.
//
// Record, fixed part (39 bytes):
//    0 f32 range start, 4 f32 range end (feet)
//    8 four {u8 present, f32 value}: temperatures 1-3 (degrees C), water speed (knots)
//   28 f32 depth (feet), 32 u8 depth valid, 33 u8 depth flag
//   34 u8 check, 35 i32 check value
// then, for plain columns, a u16 sample count n and n sample bytes; the rest of the
// record up to its size is filler. For compressed columns: a u32 scale and code bytes up
// to the end of the record (sonar/replay/wavelet_column.h decodes them).
//
// The recorder writes version 1, header word 0, records of 1961 bytes (room for 1920
// samples) and plain columns.
#pragma once

#include "kernel/types.h"

class tSerialize;

inline constexpr u16 kSonarLogVersion = 1;
inline constexpr u16 kSonarLogFirstRecordSize = 101; // a first word from here on is a size
inline constexpr i32 kSonarLogFixedBytes = 39;
inline constexpr i32 kSonarLogCountBytes = 2;  // plain columns: u16 n
inline constexpr i32 kSonarLogScaleBytes = 4;  // compressed columns: u32 scale
inline constexpr u32 kSonarLogMaxCompressedSamples = 65536;
inline constexpr u16 kSonarLogColumnSamples = 1920;
inline constexpr u16 kSonarLogRecordBytes = kSonarLogFixedBytes + kSonarLogCountBytes + kSonarLogColumnSamples;
inline constexpr i32 kSonarLogHeaderBytes = 10;
inline constexpr i32 kSonarLogShortHeaderBytes = 6;
inline constexpr int kSonarLogSensors = 4; // temperatures 1-3, water speed
inline constexpr int kSonarLogWaterSpeed = 3;

struct tSonarLogSensor {
    u8 present = 0;
    f32 value = 0;
};

// The fixed part of a record.
struct tSonarLogRecord {
    f32 rangeStart = 0;
    f32 rangeEnd = 0;
    tSonarLogSensor sensors[kSonarLogSensors];
    f32 depth = 0;
    u8 depthValid = 0;
    u8 depthFlag = 0;
    u8 check = 0;
    i32 checkValue = 0;
};

struct tSonarLogHeader {
    u16 version = kSonarLogVersion; // 0xFFFF: the short form without a version
    u16 headerWord = 0;
    u16 recordSize = kSonarLogRecordBytes;
    u32 compressedSamples = 0;
    // Found by reading: where the records start and how many whole ones the file holds.
    i32 dataStart = 0;
    i32 recordCount = 0;
};

inline constexpr u16 kSonarLogNoVersion = 0xFFFF;

// Writes the recorder's header: version 1, header word 0, record size 1961, plain.
void WriteSonarLogHeader(tSerialize& out);
// Writes the fixed part of a record (what a compressed record's scale and codes follow).
void WriteSonarLogFixedPart(tSerialize& out, const tSonarLogRecord& record);
// Writes one plain record of the recorder's size: the fixed part, n (at most 1920) and the
// samples, zeros up to the record's end.
void WriteSonarLogRecord(tSerialize& out, const tSonarLogRecord& record, const u8* samples, u16 count);

// Reads a header from the start of a file of fileLength bytes. False (and `out` as it
// was) when the file is empty or shorter than its header, the version is above 1, the
// record size is below the fixed part of a record plus the column's count (plain) or
// scale (compressed), the compressed sample count is above 65536, or the file holds no
// whole record.
bool ReadSonarLogHeader(tSerialize& in, i32 fileLength, tSonarLogHeader& out);
// Reads the fixed part of one record; false (and `out` as it was) when the stream ends
// first.
bool ReadSonarLogRecord(tSerialize& in, tSonarLogRecord& out);
// Reads the plain column that follows the fixed part, and the filler after it, so that
// the stream stands at the next record. n is cut to the bytes the record has left, and
// the range end is lowered in proportion (never below the start). `samples` takes up to
// `capacity` bytes; *count gets the samples kept. False when the stream ends first.
bool ReadSonarLogPlainColumn(tSerialize& in, u16 recordSize, tSonarLogRecord& record, u8* samples, u16 capacity,
                             u16* count);
