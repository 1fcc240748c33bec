// The data values registry: the latest value of every data item from every device that
// delivers one. The sonar source, the EventGenerator's supply reading and the
// SerialServer store into it; windows and overlays read from it.
//
// A store stamps the value with the kernel's milliseconds and marks it valid; it stays
// valid for 10 s after its last store. Stores and reads take the registry's task mutex,
// so they come from tasks (or before the kernel runs), never from interrupts: interrupt
// code posts to a task that stores. A call from an interrupt is refused.
//
// Depth from the unit's own transducer (type 5) exists only on models with their own
// depth source (the sonar capability byte); elsewhere its stores are refused and reads
// answer "unavailable".
//
// Water distance (type 7, nautical miles, from the unit's own transducer) is built from
// the water speed (type 3, modifier 1, in knots): each store of the water speed that
// serves reads adds its speed times the time since that source's previous store, when
// the previous store was still valid.
#pragma once

#include "kernel/types.h"
#include "lib/settings/device_ident.h"
#include "services/data/data_value.h"

inline constexpr u32 kDataValueLifetimeMs = 10000;
inline constexpr i32 kDataValueEntries = 48;

// Source selectors of GetDataValue.
enum : u32 {
    kDataAnyDevice = 0,  // the data item from any device (the first one with a valid value)
    kDataThisDevice = 1, // the data item from the identity's device only
};

// Stores a value (in the catalogue's unit of its type) as the data item of that device;
// the entry is made on the first store. False when refused (interrupt, registry full,
// type 5 without an own depth source).
bool StoreDataValue(const tDeviceDataIdent& source, f64 value);
// Ends a data item's validity now, as if its 10 s had run out: it reads as not valid
// (its last value kept) until its next store. False when refused or never stored.
bool WithdrawDataValue(const tDeviceDataIdent& source);
// Marks a data item of a device as unavailable (kDataFlagUnavailable) or available again.
bool SetDataUnavailable(const tDeviceDataIdent& source, bool unavailable);

// The current value of a data item matched by the identity (data match with the any
// rules of lib/settings/device_ident.h; with kDataThisDevice also the same device). Among several
// matches the first valid one serves, else the first. out gets the item's identity with
// kDataFlagValid set while valid, kDataFlagUnavailable when marked so, its value and its
// store time. True when an item matched; otherwise out is the pattern's item with flags
// 0 (kDataFlagUnavailable for type 5 without an own depth source) and value 0.0.
bool GetDataValue(tDataValue& out, const tDeviceDataIdent& ident, u32 selector);
// The same, with the device of the item that served (the blank device when none matched),
// read under the same hold as the value.
bool GetDataValueAndDevice(tDataValue& out, tDeviceIdent& device, const tDeviceDataIdent& ident, u32 selector);

// Follow-any: points an identity whose source is absent at a present one (a valid value
// of the same type, modifier and instance from any device; else of the same type). The
// identity's data flags stay. False (and the identity unchanged) when none is present.
bool ResolveDataSource(tDeviceDataIdent& ident);

// Sets the travelled water distance to 0 (it stays valid as it was).
void ResetWaterDistance();

// True on models with their own depth source.
bool HasOwnDepthSource();

// The EventGenerator's storeDataValue hook: a value of an item of the unit itself, the
// supply voltage (type 2) in hundredths of a volt; flag 0x02 stores it, 0x40 marks the
// item unavailable.
void StoreEventGeneratorDataValue(u32 dataType, f64 value, u8 flagBits);

// Builds the registry (its mutex) and empties it; the initializer entry, and tests.
void BuildDataValues();
void ClearDataValues();
