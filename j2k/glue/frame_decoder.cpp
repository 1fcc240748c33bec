#include "j2k/glue/frame_decoder.h"

#include "j2k/api/results.h"
#include "j2k/boxes/box_tables.h"
#include "kernel/interrupt.h"
#include "kernel/kernel_lock.h"
#include "kernel/mutex.h"

#include <atomic>
#include <cstring>

namespace {

constinit std::atomic<J2kFrameDecoder*> gFrameDecoder{nullptr};

// Parameter ids of the call interface.
constexpr i32 kParamWidth = 1;
constexpr i32 kParamHeight = 2;
constexpr i32 kParamComponents = 3;
constexpr i32 kParamPrecision = 4;
constexpr i32 kParamSigned = 5;
constexpr i32 kParamStreamMode = 25;
constexpr i32 kParamPixelFn = 50;
constexpr i32 kParamPixelContext = 51;
constexpr i32 kParamAbortFn = 52;

bool IsPlainByte(u32 precision, u32 isSigned) { return precision == 8 && isSigned == 0; }

// Asked before every row: a decode is a long loop, so waiting interrupts (and the tasks
// they ready) get their turn here. Never stops the decode.
i32 LetInterruptsIn(void*) {
    PreemptionPoint();
    return 0;
}

} // namespace

J2kFrameDecoder* J2kFrameDecoder::Instance() {
    J2kFrameDecoder* decoder = gFrameDecoder.load(std::memory_order_acquire);
    if (decoder) return decoder;
    tKernelLockGuard guard;
    decoder = gFrameDecoder.load(std::memory_order_relaxed);
    if (decoder) return decoder;
    decoder = new J2kFrameDecoder;
    if (decoder && !decoder->Usable()) {
        delete decoder;
        decoder = nullptr;
    }
    gFrameDecoder.store(decoder, std::memory_order_release);
    return decoder;
}

J2kFrameDecoder::J2kFrameDecoder(u32 arenaBytes) {
    lock_ = new tMutex;
    arena_.base = static_cast<u8*>(MemAlloc(arenaBytes));
    arena_.limit = arena_.base ? arena_.base + arenaBytes : nullptr;
    arena_.cursor = arena_.base;
}

J2kFrameDecoder::~J2kFrameDecoder() {
    if (arena_.base) MemFree(arena_.base);
    delete lock_;
}

bool J2kFrameDecoder::Decode(const u8* data, u32 size, u32 stride, u32 height, u16* frame) {
    if (!frame || stride == 0 || height == 0) return false;
    if (!lock_ || !lock_->Lock()) {
        std::memset(frame, 0, u64(stride) * height * sizeof(u16));
        return false;
    }
    image_ = J2kMemoryImage{data, size};
    target_ = J2kFrameTarget{frame, stride, height, false};
    // The pixel call-back only ORs bits in, so the clearing is what makes the result right.
    std::memset(frame, 0, u64(stride) * height * sizeof(u16));
    i32 result = arena_.base ? DecodeLocked() : kJ2kNoMemory;
    lastResult_ = result;
    J2kArenaReset(arena_);
    lock_->Unlock();
    return result == kJ2kOk;
}

i32 J2kFrameDecoder::DecodeLocked() {
    i32 result = J2kCreate(&handle_, J2kArenaAlloc, &arena_, J2kArenaFree, nullptr,
                           J2kReadMemory, &image_);
    if (result != kJ2kOk) return result;
    result = ChooseColours();
    if (result == kJ2kOk) result = J2kSetParam(handle_, kParamPixelContext, intptr_t(&target_));
    if (result == kJ2kOk) {
        result = J2kSetParam(handle_, kParamPixelFn, reinterpret_cast<intptr_t>(&J2kPutRgb565));
    }
    if (result == kJ2kOk) {
        result = J2kSetParam(handle_, kParamAbortFn, reinterpret_cast<intptr_t>(&LetInterruptsIn));
    }
    if (result == kJ2kOk) result = J2kSetParam(handle_, kParamStreamMode, 1);
    intptr_t width = 0, height = 0;
    if (result == kJ2kOk) result = J2kGetParam(handle_, kParamWidth, &width, 0, 0);
    if (result == kJ2kOk) result = J2kGetParam(handle_, kParamHeight, &height, 0, 0);
    if (result == kJ2kOk) {
        // Only what fits the frame; the empty region would mean the whole image.
        i64 x1 = width < i64(target_.stride) ? width : i64(target_.stride);
        i64 y1 = height < i64(target_.height) ? height : i64(target_.height);
        if (x1 <= 0 || y1 <= 0 || x1 > 0x7FFFFFFF || y1 > 0x7FFFFFFF) {
            result = kJ2kEmptyRegion;
        } else {
            result = J2kDecodeRegion(handle_, 0, i32(x1), 0, i32(y1));
        }
    }
    J2kDestroy(handle_);
    handle_ = nullptr;
    return result;
}

// Grey output for fewer than three channels; refuses channels other than 8-bit unsigned,
// which the pixel call-back would misread.
i32 J2kFrameDecoder::ChooseColours() {
    intptr_t components = 0;
    i32 result = J2kGetParam(handle_, kParamComponents, &components, 0, 0);
    if (result != kJ2kOk) return result;
    const J2kPalette* palette = nullptr;
    if (J2kGetPalette(handle_, &palette) != kJ2kOk) palette = nullptr;
    const J2kChannel* channels = nullptr;
    int32_t channelCount = 0;
    if (J2kGetChannels(handle_, &channels, &channelCount) != kJ2kOk) channelCount = i32(components);
    target_.grey = channelCount < 3;

    // With a palette the drawn channels are its columns; else the first three components.
    if (palette) {
        for (u32 c = 0; c < palette->columns; ++c) {
            if (!IsPlainByte(palette->column[c].depth, palette->column[c].isSigned)) {
                return kJ2kColourMismatch;
            }
        }
        return kJ2kOk;
    }
    i32 drawn = components < 3 ? i32(components) : 3;
    for (i32 c = 0; c < drawn; ++c) {
        intptr_t precision = 0, isSigned = 0;
        result = J2kGetParam(handle_, kParamPrecision, &precision, 0, i16(c));
        if (result == kJ2kOk) result = J2kGetParam(handle_, kParamSigned, &isSigned, 0, i16(c));
        if (result != kJ2kOk) return result;
        if (!IsPlainByte(u32(precision), u32(isSigned))) return kJ2kColourMismatch;
    }
    return kJ2kOk;
}
