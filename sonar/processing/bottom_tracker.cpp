/*
 * Keeps records_ free of gaps below count_; a full list or an index out of range changes nothing.
 */
#include "sonar/processing/bottom_tracker.h"

bool tBottomTracker::Append(const tBottomCandidate& candidate) {
    if (count_ >= kMaxBottomCandidates) return false;
    records_[count_++] = candidate;
    return true;
}

void tBottomTracker::RemoveAt(i32 i) {
    if (i < 0 || i >= count_) return;
    records_[i] = records_[count_ - 1];
    --count_;
}
