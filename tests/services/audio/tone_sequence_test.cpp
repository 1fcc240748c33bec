// Tone sequences: the alarms' built-in lists, the stream form written and read back, and
// what a damaged stream or an exhausted heap leaves in a list.
#include "kernel/heap.h"
#include "lib/settings/packed_options.h"
#include "services/audio/tone_sequence.h"
#include "services/audio/tone_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<u16>;

// A readable form of a list: "n683/256 [ s683-256/1024 ]ffff e1,2,3,4,5".
std::string Describe(const tAudioSequence& sequence) {
    std::string text;
    for (const tAudioObject* node = sequence.First(); node; node = node->Next()) {
        // The separator goes in front of every entry but the first, so an empty list gives an
        // empty string.
        if (!text.empty()) text += ' ';
        switch (node->Type()) {
        case kAudioNote: {
            auto& n = static_cast<const tAudioNote&>(*node);
            text += "n" + std::to_string(n.frequency) + "/" + std::to_string(n.duration);
            break;
        }
        case kAudioRepeatStart: text += "["; break;
        case kAudioRepeatEnd: {
            u16 count = static_cast<const tAudioRepeatEnd&>(*node).count;
            // A count of 0xFFFF is shown as "]ffff" and any other in decimal, so {2, 3} in a
            // stream reads as "]3".
            text += count == kRepeatForever ? std::string("]ffff") : "]" + std::to_string(count);
            break;
        }
        case kAudioEnvelope: {
            auto& e = static_cast<const tAudioEnvelope&>(*node);
            text += "e";
            for (int i = 0; i < tAudioEnvelope::kValues; ++i)
                text += (i ? "," : "") + std::to_string(e.values[i]);
            break;
        }
        case kAudioSweep: {
            auto& s = static_cast<const tAudioSweep&>(*node);
            text += "s" + std::to_string(s.startFrequency) + "-" + std::to_string(s.endFrequency) +
                    "/" + std::to_string(s.duration);
            break;
        }
        // A node of an unexpected type still leaves a mark in the text, so the comparison fails
        // instead of passing over it.
        default: text += "?"; break;
        }
    }
    return text;
}

// The list walked backwards gives the same nodes: the previous links are right.
void ExpectLinked(const tAudioSequence& sequence) {
    // The vectors hold node addresses, so equality means the very same nodes, not just equal
    // notes. The backward walk inserts at the front to end up in forward order. For an empty list
    // both stay empty and Count() must be 0.
    std::vector<const tAudioObject*> forward;
    for (const tAudioObject* n = sequence.First(); n; n = n->Next()) forward.push_back(n);
    std::vector<const tAudioObject*> backward;
    for (const tAudioObject* n = sequence.Last(); n; n = n->Previous()) backward.insert(backward.begin(), n);
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(static_cast<size_t>(sequence.Count()), forward.size());
}

// Builds a stream of 16-bit words and reads one list from it. A non-negative extraByte adds a
// single byte, which makes the length odd: {0, 440, 20} and 0x01 are 7 bytes. bytesLeft gets what
// the reader did not consume, which tells a clean stop from one in the middle of a word.
tAudioSequenceRef ReadWords(const Words& words, i32 extraByte = -1, i32* bytesLeft = nullptr) {
    tPackedOptions stream;
    for (u16 w : words) stream << w;
    if (extraByte >= 0) stream << static_cast<u8>(extraByte);
    tAudioSequenceRef sequence = ReadToneSequence(stream);
    if (bytesLeft) *bytesLeft = stream.ContentLength() - stream.ReadPosition();
    return sequence;
}

// Turns the written bytes back into words, low byte first, so the bytes 5, 0 become the word 5.
Words WriteWords(const tAudioSequence& sequence) {
    tPackedOptions stream;
    WriteToneSequence(stream, sequence);
    Words words;
    // The bound i + 1 keeps the loop from reading past a lone last byte; the check for an even
    // length below reports such a byte.
    for (i32 i = 0; i + 1 < stream.ContentLength(); i += 2)
        words.push_back(static_cast<u16>(stream.Content()[i] | stream.Content()[i + 1] << 8));
    EXPECT_EQ(stream.ContentLength() % 2, 0);
    return words;
}

TEST(ToneSequence, BuiltInListsOfTheShortAlarms) {
    struct Case {
        i32 alarm, style;
        const char* expected;
    };
    // Styles 0 and 1 of an alarm can be compared here: alarm 0 alternates two notes, 683 and 256,
    // while its style 1 is one sweep from 683 to 256. Frequency 0 is a pause, and alarm 12 is a
    // single pause of no length, not an empty list.
    const Case cases[] = {
        {0, 0, "[ n683/256 n256/256 ]ffff"},
        {0, 1, "[ s683-256/1024 ]ffff"},
        {1, 1, "[ s256-1534/512 ]ffff"},
        {2, 1, "[ s512-645/256 s512-767/256 ]ffff"},
        {3, 0, "n2048/100 n1933/100 n2048/100 n1825/100 n2048/100 n1722/100 n1534/100"},
        {3, 2, "n2048/100 n1933/100 n2048/100 n1825/100 n2048/100 n1722/100 n1534/100"},
        {6, 1, "s256-242/100 s242-256/100 s256-228/100 s228-256/100 s256-215/100 s215-192/100"},
        {7, 0, "[ n1024/150 n967/150 ]ffff"},
        {8, 1, "[ s1024-967/300 ]ffff"},
        {8, 2, "[ n1024/150 n967/150 ]ffff"},
        {9, 1, "n1024/128 n1024/128"},
        {10, 2, "s512-1534/128 n0/128 n2048/128"},
        {11, 0, "s2048-1534/128 n0/128 n512/128"},
        {12, 0, "n0/0"},
        {12, 2, "n0/0"},
        {18, 2, "n1024/128 n1024/128"},
    };
    for (const Case& c : cases) {
        tAudioSequenceRef s = BuildAlarmToneSequence(c.alarm, c.style);
        ASSERT_TRUE(s);
        EXPECT_EQ(Describe(*s), c.expected) << "alarm " << c.alarm << " style " << c.style;
        ExpectLinked(*s);
    }
}

TEST(ToneSequence, OutOfRangeAlarmsAndStylesPlayTheirZero) {
    struct Case {
        i32 alarm, style, asAlarm, asStyle;
    };
    // Alarm and style are replaced separately. A style outside 0 to 2 becomes 0 and the alarm
    // stays, as in 4/3 to 4/0; an alarm outside 0 to 18 becomes 0 and a good style stays, as in
    // 19/1 to 0/1. With 1000/-5 both fall back.
    const Case cases[] = {
        {4, 3, 4, 0}, {4, -1, 4, 0}, {1, 3, 1, 0}, {2, 0x7FFFFFFF, 2, 0},
        {19, 1, 0, 1}, {-1, 2, 0, 2}, {1000, -5, 0, 0},
    };
    for (const Case& c : cases) {
        tAudioSequenceRef got = BuildAlarmToneSequence(c.alarm, c.style);
        tAudioSequenceRef want = BuildAlarmToneSequence(c.asAlarm, c.asStyle);
        EXPECT_EQ(Describe(*got), Describe(*want)) << c.alarm << "/" << c.style;
    }
}

// The fish alarms: each next alarm halves the frequencies, style 1 sweeps between the
// notes of style 0.
TEST(ToneSequence, FishAlarmsHalveAndSweepTheSameFigure) {
    for (i32 alarm = 3; alarm <= 6; ++alarm) {
        tAudioSequenceRef notes = BuildAlarmToneSequence(alarm, 0);
        tAudioSequenceRef sweeps = BuildAlarmToneSequence(alarm, 1);
        ASSERT_EQ(notes->Count(), 7);
        ASSERT_EQ(sweeps->Count(), 6);
        // The seven note frequencies are the corner points of the six sweeps: sweep i must run
        // from f[i] to f[i + 1], so each sweep begins where the last one ended.
        std::vector<u16> f;
        for (const tAudioObject* n = notes->First(); n; n = n->Next())
            f.push_back(static_cast<const tAudioNote*>(n)->frequency);
        int i = 0;
        for (const tAudioObject* n = sweeps->First(); n; n = n->Next(), ++i) {
            ASSERT_EQ(n->Type(), kAudioSweep);
            auto* s = static_cast<const tAudioSweep*>(n);
            EXPECT_EQ(s->startFrequency, f[size_t(i)]) << alarm;
            EXPECT_EQ(s->endFrequency, f[size_t(i + 1)]) << alarm;
            EXPECT_EQ(s->duration, 100);
        }
        // Alarm 3 is the highest of the figure and has nothing above it to be compared with.
        if (alarm == 3) continue;
        tAudioSequenceRef higher = BuildAlarmToneSequence(alarm - 1, 0);
        const tAudioObject* h = higher->First();
        for (u16 freq : f) {
            // An odd frequency has no whole half, so a difference of 1 is allowed: for 1933 above,
            // both 966 and 967 pass, as their doubles are 1932 and 1934.
            const int twice = 2 * freq, above = static_cast<const tAudioNote*>(h)->frequency;
            EXPECT_LE(std::abs(twice - above), 1) << "alarm " << alarm;
            h = h->Next();
        }
    }
}

// The style-2 melodies of alarms 0-2: a forever bracket around N notes.
TEST(ToneSequence, StyleTwoMelodiesKeepTheirShape) {
    struct Case {
        i32 alarm;
        int notes;
        // The frequency limits are bounds that leave pauses out, while the durations are the exact
        // shortest and longest, pauses included. With 1 and 0xFFFF the frequency is practically
        // unchecked.
        u16 minHz, maxHz, minMs, maxMs;
        bool pauses;
    };
    const Case cases[] = {
        {0, 59, 287, 767, 128, 4352, true},
        {1, 78, 1, 0xFFFF, 128, 128, false},
        {2, 65, 1, 0xFFFF, 128, 512, true},
    };
    for (const Case& c : cases) {
        tAudioSequenceRef s = BuildAlarmToneSequence(c.alarm, 2);
        // The two extra nodes are the brackets. This check stops the test on a wrong count before
        // First() and Last() are dereferenced.
        ASSERT_EQ(s->Count(), c.notes + 2) << c.alarm;
        EXPECT_EQ(s->First()->Type(), kAudioRepeatStart);
        ASSERT_EQ(s->Last()->Type(), kAudioRepeatEnd);
        EXPECT_EQ(static_cast<const tAudioRepeatEnd*>(s->Last())->count, kRepeatForever);
        int pauses = 0;
        // The minimums start at the largest u16 and the maximums at 0, so the first note replaces
        // them.
        u16 lo = 0xFFFF, hi = 0, shortest = 0xFFFF, longest = 0;
        for (const tAudioObject* n = s->First()->Next(); n != s->Last(); n = n->Next()) {
            ASSERT_EQ(n->Type(), kAudioNote);
            auto* note = static_cast<const tAudioNote*>(n);
            // A pause is only counted. If its 0 went into lo, the lower frequency bound would fail
            // for any melody with pauses.
            if (note->frequency == 0) {
                ++pauses;
            } else {
                lo = std::min(lo, note->frequency);
                hi = std::max(hi, note->frequency);
            }
            shortest = std::min(shortest, note->duration);
            longest = std::max(longest, note->duration);
        }
        EXPECT_GE(lo, c.minHz) << c.alarm;
        EXPECT_LE(hi, c.maxHz) << c.alarm;
        EXPECT_EQ(shortest, c.minMs) << c.alarm;
        EXPECT_EQ(longest, c.maxMs) << c.alarm;
        EXPECT_EQ(pauses > 0, c.pauses) << c.alarm;
        // For alarm 0 the extremes are known exactly, so the range checks above are tightened to
        // equality.
        if (c.alarm == 0) {
            EXPECT_EQ(lo, 287);
            EXPECT_EQ(hi, 767);
        }
    }
}

TEST(ToneSequence, EveryBuiltInListRoundTripsThroughTheStream) {
    for (i32 alarm = 0; alarm < kToneAlarmCount; ++alarm) {
        for (i32 style = 0; style < kToneStyleCount; ++style) {
            tAudioSequenceRef built = BuildAlarmToneSequence(alarm, style);
            Words words = WriteWords(*built);
            ASSERT_FALSE(words.empty());
            // The writer must close the list itself; a reader also stops at the end of the data,
            // so a missing end entry would not show in the lists compared below.
            EXPECT_EQ(words.back(), kAudioEnd);
            tAudioSequenceRef back = ReadWords(words);
            EXPECT_TRUE(SameToneSequence(*built, *back)) << alarm << "/" << style;
            // This repeats the comparison through the text form, which does not rely on
            // SameToneSequence and shows the differing entry when it fails.
            EXPECT_EQ(Describe(*built), Describe(*back));
            ExpectLinked(*back);
        }
    }
}

TEST(ToneSequence, StreamForms) {
    struct Case {
        const char* name;
        Words words;
        i32 extraByte; // a lone byte after the words (-1: none)
        const char* expected;
        i32 bytesLeft; // unread after the list
    };
    // A type word is followed by its operands: 0 takes frequency and duration, 1 none, 2 a count,
    // 3 five values, 4 three values, and 5 ends the list. Types 6, 7 and 0xFFFF take no operands,
    // so after 7 the words 0, 1, 2 are read as the note n1/2. An entry whose operands are cut
    // short adds no node: {4, 1, 2} is consumed to the end but leaves only the note before it.
    const Case cases[] = {
        {"empty list", {5}, -1, "", 0},
        {"every type", {0, 440, 20, 1, 3, 1, 2, 3, 4, 5, 4, 100, 200, 300, 2, 2, 5}, -1,
         "n440/20 [ e1,2,3,4,5 s100-200/300 ]2", 0},
        {"for ever and pauses", {1, 0, 0, 10, 2, 0xFFFF, 5}, -1, "[ n0/10 ]ffff", 0},
        {"no end entry", {0, 440, 20, 4, 1, 2, 3}, -1, "n440/20 s1-2/3", 0},
        {"nothing at all", {}, -1, "", 0},
        {"type 7 adds no node", {0, 440, 20, 7, 0, 1, 2, 5}, -1, "n440/20 n1/2", 0},
        {"type 6 and 0xFFFF", {6, 0xFFFF, 2, 9, 5}, -1, "]9", 0},
        {"cut operand", {0, 440, 20, 4, 1, 2}, -1, "n440/20", 0},
        {"cut after the type", {2, 3, 0}, -1, "]3", 0},
        {"half an operand", {0, 440, 20, 0, 7}, 0x12, "n440/20", 1},
        {"half a type", {0, 440, 20}, 0x01, "n440/20", 1},
        {"stops at the end entry", {0, 1, 2, 5, 0, 3, 4, 5}, -1, "n1/2", 8},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a count that was never filled in cannot pass.
        i32 left = -1;
        tAudioSequenceRef s = ReadWords(c.words, c.extraByte, &left);
        ASSERT_TRUE(s) << c.name;
        EXPECT_EQ(Describe(*s), c.expected) << c.name;
        EXPECT_EQ(left, c.bytesLeft) << c.name;
        ExpectLinked(*s);
        // What was read writes back as the complete stream of its nodes.
        tAudioSequenceRef again = ReadWords(WriteWords(*s));
        EXPECT_TRUE(SameToneSequence(*s, *again)) << c.name;
    }
}

TEST(ToneSequence, EmptyListWritesOnlyTheEndEntry) {
    tAudioSequenceRef empty = NewAudioSequence();
    tPackedOptions stream;
    WriteToneSequence(stream, *empty);
    ASSERT_EQ(stream.ContentLength(), 2);
    EXPECT_EQ(stream.Content()[0], 5);
    EXPECT_EQ(stream.Content()[1], 0);
    EXPECT_EQ(ReadToneSequence(stream)->Count(), 0);
}

TEST(ToneSequence, ListsAndTheirNodesGoWithTheirLastReference) {
    // The lists live in an inner scope, so that their references are gone before the heap is
    // measured again.
    const u32 before = HeapBytesInUse();
    {
        tAudioSequenceRef a = BuildAlarmToneSequence(0, 2);
        tAudioSequenceRef b = a;
        a.Reset();
        // The list outlives the reference it was built with, as b still holds it: 59 notes and two
        // brackets.
        EXPECT_EQ(b->Count(), 61);
        tAudioSequenceRef c = ReadWords(WriteWords(*b));
        // The count must rise while the lists live; otherwise the equality at the end would prove
        // nothing.
        EXPECT_GT(HeapBytesInUse(), before);
    }
    EXPECT_EQ(HeapBytesInUse(), before);
}

// Takes every block of the heap arena it can get (largest first), keeping them until
// Release; the arena then has no room for the smallest block.
class tHeapFiller {
public:
    // Each size is asked for until it is refused, then halved down to one byte, where 1 / 2 = 0
    // ends the loop. A second call adds to the blocks already held and so takes whatever was freed
    // in between.
    void Fill() {
        for (size_t size = kHeapArenaBytes; size >= 1; size /= 2)
            while (void* p = MemAlloc(size)) blocks_.push_back(p);
    }
    // Clearing the list lets the destructor run after a Release without freeing a block twice.
    void Release() {
        for (void* p : blocks_) MemFree(p);
        blocks_.clear();
    }
    ~tHeapFiller() { Release(); }

private:
    std::vector<void*> blocks_;
};

TEST(ToneSequence, AnExhaustedHeapLeavesNodesOut) {
    {
        // A first filling makes the block cache give up what it may hold.
        tHeapFiller settle;
        settle.Fill();
    }
    const u32 before = HeapBytesInUse();
    {
        tPackedOptions stream;
        for (u16 w : Words{0, 440, 20, 1, 2, 3, 4, 1, 2, 3, 5}) stream << w;
        // Room for the list header only: the nodes cannot be made.
        tAudioSequenceRef reserve = NewAudioSequence();
        // Declared inside the scope, so its destructor gives the arena back even when an ASSERT
        // leaves the test early.
        tHeapFiller filler;
        filler.Fill();
        // Freeing this header after the filling opens a gap of just its size, which the next list
        // header can take.
        reserve.Reset();
        tAudioSequenceRef built = BuildAlarmToneSequence(1, 0);
        ASSERT_TRUE(built);
        EXPECT_EQ(built->Count(), 0);
        EXPECT_EQ(built->First(), nullptr);
        // Gives the gap back for the reader's turn below.
        built.Reset();

        reserve = NewAudioSequence(); // the header's room again
        ASSERT_TRUE(reserve);
        reserve.Reset();
        tAudioSequenceRef read = ReadToneSequence(stream);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Count(), 0);
        // A node that cannot be made must not stop the parsing. If the failed note left its
        // operands unread, 440 would be taken for a type and the rest would be read out of step.
        EXPECT_EQ(stream.ReadPosition(), stream.ContentLength()); // operands still read
        read.Reset();

        // No room even for the header.
        filler.Fill();
        EXPECT_FALSE(BuildAlarmToneSequence(0, 0));
        // The read above left the position at the end; from there the reader would have no entries
        // to go through.
        stream.Rewind();
        EXPECT_FALSE(ReadToneSequence(stream));
    }
    // Both checks come after the scope has closed, when the lists, the filler and the stream are
    // destroyed; earlier the filler's own blocks would still count as in use.
    EXPECT_EQ(HeapCheck(), nullptr);
    EXPECT_EQ(HeapBytesInUse(), before);
}

} // namespace
