/*
 * Places a replayed column into the caller's buffers and turns its readings into messages for the
 * Sonar task. The four post functions share one template that creates the message and posts it, so
 * they fail in the same way.
 */
#include "sonar/replay/sonar_replay_posts.h"

#include "kernel/mailbox_registry.h"
#include "sonar/messages/sonar_messages.h"

namespace {

// False covers both a message that could not be created and a post that returned non-zero.
template <class T, class... Args>
bool PostNew(tMailboxId sonar, Args&&... args) {
    tMessageRef<T> message;
    if (!NewMessage(message, std::forward<Args>(args)...)) return false;
    return tMailboxRegistry::Post(sonar, message, kReplayPostTimeoutMs) == 0;
}

} // namespace

void PlaceReplayColumn(const tReplayColumnContext& ctx, const u8* samples, i32 n, tColumnRange range) {
    // Either buffer may be null and is then skipped.
    if (ctx.displayColumn)
        PlaceColumn(samples, n, range, ctx.display, ctx.channelEnabled, ctx.displayColumn, kReplayDisplayRows);
    // With a display range of 20..60 the raw column covers 0..60, or 0.03 per sample.
    if (ctx.rawColumn)
        PlaceColumn(samples, n, range, tColumnRange{0.0f, ctx.display.end}, ctx.channelEnabled, ctx.rawColumn,
                    kReplayRawSamples);
}

bool PostReplayDepth(tMailboxId sonar, f32 depth, u8 valid, u32 channelTag) {
    return PostNew<tMsgSNDepthUpdate>(sonar, depth, valid, channelTag);
}

bool PostReplayTemperatures(tMailboxId sonar, const tSonarTemperatures& temperatures) {
    return PostNew<tMsgSNTemperatureUpdate>(sonar, temperatures);
}

bool PostReplaySpeed(tMailboxId sonar, tSonarReading speed) { return PostNew<tMsgSNSpeedUpdate>(sonar, speed); }

bool PostReplayScrollChart(tMailboxId sonar) { return PostNew<tMsgSNScrollChart>(sonar); }
