/*
 * Converts tone data between three forms: built-in record arrays, linked lists of audio nodes, and
 * a stream of u16 values. The stream stores no lengths, so writer and reader must agree on the
 * type numbers and on the number and order of the operands. The comparison walks two lists in step
 * under the same operand rules. A new node type therefore has to be added to the builder, the
 * writer, the reader and the comparison together.
 */
#include "services/audio/tone_sequence.h"

#include "services/audio/tone_table.h"

namespace {

// Null when the heap is exhausted, or for a type that makes no node.
tAudioObject* NodeOfRecord(const tToneRecord& record) {
    switch (record.type) {
    case kAudioNote: return new tAudioNote(record.frequency, record.duration);
    case kAudioRepeatStart: return new tAudioRepeatStart;
    case kAudioRepeatEnd: return new tAudioRepeatEnd(record.repeatCount);
    case kAudioSweep:
        return new tAudioSweep(record.frequency, record.endFrequency, record.duration);
    default: return nullptr;
    }
}

// One u16 operand; false (nothing read) when the stream has fewer than two bytes left.
bool ReadU16(tSerialize& in, u16& value) {
    u8 bytes[2];
    if (!in.ReadExact(bytes, 2)) return false;
    // The low byte comes first: bytes 0x00 0x04 give 0 | 4 << 8 = 1024. Assembling by shifts keeps
    // the result independent of the machine's byte order.
    value = static_cast<u16>(bytes[0] | bytes[1] << 8);
    return true;
}

// N is deduced from the caller's array, so the array's declaration fixes how much is consumed: u16
// v[3] takes six bytes. On a short stream the remaining values stay unset, so the caller must not
// use them after false.
template <int N>
bool ReadOperands(tSerialize& in, u16 (&values)[N]) {
    for (u16& v : values)
        if (!ReadU16(in, v)) return false;
    return true;
}

} // namespace

tAudioSequenceRef BuildAlarmToneSequence(i32 alarm, i32 style) {
    tAudioSequenceRef sequence = NewAudioSequence();
    if (!sequence) return sequence;
    for (const tToneRecord* r = BuiltInToneRecords(alarm, style); r->type != kAudioEnd; ++r) {
        // Tested before NodeOfRecord, which has no envelope case and would return null.
        if (r->type == kAudioEnvelope) continue;
        sequence->Append(NodeOfRecord(*r));
    }
    return sequence;
}

void WriteToneSequence(tSerialize& out, const tAudioSequence& sequence) {
    for (const tAudioObject* node = sequence.First(); node; node = node->Next()) {
        // The type goes first because the reader picks the operand count from it.
        out << static_cast<u16>(node->Type());
        switch (node->Type()) {
        case kAudioNote: {
            auto& note = static_cast<const tAudioNote&>(*node);
            out << note.frequency << note.duration;
            break;
        }
        case kAudioRepeatEnd: out << static_cast<const tAudioRepeatEnd&>(*node).count; break;
        case kAudioEnvelope:
            for (u16 v : static_cast<const tAudioEnvelope&>(*node).values) out << v;
            break;
        case kAudioSweep: {
            auto& sweep = static_cast<const tAudioSweep&>(*node);
            out << sweep.startFrequency << sweep.endFrequency << sweep.duration;
            break;
        }
        // A repeat start has no operands, so its type alone is the whole entry.
        default: break;
        }
    }
    // Lets the reader stop here without consuming whatever follows in the same stream.
    out << static_cast<u16>(kAudioEnd);
}

tAudioSequenceRef ReadToneSequence(tSerialize& in) {
    tAudioSequenceRef sequence = NewAudioSequence();
    if (!sequence) return sequence;
    for (;;) {
        u16 type = 0;
        // A single leftover byte counts as a failed read, so it ends the list just as the end
        // entry does.
        if (!ReadU16(in, type) || type == kAudioEnd) break;
        tAudioObject* node = nullptr;
        // Stays true for types without operands, so that only a truncated entry ends the reading.
        bool complete = true;
        switch (type) {
        case kAudioNote: {
            u16 v[2];
            // The node is created only once both operands have arrived, so a cut-off entry leaves
            // nothing to free.
            if ((complete = ReadOperands(in, v))) node = new tAudioNote(v[0], v[1]);
            break;
        }
        case kAudioRepeatStart: node = new tAudioRepeatStart; break;
        case kAudioRepeatEnd: {
            u16 v[1];
            if ((complete = ReadOperands(in, v))) node = new tAudioRepeatEnd(v[0]);
            break;
        }
        case kAudioEnvelope: {
            u16 v[tAudioEnvelope::kValues];
            if ((complete = ReadOperands(in, v))) node = new tAudioEnvelope(v);
            break;
        }
        case kAudioSweep: {
            u16 v[3];
            if ((complete = ReadOperands(in, v))) node = new tAudioSweep(v[0], v[1], v[2]);
            break;
        }
        default: break; // a type above 5: no node
        }
        // Leaves the for loop, which the breaks inside the switch cannot do. Nodes appended so far
        // are kept.
        if (!complete) break;
        sequence->Append(node);
    }
    return sequence;
}

// Compares stored operands, not the resulting sound: a list with an envelope differs from the same
// list without it, although playback skips envelopes.
bool SameToneSequence(const tAudioSequence& a, const tAudioSequence& b) {
    if (a.Count() != b.Count()) return false;
    const tAudioObject* x = a.First();
    const tAudioObject* y = b.First();
    for (; x && y; x = x->Next(), y = y->Next()) {
        // Must come before the casts below, which treat both nodes as the type of x.
        if (x->Type() != y->Type()) return false;
        switch (x->Type()) {
        case kAudioNote: {
            auto& p = static_cast<const tAudioNote&>(*x);
            auto& q = static_cast<const tAudioNote&>(*y);
            if (p.frequency != q.frequency || p.duration != q.duration) return false;
            break;
        }
        case kAudioRepeatEnd:
            if (static_cast<const tAudioRepeatEnd&>(*x).count !=
                static_cast<const tAudioRepeatEnd&>(*y).count)
                return false;
            break;
        case kAudioEnvelope: {
            auto& p = static_cast<const tAudioEnvelope&>(*x);
            auto& q = static_cast<const tAudioEnvelope&>(*y);
            for (int i = 0; i < tAudioEnvelope::kValues; ++i)
                if (p.values[i] != q.values[i]) return false;
            break;
        }
        case kAudioSweep: {
            auto& p = static_cast<const tAudioSweep&>(*x);
            auto& q = static_cast<const tAudioSweep&>(*y);
            if (p.startFrequency != q.startFrequency || p.endFrequency != q.endFrequency ||
                p.duration != q.duration)
                return false;
            break;
        }
        default: break;
        }
    }
    return x == nullptr && y == nullptr;
}
