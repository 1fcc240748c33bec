/*
 * Builds a compact list of the frequency indices the model supports, so a drop-down position and a
 * stored index must be converted through that list.
 */
#include "sonarui/menus/frequency_list.h"

#include "host/identity/model.h"
#include "lib/text/text_table.h"

namespace {
constexpr i32 kFrequencyKhz[5] = {200, 50, 83, 455, 800};
} // namespace

tFrequencyList ModelFrequencyList() {
    tFrequencyList list;
    for (u32 f = 0; f < 5; ++f)
        if (HasProductFeature(i32(f))) list.index[list.count++] = f;
    return list;
}

// With indices 0 and 2 listed, index 2 gives entry 1.
u32 FrequencyListEntry(const tFrequencyList& list, u32 frequencyIndex) {
    for (u32 i = 0; i < list.count; ++i)
        if (list.index[i] == frequencyIndex) return i;
    return 0;
}

tString FrequencyText(u32 frequencyIndex, u32 language) {
    tString text;
    text.AppendInt(frequencyIndex < 5 ? kFrequencyKhz[frequencyIndex] : 0);
    text.Append(' ');
    return text + TextString(language, kTextSonarKilohertz);
}
