// The "Frequency" row's list: the model's sonar frequencies (indices 0..4 whose model
// feature bit is set), shown as "200 kHz" ...; choosing one sets record 5's b.
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"

struct tFrequencyList {
    u32 count = 0;
    u32 index[5] = {};
};

tFrequencyList ModelFrequencyList();
// The entry of a frequency index; 0 when the model lacks it.
u32 FrequencyListEntry(const tFrequencyList& list, u32 frequencyIndex);
// "200 kHz", "50 kHz", "83 kHz", "455 kHz", "800 kHz" for the indices 0..4.
tString FrequencyText(u32 frequencyIndex, u32 language);
