// Pausing, resuming and jumping inside a replayed log.
#include "sonar/replay/sonar_replay.h"

u8 tSonarReplay::SelectRecordedFile(u8 resume, u32 records) {
    if (on_ && !builtInScene_) {
        // Positions are whole records after the data start; a jump wraps inside the file.
        const i64 size = header_.recordSize;
        const i64 span = i64(header_.recordCount) * size;
        const i64 step = i64(records % u32(header_.recordCount)) * size;
        i64 offset = i64(file_.Position()) - header_.dataStart;
        offset = offset < 0 ? 0 : offset > span ? span : offset;
        offset = resume ? (offset + step) % span : ((offset - step) % span + span) % span;
        file_.Seek(i32(header_.dataStart + offset));
        atEnd_ = false;
        rewinding_ = resume == 0;
    }
    return resume == 0 ? 1 : 0;
}

u8 tSonarReplay::PollStatus() const { return !rewinding_ || atEnd_ ? 1 : 0; }
