// The device factory: device type -> a new device of that kind, numbered within its
// type from 0 (instance) and built for one Flash slot (device number).
//
// Kinds register themselves in a table, so new kinds are added without touching the
// Flash server: RegisterDeviceKind(type, slot name, maker). The demo device (0, "demo")
// and the internal flash (1, "internal") are built in. Types without a registered kind
// give no device.
#pragma once

#include "kernel/types.h"

class tDevice;

using tDeviceMaker = tDevice* (*)(u16 instance, u16 deviceNumber);

inline constexpr int kMaxDeviceKinds = 16;

// False when the table is full or the type is registered already.
bool RegisterDeviceKind(u32 type, const char* slotName, tDeviceMaker maker);
// A further slot name for a registered type ("drive" for the folder kind). False when
// the table is full.
bool RegisterDeviceKindAlias(const char* slotName, u32 type);
// The type registered under a slot name (case-insensitive); false when none is.
bool FindDeviceKindByName(const char* slotName, u32* type);

// A new device (in the firmware heap) of the type for the slot `deviceNumber`, or null
// for an unknown type, a device number outside the slot table, or no memory.
tDevice* MakeDevice(u32 type, u16 deviceNumber);

// Test support: instance counters back to 0.
void ResetDeviceInstanceCounters();
