// A stream of fuzz targets that serves the input in chunks of 1 to chunkMask + 1 bytes
// (the chunk's size taken from the input itself), keeping the bytes not yet read, so that
// readers meet every refill boundary.
#pragma once

#include "lib/serialize/serialize.h"

#include <cstddef>
#include <vector>

class tChunkedStream : public tSerialize {
public:
    tChunkedStream(const u8* data, size_t size, u8 chunkMask) : data_(data), size_(size), chunkMask_(chunkMask) {}

protected:
    bool Refill(u8* endOut) override {
        if (served_ >= size_) {
            if (endOut) *endOut = 1;
            return false;
        }
        size_t chunk = 1 + (data_[served_] & chunkMask_);
        if (chunk > size_ - served_) chunk = size_ - served_;
        std::vector<u8> next(window_.begin() + ReadPosition(), window_.begin() + Size());
        next.insert(next.end(), data_ + served_, data_ + served_ + chunk);
        served_ += chunk;
        window_.swap(next);
        Attach(window_.data(), static_cast<i32>(window_.size()));
        return true;
    }
    bool Flush() override { return false; }

private:
    const u8* data_;
    size_t size_;
    u8 chunkMask_;
    size_t served_ = 0;
    std::vector<u8> window_;
};
