// The devices behind the data items: the unit's own NAME, the device identity of each
// source class, and the two ways a device-data identity is built from a data item.
#pragma once

#include "kernel/types.h"
#include "lib/settings/device_ident.h"
#include "services/data/data_value.h"

// The unit's own manufacturer code (ours; a free 11-bit code).
inline constexpr u32 kUnitManufacturerCode = 1861;

// The NAME of the unit itself: manufacturer code kUnitManufacturerCode, unique id the low
// 21 bits of the CRC-32 of the model's name (the default model's when none matched),
// marine industry group, class code 60 (navigation), function 130, instance 0, system
// instance 0, reserved bit 1.
tDeviceName UnitDeviceName();
// The same for a given model name (tests, tools).
tDeviceName DeviceNameOfModel(const char* modelName);

// The device identity of a source class (data_catalogue.h): class 0 has device type 10,
// the others 14; classes 0 to 2 are the unit's own (its NAME, address 0), classes 3 and
// 4 carry the NAME of no device and address 0xFF; device flags 0. A class above 4 gives
// the blank device.
tDeviceIdent DeviceIdentOfClass(u32 sourceClass);

// From a data value record: its type, modifier, instance and flags with the device of
// its source class.
tDeviceDataIdent DeviceDataIdentOf(const tDataValue& value);
// From (type, instance, flag): modifier 0, flags 0x10 when flag is non-zero else 0, the
// device of the source class. (9, 0, 0) gives class 3, the other device.
tDeviceDataIdent DeviceDataIdentOf(u32 type, u8 instance, u32 flag);
// The item of a type and modifier (instance 0, flags 0) from the device of its source
// class: the unit's own for its own sensors (water speed is modifier 1 of type 3).
tDeviceDataIdent DeviceDataIdentWithModifier(u32 type, u8 modifier);

// Counted arrays of identities whose elements are built blank; 1 element when fewer than
// 2 are asked for. Null when the heap is exhausted. Freed with DestroyCountedArray.
tDataIdent* NewDataIdentArray(u32 count);
tDeviceIdent* NewDeviceIdentArray(u32 count);
tDeviceDataIdent* NewDeviceDataIdentArray(u32 count);
