/*
 * Checks the byte layout and the read-back of mailbox ids, component addresses and message errors
 * in a tPackedOptions stream. Values are written, compared as raw bytes and then read from the
 * same object in the order they were written. Reads that run out of data must leave their targets
 * alone.
 */
#include "kernel/heap.h"
#include "lib/settings/packed_options.h"
#include "lib/serialize/serialize_message.h"

#include <gtest/gtest.h>

#include <vector>

namespace stream_message_test {

namespace {

std::vector<u8> Content(const tPackedOptions& p) {
    return std::vector<u8>(p.Content(), p.Content() + p.ContentLength());
}

TEST(StreamMessage, MailboxIdAndComponentAddress) {
    tPackedOptions p;
    p << tMailboxId{0x0102, 0x0304};
    WriteComponentAddress(p, 0xA1B2C3D4u, 0x0506);
    EXPECT_EQ(Content(p), (std::vector<u8>{0x02, 0x01, 0x04, 0x03, 0xD4, 0xC3, 0xB2, 0xA1, 0x06, 0x05}));
    tMailboxId id;
    u32 address = 0;
    u16 component = 0;
    p >> id;
    ReadComponentAddress(p, address, component);
    EXPECT_EQ(id, (tMailboxId{0x0102, 0x0304}));
    EXPECT_EQ(address, 0xA1B2C3D4u);
    EXPECT_EQ(component, 0x0506);

    tPackedOptions cut;
    WriteComponentAddress(cut, 1, 2);
    // Keeps 5 of the 6 bytes. The address alone would fit in them, yet neither value is read and
    // the position stays 0: the pair is taken whole or not at all.
    ASSERT_TRUE(cut.Load(cut.Content(), 5));
    address = 7;
    component = 8;
    ReadComponentAddress(cut, address, component);
    EXPECT_EQ(address, 7u);
    EXPECT_EQ(component, 8);
    EXPECT_EQ(cut.ReadPosition(), 0);
}

TEST(StreamMessage, ErrorCodeIsSixteenBitsSignExtended) {
    u32 before = HeapBytesInUse();
    {
        tMessageError error(-2);
        tPackedOptions p;
        WriteMessageError(p, error);
        WriteMessageError(p, tMessageError(10002));
        // -2 is stored as 0xFFFE and 10002 as 0x2712, low byte first.
        EXPECT_EQ(Content(p), (std::vector<u8>{0xFE, 0xFF, 0x12, 0x27}));

        tMessageRef<> a;
        tMessageRef<> b;
        ReadMessageError(p, a);
        ReadMessageError(p, b);
        ASSERT_NE(a.Get(), nullptr);
        ASSERT_TRUE(IsErrorMessage(a.Get()));
        EXPECT_EQ(static_cast<tMessageError*>(a.Get())->errorCode, -2);
        EXPECT_EQ(static_cast<tMessageError*>(b.Get())->errorCode, 10002);

        tMessageRef<> kept = a;
        ReadMessageError(p, kept); // no data left: the reference keeps its message
        EXPECT_EQ(kept.Get(), a.Get());
    }
    // Compared after the inner scope has ended, when the references have let go of the messages
    // created by reading.
    EXPECT_EQ(HeapBytesInUse(), before);
}

} // namespace

} // namespace stream_message_test
