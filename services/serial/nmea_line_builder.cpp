/*
 * Runs a state machine over the bytes and keeps the unfinished line between calls, so a line may
 * arrive in several pieces.
 */
#include "services/serial/nmea_line_builder.h"

void tNmeaLineBuilder::Feed(const u8* data, u32 count, tLineSink sink, void* context) {
    for (u32 i = 0; i < count; ++i) {
        const char c = char(data[i]);
        if (c == '$') {
            state_ = tState::kInLine;
            line_[0] = c;
            length_ = 1;
            continue;
        }
        if (state_ != tState::kInLine) continue;
        // Tested before the store: a line of exactly 82 characters passes, and the 83rd character
        // drops it.
        if (length_ == kMaxLine) {
            ++overlong_;
            state_ = tState::kSkipping;
            length_ = 0;
            continue;
        }
        line_[length_++] = c;
        if (c == '\n') {
            state_ = tState::kIdle;
            const i32 length = length_;
            length_ = 0;
            if (sink) sink(context, line_, length);
        }
    }
}

void tNmeaLineBuilder::Reset() {
    state_ = tState::kIdle;
    length_ = 0;
    overlong_ = 0;
}
