// Fuzz target: the replay object over a sonar log of arbitrary bytes, started from memory.
// The input's first 12 bytes are the column context and the steps: a flag byte (bit 0 the
// channel's frequency fitted, bit 1 the mid-water band, bit 2 the built-in scene instead
// of the log), record 7's range as two raw f32, and a step byte for each of up to three
// phases; the rest is the log. Each step byte asks for (b & 31) + 1 columns after a pause
// (bit 5) or a resume (bit 6) with a jump of the next byte's records.
//
// Checks: each column writes exactly the 1920 display and 2000 raw bytes; no depth
// update is valid with a depth that is not finite, and no temperature or speed either;
// a column posts at most depth, temperature, speed and scroll-chart; a column that asks
// to stop leaves the replay off; no heap block is left behind. A column that searched
// without bound would hang here.
#include "fuzz/fuzz_input.h"
#include "kernel/heap.h"
#include "kernel/mailbox.h"
#include "lib/serialize/byte_buffer_block.h"
#include "sonar/messages/sonar_messages.h"
#include "sonar/replay/sonar_replay.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr size_t kControlBytes = 12;
constexpr u8 kGuard = 0xA5;

void CheckReading(f32 value, u8 valid) { Check(!valid || std::isfinite(value)); }

// Takes what one column posted.
void CheckPosted(tMailbox& box, const tReplayNext& next) {
    tMessageRef<> m;
    int posted = 0;
    bool scroll = false;
    while (box.Poll(m) == 0) {
        ++posted;
        Check(m->packageId == kMsgSNPackageId);
        switch (m->messageId) {
        case kMsgSNDepthUpdate: {
            const auto& d = *static_cast<const tMsgSNDepthUpdate*>(m.Get());
            CheckReading(d.depth, d.valid);
            break;
        }
        case kMsgSNTemperatureUpdate:
            for (const tSonarReading& t : static_cast<const tMsgSNTemperatureUpdate*>(m.Get())->temperatures.pairs)
                CheckReading(t.value, t.valid);
            break;
        case kMsgSNSpeedUpdate: {
            const auto& s = *static_cast<const tMsgSNSpeedUpdate*>(m.Get());
            CheckReading(s.speed, s.valid);
            break;
        }
        case kMsgSNScrollChart: scroll = true; break;
        default: Check(false);
        }
    }
    Check(posted <= 4);
    Check(scroll == next.posted);
}

void Run(const uint8_t* data, size_t size) {
    tFuzzInput in(data, size < kControlBytes ? size : kControlBytes);
    const u8 flags = in.Byte();
    auto replay = std::make_unique<tSonarReplay>();
    tMailbox* box = new tMailbox;
    Check(box != nullptr);
    std::vector<u8> display(kReplayDisplayRows + 1, kGuard), raw(kReplayRawSamples + 1, kGuard);
    tReplayColumnContext ctx;
    ctx.sonarMailbox = box->Id();
    ctx.channelEnabled = (flags & 1) != 0;
    ctx.midwaterBand = (flags & 2) != 0;
    ctx.display.start = in.F32();
    ctx.display.end = in.F32();
    ctx.displayColumn = display.data();
    ctx.rawColumn = raw.data();

    const size_t logSize = size > kControlBytes ? size - kControlBytes : 0;
    u8* log = lib::NewCountedBlock(logSize ? logSize : 1);
    Check(log != nullptr);
    if (logSize) std::memcpy(log, data + kControlBytes, logSize);
    const bool started = flags & 4 ? replay->Start(kReplayBuiltInScene) : replay->StartMemory(log, i32(logSize));
    lib::ReleaseCountedBlock(log); // the stream holds its own reference
    Check(started == replay->On());

    for (int phase = 0; phase < 3 && replay->On(); ++phase) {
        const u8 step = in.Byte();
        const u32 jump = in.Byte();
        if (step & 32) Check(replay->SelectRecordedFile(0, jump) == 1);
        if (step & 64) Check(replay->SelectRecordedFile(1, jump) == 0);
        for (int i = 0; i <= (step & 31) && replay->On(); ++i) {
            const tReplayNext next = replay->Next(ctx);
            Check(display[kReplayDisplayRows] == kGuard && raw[kReplayRawSamples] == kGuard);
            CheckPosted(*box, next);
            if (next.stop) Check(!replay->On() && !next.posted);
            Check(replay->PollStatus() <= 1);
        }
    }
    replay->Stop();
    replay.reset();
    delete box;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const u32 heapBefore = HeapBytesInUse();
    Run(data, size);
    Check(HeapBytesInUse() == heapBefore);
    return 0;
}
