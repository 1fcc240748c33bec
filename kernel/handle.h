// tHandle: a counted handle {object, shared use count}.
//
// Copies of a handle share one heap block holding a 16-bit use count; each copy in use
// counts one. When the count reaches 0 (the last copy released or reassigned) the
// object's Destroy runs, once, after the kernel lock was left. The object reference
// itself is an ordinary counted reference, so the memory goes at its last reference.
#pragma once

#include "kernel/resource_object.h"
#include "kernel/types.h"

class tHandle {
public:
    tHandle() = default;                    // no object, no use count
    tHandle(const tHandle& other);          // shares the other's object and count, one use more
    tHandle& operator=(const tHandle& other) {
        Assign(other);
        return *this;
    }
    ~tHandle() { Release(); }

    // No object, and a fresh use count holding 1. False when the heap is exhausted (the
    // handle then has no use count).
    bool Make();
    // Nothing when both share one use count; else this side's use is dropped (Destroy at
    // 0), then the other's count and object are taken and one use is added.
    void Assign(const tHandle& other);
    // Drops this copy's use (Destroy at 0), then the references to count and object.
    void Release();
    // One use more or less without touching the references (DropUse destroys at 0).
    void AddUse();
    void DropUse();

    // True when this handle's object is not null and equals the other's.
    bool operator==(const tHandle& other) const { return object_ && object_ == other.object_; }
    bool operator!=(const tHandle& other) const { return !object_ || object_ != other.object_; }

    tResourceObject* Object() const { return object_; }
    // The shared use count, 0 without a count block.
    u16 Uses() const;

protected:
    friend class tResourceHandle;
    // Counted assignment of the two references.
    void SetObject(tResourceObject* object);
    void SetUseCount(u16* useCount);

private:
    tResourceObject* object_ = nullptr;
    u16* useCount_ = nullptr;
};

// The handle of resource objects.
class tResourceHandle : public tHandle {
public:
    // Gives the handle to `object` with a fresh use count of 1 (a use the handle held
    // before is dropped first). 0, or 1 when the heap is exhausted (no handle given).
    static i32 Attach(tResourceObject* object, tHandle& handle);
    // The target's object reference := the source's; the use counts are not touched.
    static i32 Assign(tHandle& target, const tHandle& source);
};

// A list of handle numbers as streamed: first value, count, second value, then count
// 16-bit values (all little-endian 16-bit through the stream's typed operators).
struct tHandleListRecord {
    u16 first = 0;
    i16 count = 0;
    u16 second = 0;
    tArray<u16> values;
};

template <class Stream>
Stream& WriteHandleList(Stream& s, const tHandleListRecord& r) {
    s << r.first << r.count << r.second;
    for (i16 i = 0; i < r.count; ++i) s << (r.values.IsNull() ? u16(0) : *r.values.At(u32(i)));
    return s;
}

// A count below 1 leaves the array empty (its storage released).
template <class Stream>
Stream& ReadHandleList(Stream& s, tHandleListRecord& r) {
    s >> r.first >> r.count >> r.second;
    if (r.count < 1 || !r.values.Allocate(u32(r.count))) {
        r.values.Reset();
        return s;
    }
    for (i16 i = 0; i < r.count; ++i) {
        u16 v = 0;
        s >> v;
        *r.values.At(u32(i)) = v;
    }
    return s;
}
