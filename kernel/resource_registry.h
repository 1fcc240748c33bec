// The registry of resource objects that handles may name (canvases, bitmaps, sonar
// charts): each entry is an object and its kind, so that a handle can be checked to name
// a living object of the kind the caller expects before the object is used.
//
// An object enters when its creator hands out the first handle and leaves in its
// destructor. The registry holds no reference: the handles do.
#pragma once

#include "kernel/handle.h"
#include "kernel/types.h"

// Objects that can be entered at once.
inline constexpr u32 kResourceRegistrySize = 1024;

enum class tResourceKind : u8 {
    Canvas = 1,
};

// Enters the object; false when the registry is full (the creator then discards it).
bool RegisterResource(tResourceObject* object, tResourceKind kind);
// Removes the object; nothing when it is not entered.
void UnregisterResource(const tResourceObject* object);
// The handle's object when it is entered with that kind, else null.
tResourceObject* LookupResource(const tHandle& handle, tResourceKind kind);
// Number of entered objects (tests).
u32 RegisteredResourceCount();
