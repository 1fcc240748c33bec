// Two decodes that must agree sample for sample. A mismatch names the channel and its
// first differing sample rather than printing whole channels.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/j2k/decode/decode_both.h"

inline void ExpectSameDecode(const tDecoded& actual, const tDecoded& expected) {
    ASSERT_EQ(actual.result, 0);
    ASSERT_EQ(expected.result, 0);
    ASSERT_EQ(actual.channels.size(), expected.channels.size());
    for (size_t c = 0; c < actual.channels.size(); ++c) {
        const tChannel& a = actual.channels[c];
        const tChannel& e = expected.channels[c];
        EXPECT_EQ(a.width, e.width) << "channel " << c;
        ASSERT_EQ(a.samples.size(), e.samples.size()) << "channel " << c;
        const auto differ = std::mismatch(a.samples.begin(), a.samples.end(), e.samples.begin());
        EXPECT_TRUE(differ.first == a.samples.end())
            << "channel " << c << " sample " << (differ.first - a.samples.begin()) << ": "
            << *differ.first << " instead of " << *differ.second;
    }
}
