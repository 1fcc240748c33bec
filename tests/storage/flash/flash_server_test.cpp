// The Flash package with its two tasks on the kernel: requests and their results, write
// failures reaching the writer, flow control, notices and the presence check.
#include "tests/support/flash_test_support.h"

#include "tests/support/kernel_fixture.h"
#include "kernel/mailbox.h"
#include "kernel/mailbox_registry.h"
#include "storage/flash/file_read.h"
#include "storage/flash/interface_flash.h"

#include <functional>

namespace flash_server_test {

using namespace flashtest;

namespace {

// A notice reduced to plain values, so that a test can compare a whole mailbox, order included,
// with one expected list.
struct tNotice {
    u16 id;
    u16 code;
    u16 device;
    bool operator==(const tNotice&) const = default;
};

// Empties the mailbox without waiting: Poll returns something other than 0 when no message is
// left. The message id decides the cast, since only then is it known which fields exist. The
// files-changed notice is recorded with device 0. An unexpected message is kept under its id, so
// it makes a comparison fail instead of vanishing.
std::vector<tNotice> Drain(tMailbox& box) {
    std::vector<tNotice> out;
    tMessageRef<> m;
    while (box.Poll(m) == 0) {
        switch (m->messageId) {
        case kMsgFLFlashFilesChanged:
            out.push_back({m->messageId, static_cast<tMsgFLFlashFilesChanged*>(m.Get())->code, 0});
            break;
        case kMsgFLNewDeviceReady:
            out.push_back({m->messageId, static_cast<tMsgFLNewDeviceReady*>(m.Get())->code,
                           static_cast<tMsgFLNewDeviceReady*>(m.Get())->device});
            break;
        case kMsgFLDeviceRemoved:
            out.push_back({m->messageId, static_cast<tMsgFLDeviceRemoved*>(m.Get())->code,
                           static_cast<tMsgFLDeviceRemoved*>(m.Get())->device});
            break;
        default: out.push_back({m->messageId, 0, 0}); break;
        }
    }
    return out;
}

class FlashServerTest : public KernelFixture {
protected:
    void SetUp() override {
        KernelFixture::SetUp();
        InstallComponentRegistry();
        ComponentServer().ResetForTests();
        // The kind has to be known before the name "fake" is used in the slot table, and the
        // server is reset after both so that it starts from that table with a single slot.
        RegisterFakeKind();
        SetSlotSpecOverride("fake");
        FlashServerResetForTests();
        fake = NextFake();
        ASSERT_NE(fake, nullptr);
        fake->AddFile("log.txt", Pattern(3000, 5));
    }
    void TearDown() override {
        // The kernel goes first, so no task is left that could use the device when the server's
        // reset frees it.
        KernelFixture::TearDown();
        SetSlotSpecOverride(nullptr);
        FlashServerResetForTests(); // frees the fake device
    }

    // Runs `body` on a client task (priority 100) beside the Flash task (145) and the
    // FlashProgrammer task (90), until the system is idle.
    void RunClient(std::function<void()> body, u8 clientPriority = 100) {
        // The higher number runs first. Flash, at 145, answers requests ahead of the others, while
        // a client at 100 stays ahead of the worker at 90, so jobs pile up until the client waits.
        // A test that wants each job done at once passes a priority below 90.
        tTask* flash = Spawn(145, "Flash", [] { FlashTaskEntry(); });
        tTask* worker = Spawn(90, "FlashProgrammer", [] { FlashProgrammerTaskEntry(); });
        tTask* client = Spawn(clientPriority, "Client", [this, body] {
            body();
            done = true;
        });
        // Worker and client are made ready before Start, which returns only when the system is
        // idle. The bodies refer to the test's local variables, and these are still alive for that
        // whole time.
        MakeTaskReady(worker);
        MakeTaskReady(client);
        Start(flash);
        // A client stuck in a wait also leaves the system idle, so without this check the test
        // would go on with results that were never filled in.
        ASSERT_TRUE(done) << "the client task finished";
    }

    tFakeDevice* fake = nullptr;
    bool done = false;
};

// Opens the file in slot 0 with a stated length of 100. Tests write far more than that, so the
// figure does not limit the file. The id stays 0 when the open fails, and the result tells the two
// apart.
u32 CreateFile(tPackageFlash& flash, const char* name, i32* result) {
    u32 id = 0;
    *result = flash.OpenFileForWrite(0, 100, tString(name), 0, 4, 0, &id);
    return id;
}

TEST_F(FlashServerTest, RequestsAndTheirResults) {
    std::vector<u8> data = Pattern(3000, 40);
    struct tResults {
        // Everything starts at -1, which none of the calls is expected to return, so a call that
        // was not reached fails its check. The results are gathered on the client task and
        // compared after it has ended.
        i32 open = -1, write = -1, close = -1, readBack = -1, eraseOpen = -1, rename = -1, erase = -1,
            eraseAgain = -1, closeUnknown = -1, badSlot = -1, tooLong = -1, format = -1, formatBad = -1,
            renameDevice = -1, renameDeviceBad = -1, unitFormat = -1, negative = -1, overflow = -1, missing = -1,
            pastEnd = -1;
        tFlashFileInfo info;
        tFlashByteArray bytes;
        u16 filesAfterFormat = 99;
    } r;
    RunClient([&] {
        tPackageFlash flash;
        u32 id = CreateFile(flash, "new.txt", &r.open);
        // The order matters: this erase comes while the file is open and is refused with 1. The
        // same call succeeds after the close and then gives 2, because the file is gone.
        r.eraseOpen = flash.EraseFile(id);
        r.write = flash.WriteFileData(id, data.data(), u32(data.size()));
        r.close = flash.CloseFile(id);
        flash.GetFileInfoById(id, r.info);
        // Asks for 1500 bytes from 1000, so the answer must hold bytes 1000 to 2499 of what was
        // written.
        r.readBack = flash.ReadFileBytes(id, 1000, 1500, r.bytes);
        r.rename = flash.RenameFile(id, tString("renamed.txt"));
        r.erase = flash.EraseFile(id);
        r.eraseAgain = flash.EraseFile(id);
        r.closeUnknown = flash.CloseFile(12345);
        u32 none = 0;
        r.badSlot = flash.OpenFileForWrite(3, 1, tString("x"), 0, 0, 0, &none);
        // One more than 1048576, the smallest length that shows the limit.
        r.tooLong = flash.OpenFileForWrite(0, (1 << 20) + 1, tString("x"), 0, 0, 0, &none);
        tFlashByteArray scratch;
        r.negative = flash.ReadFileBytes(0, -1, 10, scratch);
        // 0x7FFFFFF0 + 0x20 is 0x80000010, which no longer fits a signed 32-bit number. The range
        // has to be refused with 4, like the negative offset, and not slip past the end check as a
        // negative sum.
        r.overflow = flash.ReadFileBytes(0, 0x7FFFFFF0, 0x20, scratch);
        r.missing = flash.ReadFileBytes(777, 0, 10, scratch);
        // File 0 has 3000 bytes, so 5000 lies beyond its end and gives 4, while the unknown file
        // above gives 1.
        r.pastEnd = flash.ReadFileBytes(0, 5000, 10, scratch);
        r.renameDevice = flash.RenameDevice(0, tString("CARD"));
        r.renameDeviceBad = flash.RenameDevice(9, tString("CARD"));
        r.unitFormat = flash.FormatDeviceBrenmoor(0, tString("U"));
        r.formatBad = flash.FormatDevice(4, tString("V"));
        // The format that succeeds comes last, since it also removes log.txt, which the reads
        // above needed.
        r.format = flash.FormatDevice(0, tString("V"));
        flash.GetFileCount(&r.filesAfterFormat);
    });
    EXPECT_EQ(r.open, 0);
    EXPECT_EQ(r.eraseOpen, 1) << "open for write";
    EXPECT_EQ(r.write, 0);
    EXPECT_EQ(r.close, 0);
    EXPECT_EQ(r.info.size, 3000);
    EXPECT_EQ(r.info.slot, 0);
    ASSERT_EQ(r.readBack, 0);
    EXPECT_EQ(std::vector<u8>(r.bytes.bytes.Data(), r.bytes.bytes.Data() + r.bytes.Length()),
              std::vector<u8>(data.begin() + 1000, data.begin() + 2500));
    EXPECT_EQ(r.rename, 0);
    EXPECT_EQ(r.erase, 0);
    EXPECT_EQ(r.eraseAgain, 2);
    EXPECT_EQ(r.closeUnknown, 2);
    EXPECT_EQ(r.badSlot, 4);
    EXPECT_EQ(r.tooLong, 1);
    EXPECT_EQ(r.negative, 4);
    EXPECT_EQ(r.overflow, 4);
    EXPECT_EQ(r.missing, 1);
    EXPECT_EQ(r.pastEnd, 4);
    EXPECT_EQ(r.renameDevice, 0);
    EXPECT_EQ(r.renameDeviceBad, 1);
    EXPECT_EQ(r.unitFormat, 4) << "the base FormatBrenmoor refuses";
    EXPECT_EQ(r.formatBad, 1);
    EXPECT_EQ(r.format, 0);
    EXPECT_EQ(r.filesAfterFormat, 0);
}

TEST_F(FlashServerTest, AUnitThatFailsReachesTheWriter) {
    // A write is answered before its data has reached the device, so the failure of a unit cannot
    // appear in the answer to the write that supplied it. It has to be remembered and given to the
    // writer later.
    fake->failAtUnit = 2;
    std::vector<i32> writes;
    i32 close = -1;
    tFlashFileInfo info;
    RunClient([&] {
        tPackageFlash flash;
        i32 open = -1;
        u32 id = CreateFile(flash, "fail.txt", &open);
        std::vector<u8> unit = Pattern(tFakeDevice::kUnit, 1);
        for (int i = 0; i < 6; ++i) writes.push_back(flash.WriteFileData(id, unit.data(), u32(unit.size())));
        close = flash.CloseFile(id);
        flash.GetFileInfoById(id, info);
    }, 80); // below the worker: each job runs before the next write is sent
    // Unit 2 goes to the device while the fourth write is absorbed (the buffer holds a unit
    // and 8 bytes), so the fifth and later answers carry the failure.
    EXPECT_EQ(writes, (std::vector<i32>{0, 0, 0, 0, 1, 1}));
    // The close reports the failure as well, so a writer who ignored the earlier answers still
    // learns of it.
    EXPECT_NE(close, 0);
    // Units 0 and 1 were stored before unit 2 failed. The file keeps the length of those two, not
    // that of the six units sent.
    EXPECT_EQ(info.size, i32(2 * tFakeDevice::kUnit)) << "the length is what reached the device";
}

TEST_F(FlashServerTest, TheSixthWriterWaitsUntilAJobHasRun) {
    int writesBeforeSixth = -1, writesAfterSixth = -1;
    u16 queuedBeforeSixth = 0;
    RunClient([&] {
        tPackageFlash flash;
        i32 open = -1;
        u32 id = CreateFile(flash, "flow.txt", &open);
        // A little more than a unit, so each write fills at least one unit and puts a job in the
        // queue.
        std::vector<u8> chunk = Pattern(tFakeDevice::kUnit + 100, 2);
        for (int i = 0; i < 5; ++i) flash.WriteFileData(id, chunk.data(), u32(chunk.size()));
        queuedBeforeSixth = FlashServer().WorkQueueCount();
        // The client outranks the worker and has not had to wait for it, so five jobs are queued
        // and the device has seen none of them.
        writesBeforeSixth = fake->writes;
        // With five jobs waiting, the answer to this write is held back. The client is then
        // blocked, the worker gets its turn, and the call returns once a job has made room.
        flash.WriteFileData(id, chunk.data(), u32(chunk.size()));
        writesAfterSixth = fake->writes;
        flash.CloseFile(id);
    });
    EXPECT_EQ(queuedBeforeSixth, 5) << "the worker has not run yet";
    EXPECT_EQ(writesBeforeSixth, 0);
    EXPECT_GT(writesAfterSixth, 0) << "answered only after a job ran";
}

TEST_F(FlashServerTest, NoticesToSubscribers) {
    std::vector<tNotice> late, removed, unsubscribed;
    RunClient([&] {
        tInterfaceFlash flash;
        tMailbox box;
        // After the first change (the device came up at start): a notice at once; new
        // device subscribers hear of each device present.
        flash.SubscribeFilesChanged(11, box.Id());
        flash.SubscribeNewDevice(22, box.Id());
        flash.SubscribeDeviceRemoved(33, box.Id());
        late = Drain(box);
        // Media changed: removed, then mounted again.
        fake->media = 2;
        FlashServer().PingDevices();
        removed = Drain(box);
        flash.UnsubscribeFilesChanged(11, box.Id());
        flash.UnsubscribeNewDevice(22, box.Id());
        flash.UnsubscribeDeviceRemoved(33, box.Id());
        // Changed once more, so the check again has something to report. The empty mailbox then
        // comes from the ended subscriptions and not from a lack of news.
        fake->media = 3;
        FlashServer().PingDevices();
        unsubscribed = Drain(box);
    });
    // There is no removal notice here: a new subscriber hears of devices that are present, not of
    // anything that happened before.
    EXPECT_EQ(late, (std::vector<tNotice>{{kMsgFLFlashFilesChanged, 11, 0}, {kMsgFLNewDeviceReady, 22, 0}}));
    // One changed card gives two files-changed notices, one as the old files go and one as the new
    // ones appear, with the removal and the new device between them in this order.
    EXPECT_EQ(removed, (std::vector<tNotice>{{kMsgFLFlashFilesChanged, 11, 0},
                                             {kMsgFLDeviceRemoved, 33, 0},
                                             {kMsgFLNewDeviceReady, 22, 0},
                                             {kMsgFLFlashFilesChanged, 11, 0}}));
    EXPECT_TRUE(unsubscribed.empty());
}

TEST_F(FlashServerTest, TestFlagHidesMediaChangesUntilCleared) {
    std::vector<tNotice> hidden, seen;
    bool firstStart = false, secondStart = true;
    u16 filesHidden = 0;
    RunClient([&] {
        tInterfaceFlash flash;
        tMailbox box;
        flash.SubscribeDeviceRemoved(1, box.Id());
        firstStart = flash.TestAndSetStarted();
        secondStart = flash.TestAndSetStarted();
        // Set before the media changes, so the check passes over the change: there is no notice
        // and the old file count of 1 stands.
        flash.SetTestFlag(1);
        fake->media = 7;
        FlashServer().PingDevices();
        hidden = Drain(box);
        flash.GetFileCount(&filesHidden);
        // The media value is still 7, so the change was only put off, and the next check finds it.
        // Only the removal arrives, since this mailbox subscribed to nothing else.
        flash.SetTestFlag(0);
        FlashServer().PingDevices();
        seen = Drain(box);
    });
    EXPECT_FALSE(firstStart) << "the first presence check set the started flag";
    EXPECT_FALSE(secondStart);
    EXPECT_TRUE(hidden.empty());
    EXPECT_EQ(filesHidden, 1);
    EXPECT_EQ(seen, (std::vector<tNotice>{{kMsgFLDeviceRemoved, 1, 0}}));
}

TEST_F(FlashServerTest, NoMediaAfterMountingRaisesNoNewDeviceNotice) {
    // Set before the tasks start, so the first presence check already meets a device without
    // media. It is mounted once, and log.txt from SetUp is not counted.
    fake->media = kNoMedia;
    std::vector<tNotice> notices;
    u16 files = 99;
    RunClient([&] {
        tInterfaceFlash flash;
        tMailbox box;
        flash.SubscribeNewDevice(5, box.Id());
        notices = Drain(box);
        flash.GetFileCount(&files);
    });
    EXPECT_EQ(fake->mounts, 1);
    EXPECT_EQ(files, 0);
    // Present without media: the subscriber is told of the present device only.
    EXPECT_EQ(notices, (std::vector<tNotice>{{kMsgFLNewDeviceReady, 5, 0}}));
}

TEST_F(FlashServerTest, CopyFileReportsProgressAndCopiesEveryByte) {
    i32 result = -1, missing = -1, badSlot = -1;
    u32 copyId = 0xFFFFFFFF;
    std::vector<u32> progress;
    RunClient([&] {
        tInterfaceFlash flash;
        tMailbox box;
        tFlashFileInfo source;
        flash.GetFileInfo(0, source);
        u32 none = 0;
        // An unknown source gives 3 and a slot that does not exist gives 1. Neither may send an
        // update: the list of progress values below must hold only the one from the copy that
        // succeeds.
        missing = flash.CopyFile(4711, 0, &none, box.Id());
        badSlot = flash.CopyFile(source.fileId, 3, &none, box.Id());
        result = flash.CopyFile(source.fileId, 0, &copyId, box.Id());
        // The copy runs after CopyFile has returned, so the client waits here for its updates and
        // skips other messages. The loop ends when the copied bytes reach the total; a copy that
        // never got there would leave the client waiting and fail the check in RunClient.
        for (;;) {
            tMessageRef<> m;
            if (box.Receive(kWaitForever, m) != 0) break;
            if (m->messageId != kMsgFLCopyFileUpdate) continue;
            auto* u = static_cast<tMsgFLCopyFileUpdate*>(m.Get());
            progress.push_back(u->bytesCopied);
            if (u->bytesCopied >= u->totalBytes) break;
        }
    });
    EXPECT_EQ(missing, 3);
    EXPECT_EQ(badSlot, 1);
    ASSERT_EQ(result, 0);
    // 3000 bytes are reported in a single step, at the end of the copy.
    EXPECT_EQ(progress, (std::vector<u32>{3000}));
    bool found = false;
    for (const tFakeDevice::tFile& f : fake->files) {
        // Looks for the copy by the id that CopyFile returned and passes over entries no longer in
        // use. The bytes must equal the pattern given to log.txt in SetUp.
        if (!f.used || f.id != copyId) continue;
        found = true;
        EXPECT_EQ(f.bytes, Pattern(3000, 5));
    }
    EXPECT_TRUE(found);
}

} // namespace

} // namespace flash_server_test
