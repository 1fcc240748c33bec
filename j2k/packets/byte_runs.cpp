/*
 * Treats a list of input runs as one byte sequence, tracked by run, offset and remaining limit.
 * Reads go through the window, which is refilled by the input call-back when the wanted position
 * lies outside it; skipping and counting use only the run lengths and read no input. Settle steps
 * over used-up and empty runs before bytes are taken.
 */
#include "j2k/packets/byte_runs.h"

namespace {

// Moves to the next run with bytes left; false when none is.
bool Settle(J2kByteRuns* r) {
    while (r->run < r->runCount && r->offset >= r->runs[r->run].length) {
        ++r->run;
        r->offset = 0;
    }
    return r->run < r->runCount && r->limit > 0;
}

} // namespace

void J2kRunsInit(J2kByteRuns* r, const J2kCsInput* input, const J2kSegmentRef* runs,
                 u32 runCount, u64 limit) {
    r->input = input;
    r->runs = runs;
    r->runCount = runCount;
    r->run = 0;
    r->offset = 0;
    r->limit = limit;
    r->windowStart = 0;
    r->windowLength = 0;
}

u64 J2kRunsPosition(const J2kByteRuns* r) {
    if (r->run >= r->runCount) return r->runCount ? r->runs[r->runCount - 1].position +
                                                        r->runs[r->runCount - 1].length
                                                  : 0;
    return r->runs[r->run].position + r->offset;
}

bool J2kRunsEmpty(const J2kByteRuns* r) {
    // Settling a copy leaves the caller's cursor where it was.
    J2kByteRuns copy = *r;
    copy.windowLength = 0;
    return !Settle(&copy);
}

bool J2kRunsReadByte(J2kByteRuns* r, u8* byte) {
    if (!Settle(r)) return false;
    u64 at = r->runs[r->run].position + r->offset;
    // The window is keyed by input position, not by run, so it stays usable after a skip or a peek
    // moves the cursor.
    if (at < r->windowStart || at >= r->windowStart + r->windowLength) {
        u32 left = r->runs[r->run].length - r->offset;
        u32 want = left < sizeof(r->window) ? left : u32(sizeof(r->window));
        r->windowStart = at;
        r->windowLength = r->input->read(r->input->context, r->window, at, want);
        if (r->windowLength == 0) return false;
    }
    *byte = r->window[at - r->windowStart];
    ++r->offset;
    --r->limit;
    return true;
}

bool J2kRunsSkip(J2kByteRuns* r, u64 count) {
    while (count > 0) {
        if (!Settle(r)) return false;
        u64 left = r->runs[r->run].length - r->offset;
        u64 take = count < left ? count : left;
        // At least 1 byte is taken here, since Settle found bytes in both the run and the limit,
        // so the loop ends.
        if (take > r->limit) take = r->limit;
        r->offset += u32(take);
        r->limit -= take;
        count -= take;
    }
    return true;
}

u32 J2kRunsPeek(J2kByteRuns* r, u8* bytes, u32 count) {
    u32 run = r->run, offset = r->offset;
    u64 limit = r->limit;
    u32 got = 0;
    while (got < count && J2kRunsReadByte(r, &bytes[got])) ++got;
    // Only the cursor goes back; the window keeps what was read, so taking the same bytes later
    // can often be served from it.
    r->run = run;
    r->offset = offset;
    r->limit = limit;
    return got;
}

u64 J2kRunsRemaining(const J2kByteRuns* r) {
    u64 total = 0;
    for (u32 i = r->run; i < r->runCount; ++i)
        total += r->runs[i].length - (i == r->run ? r->offset : 0);
    return total < r->limit ? total : r->limit;
}
