// Choosing a transducer, and restoring a preset: what each writes, hands over and flags
// for saving.
#include "sonar_records_fixture.h"

#include "sonar/records/transducer_table.h"

namespace sonartest {
namespace {

TEST_F(SonarRecords, TransducerLackingThePresentFrequencyMovesToTheFirstOffered) {
    tInterfaceSonar::SetRecord108(2, 0);
    tInterfaceSonar::SetRecord5(2, {1, 0, 2, 0, 0, 0}, 1);
    ServerTransducer().presentFrequency[0] = 83;
    ServerTransducer().presentFrequency[1] = 200;
    Calls().clear();

    // Id 5 offers only index 2: the alternate index and record 5's b move there.
    tInterfaceSonar::SetRecord72(5, 1);
    EXPECT_EQ(Stored(kSonarTransducerRecord, 0), Bytes(tBytesOf{}.U32(5).U8(1)));
    EXPECT_EQ(ServerTransducer().transducerId, 5u);
    EXPECT_EQ(ServerTransducer().alternateIndex, 2u);
    EXPECT_EQ(ServerTransducer().previousFrequency[0], 83u);
    EXPECT_EQ(ServerTransducer().previousFrequency[1], 200u);
    EXPECT_EQ(Stored(kSonarReceiverRecord, 2), Bytes(tBytesOf{}.U8(1).U32(2).U32(2).U8(0).U8(0).U8(0).U8(0)));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"lock", "unlock", "lock", "5 preset 2 b 2 c 2", "unlock", "options changed"}));

    // The same id again changes nothing; bit 7 of a masked id is cleared first.
    Calls().clear();
    tInterfaceSonar::SetRecord72Masked(0x85, 0);
    EXPECT_EQ(Stored(kSonarTransducerRecord, 0), Bytes(tBytesOf{}.U32(5).U8(0)));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"lock", "unlock"}));

    // Id 7 offers 0, 1 and bit 8: index 2 is not offered, 0 is taken; the previous
    // frequencies follow the present ones again. Record 70 applies without record 72.
    ServerTransducer().presentFrequency[0] = 50;
    tInterfaceSonar::SetRecord70(7);
    EXPECT_EQ(ServerTransducer().alternateIndex, 0u);
    EXPECT_EQ(ServerTransducer().previousFrequency[0], 50u);
    EXPECT_EQ(Stored(kSonarTransducerApplyRecord, 0), Bytes(tBytesOf{}.U32(7)));
    EXPECT_EQ(Stored(kSonarTransducerRecord, 0), Bytes(tBytesOf{}.U32(5).U8(0)));
    tSonarRecord5 r5;
    tInterfaceSonar::GetRecord5(2, &r5);
    EXPECT_EQ(r5.b, 0u);
    EXPECT_EQ(r5.c, 0u);

    // An unknown id is row 0 (every index 0..7 offered): nothing moves.
    tInterfaceSonar::SetRecord72(99, 0);
    EXPECT_EQ(ServerTransducer().alternateIndex, 0u);
}

TEST_F(SonarRecords, TransducerTableNamesAndMasks) {
    const tTransducerRow* table = TransducerTable();
    for (u32 id = 0; id < kTransducerCount; ++id) {
        EXPECT_EQ(table[id].id, id);
        EXPECT_LE(table[id].kind, 2u);
        EXPECT_EQ(FindTransducer(id).id, id);
        if (id >= 11 && id <= 21) {
            SCOPED_TRACE(id);
            EXPECT_EQ(table[id].channelMask & ~0x11Fu, 0u);
            EXPECT_NE(table[id].channelMask & 0x1Fu, 0u);
            EXPECT_GT(std::strlen(table[id].name), 0u);
            for (u32 other = 0; other < id; ++other) EXPECT_STRNE(table[id].name, table[other].name);
        }
    }
    EXPECT_STREQ(FindTransducer(7).name, "Generic 83/200kHz 1000 Watt RMS");
    EXPECT_EQ(FindTransducer(7).channelMask, 0x103u);
    EXPECT_STREQ(FindTransducer(29).name, "");
    EXPECT_EQ(FindTransducer(30).id, 0u);
}

TEST_F(SonarRecords, ResetChannelDefaultsRewritesThePresetAndFlagsItsItemsForSaving) {
    const u32 preset = 3;
    tSonarPresetNames names;
    for (u32 i = 0; i < kSonarPresetCount; ++i) names.name[i] = tString(("Water " + std::to_string(i)).c_str());
    tInterfaceSonar::SetWaterTypePreset(names);
    for (u32 p : {preset, 4u}) {
        tInterfaceSonar::SetRecord7(p, {0, 2, 5.0f, 250.0f, 0, 3.0f}, 0);
        tInterfaceSonar::SetRecord5(p, {0, 4, 4, 1, 1, 1}, 0);
        tInterfaceSonar::SetColourTable(p, {{5, 5, 5}, {6, 6, 6}});
        for (u32 channel = 0; channel < 2; ++channel) {
            tInterfaceSonar::SetRecord6({channel, p}, {0, 9, 9}, 0);
            tInterfaceSonar::SetRecord94({channel, p}, {{1, 1, 1}});
        }
    }
    tInterfaceSonar::SetRecord108(preset, 0);
    tInterfaceDataStorage().SaveAll();
    const Bytes other5 = Stored(kSonarReceiverRecord, 4);
    Calls().clear();

    tInterfaceSonar::ResetChannelDefaults(preset);

    // Record 7 keeps its range end; the rest are the preset's defaults, with notify 1
    // where the record carries it.
    EXPECT_EQ(Stored(kSonarRangeRecord, 3), Bytes(tBytesOf{}.U8(1).U16(8).F32(0.0f).F32(250.0f).U8(1).F32(0.0f).U8(1)));
    EXPECT_EQ(Stored(kSonarReceiverRecord, 3), Bytes(tBytesOf{}.U8(1).U32(2).U32(0).U8(0).U8(0).U8(0).U8(1)));
    for (u16 item : {6, 7}) {
        EXPECT_EQ(Stored(kSonarChannelGainRecord, item), Bytes(tBytesOf{}.U16(0).U8(1).U16(0).U16(0).U16(1).U16(1).U8(1)));
        EXPECT_EQ(Stored(kSonarRecord94, item), Bytes(tBytesOf{}.U16(32).U16(32).U16(32)));
    }
    tSonarColourTable colours;
    tInterfaceSonar::GetColourTable(preset, &colours);
    EXPECT_EQ(colours, DefaultColourTable());
    tSonarPresetNames after;
    tInterfaceSonar::GetWaterTypePreset(&after);
    for (u32 i = 0; i < kSonarPresetCount; ++i)
        EXPECT_TRUE(after.name[i] == (i == preset ? tString("Deep water") : names.name[i])) << i;
    tPackedOptions limits;
    EncodeRecord77(DefaultRecord77(), limits);
    EXPECT_EQ(Stored(kSonarLimitsRecord, 3), Bytes(limits.Content(), limits.Content() + limits.ContentLength()));
    EXPECT_EQ(Stored(kSonarReceiverRecord, 4), other5);

    // Nothing handed over record by record: the limits are refreshed once, after.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"lock", "unlock", "lock", "77 sensitivity 95", "unlock"}));

    // Flagged for saving: 5, 7 and 12 at the preset, 94 and 6 at both channels, 109;
    // record 77 is not.
    struct tSaveCase {
        u32 record;
        u16 item;
        bool saved;
    };
    const tSaveCase saves[] = {
        {kSonarReceiverRecord, 3, true},  {kSonarRangeRecord, 3, true},      {kSonarColourTableRecord, 3, true},
        {kSonarRecord94, 6, true},        {kSonarRecord94, 7, true},         {kSonarChannelGainRecord, 6, true},
        {kSonarChannelGainRecord, 7, true}, {kSonarPresetNamesRecord, 0, true}, {kSonarLimitsRecord, 3, false},
    };
    for (const tSaveCase& s : saves) EXPECT_EQ(Saved(s.record, s.item), s.saved) << s.record << "/" << s.item;
}

TEST_F(SonarRecords, ResetChannelDefaultsOnTheFlaggedModel) {
    SelectProductModel(kFlaggedModel);
    tInterfaceSonar::SetRecord7(5, {1, 8, 0.0f, 42.0f, 1, 1.0f}, 0);
    tInterfaceSonar::ResetChannelDefaults(5);
    EXPECT_EQ(Stored(kSonarRangeRecord, 5), Bytes(tBytesOf{}.U8(1).U16(8).F32(0.0f).F32(42.0f).U8(1).F32(0.0f).U8(1)));
    EXPECT_EQ(Stored(kSonarChannelGainRecord, 11), Bytes(tBytesOf{}.U16(0).U8(0).U16(0).U16(0).U16(0).U16(0).U8(1)));
    tSonarColourTable colours;
    tInterfaceSonar::GetColourTable(5, &colours);
    EXPECT_EQ(colours.a[2], 9u);
    EXPECT_EQ(colours.b[0], 10u);
}

} // namespace
} // namespace sonartest
