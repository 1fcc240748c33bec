// The GroupManager's timers as the EventGenerator's delayed call-backs. The GroupManager
// (windows/) cannot know the EventGenerator, which stands above it; it asks for its timers
// through hooks. These fill the three timer hooks: a timer is a delayed call-back carrying
// the timer's id as its cookie, a stop cancels that call-back, and the id of an arriving
// call-back is read back from its message.
#pragma once

// Installs the GroupManager's timer hooks, keeping its other hooks.
void InstallGroupManagerTimers();
