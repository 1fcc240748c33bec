// The EventGenerator's settings records on an empty and a damaged store: defaults written
// back, stored values read as they are, setters that reach the sonar side.
#include "tests/services/event_generator_fixture.h"

#include "services/event_generator/package_event_generator.h"
#include "storage/settings/interface_data_storage.h"

#include <cstring>
#include <string>
#include <vector>

namespace records_test {

namespace {

using Bytes = std::vector<u8>;

// One list for the whole program, reached through a function because the hook lambdas capture
// nothing. It outlives a test, so SetUp must clear it. The order of its lines is the order in
// which the hooks ran.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Records : public ::testing::Test {
protected:
    void SetUp() override {
        ClearKernelRunningForTests();
        UseTestSettingsImage();
        // The settings image is shared by the tests of this program, so records left by an earlier
        // test would make the "missing" cases read stored values instead of defaults.
        tInterfaceDataStorage storage;
        storage.DeleteAllRecords();
        Calls().clear();
        tEventGeneratorHooks hooks;
        // Lines starting with "sonar" carry a field of the record passed in, so a test can tell
        // that the new value arrived. The "source" and "recorder" lines show just that the call
        // was made, and when.
        hooks.sonarSetAlarmSettings = [](const tAlarmSettings& r) { Calls().push_back("sonar 9 flags " + std::to_string(r.flags)); };
        hooks.sonarSourceAlarmSettings = [](const tAlarmSettings&) { Calls().push_back("source 9"); };
        hooks.sonarSourceInstallation = [](const tSonarInstallation&) { Calls().push_back("source 10"); };
        hooks.sonarSetLogSource = [](const tSonarLogSource& r) { Calls().push_back("sonar 11 word " + std::to_string(r.word)); };
        hooks.logRecorderSource = [](const tSonarLogSource&) { Calls().push_back("recorder 11"); };
        SetEventGeneratorHooks(hooks);
    }
    // Empty hooks go back in first, then the store is emptied, so neither this test's lambdas nor
    // its records reach the next test.
    void TearDown() override {
        SetEventGeneratorHooks({});
        tInterfaceDataStorage storage;
        storage.DeleteAllRecords();
    }

    // Writes raw bytes as instance 0, past the package's setters, so that a test can plant a
    // record that is cut short or has a false count.
    static void Store(u32 record, const Bytes& bytes) {
        tPackedOptions p;
        p.Load(bytes.data(), i32(bytes.size()));
        tInterfaceDataStorage storage;
        storage.WriteItem(&record, 0, p);
    }
    // Reads the raw record without the package's getters, which would write defaults back and so
    // hide a missing record. A failed read gives an empty vector; check for that before indexing
    // the result.
    static Bytes Stored(u32 record) {
        tPackedOptions p;
        tInterfaceDataStorage storage;
        if (storage.ReadItem(&record, 0, p) != 0) return {};
        return Bytes(p.Content(), p.Content() + p.ContentLength());
    }
};

// The float's bytes as they lie in memory, to compare with or plant in a record without any
// conversion.
Bytes F32(f32 v) {
    Bytes b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
}

// Joins fields with no padding between them. A braced part such as {0xFB, 0xFF} is taken as raw
// bytes, so {0} adds one zero byte.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

TEST_F(Records, AlarmSettingsDefaultStoredAndDamaged) {
    // One flags byte and four floats, 17 bytes in all. The last float, 40, is what values[3] must
    // show when the defaults are used.
    const Bytes defaults = Cat({{0}, F32(6), F32(100), F32(20), F32(40)});
    struct Case {
        const char* name;
        Bytes stored; // empty: missing
        u8 flags;
        f32 fourth;
        Bytes after;
    };
    const Bytes good = Cat({{0x05}, F32(1), F32(2), F32(3), F32(4)});
    // A record of the wrong length is dropped whole. "cut short" has 16 of its 17 bytes and a
    // readable flags byte of 0x05, yet flags must come back as 0 and the stored bytes must become
    // the defaults.
    const Case cases[] = {
        {"missing", {}, 0, 40, defaults},
        {"stored", good, 0x05, 4, good},
        {"cut short", Bytes(good.begin(), good.end() - 1), 0, 40, defaults},
        {"one byte", {0x0F}, 0, 40, defaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.stored.empty()) Store(kAlarmSettingsRecord, c.stored);
        tAlarmSettings r;
        // A value found in none of the cases, so a getter that leaves the field untouched fails
        // the check.
        r.flags = 0xAA;
        tPackageEventGenerator::GetAlarmSettings(&r);
        EXPECT_EQ(r.flags, c.flags);
        EXPECT_EQ(r.values[3], c.fourth);
        EXPECT_EQ(Stored(kAlarmSettingsRecord), c.after);
        tInterfaceDataStorage storage;
        // The read has just written a record back; without this the next case, if it stores
        // nothing, would not start from a missing one.
        storage.DeleteAllRecords();
    }
    tAlarmSettings set;
    set.flags = 3;
    tPackageEventGenerator::SetAlarmSettings(set);
    // The sonar gets the settings before the source call. The list has been growing since SetUp,
    // so these two lines alone also prove that the reads above called no hook.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"sonar 9 flags 3", "source 9"}));
    EXPECT_EQ(Stored(kAlarmSettingsRecord)[0], 3);
}

// The water speed calibration is a signed percent in its two bytes: a negative one is
// stored as such and reads back negative.
TEST_F(Records, SonarInstallationKeepsANegativeSpeedCalibration) {
    tSonarInstallation set;
    set.keelOffset = -0.5f;
    set.speedCalibration = -5;
    set.temperatureCalibration = -1.8f;
    tPackageEventGenerator::SetSonarInstallation(set);
    // Ten bytes: a float, a 16-bit integer and a float. -5 is 0xFFFB in 16 bits and is stored low
    // byte first, hence FB FF.
    EXPECT_EQ(Stored(kSonarInstallationRecord), Cat({F32(-0.5f), {0xFB, 0xFF}, F32(-1.8f)}));
    tSonarInstallation read;
    tPackageEventGenerator::GetSonarInstallation(&read);
    EXPECT_EQ(read.keelOffset, -0.5f);
    EXPECT_EQ(read.speedCalibration, -5);
    EXPECT_EQ(read.temperatureCalibration, -1.8f);

    // The positive counterpart, planted as raw bytes: 63 00 is 0x0063, which is 99.
    Store(kSonarInstallationRecord, Cat({F32(0), {0x63, 0x00}, F32(0)}));
    tPackageEventGenerator::GetSonarInstallation(&read);
    EXPECT_EQ(read.speedCalibration, 99);
}

TEST_F(Records, SonarLogSourceDefaultStoredAndDamaged) {
    // Builds a name field: a four-byte count, low byte first, then the characters. The count is
    // given apart from the text so that it can be false, as with 7 before the three characters of
    // "log".
    auto text = [](u32 count, const char* s) {
        Bytes b{u8(count), u8(count >> 8), u8(count >> 16), u8(count >> 24)};
        b.insert(b.end(), s, s + std::strlen(s));
        return b;
    };
    const Bytes tail = {0x2A, 0, 0, 0, 0xFF, 0xFF}; // i32 42, i16 -1
    struct Case {
        const char* name;
        Bytes stored;
        u8 on;
        std::string file;
        i32 word;
        i16 half;
    };
    // The record is the on byte, the name field, an i32 and an i16. Damage anywhere drops all of
    // it: the last case has a good name and a word of 1 but lacks the i16, and must still read as
    // off, unnamed and 0.
    const Case cases[] = {
        {"missing", {}, 0, "", 0, 0},
        {"stored", Cat({{1}, text(7, "log.slg"), tail}), 1, "log.slg", 42, -1},
        {"empty name", Cat({{1}, text(0, ""), tail}), 1, "", 42, -1},
        {"name count past 1024", Cat({{1}, text(5000, ""), tail, Bytes(20, 0)}), 0, "", 0, 0},
        {"cut in the name", Cat({{1}, text(7, "log")}), 0, "", 0, 0},
        {"without the last field", Cat({{1}, text(3, "abc"), {1, 0, 0, 0}}), 0, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.stored.empty()) Store(kSonarLogSourceRecord, c.stored);
        tSonarLogSource r;
        // No case expects 77, so the getter has to overwrite the word even when it falls back to
        // defaults.
        r.word = 77;
        tPackageEventGenerator::GetSonarLogSource(&r);
        EXPECT_EQ(r.on, c.on);
        char name[64] = {};
        r.name.ToUtf8(name, sizeof name);
        EXPECT_EQ(std::string(name), c.file);
        EXPECT_EQ(r.word, c.word);
        EXPECT_EQ(r.half, c.half);
        // Whatever was read is what is stored now.
        tSonarLogSource again;
        tPackageEventGenerator::GetSonarLogSource(&again);
        EXPECT_EQ(again.word, c.word);
        tInterfaceDataStorage storage;
        storage.DeleteAllRecords();
    }
    tSonarLogSource set;
    set.on = 1;
    set.word = 5;
    tPackageEventGenerator::SetSonarLogSource(set);
    // The sonar is told before the recorder, and the reads above added no lines.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"sonar 11 word 5", "recorder 11"}));
}

TEST_F(Records, OtherRecordsDefaultToZeroAndDemoModeIsStoredBeforeItIsPosted) {
    tSonarInstallation inst;
    // The fields read in this test start out nonzero, so a zero afterwards must have come from the
    // getter. The stored size of 10 shows that the default record was written back too.
    inst.keelOffset = 3;
    tPackageEventGenerator::GetSonarInstallation(&inst);
    EXPECT_EQ(inst.keelOffset, 0.0f);
    EXPECT_EQ(Stored(kSonarInstallationRecord).size(), 10u);
    f64 r13 = 1;
    tPackageEventGenerator::GetRecord13(&r13);
    EXPECT_EQ(r13, 0.0);
    tRecord86 r86{5, 5};
    tPackageEventGenerator::GetRecord86(&r86);
    EXPECT_EQ(r86.value, 0.0);
    EXPECT_EQ(r86.word, 0u);

    // No EventGenerator task: the post fails, the record holds the value all the same.
    {
        tPackageEventGenerator eg;
        EXPECT_NE(eg.SetDemoMode(3), 0);
    }
    // Starts at 0, so the 3 can come just from the record written before the post failed.
    u8 mode = 0;
    tPackageEventGenerator::GetDemoMode(&mode);
    EXPECT_EQ(mode, 3);
}

} // namespace records_test
