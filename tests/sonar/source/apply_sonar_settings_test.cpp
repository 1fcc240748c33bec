// The start-up application of the sonar settings: every record read (defaults written
// back) and handed to the server again, in order, with record 16's first six bytes
// cleared and record 8 forced to no simulation.
#include "sonar/source/apply_sonar_settings.h"

#include "tests/support/settings_records_test.h"
#include "host/identity/model.h"
#include "kernel/kernel_lock.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/records/sonar_record_hooks.h"
#include "storage/settings/data_store.h"
#include "storage/settings/interface_data_storage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The hooks are lambdas that capture nothing, so what they receive goes into function-local
// statics. These outlive a single test, which is why SetUp empties this list.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}
// SetUp does not reset this value or ServerSimulation, so a test may read them only after a
// hand-over has filled them.
tSonarRecord16& Server16() {
    static tSonarRecord16 value;
    return value;
}
tSonarSimulation& ServerSimulation() {
    static tSonarSimulation value;
    return value;
}
// The transducerState hook hands out the address of this object, so setting transducerId here
// changes what the caller of the hook sees.
tSonarTransducerState& ServerTransducer() {
    static tSonarTransducerState state;
    return state;
}

// The leading space lets the record number go straight in front: "6" + Key gives "6 channel 0
// preset 3".
std::string Key(const tSonarChannelKey& key) {
    return " channel " + std::to_string(key.channel) + " preset " + std::to_string(key.preset);
}

// Installs hooks that log each hand-over as text, so that a test can compare both the order and
// the telling values with a list of strings.
class ApplySonarSettingsTest : public SettingsRecordsTest {
protected:
    void SetUp() override {
        SettingsRecordsTest::SetUp();
        SelectProductModel();
        Calls().clear();
        ServerTransducer() = {};
        tSonarRecordHooks h;
        h.setPresetIndex = [](u32 p) { Calls().push_back("108 preset " + std::to_string(p)); };
        h.setReceiver = [](u32 p, const tSonarRecord5& v) {
            Calls().push_back("5 preset " + std::to_string(p) + " b " + std::to_string(v.b));
        };
        h.setChannelGain = [](const tSonarChannelKey& k, const tSonarRecord6&) { Calls().push_back("6" + Key(k)); };
        h.setRecord94 = [](const tSonarChannelKey& k, const tSonarRecord94&) { Calls().push_back("94" + Key(k)); };
        // The cast to int keeps the text short: 250.0f is logged as "250", where std::to_string of
        // the float would give "250.000000".
        h.setRange = [](u32 p, const tSonarRecord7& v) {
            Calls().push_back("7 preset " + std::to_string(p) + " end " + std::to_string(int(v.rangeEnd)));
        };
        h.setColourTable = [](u32 p, const tSonarColourTable&) { Calls().push_back("12 preset " + std::to_string(p)); };
        h.setRecord16 = [](const tSonarRecord16& v) {
            Server16() = v;
            Calls().push_back("16");
        };
        h.setSimulation = [](const tSonarSimulation& v) {
            ServerSimulation() = v;
            Calls().push_back("8");
        };
        h.transducerState = [] { return &ServerTransducer(); };
        h.setPalette = [](const tSonarPalette&) { Calls().push_back("73"); };
        h.setPalettes = [](const tSonarPalettes&) { Calls().push_back("74"); };
        h.postServerOptions = [] { Calls().push_back("141"); };
        h.setLimits = [](const tSonarRecord77&) { Calls().push_back("77"); };
        SetSonarRecordHooks(h);
    }
    void TearDown() override {
        // Empty hooks replace the logging ones, so that record writes after this test no longer
        // add to Calls.
        SetSonarRecordHooks({});
        SettingsRecordsTest::TearDown();
    }
};

TEST_F(ApplySonarSettingsTest, StoredRecordsReachTheServerInOrder) {
    // Stored values that differ from the defaults, so that the hand-overs show them.
    tInterfaceSonar::SetRecord108(3, 0);
    tSonarRecord7 range;
    // Reads the record first, so that only rangeEnd differs from what the store holds for preset
    // 3.
    tInterfaceSonar::GetRecord7(3, &range);
    range.rangeEnd = 250.0f;
    tInterfaceSonar::SetRecord7(3, range, 0);
    tSonarRecord16 record16;
    // Gives the bytes 0x11, 0x22 and so on up to 0x77. All seven differ and none is zero, so the
    // one that survives the clearing can be told by its value.
    for (int i = 0; i < 7; ++i) record16.member[i] = u8(0x11 * (i + 1));
    tInterfaceSonar::SetRecord16(record16);
    tInterfaceSonar::SetSimulation(1, 4, 0);
    ServerTransducer().transducerId = 0; // the stored id is the server's: no re-application
    // Drops whatever the writes above have logged, leaving only what ApplySonarSettings hands
    // over.
    Calls().clear();

    ApplySonarSettings();

    // The whole list is compared, so an extra, missing or swapped hand-over fails. The palette
    // hooks would log "73" and "74", and neither is expected here.
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "108 preset 3", "5 preset 3 b 2",
                           "6 channel 0 preset 3", "6 channel 1 preset 3",
                           "94 channel 0 preset 3", "94 channel 1 preset 3",
                           "7 preset 3 end 250", "12 preset 3", "16", "8",
                           "141", "77"}));
    // Record 16 keeps only its last byte; record 8 keeps only its third.
    const tSonarRecord16 cleared{{0, 0, 0, 0, 0, 0, 0x77}};
    EXPECT_EQ(Server16(), cleared);
    tSonarRecord16 stored;
    tInterfaceSonar::GetRecord16(&stored);
    EXPECT_EQ(stored, cleared);
    EXPECT_EQ(ServerSimulation(), (tSonarSimulation{0, 0xFFFFFFFFu, 0}));
    // The starting values differ from the expected ones, so a getter that left an output untouched
    // would fail the checks.
    u8 simulate = 9, third = 9;
    u32 file = 0;
    tInterfaceSonar::GetSimulation(&simulate, &file, &third);
    EXPECT_EQ(simulate, 0);
    EXPECT_EQ(file, 0xFFFFFFFFu);
    EXPECT_EQ(third, 0);
    // Record 141 holds only the notify byte, 1.
    u32 record = kSonarServerOptionsRecord;
    tPackedOptions options;
    ASSERT_EQ(tInterfaceDataStorage().ReadItem(&record, 0, options), 0);
    // The length must be asserted before the first byte is read, since an empty item would have no
    // byte 0.
    ASSERT_EQ(options.ContentLength(), 1);
    EXPECT_EQ(options.Content()[0], 1);
}

TEST_F(ApplySonarSettingsTest, AFreshStoreGetsEveryRecordWritten) {
    ApplySonarSettings();
    // The palettes with their negative first index are stored but not loaded; the
    // transducer (id 0, none applied yet) is applied once.
    EXPECT_EQ(Calls().front(), "108 preset 0");
    EXPECT_EQ(Calls().back(), "77");
    u32 record = 0;
    tPackedOptions p;
    // These records are looked up at item 0 alone. Record 72 is among them although no hook in
    // this fixture logs it.
    for (u32 r : {5u, 7u, 8u, 12u, 16u, 72u, 73u, 74u, 77u, 108u, 141u}) {
        record = r;
        EXPECT_EQ(tInterfaceDataStorage().ReadItem(&record, 0, p), 0) << "record " << r;
    }
    // Records 6 and 94 are handed over per channel, so both item 0 and item 1 must exist.
    for (u16 item : {0, 1}) {
        for (u32 r : {6u, 94u}) {
            record = r;
            EXPECT_EQ(tInterfaceDataStorage().ReadItem(&record, i16(item), p), 0) << "record " << r << " item " << item;
        }
    }
    EXPECT_EQ(ServerTransducer().transducerId, 0u);
}

} // namespace
