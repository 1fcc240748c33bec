// The Tests package in the booted unit: the supply the board measures, the one chain of
// one-second samples, records 0, 97 and 154, the software's build information, the
// factory test's serial set-up and the GroupManager's hooks.
#include "factory/tests_package/tests_package.h"

#include "host/identity/board.h"
#include "kernel/mailbox_registry.h"
#include "lib/settings/packed_options.h"
#include "services/event_generator/event_generator_messages.h"
#include "services/event_generator/event_generator_server.h"
#include "services/serial/package_serial_server.h"
#include "storage/settings/data_store.h"
#include "storage/settings/interface_data_storage.h"
#include "tests/support/string_text.h"
#include "tests/support/unit_harness.h"
#include "windows/group_manager/group_manager_hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TestsPackageTest : public ::testing::Test {
protected:
    void TearDown() override { unit.ShutDown(); }

    void OnTask(std::function<void()> call) { ASSERT_TRUE(unit.RunOnTask(std::move(call))); }
    // What the server and the EventGenerator hold under their task locks, read on a task.
    template <class F> auto OnTaskResult(F read) {
        decltype(read()) out{};
        OnTask([&] { out = read(); });
        return out;
    }
    i32 EventGeneratorVoltage() { return OnTaskResult([] { return EventGenerator().SupplyVoltage(); }); }
    u16 WriteIndex() { return OnTaskResult([] { return tTestsServer::RingWriteIndex(); }); }
    u16 Cookie() { return OnTaskResult([] { return tTestsServer::CallbackCookie(); }); }

    bool Stored(u32 record, std::vector<u8>* bytes = nullptr) {
        bool found = false;
        OnTask([&] {
            tPackedOptions stored;
            found = tInterfaceDataStorage().ReadItem(&record, 0, stored) == 0;
            if (bytes) bytes->assign(stored.Content(), stored.Content() + stored.ContentLength());
        });
        return found;
    }
    void StoreRaw(u32 record, const std::vector<u8>& bytes) {
        OnTask([&] {
            tPackedOptions content;
            ASSERT_TRUE(content.Load(bytes.data(), i32(bytes.size())));
            tInterfaceDataStorage().WriteItem(&record, 0, content);
        });
    }

    tUnitHarness unit;
};

// The timer hands 11.70 V, which a healthy unit's serial test would refuse: the monitor
// averages the board's measured supply, and the EventGenerator reads the monitor.
TEST_F(TestsPackageTest, TheMonitorFollowsTheBoardsSupplyAndTheEventGeneratorReadsIt) {
    ASSERT_TRUE(unit.Boot());
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(tTestsServer::SupplyVoltage(), u32(kBoardSupplyVoltage));
    EXPECT_EQ(EventGeneratorVoltage(), kBoardSupplyVoltage);
    // Ten 5 ms ticks carry a new measurement through the average; the EventGenerator
    // reads it at its next look (every 51 intervals of 20 ms).
    SetBoardSupplyVoltage(1290);
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(tTestsServer::SupplyVoltage(), 1290u);
    ASSERT_TRUE(unit.RunFor(1100));
    SetBoardSupplyVoltage(kBoardSupplyVoltage);
    EXPECT_EQ(EventGeneratorVoltage(), 1290);
}

TEST_F(TestsPackageTest, OneChainRecordsASampleEverySecondAndStaleCookiesAreDropped) {
    ASSERT_TRUE(unit.Boot());
    tTestsServer::SetSampleMode(kSampleMailboxes);
    ASSERT_TRUE(unit.RunFor(1100));
    const u16 first = WriteIndex();
    EXPECT_GE(first, 1);
    // The registered mailboxes of the moment (client objects hold some for a while).
    const u32 mailboxes = OnTaskResult([&] { return tTestsServer::RingSample(first); });
    EXPECT_GE(mailboxes, 10u);
    EXPECT_LE(mailboxes, tMailboxRegistry::PeakCount());

    // A stale cookie records nothing and re-arms nothing.
    const u16 cookie = Cookie();
    ASSERT_EQ(unit.Post<tMsgEGDelayedCallback>(kTestsPackageId, u32(cookie - 1)), 0);
    ASSERT_TRUE(unit.Idle());
    EXPECT_EQ(WriteIndex(), first);
    EXPECT_EQ(Cookie(), cookie);

    // The expected cookie records at once and moves the chain on: the EventGenerator's
    // call-back still on its way is then stale, so one chain goes on, not two.
    ASSERT_EQ(unit.Post<tMsgEGDelayedCallback>(kTestsPackageId, u32(cookie)), 0);
    ASSERT_TRUE(unit.Idle());
    EXPECT_EQ(WriteIndex(), first + 1);
    tTestsServer::SetSampleMode(kSampleZero);
    ASSERT_TRUE(unit.RunFor(5000));
    const u16 last = WriteIndex();
    EXPECT_GE(last - first - 1, 4);
    EXPECT_LE(last - first - 1, 5);
    EXPECT_EQ(OnTaskResult([&] { return tTestsServer::RingSample(last); }), 0u);
    EXPECT_EQ(OnTaskResult([] { return tTestsServer::RingStartIndex(); }), 0);
}

TEST_F(TestsPackageTest, ByteRecordsReadZeroWhenMissingAndStoreItSettersKeepTheirValue) {
    ASSERT_TRUE(unit.Boot());
    struct tRecordCalls {
        u32 record;
        void (*set)(u8);
        void (*get)(u8*);
        u8 (*cache)();
    };
    for (const tRecordCalls& r :
         {tRecordCalls{kBurnInRecord, &tPackageTests::SetRecord97, &tPackageTests::GetRecord97, &tTestsServer::Record97Cache},
          tRecordCalls{kFactoryTestStartRecord, &tPackageTests::SetRecord154, &tPackageTests::GetRecord154,
                       &tTestsServer::Record154Cache}}) {
        SCOPED_TRACE(r.record);
        // The start read record 154 already (it chooses the start mode): missing again.
        OnTask([&] { SettingsStore().DeleteRecord(r.record); });
        EXPECT_FALSE(Stored(r.record));
        u8 value = 9;
        OnTask([&] { r.get(&value); });
        EXPECT_EQ(value, 0);
        std::vector<u8> bytes;
        ASSERT_TRUE(Stored(r.record, &bytes));
        EXPECT_EQ(bytes, std::vector<u8>{0});

        OnTask([&] { r.set(1); });
        EXPECT_EQ(r.cache(), 1);
        OnTask([&] { r.get(&value); });
        EXPECT_EQ(value, 1);

        // A damaged record: empty reads as missing (0, stored back); any other byte as set.
        StoreRaw(r.record, {});
        OnTask([&] { r.get(&value); });
        EXPECT_EQ(value, 0);
        ASSERT_TRUE(Stored(r.record, &bytes));
        EXPECT_EQ(bytes, std::vector<u8>{0});
        StoreRaw(r.record, {7, 7});
        OnTask([&] { r.get(&value); });
        EXPECT_EQ(value, 1);
    }
}

TEST_F(TestsPackageTest, RecordZeroHoldsATextAndReadsEmptyWithoutStoringWhenMissing) {
    ASSERT_TRUE(unit.Boot());
    tPackageTests tests;
    tString text("left over");
    u32 result = 9;
    OnTask([&] { result = tests.GetRecord0Text(&text); });
    EXPECT_EQ(result, 0u);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_FALSE(Stored(kTestTextRecord));

    OnTask([&] { result = tests.SetRecord0Text(tString("Line 7 passed"), 0); });
    EXPECT_EQ(result, 0u);
    OnTask([&] { tests.GetRecord0Text(&text); });
    EXPECT_EQ(Utf8Of(text), "Line 7 passed");

    // The stream form keeps at most 1024 bytes.
    const std::string longText(1500, 'x');
    OnTask([&] { tests.SetRecord0Text(tString(longText.c_str()), 0); });
    OnTask([&] { tests.GetRecord0Text(&text); });
    EXPECT_EQ(text.Length(), 1024);
}

TEST_F(TestsPackageTest, SoftwareInfoNamesTheExecutableAndTheFixedVersions) {
    ASSERT_TRUE(unit.Boot({.model = "FF140"}));
    tString name, build;
    u32 a = 0, b = 7;
    tVersionTriple v1, v2;
    EXPECT_EQ(tPackageTests().GetSoftwareInfo(&name, &a, &b, &v1, &v2, &build), 0u);
    EXPECT_EQ(Utf8Of(name), "FF140");
    EXPECT_EQ(a, 99u);
    EXPECT_EQ(b, 0u);
    EXPECT_EQ(std::vector<u16>(v1.part, v1.part + 3), (std::vector<u16>{1, 42, 3}));
    EXPECT_EQ(std::vector<u16>(v2.part, v2.part + 3), (std::vector<u16>{2, 6, 0}));
    EXPECT_EQ(Utf8Of(build), "Sep 14 2010  14:21:52");
}

// The client's waits return: Sync through the server lock, WaitForIdle once the Idle
// task answered.
TEST_F(TestsPackageTest, SyncAndWaitForIdleReturnZero) {
    ASSERT_TRUE(unit.Boot());
    u32 sync = 9, idle = 9;
    OnTask([&] {
        tPackageTests tests;
        sync = tests.Sync();
        idle = tests.WaitForIdle();
    });
    ASSERT_TRUE(unit.RunFor(200));
    EXPECT_EQ(sync, 0u);
    EXPECT_EQ(idle, 0u);
}

TEST_F(TestsPackageTest, TheFactoryTestStartSetsUpTheSerialPortsAndANormalStartDoesNot) {
    for (u32 mode : {0u, 1u}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(unit.Boot({.model = "FF140", .testMode = mode}));
        tSerialPortSettings settings;
        OnTask([&] { tPackageSerialServer::GetPortSettings(&settings); });
        const std::vector<u8> roles(settings.roles, settings.roles + kSerialPorts);
        const std::vector<u8> bauds(settings.baudCodes, settings.baudCodes + kSerialPorts);
        if (mode == 1) {
            EXPECT_EQ(roles, (std::vector<u8>{7, 0, 0, 0}));
            EXPECT_EQ(bauds, (std::vector<u8>{1, 0, 1, 0}));
            EXPECT_EQ(settings.talkers, 0);
        } else {
            tSerialPortSettings defaults;
            EXPECT_EQ(bauds, std::vector<u8>(defaults.baudCodes, defaults.baudCodes + kSerialPorts));
        }
        unit.ShutDown();
    }
    // Record 154 starts the factory test as the word does.
    ASSERT_TRUE(unit.Boot({.model = "FF140"}));
    OnTask([] {
        tPackageTests::SetRecord154(1);
        u32 record = kFactoryTestStartRecord;
        tInterfaceDataStorage().SaveItem(&record, 0);
    });
    ASSERT_TRUE(unit.Restart());
    tSerialPortSettings settings;
    OnTask([&] { tPackageSerialServer::GetPortSettings(&settings); });
    EXPECT_EQ(std::vector<u8>(settings.roles, settings.roles + kSerialPorts), (std::vector<u8>{7, 0, 0, 0}));
}

TEST_F(TestsPackageTest, BurnInModeFollowsRecord97WithoutWritingIt) {
    ASSERT_TRUE(unit.Boot());
    bool burnIn = true;
    OnTask([&] { burnIn = GroupManagerHooks().burnInMode(); });
    EXPECT_FALSE(burnIn);
    EXPECT_FALSE(Stored(kBurnInRecord));
    StoreRaw(kBurnInRecord, {1});
    OnTask([&] { burnIn = GroupManagerHooks().burnInMode(); });
    EXPECT_TRUE(burnIn);
    EXPECT_EQ(GroupManagerHooks().batteryState(), kBatteryFine);
}

} // namespace
