// The sonar's settings records: defaults by preset and model written back, stored values
// read as they are, short records overwritten by what could be read, Set accessors'
// stored bytes and hand-overs.
#include "sonar_records_fixture.h"

namespace sonartest {
namespace {

tBytesOf Record5(u32 a, u32 b, u32 c) { return tBytesOf{}.U8(a).U32(b).U32(c).U8(0).U8(0).U8(0); }
tBytesOf Record6(u32 automatic, u32 second, u32 third) {
    return tBytesOf{}.U16(0).U8(automatic).U16(0).U16(0).U16(second).U16(third);
}
tBytesOf Record7(u32 speed, f32 end, f32 ping) {
    return tBytesOf{}.U8(1).U16(speed).F32(0.0f).F32(end).U8(1).F32(ping);
}
tBytesOf Record12(u32 a, u32 b) {
    tBytesOf out;
    for (int i = 0; i < 3; ++i) out.U32(a).U32(b);
    return out;
}
tBytesOf Record77(u32 level) {
    tBytesOf out;
    for (int i = 0; i < 6; ++i) out.U16(level).U16(level).U16(0);
    return out;
}

struct tDefaultsCase {
    const char* model;
    u32 preset;
    Bytes record5, record6, record7, record12, record77;
};

TEST_F(SonarRecords, FreshStoreGivesDefaultsByPresetAndModelFlagAndWritesThemBack) {
    const tDefaultsCase cases[] = {
        {kUnflaggedModel, 0, Record5(1, 0, 2), Record6(1, 1, 0), Record7(8, 100.0f, 0.0f), Record12(0, 1), Record77(95)},
        {kUnflaggedModel, 1, Record5(1, 0, 2), Record6(1, 1, 0), Record7(8, 100.0f, 1.0f), Record12(0, 1), Record77(95)},
        {kUnflaggedModel, 3, Record5(1, 2, 0), Record6(1, 1, 1), Record7(8, 100.0f, 0.0f), Record12(0, 1), Record77(95)},
        {kUnflaggedModel, 5, Record5(1, 0, 2), Record6(1, 1, 0), Record7(7, 100.0f, 1.0f), Record12(0, 1), Record77(95)},
        {kUnflaggedModel, 6, Record5(1, 0, 2), Record6(1, 1, 0), Record7(8, 100.0f, 0.0f), Record12(0, 1), Record77(95)},
        {kUnflaggedModel, 7, Record5(1, 0, 2), Record6(1, 2, 0), Record7(7, 100.0f, 1.0f), Record12(0, 1), Record77(95)},
        // Outside 0..7: stored under its own item with preset 0's defaults.
        {kUnflaggedModel, 9, Record5(1, 0, 2), Record6(1, 1, 0), Record7(8, 100.0f, 0.0f), Record12(0, 1), Record77(95)},
        {kFlaggedModel, 3, Record5(1, 2, 0), Record6(0, 0, 0), Record7(8, 60.0f, 0.0f), Record12(9, 10), Record77(100)},
        {kFlaggedModel, 5, Record5(1, 0, 2), Record6(0, 0, 0), Record7(8, 60.0f, 0.0f), Record12(9, 10), Record77(100)},
    };
    for (const tDefaultsCase& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " preset " + std::to_string(c.preset));
        tInterfaceDataStorage().DeleteAllRecords();
        SelectProductModel(c.model);
        tSonarRecord5 r5;
        tInterfaceSonar::GetRecord5(c.preset, &r5);
        tSonarRecord7 r7;
        tInterfaceSonar::GetRecord7(c.preset, &r7);
        tSonarColourTable r12;
        tInterfaceSonar::GetColourTable(c.preset, &r12);
        const u16 item = u16(c.preset);
        EXPECT_EQ(Stored(kSonarReceiverRecord, item), c.record5);
        EXPECT_EQ(Stored(kSonarRangeRecord, item), c.record7);
        EXPECT_EQ(Stored(kSonarColourTableRecord, item), c.record12);
        EXPECT_EQ(r5.b, c.record5[1]);
        EXPECT_EQ(r7.chartSpeed, c.record7[1]);
        for (u32 channel = 0; channel < 2; ++channel) {
            tSonarRecord6 r6;
            tInterfaceSonar::GetRecord6({channel, c.preset}, &r6);
            tSonarRecord94 r94;
            tInterfaceSonar::GetRecord94({channel, c.preset}, &r94);
            tPackedOptions encoded;
            EncodeRecord6(r6, encoded);
            EXPECT_EQ(Bytes(encoded.Content(), encoded.Content() + encoded.ContentLength()), c.record6);
            EXPECT_EQ(r94, tSonarRecord94{});
            // The store holds 16 items a record: presets 8 and up have no channel items.
            const u16 channelItem = u16(c.preset * 2 + channel);
            if (channelItem >= 16) continue;
            EXPECT_EQ(Stored(kSonarChannelGainRecord, channelItem), c.record6);
            EXPECT_EQ(Stored(kSonarRecord94, channelItem), Bytes(tBytesOf{}.U16(32).U16(32).U16(32)));
        }
        // Record 77 is read only into the server, for the preset of record 108.
        tInterfaceSonar::SetRecord108(c.preset, 0);
        Calls().clear();
        tInterfaceSonar::RefreshPresetParameters();
        EXPECT_EQ(Stored(kSonarLimitsRecord, item), c.record77);
        EXPECT_EQ(Calls(), (std::vector<std::string>{"lock", "77 sensitivity " + std::to_string(c.record77[2]), "unlock"}));
    }
}

TEST_F(SonarRecords, RecordsOfItemZeroDefaultAndWriteBack) {
    u8 simulate = 9, flag = 9;
    u32 file = 9;
    tInterfaceSonar::GetSimulation(&simulate, &file, &flag);
    EXPECT_EQ(simulate, 0);
    EXPECT_EQ(file, 0xFFFFFFFFu);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(Stored(kSonarSimulationRecord, 0), Bytes(tBytesOf{}.U8(0).U32(0xFFFFFFFF).U8(1)));

    u32 word = 9;
    tInterfaceSonar::GetRecord72(&word);
    EXPECT_EQ(word, 0u);
    EXPECT_EQ(Stored(kSonarTransducerRecord, 0), Bytes(tBytesOf{}.U32(0)));
    word = 9;
    tInterfaceSonar::GetRecord108(&word);
    EXPECT_EQ(word, 0u);
    EXPECT_EQ(Stored(kSonarPresetRecord, 0), Bytes(tBytesOf{}.U32(0)));

    tSonarPalette palette;
    palette.index = 5;
    tInterfaceSonar::GetRecord73(&palette);
    EXPECT_EQ(palette, tSonarPalette{});
    Bytes expected73(kSonarPaletteBytes, 0);
    expected73[0] = expected73[1] = 0xFF;
    EXPECT_EQ(Stored(kSonarPaletteRecord, 0), expected73);
    tSonarPalettes palettes;
    tInterfaceSonar::GetRecord74(&palettes);
    Bytes expected74(3 * kSonarPaletteBytes, 0);
    expected74[0] = expected74[1] = 0xFF;
    EXPECT_EQ(Stored(kSonarPalettesRecord, 0), expected74);

    tSonarPresetNames names;
    tInterfaceSonar::GetWaterTypePreset(&names);
    EXPECT_EQ(Stored(kSonarPresetNamesRecord, 0),
              Bytes(tBytesOf{}.Text("General use").Text("Shallow water").Text("Fresh water").Text("Deep water")
                        .Text("Slow trolling").Text("Fast trolling").Text("Clear water").Text("Brackish water")));

    // Record 141 has no fields: the store keeps its empty item (which reads as missing).
    tInterfaceSonar::GetServerOptions();
    u16 items = 0;
    tInterfaceDataStorage().GetInstanceCount(kSonarServerOptionsRecord, &items);
    EXPECT_EQ(items, 1);

    // Record 16's default is the caller's own value, stored in its member order.
    tSonarRecord16 mine{{10, 11, 12, 13, 14, 15, 16}};
    tInterfaceSonar::GetRecord16(&mine);
    EXPECT_EQ(mine, (tSonarRecord16{{10, 11, 12, 13, 14, 15, 16}}));
    EXPECT_EQ(Stored(kSonarRecord16, 0), (Bytes{12, 10, 11, 14, 13, 15, 16}));
}

TEST_F(SonarRecords, StoredValuesAreReadAndShortOnesOverwrittenByWhatWasRead) {
    // Whole records are read as stored and left alone.
    const Bytes whole7 = tBytesOf{}.U8(0).U16(3).F32(10.0f).F32(250.0f).U8(0).F32(2.0f).U8(1);
    Store(kSonarRangeRecord, 2, whole7);
    tSonarRecord7 r7;
    tInterfaceSonar::GetRecord7(2, &r7);
    EXPECT_EQ(r7, (tSonarRecord7{0, 3, 10.0f, 250.0f, 0, 2.0f}));
    EXPECT_EQ(Stored(kSonarRangeRecord, 2), whole7);

    // Six bytes of record 5: a, b and one byte of c. c keeps its default, and so do the
    // fields after it (the cut byte is not handed to d).
    Store(kSonarReceiverRecord, 4, tBytesOf{}.U8(7).U32(3).U8(0x55));
    tSonarRecord5 r5;
    tInterfaceSonar::GetRecord5(4, &r5);
    EXPECT_EQ(r5, (tSonarRecord5{7, 3, 2, 0, 0, 0}));
    EXPECT_EQ(Stored(kSonarReceiverRecord, 4), Bytes(Record5(7, 3, 2)));

    // Record 16 cut after three bytes: the caller's value fills the rest.
    Store(kSonarRecord16, 0, Bytes{1, 2, 3});
    tSonarRecord16 r16{{10, 11, 12, 13, 14, 15, 16}};
    tInterfaceSonar::GetRecord16(&r16);
    EXPECT_EQ(r16, (tSonarRecord16{{2, 3, 1, 13, 14, 15, 16}}));

    // A name longer than 1024 bytes is damage: the names before it are kept, the
    // defaults fill the rest.
    Bytes names = tBytesOf{}.Text("Lake").U32(1025);
    names.resize(names.size() + 1025, 'x');
    Store(kSonarPresetNamesRecord, 0, names);
    tSonarPresetNames read;
    tInterfaceSonar::GetWaterTypePreset(&read);
    EXPECT_TRUE(read.name[0] == tString("Lake"));
    EXPECT_TRUE(read.name[1] == tString("Shallow water"));
    EXPECT_TRUE(read.name[7] == tString("Brackish water"));
    tSonarPresetNames again;
    tInterfaceSonar::GetWaterTypePreset(&again);
    EXPECT_TRUE(again.name[0] == tString("Lake"));
    EXPECT_TRUE(again.name[1] == tString("Shallow water"));
}

TEST_F(SonarRecords, SetAccessorsStoreTheFieldsAndTheNotifyByteAndHandOver) {
    tInterfaceSonar::SetRecord5(6, {1, 3, 4, 1, 0, 1}, 1);
    EXPECT_EQ(Stored(kSonarReceiverRecord, 6), Bytes(tBytesOf{}.U8(1).U32(3).U32(4).U8(1).U8(0).U8(1).U8(1)));
    tSonarRecord5 r5;
    tInterfaceSonar::GetRecord5(6, &r5);
    EXPECT_EQ(r5, (tSonarRecord5{1, 3, 4, 1, 0, 1}));

    tInterfaceSonar::SetRecord6({1, 2}, {1, 300, 7}, 0);
    EXPECT_EQ(Stored(kSonarChannelGainRecord, 5), Bytes(Record6(1, 300, 7).U8(0)));
    tSonarRecord6 r6;
    tInterfaceSonar::GetRecord6({1, 2}, &r6);
    EXPECT_EQ(r6, (tSonarRecord6{1, 300, 7}));

    // Record 8's third field is the flag the setter is given; no notify byte follows.
    tInterfaceSonar::SetSimulation(1, 4, 0);
    EXPECT_EQ(Stored(kSonarSimulationRecord, 0), Bytes(tBytesOf{}.U8(1).U32(4).U8(0)));
    u8 simulate = 0, flag = 9;
    u32 file = 0;
    tInterfaceSonar::GetSimulation(&simulate, &file, &flag);
    EXPECT_EQ(simulate, 1);
    EXPECT_EQ(file, 4u);
    EXPECT_EQ(flag, 0);

    tInterfaceSonar::SetRecord108(3, 1);
    EXPECT_EQ(Stored(kSonarPresetRecord, 0), Bytes(tBytesOf{}.U32(3).U8(1)));
    tInterfaceSonar::SetServerOptions(1);
    EXPECT_EQ(Stored(kSonarServerOptionsRecord, 0), Bytes{1});
    tInterfaceSonar::SetRecord94({0, 1}, {{1, 2, 3}});
    EXPECT_EQ(Stored(kSonarRecord94, 2), Bytes(tBytesOf{}.U16(1).U16(2).U16(3)));

    tSonarPresetNames names;
    for (u32 i = 0; i < kSonarPresetCount; ++i) names.name[i] = tString(("Water " + std::to_string(i)).c_str());
    tInterfaceSonar::SetWaterTypePreset(names);
    tSonarPresetNames back;
    tInterfaceSonar::GetWaterTypePreset(&back);
    for (u32 i = 0; i < kSonarPresetCount; ++i) EXPECT_TRUE(back.name[i] == names.name[i]) << i;

    // A palette is handed over only with an index of 0 or more; it is stored either way.
    Calls().clear();
    tSonarPalette palette;
    palette.rgb[255][2] = 0x7F;
    tInterfaceSonar::SetRecord73(palette);
    palette.index = 2;
    tInterfaceSonar::SetRecord73(palette);
    tSonarPalette stored;
    tInterfaceSonar::GetRecord73(&stored);
    EXPECT_EQ(stored, palette);
    tSonarPalettes palettes;
    tInterfaceSonar::SetRecord74(palettes);
    palettes.palette[0].index = 0;
    palettes.palette[2].rgb[0][0] = 9;
    tInterfaceSonar::SetRecord74(palettes);
    tSonarPalettes storedPalettes;
    tInterfaceSonar::GetRecord74(&storedPalettes);
    EXPECT_EQ(storedPalettes, palettes);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"lock", "73 index 2", "unlock", "lock", "74", "unlock"}));
}

} // namespace
} // namespace sonartest
