// The bottom candidates of one channel: depths at which the column processor has seen a
// bottom-like echo, each with a score that grows while columns confirm it and falls
// while they do not. The best score is the lock confidence.
#pragma once

#include "kernel/types.h"

inline constexpr i32 kMaxBottomCandidates = 20;
inline constexpr i32 kCandidateRingSize = 8;
inline constexpr i32 kMaxCandidateScore = 42;

struct tBottomCandidate {
    i32 score = 0;                        // 1..42 after each scoring pass
    i32 depth = 0;                        // hundredths of a display unit
    i32 depthRing[kCandidateRingSize] = {}; // hundredths; 0 = empty entry
    i32 echoRing[kCandidateRingSize] = {};  // echo levels paired with the depths
    i32 ringIndex = 0;                    // the entry written next (0..7)
    i32 reserved = 0;
};

// At most kMaxBottomCandidates records; removal moves the last record into the gap.
class tBottomTracker {
public:
    i32 Count() const { return count_; }
    tBottomCandidate& At(i32 i) { return records_[i]; }
    const tBottomCandidate& At(i32 i) const { return records_[i]; }

    // False when the list is full.
    bool Append(const tBottomCandidate& candidate);
    // The last record moves into slot i (the caller examines slot i again).
    void RemoveAt(i32 i);
    void Clear() { count_ = 0; }

private:
    tBottomCandidate records_[kMaxBottomCandidates];
    i32 count_ = 0;
};
