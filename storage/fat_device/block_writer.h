// tBlockWriter: gathers small writes to an open FAT file into whole blocks, so that the
// volume sees block-sized writes (the XML writers and the gauge-description writer).
#pragma once

#include "kernel/types.h"

class tBlockWriter {
public:
    tBlockWriter() = default;
    ~tBlockWriter();
    tBlockWriter(const tBlockWriter&) = delete;
    tBlockWriter& operator=(const tBlockWriter&) = delete;

    // Takes a buffer of blockSize bytes (a power of two) unless one is held. False when
    // the size is not a power of two or no memory was left.
    bool Init(u32 blockSize);
    // Buffers data for the FAT file handle, writing every block that fills. False when a
    // write failed or no buffer is held.
    bool Write(i16 handle, const void* data, u32 length);
    // Writes the buffered bytes and frees the buffer. False when the write failed.
    bool Flush(i16 handle);

    u32 Fill() const { return fill_; }

private:
    u8* buffer_ = nullptr;
    u32 blockSize_ = 0;
    u32 fill_ = 0;
};
