// The column of a compressed sonar log record: after the fixed part, a u32 scale and code
// bytes up to the end of the record.
#pragma once

#include "sonar/replay/wavelet_column.h"

// Reads the scale and codes of one record of `recordSize` bytes whose fixed part has been
// read, decoding `sampleCount` samples; the stream then stands at the next record. False
// when the stream ends first or the record has no room for the scale.
bool ReadCompressedColumn(tSerialize& in, u16 recordSize, u32 sampleCount, u8* samples, tWaveletWork& work);
