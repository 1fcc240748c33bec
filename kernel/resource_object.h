// tResourceObject: the base of objects that several holders reach through counted
// handles (canvases, bitmaps, sonar charts, windows).
//
// Two counts govern such an object: its heap reference count decides when the memory
// goes, and the use count shared by the copies of its handle (kernel/handle.h) decides
// when Destroy runs. Destroy runs once, when the last handle in use lets go, even while
// other counted references still hold the memory.
#pragma once

#include "kernel/array.h"
#include "kernel/heap_object.h"
#include "kernel/types.h"

class tResourceObject : public tHeapObject {
public:
    tResourceObject() = default;
    virtual ~tResourceObject() = default;
    tResourceObject(const tResourceObject&) = delete;
    tResourceObject& operator=(const tResourceObject&) = delete;

    // Called when the use count reaches 0, outside the kernel lock. Empty here.
    virtual void Destroy() {}
};

// The deleter of resource objects: the virtual destructor, then the memory.
inline void DeleteResourceObject(void* p) { DeleteObject<tResourceObject>(p); }

// Counted arrays of resource objects are made and destroyed through kernel/array.h
// (NewCountedArray / DeleteObject) like any other firmware object.

// Constant stubs of the system information window.
inline u32 ReturnZero() { return 0; }
inline u32 SystemInfoPeakStub() { return 0; }
