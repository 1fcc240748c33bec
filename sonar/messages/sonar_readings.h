// The latest depth, temperatures and water speed of the sonar server, and the rules by
// which the Sonar task's updates change them. The server uses it under its mutex.
//
// A reading that is not a finite number is never valid, and never stored: a subscriber
// only ever sees finite values.
#pragma once

#include "sonar/messages/sonar_messages.h"

struct tSonarDepths {
    tSonarReading depth;     // the channel that record 5's b names
    tSonarReading alternate; // any other channel
    bool operator==(const tSonarDepths&) const = default;
};

// Depths below this (and non-finite ones) are not valid.
inline constexpr f32 kSonarMinimumValidDepth = 0.001f;

class tSonarReadings {
public:
    // A depth update of the channel `tag`. An invalid depth keeps the last value of the
    // slot the tag names, with valid 0. In simulation both slots take the result;
    // otherwise the tag equal to `channelB` sets the depth, any other the alternate.
    const tSonarDepths& ApplyDepth(f32 depth, u8 valid, u32 tag, bool simulation, u32 channelB);
    // A non-finite value is not valid and keeps its slot's last value.
    const tSonarTemperatures& ApplyTemperatures(const tSonarTemperatures& update);
    const tSonarReading& ApplySpeed(tSonarReading update);
    // The alternate depth is no longer measured: its valid byte becomes 0.
    void InvalidateAlternateDepth() { depths_.alternate.valid = 0; }

    const tSonarDepths& Depths() const { return depths_; }
    const tSonarTemperatures& Temperatures() const { return temperatures_; }
    const tSonarReading& Speed() const { return speed_; }

private:
    tSonarDepths depths_;
    tSonarTemperatures temperatures_;
    tSonarReading speed_;
};
