// The stored form of the display option records (DataStorage records 1 and 2), as
// tPackedOptions streams.
//
// Record 1: u16 5, u16 brightness, u16 third value, u16 scheme, f32 (contrast - 10) / 10,
// u16 seventh value. Record 2: u16 count, then the count bytes.
#pragma once

#include "graphics/server/graphics_server.h"
#include "lib/settings/packed_options.h"

inline constexpr u32 kDisplayOptionsRecord = 1;
inline constexpr u32 kDisplayBytesRecord = 2;
inline constexpr u16 kDisplayOptionsFirstWord = 5;

void EncodeDisplayOptions(const tDisplayOptions& record, tPackedOptions& out);
// Parses into record from the stream's read position; the words not read keep their
// values. A stream that ends before the seventh value is an older record and is whole; one
// that ends earlier gives false.
bool DecodeDisplayOptions(tPackedOptions& in, tDisplayOptions& record);

void EncodeDisplayBytes(const tDisplayBytes& record, tPackedOptions& out);
// False (and the record empty) when the stream ends early or its count passes what a
// record can hold.
bool DecodeDisplayBytes(tPackedOptions& in, tDisplayBytes& record);
