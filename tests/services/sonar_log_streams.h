// Byte streams of the sonar log tests: one that writes into a growing vector, one that
// reads a vector and ends with it.
#pragma once

#include "lib/serialize.h"

#include <vector>

class tVectorWriteStream : public tSerialize {
public:
    tVectorWriteStream() : bytes_(4096) { Attach(bytes_.data(), i32(bytes_.size())); }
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
