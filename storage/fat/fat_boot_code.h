// Boot sector templates of the formatter: the x86 code in them only prints a message
// and waits for a key, since the unit never boots from a card.
#pragma once

#include "kernel/types.h"

inline constexpr u32 kFatPartitionCodeBytes = 218;
inline constexpr u32 kFat16TemplateBytes = 402;
inline constexpr u32 kFat32ContinuationBytes = 328;

// Fill out (512 bytes, zeroed by the caller) with the template's first bytes.
void FatPartitionSectorTemplate(u8* out);
void FatBootSector16Template(u8* out);
void FatBootSector32Template(u8* out);
void FatBoot32ContinuationTemplate(u8* out);
