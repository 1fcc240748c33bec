/*
 * Checks the binary stream format and the buffers behind it. Values are written to a
 * tPackedOptions and compared as bytes, or read back from the same object, from a fixed buffer
 * that can't be refilled, or from a source that hands out a few bytes at a time. The central rule
 * is that a typed read either gets its whole value or leaves the target as it was; tByteBuffer
 * differs and ends up empty. Further tests cover growth, the restart after an overflow and the
 * return of heap memory.
 */
#include "lib/serialize/byte_buffer.h"
#include "lib/settings/packed_options.h"
#include "lib/serialize/serialize.h"
#include "lib/text/string.h"

#include "kernel/heap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace stream_test {

namespace {

// A stream over a growing host vector whose refill hands out the prepared bytes in
// chunks of 1 to 7 bytes (unread bytes are kept).
class tChunkedStream : public tSerialize {
public:
    explicit tChunkedStream(std::vector<u8> source) : source_(std::move(source)) {}
    int refills = 0;

protected:
    // Builds a new window from the unread tail plus the next chunk, which relies on Attach
    // starting reads again at the front. A false return means the source is used up; endOut, which
    // may be null, is then set to 1.
    bool Refill(u8* endOut) override {
        ++refills;
        if (served_ >= source_.size()) {
            if (endOut) *endOut = 1;
            return false;
        }
        // refills is already counted up, so the sizes run 2, 3, 4, 5, 6, 7, 1 and repeat. None
        // reaches 8, so an f64 read from an empty window needs several refills.
        size_t chunk = 1 + (refills % 7);
        if (chunk > source_.size() - served_) chunk = source_.size() - served_;
        // Keep the unread tail, drop what was read.
        std::vector<u8> next(window_.begin() + ReadPosition(), window_.begin() + Size());
        next.insert(next.end(), source_.begin() + static_cast<long>(served_),
                    source_.begin() + static_cast<long>(served_ + chunk));
        served_ += chunk;
        // The stream still points into the old window until Attach on the next line, so nothing
        // may read in between.
        window_ = std::move(next);
        Attach(window_.data(), static_cast<i32>(window_.size()));
        return true;
    }
    bool Flush() override { return false; }

private:
    std::vector<u8> source_;
    std::vector<u8> window_;
    size_t served_ = 0;
};

// A stream over a fixed host buffer that never refills or flushes.
class tFixedStream : public tSerialize {
public:
    explicit tFixedStream(std::vector<u8> bytes) : bytes_(std::move(bytes)) {
        Attach(bytes_.data(), static_cast<i32>(bytes_.size()));
        SetWritePosition(static_cast<i32>(bytes_.size()));
    }

protected:
    bool Refill(u8*) override { return false; }
    bool Flush() override { return false; }

private:
    std::vector<u8> bytes_;
};

std::vector<u8> Content(const tPackedOptions& p) {
    return std::vector<u8>(p.Content(), p.Content() + p.ContentLength());
}

struct tWriterCase {
    const char* name;
    std::function<void(tSerialize&)> write;
    std::vector<u8> bytes;
};

TEST(StreamWriters, ProduceExactLittleEndianBytes) {
    // Strings are prefixed with their UTF-8 byte count, so "h" and U+00E9 give 3, not 2. U+007F is
    // written as the two bytes C1 BF instead of the single 7F. A long double is narrowed to an
    // 8-byte f64, and an f64 after an i32 follows without padding: 4 + 8 = 12 bytes.
    const std::vector<tWriterCase> cases = {
        {"i8", [](tSerialize& s) { s << i8(-2); }, {0xFE}},
        {"u8", [](tSerialize& s) { s << u8(0xA5); }, {0xA5}},
        {"bool true", [](tSerialize& s) { s << true; }, {0x01}},
        {"bool false", [](tSerialize& s) { s << false; }, {0x00}},
        {"i16", [](tSerialize& s) { s << i16(-2); }, {0xFE, 0xFF}},
        {"u16", [](tSerialize& s) { s << u16(0x1234); }, {0x34, 0x12}},
        {"i32", [](tSerialize& s) { s << i32(-123456789); }, {0xEB, 0x32, 0xA4, 0xF8}},
        {"u32", [](tSerialize& s) { s << u32(0xDEADBEEF); }, {0xEF, 0xBE, 0xAD, 0xDE}},
        {"f32", [](tSerialize& s) { s << f32(1.5f); }, {0x00, 0x00, 0xC0, 0x3F}},
        {"f64", [](tSerialize& s) { s << f64(-2.0); }, {0, 0, 0, 0, 0, 0, 0x00, 0xC0}},
        {"long double as double", [](tSerialize& s) { s << static_cast<long double>(0.5); },
         {0, 0, 0, 0, 0, 0, 0xE0, 0x3F}},
        {"enum16", [](tSerialize& s) { WriteEnum16(s, 0x12345678); }, {0x78, 0x56}},
        {"word pair", [](tSerialize& s) { WriteWordPair(s, {0x0102, 0x0304}); }, {0x02, 0x01, 0x04, 0x03}},
        {"long pair", [](tSerialize& s) { WriteLongPair(s, tLongPair{-1, 2}); }, {0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0}},
        {"u32 pair", [](tSerialize& s) { WriteU32Pair(s, {1, 0x80000000u}); }, {1, 0, 0, 0, 0, 0, 0, 0x80}},
        {"empty byte buffer", [](tSerialize& s) { s << tByteBuffer(); }, {0, 0, 0, 0}},
        {"byte buffer", [](tSerialize& s) { s << tByteBuffer("ab", 2); }, {2, 0, 0, 0, 'a', 'b'}},
        {"string", [](tSerialize& s) { s << tString("h\xC3\xA9"); }, {3, 0, 0, 0, 'h', 0xC3, 0xA9}},
        {"empty string", [](tSerialize& s) { s << tString(); }, {0, 0, 0, 0}},
        {"U+007F string", [](tSerialize& s) { s << tString(u16(0x7F)); }, {2, 0, 0, 0, 0xC1, 0xBF}},
        {"i32 then f64 (12 bytes)", [](tSerialize& s) { s << i32(1) << f64(1.0); },
         {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
    };
    for (const auto& c : cases) {
        tPackedOptions p;
        c.write(p);
        EXPECT_EQ(Content(p), c.bytes) << c.name;
        EXPECT_FALSE(p.Overflowed()) << c.name;
    }
}

TEST(StreamReaders, RoundTripEveryType) {
    tPackedOptions p;
    // Several values would show a reader of the wrong width or sign: 65000 turns negative as an
    // i16, and -1e300 doesn't fit an f32.
    p << i8(-5) << u8(200) << true << i16(-30000) << u16(65000) << i32(-7) << u32(4000000000u)
      << f32(3.25f) << f64(-1e300) << static_cast<long double>(2.5);
    WriteEnum16(p, -3);
    i8 a = 0;
    u8 b = 0;
    bool c = false;
    i16 d = 0;
    u16 e = 0;
    i32 f = 0;
    u32 g = 0;
    f32 h = 0;
    f64 i = 0;
    long double j = 0;
    i32 k = 0;
    p >> a >> b >> c >> d >> e >> f >> g >> h >> i >> j;
    ReadEnum16(p, k);
    EXPECT_EQ(a, -5);
    EXPECT_EQ(b, 200);
    EXPECT_TRUE(c);
    EXPECT_EQ(d, -30000);
    EXPECT_EQ(e, 65000);
    EXPECT_EQ(f, -7);
    EXPECT_EQ(g, 4000000000u);
    EXPECT_EQ(h, 3.25f);
    EXPECT_EQ(i, -1e300);
    EXPECT_EQ(j, 2.5L);
    EXPECT_EQ(k, -3); // sign-extended
    EXPECT_FALSE(p.ReadPastEnd());
    EXPECT_FALSE(p.ReadShort());
}

enum class tGroupId : i32 { kNone = -1, kPages = 3 };

TEST(StreamReaders, EnumHelpersUnderBothNames) {
    tPackedOptions p;
    SerializeEnumAsU16(p, tGroupId::kNone);
    SerializeEnumAsU16B(p, tGroupId::kPages);
    // Only the low 16 bits are stored: 0x18000 becomes 0x8000, which reads back as -32768.
    WriteEnum16(p, 0x18000);
    EXPECT_EQ(Content(p), (std::vector<u8>{0xFF, 0xFF, 0x03, 0x00, 0x00, 0x80}));
    tGroupId a = tGroupId::kPages, b = tGroupId::kNone;
    i32 c = 0;
    DeserializeEnumFromU16(p, a);
    DeserializeEnumFromU16B(p, b);
    ReadEnum16(p, c);
    EXPECT_EQ(a, tGroupId::kNone); // sign-extended
    EXPECT_EQ(b, tGroupId::kPages);
    EXPECT_EQ(c, -32768);
    tGroupId kept = tGroupId::kPages;
    DeserializeEnumFromU16(p, kept); // end of data: unchanged
    EXPECT_EQ(kept, tGroupId::kPages);
}

TEST(StreamReaders, BoolIsAnyNonZeroByte) {
    tFixedStream s({0x00, 0x02, 0xFF});
    // Each starts as the opposite of what is expected, so a read that did nothing would fail.
    bool v[3] = {true, false, false};
    s >> v[0] >> v[1] >> v[2];
    EXPECT_FALSE(v[0]);
    EXPECT_TRUE(v[1]);
    EXPECT_TRUE(v[2]);
}

// Every reader, cut at every offset of its encoding, leaves target and position alone.
TEST(StreamReaders, TruncatedReadChangesNothing) {
    struct tReaderCase {
        const char* name;
        std::function<void(tSerialize&)> write;
        std::function<bool(tSerialize&)> readUnchanged; // reads; true when the target stayed
    };
    const std::vector<tReaderCase> cases = {
        {"u8", [](tSerialize& s) { s << u8(1); }, [](tSerialize& s) { u8 v = 77; s >> v; return v == 77; }},
        {"bool", [](tSerialize& s) { s << true; }, [](tSerialize& s) { bool v = false; s >> v; return !v; }},
        {"i16", [](tSerialize& s) { s << i16(1); }, [](tSerialize& s) { i16 v = 77; s >> v; return v == 77; }},
        {"i32", [](tSerialize& s) { s << i32(1); }, [](tSerialize& s) { i32 v = 77; s >> v; return v == 77; }},
        {"f32", [](tSerialize& s) { s << f32(1); }, [](tSerialize& s) { f32 v = 77; s >> v; return v == 77; }},
        {"f64", [](tSerialize& s) { s << f64(1); }, [](tSerialize& s) { f64 v = 77; s >> v; return v == 77; }},
        {"enum16", [](tSerialize& s) { WriteEnum16(s, 1); },
         [](tSerialize& s) { i32 v = 77; ReadEnum16(s, v); return v == 77; }},
        {"string", [](tSerialize& s) { s << tString("abc\xE4\xB8\x80"); },
         [](tSerialize& s) { tString v("keep"); s >> v; return v == tString("keep"); }},
        {"packed options", [](tSerialize& s) { tPackedOptions o; o << i32(9); s << o; },
         [](tSerialize& s) { tPackedOptions v; v << u8(5); s >> v; return v.ContentLength() == 1; }},
    };
    for (const auto& c : cases) {
        tPackedOptions full;
        full << u8(0xAA); // a byte in front, so positions start off zero
        c.write(full);
        std::vector<u8> bytes = Content(full);
        // Starts at 1 to keep the marker byte and stops one short of the full encoding. For the
        // i32 case bytes has 5 entries, so the cuts leave 0 to 3 of the value's 4 bytes.
        for (size_t cut = 1; cut < bytes.size(); ++cut) {
            tFixedStream s(std::vector<u8>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
            u8 first = 0;
            s >> first;
            ASSERT_EQ(first, 0xAA);
            EXPECT_TRUE(c.readUnchanged(s)) << c.name << " cut at " << cut;
            // Position 1 is just behind the marker. For the string and the packed options this
            // means that a length prefix already read is given back when the body is cut short.
            EXPECT_EQ(s.ReadPosition(), 1) << c.name << " cut at " << cut;
            EXPECT_TRUE(s.ReadShort()) << c.name;
        }
    }
}

TEST(StreamReaders, PackedOptionsFlagsReadPastEnd) {
    tPackedOptions p;
    p << u16(7);
    i32 v = 5;
    p >> v;
    EXPECT_EQ(v, 5);
    EXPECT_EQ(p.ReadPosition(), 0);
    EXPECT_TRUE(p.ReadPastEnd());
    // The failed i32 read took nothing, so the two bytes are still there for a u16, even though
    // ReadPastEnd has been set.
    u16 w = 0;
    p >> w;
    EXPECT_EQ(w, 7);
}

TEST(StreamReaders, RefillServingSmallChunksDeliversEveryValue) {
    tPackedOptions src;
    for (i32 i = 0; i < 50; ++i) src << i32(i * 1000003) << f64(i / 7.0) << u8(i) << tString(i32(i), false);
    tChunkedStream s(Content(src));
    for (i32 i = 0; i < 50; ++i) {
        i32 a = -1;
        f64 b = -1;
        u8 c = 0xFF;
        tString d;
        s >> a >> b >> c >> d;
        ASSERT_EQ(a, i * 1000003);
        ASSERT_EQ(b, i / 7.0);
        ASSERT_EQ(c, i);
        ASSERT_EQ(d, tString(i32(i), false));
    }
    i32 past = 99;
    s >> past;
    EXPECT_EQ(past, 99);
    // Each record has at least 17 bytes, so there are 850 or more in total. Seven refills bring 28
    // bytes, which makes over 200 refills; far fewer would mean the small chunks weren't used.
    EXPECT_GT(s.refills, 100);
}

TEST(StreamBlocks, ReadAcrossChunksAndReportsShortCount) {
    std::vector<u8> data(100);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<u8>(i * 3);
    tChunkedStream s(data);
    u8 out[120] = {};
    bool ended = false;
    // Asks for 120 bytes where 100 exist. Unlike the typed readers, Read delivers what there is
    // and returns the count.
    EXPECT_EQ(s.Read(out, 120, &ended), 100);
    EXPECT_TRUE(ended);
    EXPECT_EQ(std::memcmp(out, data.data(), 100), 0);
    EXPECT_TRUE(s.ReadShort());
}

// The sizes are 0, 256 and 4096 bytes, and 4096 is the limit: the byte after it drops the old
// content, sets Overflowed and becomes the first byte of a 256-byte buffer. A caller has to check
// Overflowed, since the stream goes on accepting writes.
TEST(PackedOptions, GrowsTo256Then4096ThenRestartsInSpare) {
    tPackedOptions p;
    EXPECT_EQ(p.Size(), 0);
    p << u8(1);
    EXPECT_EQ(p.Size(), 256);
    for (int i = 1; i < 256; ++i) p << u8(i);
    EXPECT_EQ(p.Size(), 256);
    p << u8(0);
    EXPECT_EQ(p.Size(), 4096);
    EXPECT_EQ(p.WritePosition(), 257);
    EXPECT_EQ(p.Content()[255], 255); // growing kept the content
    for (int i = 257; i < 4096; ++i) p << u8(i);
    EXPECT_FALSE(p.Overflowed());
    p << u8(0x42); // byte 4097
    EXPECT_TRUE(p.Overflowed());
    EXPECT_EQ(p.WritePosition(), 1);
    EXPECT_EQ(p.Size(), 256);
    EXPECT_EQ(p.Content()[0], 0x42);
}

TEST(PackedOptions, MultiByteValueNeverStraddlesTheEnd) {
    tPackedOptions p;
    for (int i = 0; i < 4093; ++i) p << u8(0);
    p << f64(1.0); // needs 8 bytes, 3 are left
    EXPECT_TRUE(p.Overflowed());
    // The whole value went to the restarted buffer: the position is 8, not the 5 that would result
    // if 3 bytes had filled the old end.
    EXPECT_EQ(p.WritePosition(), 8);
}

TEST(PackedOptions, LoadAndStreamForm) {
    const u8 bytes[] = {1, 2, 3, 4, 5};
    tPackedOptions p;
    ASSERT_TRUE(p.Load(bytes, 5));
    EXPECT_EQ(p.ContentLength(), 5);
    EXPECT_GE(p.Size(), 5);
    u8 first = 0;
    p >> first;
    EXPECT_EQ(first, 1);

    tPackedOptions outer;
    // p has been read up to position 1, yet its whole content is written, behind a 16-bit length:
    // 5, 0.
    outer << p << u8(0x77);
    EXPECT_EQ(Content(outer), (std::vector<u8>{5, 0, 1, 2, 3, 4, 5, 0x77}));
    tPackedOptions inner;
    outer >> inner;
    EXPECT_EQ(Content(inner), (std::vector<u8>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(inner.ReadPastEnd());
    u8 tail = 0;
    outer >> tail;
    EXPECT_EQ(tail, 0x77);

    // The array has only 5 bytes, so the length has to be refused before anything is copied. The
    // refusal also empties p, which loses the earlier content.
    EXPECT_FALSE(p.Load(bytes, 5000));
    EXPECT_EQ(p.Size(), 0);
    EXPECT_EQ(p.ContentLength(), 0);

    // A zero length is a valid value and replaces the byte in z, where a cut-off read would have
    // kept it.
    tFixedStream zero({0, 0, 9});
    tPackedOptions z;
    z << u8(1);
    zero >> z;
    EXPECT_EQ(z.ContentLength(), 0);
}

TEST(SerializeBuffer, SetBufferKeepsPositionsOfAGrownBuffer) {
    std::vector<u8> a(256), b(512);
    tFixedStream s({});
    s.Attach(a.data(), 256);
    for (int i = 0; i < 100; ++i) s << u8(i);
    // Moving to the larger buffer must keep the write position of 100, or the next write would
    // land on earlier content. A stream that has written nothing stays at 0.
    s.SetBuffer(b.data(), 512);
    EXPECT_EQ(s.WritePosition(), 100);
    tFixedStream fresh({});
    fresh.SetBuffer(b.data(), 512);
    EXPECT_EQ(fresh.WritePosition(), 0);
}

TEST(ByteBuffer, CopiesCompareAndStream) {
    tByteBuffer a("hello", 5);
    tByteBuffer b(a);
    EXPECT_EQ(a, b);
    // Different addresses show that the copy has its own bytes; otherwise the write to b would
    // change a too and the two would remain equal.
    EXPECT_NE(a.Data(), b.Data());
    b.Data()[0] = 'j';
    EXPECT_NE(a, b);
    EXPECT_EQ(tByteBuffer(), tByteBuffer(nullptr, 0));

    tPackedOptions p;
    p << a;
    tByteBuffer back;
    p >> back;
    EXPECT_EQ(back, a);
}

TEST(ByteBuffer, AbsurdOrNegativeLengthsReadAsEmpty) {
    for (i32 length : {-1, 0, std::numeric_limits<i32>::max(), std::numeric_limits<i32>::min()}) {
        tPackedOptions p;
        // Four bytes follow the length, so the maximum asks for far more than is there. The target
        // starts with content because a bad length must clear it, unlike a string or packed
        // options, which keep their old value on a failed read.
        p << length << u32(0);
        tByteBuffer b("x", 1);
        p >> b;
        EXPECT_TRUE(b.IsEmpty()) << length;
        EXPECT_EQ(b.Data(), nullptr) << length;
    }
    tByteBuffer huge;
    EXPECT_FALSE(huge.Allocate(0xFFFFFFFFu));
    EXPECT_TRUE(huge.IsEmpty());
}

TEST(WriteStream, FlushTakesAFreshChunk) {
    tWriteStream w;
    w << u32(1);
    EXPECT_EQ(w.Size(), tWriteStream::kChunkBytes);
    EXPECT_FALSE(w.Overflowed());
    // 1024 values of 4 bytes fill 4096 bytes, so the next byte meets a full chunk.
    for (int i = 1; i < 1024; ++i) w << u32(i);
    w << u8(1); // the chunk is full: the content restarts
    EXPECT_TRUE(w.Overflowed());
    EXPECT_EQ(w.WritePosition(), 1);
    u8 nothing = 3;
    tWriteStream r;
    r >> nothing;
    EXPECT_EQ(nothing, 3);
}

TEST(StreamMemory, StreamsGiveBackEveryBlock) {
    u32 before = HeapBytesInUse();
    {
        tPackedOptions p;
        for (int i = 0; i < 5000; ++i) p << u8(i); // grows and overflows
        p << tString("text") << tByteBuffer("abc", 3);
        tPackedOptions q;
        // 5000 bytes pass the 4096 limit, so p restarted and holds the last 904, plus 8 for the
        // string and 7 for the buffer. Growth and restart are thus both part of the heap
        // comparison.
        q << p;
        tWriteStream w;
        w << u32(1);
    }
    EXPECT_EQ(HeapBytesInUse(), before);
}

} // namespace

namespace {

TEST(ByteBuffer, LargeBuffersAreReadInFullOrNotAtAll) {
    const i32 n = 100000;
    // Length prefix built by hand, low byte first: 100000 is 0x000186A0, so A0 86 01 00.
    std::vector<u8> bytes = {static_cast<u8>(n), static_cast<u8>(n >> 8), static_cast<u8>(n >> 16), 0};
    for (i32 i = 0; i < n; ++i) bytes.push_back(static_cast<u8>(i * 7));
    u32 before = HeapBytesInUse();
    {
        tFixedStream whole(bytes);
        tByteBuffer b;
        whole >> b;
        ASSERT_EQ(b.Length(), static_cast<u32>(n));
        EXPECT_EQ(b.Data()[n - 1], static_cast<u8>((n - 1) * 7));

        // The prefix still promises 100000 bytes, but only 70000 - 4 = 69996 follow. The target
        // has to end up empty, not partly filled, and the heap comparison at the end requires any
        // memory taken for it back.
        tFixedStream cut(std::vector<u8>(bytes.begin(), bytes.begin() + 70000));
        tByteBuffer c("x", 1);
        cut >> c;
        EXPECT_TRUE(c.IsEmpty());
        EXPECT_TRUE(cut.ReadShort());
    }
    EXPECT_EQ(HeapBytesInUse(), before);
}

} // namespace

} // namespace stream_test
