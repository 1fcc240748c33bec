// Byte streams of the sonar log tests: slgtool's writer into a growing vector, and a
// reader of a vector it owns that ends with it.
#pragma once

#include "lib/serialize/serialize.h"
#include "tools/slgtool/byte_streams.h"

#include <vector>

// The writer is slgtool's.
using tVectorWriteStream = tVectorStream;

class tVectorReadStream : public tSerialize {
public:
    explicit tVectorReadStream(std::vector<u8> bytes) : bytes_(std::move(bytes)) {
        if (bytes_.empty()) bytes_.push_back(0), empty_ = true;
        Attach(bytes_.data(), empty_ ? 0 : i32(bytes_.size()));
    }

protected:
    bool Refill(u8* endOut) override {
        if (endOut) *endOut = 1;
        return false;
    }
    bool Flush() override { return false; }

private:
    std::vector<u8> bytes_;
    bool empty_ = false;
};
