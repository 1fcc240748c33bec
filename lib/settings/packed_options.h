// tPackedOptions: one settings record instance in transit, as a typed stream.
//
// Writers fill it from empty: the buffer grows from nothing to 256 bytes, then to 4096
// bytes, and refuses beyond (a write past 4096 bytes restarts in the stream's spare
// buffer and sets the overflow flag, which the settings store checks before storing).
// Readers that run past the content leave their targets unchanged and set the
// read-past-end flag. The content is the bytes before the write position.
#pragma once

#include "lib/serialize/serialize.h"

class tPackedOptions : public tSerialize {
public:
    static constexpr i32 kMaxBytes = 4096;
    static constexpr i32 kFirstBytes = 256;

    tPackedOptions() { SetReadsEndAtWritePosition(true); }
    ~tPackedOptions() override;

    i32 ContentLength() const { return WritePosition(); }
    const u8* Content() const { return Buffer(); }
    bool ReadPastEnd() const { return readPastEnd_ != 0; }

    // Makes a copy of `length` bytes the content: write position = length, the read
    // position stays, the read-past-end and error flags are cleared. A length outside
    // 0..4096 or a failed allocation empties it and returns false.
    bool Load(const u8* bytes, i32 length);
    // No content, no buffer, both positions 0.
    void Empty();
    // Reads the content from its start again.
    void Rewind() { SetReadPosition(0); }

protected:
    bool Refill(u8* endOut) override;
    bool Flush() override;

private:
    bool Resize(i32 size);

    u8* data_ = nullptr; // counted block
    u8 readPastEnd_ = 0;
};

// Carried inside another stream as an i16 byte count and the bytes. A count below 1 (or
// above 4096) reads as empty; reading clears the read-past-end flag.
tSerialize& operator<<(tSerialize& s, const tPackedOptions& options);
tSerialize& operator>>(tSerialize& s, tPackedOptions& options);
