// The Flash package's slot table: which device type each of the (at most 5) device
// slots holds. By default one row, the demo device. The environment variable
// FISHFINDER_SLOTS (comma-separated kind names such as "demo,internal", at most 5)
// replaces it; an unknown name is traced and skipped.
#pragma once

#include "kernel/types.h"

inline constexpr int kFlashSlots = 5;

// Fills types[0..n) and returns n.
int GetSlotTable(u32 types[kFlashSlots]);
// Rows of a slot specification in the FISHFINDER_SLOTS form.
int ParseSlotSpec(const char* spec, u32 types[kFlashSlots]);
// The whole word of a slot as written ("file:/data/x.slg"), kind name and argument, for
// kinds that take an argument after ':'. Length copied, or -1 when the slot has none.
int GetSlotWord(u16 slot, char* out, int size);
// Uses this specification instead of the environment (null: the environment again).
void SetSlotSpecOverride(const char* spec);
