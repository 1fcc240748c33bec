// A decode through the call interface, collected channel by channel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct tDecodedChannel {
    uint32_t width = 0, height = 0;
    uint32_t precision = 0;  // bits
    bool isSigned = false;
    std::vector<int32_t> samples;  // width * height, row by row
    uint32_t usedWidth = 0, usedHeight = 0;  // the extent rows were delivered to
};

struct tDecodeRequest {
    bool region = false;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // component 0's output samples
    uint32_t reduce = 0, enlarge = 0;        // exponents K of 2^K
    uint64_t memoryLimit = uint64_t(1) << 30; // bytes the decoded channels may take
};

// Decodes `data`; on failure returns false with the decoder's result code in `error`, or
// with what the channels would take when that is above the request's memory limit (before
// any of it is taken).
bool DecodeChannels(const std::vector<uint8_t>& data, const tDecodeRequest& request,
                    std::vector<tDecodedChannel>* channels, std::string* error);
