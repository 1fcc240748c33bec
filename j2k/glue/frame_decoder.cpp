#include "j2k/glue/frame_decoder.h"

#include "j2k/api/results.h"
#include "j2k/boxes/box_tables.h"
#include "j2k/decode/row_delivery.h"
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
constexpr i32 kParamPrecision = 4;
constexpr i32 kParamSigned = 5;
constexpr i32 kParamStreamMode = 25;
constexpr i32 kParamPixelFn = 50;
constexpr i32 kParamPixelContext = 51;
constexpr i32 kParamAbortFn = 52;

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
    target_ = J2kFrameTarget{frame, stride, height, false, {}};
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

// Grey output for fewer than three channels. Each drawn channel (a component, or a
// palette column) tells the pixel call-back how its samples arrive: their precision and
// sign (any of 1 to 32 bits is drawn at 8), and how many pixels each covers when its
// component is subsampled against component 0.
i32 J2kFrameDecoder::ChooseColours() {
    const J2kPalette* palette = nullptr;
    if (J2kGetPalette(handle_, &palette) != kJ2kOk) palette = nullptr;
    const J2kChannel* channels = nullptr;
    int32_t count = 0;
    i32 result = J2kGetChannels(handle_, &channels, &count);
    if (result != kJ2kOk) return result;
    if (count <= 0) return kJ2kColourMismatch;
    target_.grey = count < 3;
    intptr_t width0 = 0, height0 = 0;
    result = J2kGetParam(handle_, kParamWidth, &width0, 0, 0);
    if (result == kJ2kOk) result = J2kGetParam(handle_, kParamHeight, &height0, 0, 0);
    if (result != kJ2kOk) return result;
    // Where each channel arrives, as the decoder moves it by its definition.
    constexpr u32 kMostChannels = 16;
    const u32 n = u32(count) < kMostChannels ? u32(count) : kMostChannels;
    J2kChannelDefinition definitions[kMostChannels];
    u32 places[kMostChannels], scratch[kMostChannels];
    for (u32 i = 0; i < n; ++i)
        definitions[i] = {i, channels[i].type, channels[i].association};
    J2kChannelPlaces(definitions, n, n, places, scratch);
    for (u32 i = 0; i < n; ++i) {
        if (places[i] >= 3) continue;
        const J2kChannel& channel = channels[i];
        const i16 component = i16(channel.component);
        intptr_t bits = 0, isSigned = 0, width = 0, height = 0;
        result = J2kGetParam(handle_, kParamPrecision, &bits, 0, component);
        if (result == kJ2kOk) result = J2kGetParam(handle_, kParamSigned, &isSigned, 0, component);
        if (result == kJ2kOk) result = J2kGetParam(handle_, kParamWidth, &width, 0, component);
        if (result == kJ2kOk) result = J2kGetParam(handle_, kParamHeight, &height, 0, component);
        if (result != kJ2kOk) return result;
        if (channel.source == kJ2kChannelFromPalette && palette &&
            channel.index < palette->columns) {
            bits = palette->column[channel.index].depth;
            isSigned = palette->column[channel.index].isSigned;
        }
        if (bits < 1 || bits > 32 || width <= 0 || height <= 0) return kJ2kColourMismatch;
        J2kFrameChannel& format = target_.channels[places[i]];
        format.bytes = u8(J2kDeliveredBytes(u32(bits)));
        format.bits = u8(bits);
        format.isSigned = isSigned != 0;
        format.repeatX = width < width0 ? u32((width0 + width - 1) / width) : 1;
        format.repeatY = height < height0 ? u32((height0 + height - 1) / height) : 1;
    }
    return kJ2kOk;
}
