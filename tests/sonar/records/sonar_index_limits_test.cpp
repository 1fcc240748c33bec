// Preset and frequency indices past their tables: stored items keep the index, every
// table lookup takes entry 0.
#include "sonar_records_fixture.h"

#include "sonar/records/transducer_table.h"

namespace sonartest {
namespace {

TEST_F(SonarRecords, ResetOfAPresetPastSevenResetsNameZeroAndKeepsEightNames) {
    tSonarPresetNames names;
    for (u32 i = 0; i < kSonarPresetCount; ++i) names.name[i] = tString(("Water " + std::to_string(i)).c_str());
    for (u32 preset : {8u, 9u, 0x10003u}) {
        SCOPED_TRACE(preset);
        tInterfaceSonar::SetWaterTypePreset(names);
        tInterfaceSonar::ResetChannelDefaults(preset);
        tSonarPresetNames after;
        tInterfaceSonar::GetWaterTypePreset(&after);
        EXPECT_TRUE(after.name[0] == tString("General use"));
        for (u32 i = 1; i < kSonarPresetCount; ++i) EXPECT_TRUE(after.name[i] == names.name[i]) << i;
        // Exactly eight names are stored.
        tPackedOptions expected;
        EncodePresetNames(after, expected);
        EXPECT_EQ(Stored(kSonarPresetNamesRecord, 0), Bytes(expected.Content(), expected.Content() + expected.ContentLength()));
        // The preset's own items hold preset 0's defaults.
        EXPECT_EQ(Stored(kSonarReceiverRecord, u16(preset)), Bytes(tBytesOf{}.U8(1).U32(0).U32(2).U8(0).U8(0).U8(0).U8(1)));
    }
}

TEST_F(SonarRecords, FrequencyIndicesPastTheTablesSelectEntryZero) {
    struct tCase {
        u32 mask;
        u32 first;
    };
    const tCase cases[] = {
        {0x01, 0}, {0x18, 3}, {0x04, 2}, {0x10, 4}, {0x102, 1},
        // The lowest offered index lies past the per-frequency tables.
        {0x100, 0}, {0x20, 0}, {0x80000000, 0}, {0x0, 0},
    };
    for (const tCase& c : cases) EXPECT_EQ(FirstOfferedFrequency(c.mask), c.first) << std::hex << c.mask;
    for (u32 index : {0u, 1u, 4u}) EXPECT_EQ(FrequencyRow(index), index);
    for (u32 index : {5u, 8u, 31u, 0xFFFFFFFFu}) EXPECT_EQ(FrequencyRow(index), 0u) << index;
}

TEST_F(SonarRecords, StoredFrequencyIndexPastTheTablesIsKeptWhenOffered) {
    // Record 5's b of 7 is offered by row 0's mask (0xFF) and is stored as it is; c of 40
    // is offered by no mask and moves to the alternate index.
    tInterfaceSonar::SetRecord5(0, {1, 7, 40, 0, 0, 0}, 0);
    tInterfaceSonar::SetRecord72(0, 0);
    tSonarRecord5 r5;
    tInterfaceSonar::GetRecord5(0, &r5);
    EXPECT_EQ(r5.b, 7u);
    EXPECT_EQ(r5.c, 0u);
}

} // namespace
} // namespace sonartest
