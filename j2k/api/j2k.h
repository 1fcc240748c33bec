// Call interface of the JPEG 2000 decoder: plain functions on an opaque handle.
//
// Every byte of input comes through the read call-back, every byte of memory through the
// allocation call-back, every decoded row goes to the pixel call-back. Each function
// returns 0 on success or a negative result code (j2k/api/results.h); 10 means that a
// metadata item was returned shortened. Parameter values and call-back contexts are
// pointer-sized, so the call-back parameters (50 to 53) carry pointers.
#pragma once

#include <cstdint>

struct J2kHandle;

// size in bytes, context -> block or null.
using J2kAllocFn = void* (*)(uint32_t size, void* context);
// block, context -> 0, or a value handed back to the caller of the releasing operation.
using J2kFreeFn = int32_t (*)(void* block, void* context);
// destination, byte offset in the input, length, context -> bytes copied (fewer at the
// end of the input, 0 beyond it).
using J2kReadFn = uint32_t (*)(void* dest, uint32_t offset, uint32_t length, void* context);
// samples, component, row and first column (from the region's origin), sample count,
// context. Samples are 1 byte up to 8 bits, 2 up to 16, 4 up to 32 (parameter 21 order).
using J2kPixelFn = void (*)(const void* samples, int32_t component, int32_t row, int32_t column,
                            int32_t count, void* context);
// context -> non-zero stops the decode with -51.
using J2kAbortFn = int32_t (*)(void* context);

// Null allocation or free call-backs take the kernel's ArenaAlloc / ArenaFree.
int32_t J2kCreate(J2kHandle** outHandle, J2kAllocFn alloc, void* allocContext, J2kFreeFn free,
                  void* freeContext, J2kReadFn read, void* readContext);
int32_t J2kDestroy(J2kHandle* handle);
int32_t J2kDecode(J2kHandle* handle);
// Region [x0, x1) x [y0, y1) in component 0's output samples; x0 = x1 and y0 = y1 is the
// whole image.
int32_t J2kDecodeRegion(J2kHandle* handle, int32_t x0, int32_t x1, int32_t y0, int32_t y1);
int32_t J2kDisableComponentTransform(J2kHandle* handle);

int32_t J2kGetParam(J2kHandle* handle, int32_t id, intptr_t* outValue, int32_t tile, int16_t component);
int32_t J2kSetParam(J2kHandle* handle, int32_t id, intptr_t value);
int32_t J2kGetVersion(int32_t* outMajor, int32_t* outMinor, const char** outText, uint8_t* outByte);
int32_t J2kGetPrecinctSize(J2kHandle* handle, int32_t* outWidthExponent, int32_t* outHeightExponent,
                           int32_t tile, int16_t component, int32_t level);
// which: 0 capture, 1 display. unit: 0 points per inch, 1 values x 100, 2 as stored.
// outRaw receives {v num, v den, v exp, h num, h den, h exp}; it may be null.
int32_t J2kGetResolution(J2kHandle* handle, int32_t* outVertical, int32_t* outHorizontal,
                         int32_t* outRaw, int32_t unit, int32_t which);

// Box-table operations (JP2 and JPX boxes, code-stream comments).
struct J2kPalette;
struct J2kChannel;
int32_t J2kGetPalette(J2kHandle* handle, const J2kPalette** outPalette);
int32_t J2kGetChannels(J2kHandle* handle, const J2kChannel** outTable, int32_t* outCount);
// The text stays valid until the next call or J2kDestroy.
int32_t J2kGetComment(J2kHandle* handle, int32_t index, int32_t* outRegistration, const uint8_t** outText,
                      int32_t* outLength);
int32_t J2kGetXmlCount(J2kHandle* handle, int32_t* outCount);
int32_t J2kGetIprCount(J2kHandle* handle, int32_t* outCount);
int32_t J2kGetUuidCount(J2kHandle* handle, int32_t* outCount);
int32_t J2kGetUuidInfoCount(J2kHandle* handle, int32_t* outCount);
int32_t J2kGetUuidId(J2kHandle* handle, int32_t index, uint8_t* out16);
int32_t J2kGetUuidData(J2kHandle* handle, int32_t index, const uint8_t** outData, int32_t* outLength);
int32_t J2kGetUuidInfo(J2kHandle* handle, int32_t index, const uint8_t** outIds, int32_t* outCount,
                       const uint8_t** outUrl, int32_t* outUrlLength);
int32_t J2kCountUuidMatches(J2kHandle* handle, int32_t* outCount);
int32_t J2kIsFeatureRequired(J2kHandle* handle, int32_t feature, int32_t* outFlag);
// Entries of three words {colour code, precedence, approximation}.
// The list stays valid until the next call or J2kDestroy.
int32_t J2kGetColourSpecs(J2kHandle* handle, int32_t* outCount, const int32_t** outList);
int32_t J2kGetIccProfile(J2kHandle* handle, const uint8_t** outProfile, int32_t* outLength);
int32_t J2kGetLabParams(J2kHandle* handle, uint32_t* outSeven);
int32_t J2kCheckIccProfile(const uint8_t* profile, int32_t length, int32_t* outPlain, int32_t* outRestricted,
                           int32_t* outChannels);
