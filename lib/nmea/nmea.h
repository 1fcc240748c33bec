// NMEA 0183 sentences: "$", a two-letter talker, a three-letter formatter, fields after
// commas, "*", two upper-case hex digits of the XOR of everything between "$" and "*",
// then CR LF.
#pragma once

#include "kernel/types.h"

#include <cstddef>

class tString;

// Sentence types by formatter (NmeaSentenceType).
enum tNmeaType : i32 {
    kNmeaRMC = 0,
    kNmeaGGA = 1,
    kNmeaGSA = 2,
    kNmeaGSV1 = 3, // GSV messages 1..4 are types 3..6
    kNmeaGSV4 = 6,
    kNmeaWRE = 7,
    kNmeaWPL = 8,
    kNmeaWRT = 9,
    kNmeaWII = 10,
    kNmeaRF1 = 11,
    kNmeaMRX = 12,
    kNmeaDSC = 16,
    kNmeaDSE = 17,
    kNmeaDSI = 18,
    kNmeaDSR = 19,
    kNmeaHDG = 21,
    kNmeaHDM = 22,
    kNmeaUnknown = 24,
};

// True when the sentence starts with "$" and ends its checked part with "*", the two
// upper-case hex digits of the checksum, CR and LF (anything after the LF is ignored).
bool NmeaVerifyChecksum(const tString& sentence);
// Appends "*", the checksum of every character after the first, and CR LF.
void NmeaAppendChecksum(tString& sentence);
// Appends "*" and the two hex digits of the XOR of every byte of the NUL-terminated text
// (the part between "$" and "*") to a buffer of `capacity` bytes. Without room for the
// three characters and the NUL (or without a NUL inside the buffer) the text stays
// unchanged and the result is false.
bool AppendNmeaChecksum(char* text, size_t capacity);
// The field after the first comma, up to the next comma (or "*", or CR); the sentence
// loses everything before that delimiter, so the next call returns the following field.
// When there is no such field, the field is empty and the sentence unchanged.
void NmeaNextField(tString& field, tString& sentence);
// The sentence's type, kNmeaUnknown when it is too short, fails the checksum, has a
// talker that is not two letters or a formatter not in the table ("WII" needs no check).
i32 NmeaSentenceType(const tString& sentence);

// The same checks on raw bytes (one character per byte), as received from a port.
bool NmeaVerifyChecksum(const char* text, i32 length);
i32 NmeaSentenceType(const char* text, i32 length);
