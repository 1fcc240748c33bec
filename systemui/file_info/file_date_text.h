// A file's time stamp as the file window shows it: the date in the order the clock
// settings choose (month/day/year when their flag is 0, else day/month/year), then the
// time of day in the clock's mode without seconds. Empty for a file without a time stamp.
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"
#include "lib/settings/time_settings.h"

tString FileDateText(i32 secondsSince2000, const tClockSettings& clock);
