// slgtool's byte streams: one that writes into a growing vector, one that reads a file's
// bytes held in memory and ends with them.
#pragma once

#include "lib/serialize/serialize.h"

#include <vector>

class tVectorStream : public tSerialize {
public:
    tVectorStream() : bytes_(65536) { Attach(bytes_.data(), i32(bytes_.size())); }
    std::vector<u8> Bytes() const { return std::vector<u8>(bytes_.begin(), bytes_.begin() + WritePosition()); }

protected:
    bool Refill(u8*) override { return false; }
    bool Flush() override {
        bytes_.resize(bytes_.size() * 2);
        SetBuffer(bytes_.data(), i32(bytes_.size()));
        return true;
    }

private:
    std::vector<u8> bytes_;
};

class tMemoryReadStream : public tSerialize {
public:
    // `bytes` must outlive the stream.
    tMemoryReadStream(const u8* bytes, i32 size) {
        static u8 none = 0;
        Attach(size > 0 ? const_cast<u8*>(bytes) : &none, size > 0 ? size : 0);
    }

protected:
    bool Refill(u8* endOut) override {
        if (endOut) *endOut = 1;
        return false;
    }
    bool Flush() override { return false; }
};
