// Record 20: its defaults by model and its stored form.
#include "services/serial/serial_port_settings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Defaults, baud codes and the packed layout are checked purely in memory, without a settings
// store. The layout test compares the encoded bytes first, then decodes them, then decodes every
// shorter prefix.
TEST(SerialPortSettings, DefaultsByFirstCapabilityByte) {
    const tSerialPortSettings full = DefaultSerialPortSettings(1);
    EXPECT_EQ(full.outputMask, 0x0Fu);
    EXPECT_EQ(full.roles[0], 7);
    for (int p = 1; p < kSerialPorts; ++p) EXPECT_EQ(full.roles[p], 0) << p;
    for (u8 code : full.baudCodes) EXPECT_EQ(code, 0);
    EXPECT_EQ(full.talkers, kSerialTalkersBySentence);

    // The two defaults differ only in port 0's roles: 7 for capability byte 1, none for 0.
    tSerialPortSettings none = full;
    none.roles[0] = 0;
    EXPECT_EQ(DefaultSerialPortSettings(0), none);
}

TEST(SerialPortSettings, BaudCodes) {
    const u32 rates[] = {4800, 9600, 19200, 38400, 115200};
    for (u8 code = 0; code < 5; ++code) EXPECT_EQ(SerialBaudRate(code), rates[code]);
    // Codes past the table fall back to the rate of code 0.
    EXPECT_EQ(SerialBaudRate(5), 4800u);
    EXPECT_EQ(SerialBaudRate(255), 4800u);
}

TEST(SerialPortSettings, StoredFormRoundTripsAndAShortRecordIsRefused) {
    tSerialPortSettings record;
    record.outputMask = 0x0A;
    record.roles[1] = 3;
    record.baudCodes[0] = 4;
    record.baudCodes[3] = 2;
    record.talkers = kSerialTalkersIntegrated;
    tPackedOptions stored;
    EncodeSerialPortSettings(record, stored);
    ASSERT_EQ(stored.ContentLength(), 14); // u32, 4 x u8, 4 x u8, u16
    // Numbers are stored low byte first. The 7 is roles[0], which the test never sets: it comes
    // from the struct's own default.
    const u8 want[14] = {0x0A, 0, 0, 0, 7, 3, 0, 0, 4, 0, 0, 2, 1, 0};
    EXPECT_EQ(std::memcmp(stored.Content(), want, sizeof want), 0);

    tPackedOptions in;
    ASSERT_TRUE(in.Load(stored.Content(), stored.ContentLength()));
    tSerialPortSettings read;
    ASSERT_TRUE(DecodeSerialPortSettings(in, read));
    EXPECT_EQ(read, record);

    // Each length from 0 to 13 must fail and leave the target as constructed, so a caller never
    // sees a half-decoded record.
    for (i32 n = 0; n < 14; ++n) {
        tPackedOptions cut;
        ASSERT_TRUE(cut.Load(stored.Content(), n));
        tSerialPortSettings untouched;
        EXPECT_FALSE(DecodeSerialPortSettings(cut, untouched)) << n;
        EXPECT_EQ(untouched, tSerialPortSettings{}) << n;
    }
}

} // namespace
