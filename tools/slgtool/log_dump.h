// slgtool dump: what a sonar log holds, a line per record.
//
// The first line describes the header:
//   header version 1 word 0x0000 record 1961 compressed 0 start 10 records 600
// ("version none" for the header form without a version), then one line per whole record:
//   record 0 range 0..60 temp1 1:10 temp2 0:0 temp3 0:0 speed 1:4 depth 30 valid 1 flag 0
//     check 0 value 0 count 1920 samples 1920 crc 0x89abcdef
// where each sensor is presence:value, "count" is the plain column's stored n ("scale"
// takes its place for compressed columns), "samples" the samples read (n cut to the bytes
// the record holds, or the compressed sample count) and "crc" the CRC-32 of those decoded
// sample bytes. Numbers print exactly (floats as the shortest decimal that reads back).
//
// A file that is not a sound log ends with one line on the error stream, "slgtool: FILE:
// " and what is wrong: a header the replay refuses, a record cut short at the end, or
// plain columns that claim more samples than their records hold.
#pragma once

#include "kernel/types.h"

#include <cstdio>
#include <vector>

// Dumps the file's bytes; `name` names it in the error line. Returns 0 for a sound log,
// 1 for a faulty one.
int DumpLog(const char* name, const std::vector<u8>& bytes, FILE* out, FILE* err);
