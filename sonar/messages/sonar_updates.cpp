/*
 * Passes each update through tSonarReadings and broadcasts what was stored, so subscribers get the
 * filtered reading instead of the raw message. Nothing is compared with the previous reading: an
 * unchanged or invalid update still sends a notice. A depth notice carries both slots, whichever
 * one changed.
 */
#include "sonar/messages/sonar_updates.h"

void HandleDepthUpdate(const tMsgSNDepthUpdate& update, const tSonarDepthContext& context, tSonarReadings& readings,
                       tSonarSubscriberLists& lists) {
    const tSonarDepths& depths =
        readings.ApplyDepth(update.depth, update.valid, update.channelTag, context.simulation, context.channelB);
    lists.BroadcastNewDepth(depths, context.channelB, context.channelC);
}

void HandleTemperatureUpdate(const tMsgSNTemperatureUpdate& update, tSonarReadings& readings,
                             tSonarSubscriberLists& lists) {
    lists.BroadcastNewTemperature(readings.ApplyTemperatures(update.temperatures));
}

void HandleSpeedUpdate(const tMsgSNSpeedUpdate& update, tSonarReadings& readings, tSonarSubscriberLists& lists) {
    lists.BroadcastNewWaterSpeed(readings.ApplySpeed(tSonarReading{update.speed, update.valid}));
}
