// The built-in scene's columns.
#include "sonar/replay/sonar_replay.h"

#include "kernel/kernel_lock.h"
#include "kernel/random.h"
#include "lib/math/trig_int.h"
#include "sonar/replay/sonar_replay_posts.h"
#include "sonar/scene/scene_column.h"

tReplayNext tSonarReplay::NextFromScene(const tReplayColumnContext& ctx) {
    sceneCounter_ = NextSceneColumn(sceneCounter_);
    {
        // The column's two thousand draws of the shared generator each take the kernel
        // lock: held once around them, each draw only nests in it. The column is short
        // work that never blocks.
        tKernelLockGuard draws;
        MakeSceneColumn(sceneCounter_, profile_, ctx.midwaterBand, GlobalRandom(), sceneColumn_);
    }
    PlaceReplayColumn(ctx, sceneColumn_, kSceneSamples, tColumnRange{0.0f, kSceneRangeEnd});

    const f32 depth = f32(profile_.depth[sceneCounter_]) * kSceneRangeEnd / f32(kSceneSamples);
    PostReplayDepth(ctx.sonarMailbox, depth, 1, ctx.alternateIndex);
    tSonarTemperatures temperatures;
    // SinDeg is 16.16 fixed point: the water swings by a tenth of a degree around 10.
    temperatures.pairs[0] = tSonarReading{10.0f + f32(SinDeg(sceneCounter_ / 2)) / 655360.0f, 1};
    PostReplayTemperatures(ctx.sonarMailbox, temperatures);
    return tReplayNext{PostReplayScrollChart(ctx.sonarMailbox), false};
}
