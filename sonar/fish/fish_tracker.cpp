// Runs, matching, thresholds and closing of the fish detector; the fish ring.
#include "sonar/fish/fish_tracker.h"

#include <algorithm>

#include "services/alarms/interface_alarms.h"
#include "sonar/fish/fish_symbols.h"

namespace {

constexpr i32 kColumnRows = 1920;
constexpr i32 kMatchSlack = 5;
constexpr i32 kThresholdMin = 15;
// At 254 a byte of 255 still counts as an echo.
constexpr i32 kThresholdMax = 254;
constexpr i32 kThresholdRestart = 250;
constexpr u32 kFishMinStrength = 800;
constexpr u32 kFishMinColumns = 5;
constexpr u32 kAlarmIds[kFishSymbolCount] = {3, 3, 4, 5, 6, 6};

tFishAlarmSink gAlarmSink = &tInterfaceAlarms::RaiseWithSound;

i16 NextSlot(i16 i) { return i16((i + 1) % kFishRingSize); }

} // namespace

void SetFishAlarmSink(tFishAlarmSink sink) { gAlarmSink = sink ? sink : &tInterfaceAlarms::RaiseWithSound; }

// The lower limits are inclusive and the class limits exclusive: strength 800 over 5 columns gives
// 0, 1600 still 0, 1601 gives 1.
i32 FishSizeClass(u32 strength, u32 columns) {
    if (strength < kFishMinStrength || columns < kFishMinColumns) return -1;
    if (strength > 12800) return 3;
    if (strength > 6400) return 2;
    if (strength > 1600) return 1;
    return 0;
}

u32 FishAlarmId(i32 symbolRow) { return symbolRow >= 0 && symbolRow < kFishSymbolCount ? kAlarmIds[symbolRow] : 0; }

tFishTracker::tFishTracker() { LoadSymbolSizes(); }

void tFishTracker::ProcessColumn(const u8* column, u8 gain, i32 surfaceRow, i32 bottomRow, u32 columnNumber,
                                 bool store, bool alarm) {
    if (!column) return;
    // The rows index a 1920-row column whatever the range made of them.
    const i32 surface = std::clamp(surfaceRow, 0, kColumnRows);
    // Keeps every index below 1920. With the surface at or below the bottom no run is taken, yet
    // the threshold is still updated and open targets close.
    const i32 bottom = std::clamp(bottomRow, 0, kColumnRows);
    const i32 t = threshold_;
    for (i32 r = surface; r < bottom; ++r) {
        if (column[r] <= t) continue;
        const i32 start = r;
        u32 strength = 0;
        while (r < bottom && column[r] > t) {
            strength += u32(column[r] - t);
            ++r;
        }
        // r now stands on the row that ended the run, or on bottom; the outer loop may skip it
        // because it cannot start another run.
        const i32 end = r - 1;
        TakeRun(start, end, strength, start == surface || end + 1 >= bottom);
    }
    // Takes effect from the next column, and counts targets still to be closed below: 3 targets
    // with gain 40 give 43, with gain 5 the sum 8 is raised to 15.
    threshold_ = std::clamp(i32(targetCount_) + i32(gain), kThresholdMin, kThresholdMax);
    // Must follow the last run of the column, since a target not marked seen by then is taken as
    // ended.
    CloseUnseen(columnNumber, store, alarm);
}

void tFishTracker::TakeRun(i32 runStart, i32 runEnd, u32 strength, bool touches) {
    const i32 low = runStart - kMatchSlack;
    const i32 high = runEnd + kMatchSlack;
    for (i32 i = 0; i < targetCount_; ++i) {
        tFishTarget& target = targets_[i];
        const bool startIn = target.runStart >= low && target.runStart < high;
        const bool endIn = target.runEnd >= low && target.runEnd < high;
        if (!startIn && !endIn) continue;
        if (touches) {
            // An echo joined to the surface or the bottom is no fish.
            RemoveTarget(i);
            return;
        }
        // Stops at the maximum, as wrapping to 0 would make a long-lived target fail the minimum
        // column count.
        if (target.columns < 0xFFFF) ++target.columns;
        target.strength += strength;
        target.seen = 1;
        target.runStart = i16(runStart);
        target.runEnd = i16(runEnd);
        target.topRow = std::min<i16>(target.topRow, i16(runStart));
        return;
    }
    // A run at the surface or the bottom opens nothing: it could only end as a fish that
    // touched them.
    if (touches || targetCount_ >= kFishMaxTargets) return;
    tFishTarget& added = targets_[targetCount_++];
    added.seen = 1;
    added.columns = 1;
    added.strength = strength;
    added.topRow = i16(runStart);
    added.runStart = i16(runStart);
    added.runEnd = i16(runEnd);
}

// Fills the gap with the last target, so order is not kept and a caller walking the list must look
// at index i again.
void tFishTracker::RemoveTarget(i32 i) {
    targets_[i] = targets_[targetCount_ - 1];
    targets_[--targetCount_] = {};
}

void tFishTracker::CloseUnseen(u32 columnNumber, bool store, bool alarm) {
    i32 i = 0;
    while (i < targetCount_) {
        tFishTarget& target = targets_[i];
        if (target.seen) {
            target.seen = 0;
            ++i;
            continue;
        }
        // The class and top row are taken before the removal, because target refers to a slot that
        // RemoveTarget overwrites.
        const i32 sizeClass = FishSizeClass(target.strength, target.columns);
        const i16 top = target.topRow;
        RemoveTarget(i);
        if (sizeClass < 0) continue;
        // The class serves directly as the symbol row: classes 0 and 1 raise id 3, class 2 id 4
        // and class 3 id 5.
        if (alarm) gAlarmSink(FishAlarmId(sizeClass));
        if (store) StoreFish(columnNumber, u32(sizeClass), top);
    }
}

void tFishTracker::StoreFish(u32 columnNumber, u32 sizeClass, i16 topRow) {
    head_ = NextSlot(head_);
    ring_[head_] = {columnNumber, sizeClass, 0, f32(topRow) * unitsPerRow_};
    // In a full ring the head has just overwritten the oldest record, so the tail moves on and the
    // count stays.
    if (count_ == kFishRingSize)
        tail_ = NextSlot(tail_);
    else
        ++count_;
}

void tFishTracker::Reset() {
    for (tFishTarget& target : targets_) target = {};
    targetCount_ = 0;
    head_ = 0;
    // One past the head, so the first fish stored lands on the tail.
    tail_ = 1;
    count_ = 0;
}

void tFishTracker::SetGeometry(f32 unitsPerRow, f32 firstOffset, f32 secondOffset, u8 showDepth) {
    if (firstOffset != firstOffset_) {
        const f32 change = firstOffset - firstOffset_;
        // Keeps depth plus first offset the same for stored fish: 20 with offset 1 becomes 18 with
        // offset 3, both 21. The loop goes by count, since the tail follows the head in an empty
        // ring as well as in a full one.
        for (i16 i = tail_, n = 0; n < count_; i = NextSlot(i), ++n) ring_[i].depth -= change;
    }
    unitsPerRow_ = unitsPerRow;
    firstOffset_ = firstOffset;
    secondOffset_ = secondOffset;
    showDepth_ = showDepth;
    // An open target's top row is scaled only when it closes, so one kept here would mix old rows
    // with the new units.
    for (tFishTarget& target : targets_) target = {};
    targetCount_ = 0;
    threshold_ = kThresholdRestart;
}

u16 tFishTracker::FindFirstAfter(u32 column) const {
    for (i16 i = tail_, n = 0; n < count_; i = NextSlot(i), ++n)
        if (ring_[i].column >= column) return u16(i);
    return kFishNotFound;
}

void tFishTracker::DropBefore(u32 column) {
    const u16 first = FindFirstAfter(column);
    if (first == kFishNotFound) {
        tail_ = NextSlot(head_);
        count_ = 0;
        return;
    }
    // Adding the ring size handles a wrap: tail 290 and first 5 give 15 dropped.
    const i16 dropped = i16((first - tail_ + kFishRingSize) % kFishRingSize);
    count_ = i16(count_ - dropped);
    tail_ = i16(first);
}

u32 tFishTracker::ReadFish(f32* depths, u32* classes, u32 maxCount, u32 column) const {
    const u16 first = FindFirstAfter(column);
    if (first == kFishNotFound) return 0;
    u32 copied = 0;
    for (i16 i = i16(first);; i = NextSlot(i)) {
        if (copied >= maxCount) break;
        if (depths) depths[copied] = ring_[i].depth + firstOffset_;
        if (classes) classes[copied] = ring_[i].sizeClass;
        ++copied;
        // Tested after the copy so that the newest record is included.
        if (i == head_) break;
    }
    return copied;
}

void tFishTracker::LoadSymbolSizes() {
    for (i32 i = 0; i < kFishSymbolCount; ++i) symbolSizes_[i] = FishSymbolDrawnSize(i);
}
