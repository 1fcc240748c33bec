// J2kFrameDecoder: the system's adapter over the JPEG 2000 decoder. It decodes one JP2,
// JPX or raw code-stream image lying whole in memory into a caller's RGB565 frame buffer.
//
// Every memory request of a decode is served from a fixed scratch arena, dropped at once
// when the decode ends, so a decode never touches the heap. Decodes are serialised by the
// adapter's task mutex; before each row a decode passes a preemption point, so that
// interrupts (and the tasks they ready) need not wait for the whole image. Channels of
// any precision and sign are drawn at 8 bits, subsampled ones stretched over the pixels
// they cover; images with fewer than three channels come out grey.
//
// The arena must hold everything the decoder takes for the image (its tiles' structures
// included, whatever part of it fits the frame): the default holds what images of the
// frame's size take as encoders commonly write them (a 480 x 480 RGB image in one tile
// takes about 1.4 MiB); a decode that needs more fails with -1.
#pragma once

#include "j2k/api/j2k.h"
#include "j2k/glue/memory_image.h"
#include "j2k/glue/rgb565_output.h"
#include "j2k/glue/scratch_arena.h"
#include "kernel/heap_object.h"
#include "kernel/types.h"

class tMutex;

inline constexpr u32 kJ2kFrameArenaBytes = 2u << 20;

class J2kFrameDecoder : public tHeapObject {
public:
    // The process-wide adapter, made on the first call (safe when several tasks make the
    // first call at once); null when the heap cannot hold it (a later call tries again).
    static J2kFrameDecoder* Instance();

    // A task mutex and a scratch arena of `arenaBytes` from the heap; Usable() tells
    // whether both were had.
    explicit J2kFrameDecoder(u32 arenaBytes = kJ2kFrameArenaBytes);
    ~J2kFrameDecoder();
    J2kFrameDecoder(const J2kFrameDecoder&) = delete;
    J2kFrameDecoder& operator=(const J2kFrameDecoder&) = delete;

    bool Usable() const { return lock_ && arena_.base; }

    // Clears the frame's `stride` x `height` pixels, then decodes the part of the image
    // that fits the frame (from its top-left corner) into it. True when that decode
    // succeeded; false for an image that does not decode or needs more memory than the
    // arena holds (the frame then holds the cleared pixels and whatever rows arrived
    // before the failure), and for a null or empty frame (nothing is touched).
    bool Decode(const u8* data, u32 size, u32 stride, u32 height, u16* frame);

    // The decoder's result code of the last decode that reached it (0 after a success;
    // -1 when the arena could not hold what the decode needed), for diagnostics.
    i32 LastResult() const { return lastResult_; }

private:
    i32 DecodeLocked();
    i32 ChooseColours();

    J2kScratchArena arena_;   // the allocation call-back's context
    J2kMemoryImage image_;    // the read call-back's context
    J2kFrameTarget target_;   // the pixel call-back's context
    tMutex* lock_ = nullptr;
    J2kHandle* handle_ = nullptr; // only inside a decode
    i32 lastResult_ = 0;
};
