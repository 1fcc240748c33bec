// The Sonar task's handlers of its own depth, temperature and speed updates: store the
// reading and broadcast the notice. The server calls them under its mutex.
#pragma once

#include "sonar/messages/sonar_messages.h"
#include "sonar/messages/sonar_readings.h"
#include "sonar/messages/sonar_subscriber_lists.h"

// What a depth update needs of the server: simulation on, and record 5's b and c.
struct tSonarDepthContext {
    bool simulation = false;
    u32 channelB = 0;
    u32 channelC = 0;
};

void HandleDepthUpdate(const tMsgSNDepthUpdate& update, const tSonarDepthContext& context, tSonarReadings& readings,
                       tSonarSubscriberLists& lists);
void HandleTemperatureUpdate(const tMsgSNTemperatureUpdate& update, tSonarReadings& readings,
                             tSonarSubscriberLists& lists);
void HandleSpeedUpdate(const tMsgSNSpeedUpdate& update, tSonarReadings& readings, tSonarSubscriberLists& lists);
