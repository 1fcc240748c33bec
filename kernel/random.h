// tRandom: the unit software's pseudo-random generator.
//
// An additive feedback generator over 31 words (x^31 + x^3 + 1), started from the
// classic BSD random() table, so that without seeding the sequence is the same at every
// start. Draws run under the kernel lock, so tasks and the timer may share a generator.
#pragma once

#include "kernel/types.h"

class tRandom {
public:
    static constexpr int kStateWords = 31;
    static constexpr int kSeparation = 3;

    // The published 4.3BSD random() table of its degree-31 generator: type, then state.
    static constexpr u32 kInitialTable[kStateWords + 1] = {
        3,
        0x9a319039, 0x32d9c024, 0x9b663182, 0x5da1f342, 0xde3b81e0, 0xdf0a6fb5,
        0xf103bc02, 0x48f340fb, 0x7449e56b, 0xbeb1dbb0, 0xab5c5918, 0x946554fd,
        0x8c2e680f, 0xeb3d799f, 0xb11ee0b7, 0x2d436b86, 0xda672e2a, 0x1588ca88,
        0xe369735d, 0x904f35f7, 0xd7158fd6, 0x6fa6f051, 0x616e6b96, 0xac94efdc,
        0x36413f93, 0xc622c298, 0xf5a42ab8, 0x8a88d77b, 0xf5ad9d0e, 0x8999220b,
        0x27fb47b9,
    };

    constexpr tRandom() : words_{}, front_(nullptr), rear_(nullptr) {
        for (int i = 0; i <= kStateWords; ++i) words_[i] = kInitialTable[i];
        front_ = &words_[1 + kSeparation];
        rear_ = &words_[1];
    }
    tRandom(const tRandom&) = delete;
    tRandom& operator=(const tRandom&) = delete;

    // Next value: the new front word shifted right by one with its sign kept, so a front
    // word with its top bit set gives a negative result.
    i32 Next();

    // Mixes one Next() of the current state into the seed, refills the state with a
    // linear congruential sequence and drops 310 draws.
    void Seed(u32 seed);

private:
    u32* State() { return &words_[1]; }

    u32 words_[kStateWords + 1]; // word 0 holds the generator type (3)
    u32* front_;
    u32* rear_;
};

// The generator shared by the whole unit (sonar noise, Ethernet address, tests pages).
tRandom& GlobalRandom();
