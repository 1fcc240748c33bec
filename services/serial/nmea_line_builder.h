// Cuts the bytes received on a port into NMEA lines.
//
// A line starts at "$" and ends with the LF after it; it holds at most 82 characters
// ("$" to LF). A "$" inside a line starts a new one (the unfinished one is dropped),
// bytes outside a line are ignored, and a line that grows past 82 characters is dropped
// up to the next "$".
#pragma once

#include "kernel/types.h"

class tNmeaLineBuilder {
public:
    static constexpr i32 kMaxLine = 82;

    // Called for each complete line (from "$" to LF inclusive); the text is valid only
    // during the call.
    using tLineSink = void (*)(void* context, const char* line, i32 length);

    // Feeds bytes; calls sink for each line they complete.
    void Feed(const u8* data, u32 count, tLineSink sink, void* context);
    void Reset();

    // Lines dropped for length since the last Reset.
    u32 Overlong() const { return overlong_; }

private:
    enum class tState : u8 { kIdle, kInLine, kSkipping };
    tState state_ = tState::kIdle;
    i32 length_ = 0;
    u32 overlong_ = 0;
    char line_[kMaxLine];
};
