// Result codes of the decoder's operations (0 = success).
#pragma once

#include "kernel/types.h"

// Gives each outcome of an operation its own signed number: zero is success, negative values are
// failures, and the single positive value marks data returned shortened. The box parser returns
// several of these as bare numbers, such as -2, -35, -50 and -100. A value changed here must
// therefore be changed there too.
inline constexpr i32 kJ2kOk = 0;
inline constexpr i32 kJ2kNoMemory = -1;
inline constexpr i32 kJ2kShortRead = -2;
inline constexpr i32 kJ2kWriterFull = -3;
inline constexpr i32 kJ2kBadHandle = -4;
inline constexpr i32 kJ2kNullArgument = -5;
inline constexpr i32 kJ2kTooManyComponents = -6;
inline constexpr i32 kJ2kBadComponent = -7;
inline constexpr i32 kJ2kBadValue = -8;
inline constexpr i32 kJ2kUnknownParam = -9;
inline constexpr i32 kJ2kTransformPrecision = -12;
inline constexpr i32 kJ2kBadOffsets = -13;
inline constexpr i32 kJ2kColourMismatch = -14;
inline constexpr i32 kJ2kTransformSubsampling = -15;
inline constexpr i32 kJ2kBadTile = -16;
inline constexpr i32 kJ2kBadLevel = -17;
inline constexpr i32 kJ2kBadSyntax = -19;
inline constexpr i32 kJ2kReadOnly = -22;
inline constexpr i32 kJ2kUnsupported = -26;
inline constexpr i32 kJ2kNoReader = -30;
inline constexpr i32 kJ2kBoxTooLong = -35;
inline constexpr i32 kJ2kBadScale = -40;
inline constexpr i32 kJ2kBadUnit = -42;
inline constexpr i32 kJ2kBadResolutionKind = -43;
inline constexpr i32 kJ2kTruncated = -50;  // also: far more asked for than the input holds
inline constexpr i32 kJ2kAborted = -51;
inline constexpr i32 kJ2kBadIndex = -54;
inline constexpr i32 kJ2kBadColourIndex = -55;
inline constexpr i32 kJ2kBadIcc = -56;
inline constexpr i32 kJ2kBadPalette = -59;   // -59 to -63: palette, mapping, definitions
inline constexpr i32 kJ2kEmptyRegion = -67;
inline constexpr i32 kJ2kInconsistent = -100;
inline constexpr i32 kJ2kBadRes = -999;
// Positive, so a test for < 0 lets it through while a test for != 0 stops on it.
inline constexpr i32 kJ2kShortened = 10;
