// Tone sequences at run time: a counted list of audio nodes.
//
// Every node is a tAudioObject whose type word tells its class (the same numbers as the
// built-in records and the stream form): 0 note, 1 repeat start, 2 repeat end,
// 3 envelope, 4 sweep. Nodes link to their neighbours through counted references
// (tRefNode), and the list header holds the first and the last node, so a node lives as
// long as its list or anyone else holding it. Frequencies are in Hz and durations in ms;
// a note of frequency 0 is a pause.
#pragma once

#include "kernel/array.h"
#include "kernel/counted_ref.h"
#include "kernel/ref_list.h"
#include "kernel/types.h"

enum : u32 {
    kAudioNote = 0,
    kAudioRepeatStart = 1,
    kAudioRepeatEnd = 2,
    kAudioEnvelope = 3,
    kAudioSweep = 4,
    kAudioEnd = 5, // only in the table and stream forms: no node has it
};

// A repeat end with this count repeats its bracket for ever.
inline constexpr u16 kRepeatForever = 0xFFFF;

class tAudioObject : public tRefNode {
public:
    ~tAudioObject() override = default;

    u32 Type() const { return type_; }
    const tAudioObject* Next() const { return static_cast<const tAudioObject*>(NextNode()); }
    const tAudioObject* Previous() const {
        return static_cast<const tAudioObject*>(PreviousNode());
    }

protected:
    explicit tAudioObject(u32 type) : type_(type) {}

private:
    u32 type_;
};

class tAudioNote : public tAudioObject {
public:
    tAudioNote(u16 frequency, u16 duration)
        : tAudioObject(kAudioNote), frequency(frequency), duration(duration) {}
    u16 frequency;
    u16 duration;
};

class tAudioRepeatStart : public tAudioObject {
public:
    tAudioRepeatStart() : tAudioObject(kAudioRepeatStart) {}
};

class tAudioRepeatEnd : public tAudioObject {
public:
    explicit tAudioRepeatEnd(u16 count) : tAudioObject(kAudioRepeatEnd), count(count) {}
    u16 count; // kRepeatForever: for ever
};

class tAudioEnvelope : public tAudioObject {
public:
    static constexpr int kValues = 5;
    explicit tAudioEnvelope(const u16 (&v)[kValues]) : tAudioObject(kAudioEnvelope) {
        for (int i = 0; i < kValues; ++i) values[i] = v[i];
    }
    u16 values[kValues];
};

class tAudioSweep : public tAudioObject {
public:
    tAudioSweep(u16 startFrequency, u16 endFrequency, u16 duration)
        : tAudioObject(kAudioSweep), startFrequency(startFrequency),
          endFrequency(endFrequency), duration(duration) {}
    u16 startFrequency;
    u16 endFrequency;
    u16 duration;
};

// The list header: {i16 count, first node, last node}, all counted.
class tAudioSequence : public tHeapObject {
public:
    static constexpr i16 kMaxNodes = 0x7FFF;

    tAudioSequence() = default;
    ~tAudioSequence() = default;
    tAudioSequence(const tAudioSequence&) = delete;
    tAudioSequence& operator=(const tAudioSequence&) = delete;

    // Links a node (in no list) after the last one; the list takes its reference. A null
    // node, or a node past kMaxNodes (which is then freed), is left out: false.
    bool Append(tAudioObject* node);

    i16 Count() const { return static_cast<i16>(nodes_.Count()); }
    const tAudioObject* First() const { return static_cast<const tAudioObject*>(nodes_.First()); }
    const tAudioObject* Last() const { return static_cast<const tAudioObject*>(nodes_.Last()); }

private:
    tRefList nodes_;
};

using tAudioSequenceRef = tCountedRef<tAudioSequence, DeleteObject<tAudioSequence>>;

// A fresh empty list held by the returned reference (null when the heap is exhausted).
tAudioSequenceRef NewAudioSequence();
