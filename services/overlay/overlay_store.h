// Overlay arrays and the overlay switch in DataStorage: record 84 (an item per window
// instance) and record 153 (overlay display on or off, instance 0).
#pragma once

#include "services/overlay/overlay_item_array.h"

inline constexpr u32 kOverlayEnableRecord = 153;

// Builds the array from record 84 of the instance. When the record is missing and the
// unit has its own depth source, the defaults: a large depth item and (unless the sonar
// side suppresses it) a small water temperature item, both following any source.
// Then the instance number is set, the refresh time stamped with now and a layout
// requested for the next draw (the draw count starts at 0).
void LoadOverlayArray(tOverlayItemArray& array, u16 instance);
// The default items of a new array.
void AddDefaultOverlayItems(tOverlayItemArray& array);

// Writes record 84 of the array's instance.
void SaveOverlayArray(const tOverlayItemArray& array);
// Writes it, marks record 84 of the instance and record 1 instance 0 for the flash image
// and tells the GroupManager that options changed.
void SaveAndCommitOverlayArray(const tOverlayItemArray& array);

// Record 153; a missing or empty record reads as on (and is written back so).
bool IsOverlayEnabled();
void SetOverlayEnabled(bool on);

// The overlay instance of a window: 0 for every window.
inline u16 GetOverlayInstance() { return 0; }
