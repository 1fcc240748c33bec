// The MMC card device: checksums, registers, status mapping, the simulated card with its
// injected faults, the retries, and the parallel-port reader's bit-level direct mode.
#include "storage/devices/mmc_card_device.h"
#include "storage/devices/mmc_crc.h"
#include "storage/devices/mmc_registers.h"
#include "storage/devices/mmc_x86_device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The command CRC byte is a 7-bit checksum shifted left with a closing 1 bit: command 0 gives
// 0x4A, and 0x4A << 1 | 1 is 0x95.
TEST(MmcChecksums, Crc7AndCrc16KnownValues) {
    const u8 cmd0[5] = {0x40, 0, 0, 0, 0};
    EXPECT_EQ(MmcCommandCrcByte(cmd0), 0x95);
    const u8 cmd8[5] = {0x48, 0, 0, 0x01, 0xAA};
    EXPECT_EQ(MmcCommandCrcByte(cmd8), 0x87);
    const u8 check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(MmcCrc16(check, 9), 0x31C3);
    std::vector<u8> zeros(512, 0);
    EXPECT_EQ(MmcCrc16(zeros.data(), 512), 0);
}

TEST(MmcRegisters, CsdAndCidDecode) {
    u8 csd[16];
    // The block count is (4095 + 1) << (7 + 2) = 4096 * 512 = 2097152, which at 512 bytes a block
    // is 1 GiB. The last argument is an exponent too: 1 << 2 gives the write factor 4.
    BuildMmcCsd(csd, 9, 4095, 7, 2);
    tMmcCsd d = DecodeMmcCsd(csd);
    EXPECT_EQ(d.blockCount, 2097152u);
    EXPECT_EQ(d.readBlockLength, 512);
    EXPECT_EQ(d.writeBlockLength, 512);
    EXPECT_EQ(d.writeFactor, 4u);
    // TAAC 1.0 x 10 ns rounds to 0; NSAC 1 -> 100 byte reads, times 10.
    EXPECT_EQ(MmcReadTimeout(d), 1000u);

    u8 cid[16];
    BuildMmcCid(cid, 0xABCDEF);
    tMmcCid c = DecodeMmcCid(cid);
    EXPECT_EQ(c.serial, 0xABCDEFu);
    EXPECT_EQ(std::string(c.name), "FFCARD1");
    EXPECT_EQ(c.year, 2004);
    EXPECT_EQ(c.month, 6);
    EXPECT_EQ(c.revisionMajor, 1);
}

TEST(MmcStatus, R1AndStatusByteMapping) {
    // The rows with several bits set fix the order of the tests: 0x05 maps like 0x04, so an error
    // outranks the idle bit, and 0x60 maps like 0x40. A byte with the top bit set is no R1 answer,
    // so 0x80 and 0xFF both give 14.
    struct {
        u8 r1;
        i32 status;
    } r1Cases[] = {{0x00, 0}, {0x01, 6}, {0x40, 7}, {0x20, 8}, {0x10, 9}, {0x08, 10}, {0x04, 11},
                   {0x02, 12}, {0x05, 11}, {0x60, 7}, {0xFF, 14}, {0x80, 14}};
    for (auto& c : r1Cases) EXPECT_EQ(MmcStatusFromR1(c.r1), c.status) << int(c.r1);
    // Bit 0x01 alone counts as success here. 0x24 gives 17 and not the 20 of 0x20, so bit 0x04 is
    // looked at first.
    struct {
        u8 r2;
        i32 status;
    } r2Cases[] = {{0x00, 0}, {0x01, 0}, {0x02, 16}, {0x20, 20}, {0x80, 22}, {0x24, 17}};
    for (auto& c : r2Cases) EXPECT_EQ(MmcStatusFromR2(c.r2), c.status) << int(c.r2);
}

// A card device whose clock moves a second on at every look, so power-up deadlines pass.
class tFastClockCard : public tMMCCardDevice {
public:
    using tMMCCardDevice::tMMCCardDevice;
    using tMMCDevice::ClockHz;

protected:
    // Time moves only when it is read: the first look gives 1000, the next 2000. A wait loop
    // therefore ends after a few looks and needs no real sleep.
    u32 NowMs() override { return now_ += 1000; }

private:
    u32 now_ = 0;
};

// Each test works in its own folder, named by process id and test name, so test processes running
// side by side don't share an image.
class MmcCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("ff_mmc_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        image_ = (dir_ / "card.img").string();
        MakeImage(image_, 1 << 20);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static void MakeImage(const std::string& path, size_t bytes) {
        std::vector<u8> data(bytes);
        // Without i / 512 every block would be the same, because 512 * 7 is a multiple of 256.
        // With it block n starts with byte n (mod 256), so block 5 starts with 5 and a read of a
        // neighbouring block shows up.
        for (size_t i = 0; i < bytes; ++i) data[i] = u8(i * 7 + i / 512);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), std::streamsize(bytes));
    }
    // Reads the host file through a stream of its own, past the device, so a write only shows here
    // once it has reached the file.
    std::vector<u8> FileBytes(u64 offset, u32 count) {
        std::vector<u8> out(count);
        std::ifstream in(image_, std::ios::binary);
        in.seekg(std::streamoff(offset));
        in.read(reinterpret_cast<char*>(out.data()), count);
        return out;
    }

    fs::path dir_;
    std::string image_;
};

TEST_F(MmcCardTest, StartsReadsAndWritesBlocks) {
    tFastClockCard dev(0, image_);
    ASSERT_TRUE(dev.Start());
    EXPECT_EQ(dev.GetSectorSize(), 512u);
    EXPECT_EQ(dev.GetSectorCount(), 2048u);
    EXPECT_TRUE(dev.Card().CrcEnabled());
    EXPECT_EQ(dev.ClockHz(), kMmcCardClockHz);
    u8 block[512];
    ASSERT_TRUE(dev.ReadSectors(5, 1, block));
    EXPECT_EQ(std::vector<u8>(block, block + 512), FileBytes(5 * 512, 512));
    EXPECT_FALSE(dev.ReadSectors(2048, 1, block)); // past the card
    EXPECT_FALSE(dev.ReadSectors(0, 2, block));    // one sector a call
    for (int i = 0; i < 512; ++i) block[i] = u8(255 - i);
    ASSERT_EQ(dev.WriteSectors(7, 1, block), 1u);
    EXPECT_EQ(std::vector<u8>(block, block + 512), FileBytes(7 * 512, 512));
    EXPECT_NE(dev.DetectMedia(), kMmcNoMedia);
}

TEST_F(MmcCardTest, CapacityIsTheLargestCountThatFitsAndAtMostOneGiB) {
    // A tail shorter than a block is dropped: 1048576 + 300 bytes still give 2048 blocks. The 2
    // GiB image is held to 2097152 blocks of 512 bytes, which is 1 GiB.
    struct {
        u64 bytes;
        u32 bits;
        u32 blocks;
    } cases[] = {
        {1 << 20, 9, 2048}, {(1 << 20) + 300, 9, 2048}, {3000 * 512, 9, 3000}, {1 << 20, 10, 1024},
        {u64(2) << 30, 9, 2097152},
    };
    for (auto& c : cases) {
        std::string path = (dir_ / "sized.img").string();
        { std::ofstream(path, std::ios::binary); }
        // The empty file is stretched to its size without writing data, which keeps the 2 GiB case
        // cheap where the file system supports holes.
        fs::resize_file(path, c.bytes);
        tFastClockCard dev(0, path, c.bits);
        ASSERT_TRUE(dev.Start()) << c.bytes;
        EXPECT_EQ(dev.GetSectorCount(), c.blocks) << c.bytes;
        EXPECT_EQ(dev.GetSectorSize(), 1u << c.bits);
        EXPECT_LE(u64(dev.GetSectorCount()) << c.bits, c.bytes);
    }
}

TEST_F(MmcCardTest, DataCrcErrorRetriesAndLowersTheClock) {
    tFastClockCard dev(0, image_);
    ASSERT_TRUE(dev.Start());
    u8 block[512];
    // Once: the retry reads the block.
    dev.Card().faults.crcErrorBlock = 3;
    dev.Card().faults.crcErrorCount = 1;
    // ReadBlock takes a byte offset and makes a single attempt, so the error comes straight back
    // and uses up the one fault. The count is set again for ReadSectors, which takes a sector
    // number and retries.
    EXPECT_EQ(dev.ReadBlock(3 * 512, block), kMmcDataCrc);
    dev.Card().faults.crcErrorCount = 1;
    ASSERT_TRUE(dev.ReadSectors(3, 1, block));
    EXPECT_EQ(std::vector<u8>(block, block + 512), FileBytes(3 * 512, 512));
    EXPECT_EQ(dev.ClockHz(), kMmcCardClockHz);
    // Twice: the second failure lowers the clock by one step.
    dev.Card().faults.crcErrorCount = 2;
    // The first failure leaves the clock alone, the second takes off one step, and the third
    // attempt reads the block.
    ASSERT_TRUE(dev.ReadSectors(3, 1, block));
    EXPECT_EQ(dev.ClockHz(), kMmcCardClockHz - kMmcClockStepHz);
    // Always: the read fails after five attempts at the lowest clock reached.
    dev.Card().faults.crcErrorCount = 0xFFFFFFFF;
    EXPECT_FALSE(dev.ReadSectors(3, 1, block));
    EXPECT_EQ(dev.ClockHz(), kMmcLowestClockHz);
}

TEST_F(MmcCardTest, NoDataTokenFailsTheReadInsteadOfReturningZeros) {
    tFastClockCard dev(0, image_);
    ASSERT_TRUE(dev.Start());
    dev.Card().faults.noToken = true;
    u8 block[512];
    // The fill is a marker: if a failed read cleared the buffer, block[0] would no longer be 0xAB.
    std::fill(block, block + 512, 0xAB);
    EXPECT_EQ(dev.ReadBlock(0, block), kMmcNoToken);
    EXPECT_FALSE(dev.ReadSectors(1, 1, block));
    EXPECT_EQ(block[0], 0xAB);
    dev.Card().faults.noToken = false;
    EXPECT_TRUE(dev.ReadSectors(1, 1, block));
}

TEST_F(MmcCardTest, WriteProtectIsClearedByCommand29AndRetried) {
    tFastClockCard dev(0, image_);
    ASSERT_TRUE(dev.Start());
    std::vector<u8> data(512, 0x3C);
    dev.Card().faults.writeProtect = true;
    // WriteBlock only reports the protection and leaves the image as it was. WriteSectors clears
    // it with command 29 and writes again, so the count of 1 covers both calls.
    EXPECT_EQ(dev.WriteBlock(9 * 512, data.data()), kMmcWriteProtected);
    EXPECT_NE(FileBytes(9 * 512, 512), data);
    ASSERT_EQ(dev.WriteSectors(9, 1, data.data()), 1u);
    EXPECT_EQ(dev.Card().CommandCount(29), 1u);
    EXPECT_EQ(FileBytes(9 * 512, 512), data);
}

TEST_F(MmcCardTest, InjectedCardFaults) {
    u8 block[512] = {};
    {
        tFastClockCard dev(0, image_);
        dev.Card().faults.noResponse = true;
        EXPECT_FALSE(dev.Start());
        EXPECT_FALSE(dev.IsPresent());
        EXPECT_EQ(dev.DetectMedia(), kMmcNoMedia);
        EXPECT_FALSE(dev.ReadSectors(0, 1, block));
    }
    {
        tFastClockCard dev(0, image_);
        dev.Card().faults.stayIdle = true;
        EXPECT_FALSE(dev.Start()); // the power-up deadline passes
        EXPECT_FALSE(dev.IsPowering());
        EXPECT_NE(dev.WakeUp(), kMmcDone);
    }
    {
        tFastClockCard dev(0, image_);
        ASSERT_TRUE(dev.Start());
        u32 id = dev.DetectMedia();
        // The same device object sees the card go and come back, and reports the old id again
        // without another Start.
        dev.Card().faults.removed = true;
        EXPECT_EQ(dev.DetectMedia(), kMmcNoMedia);
        EXPECT_FALSE(dev.ReadSectors(0, 1, block));
        EXPECT_EQ(dev.WriteSectors(0, 1, block), 0u);
        dev.Card().faults.removed = false;
        EXPECT_EQ(dev.DetectMedia(), id);
    }
    {
        // A missing image is a card that is not there.
        tFastClockCard dev(0, (dir_ / "none.img").string());
        EXPECT_FALSE(dev.Start());
    }
}

TEST_F(MmcCardTest, RenamingTheImageAwayRemovesTheCardAndBackInsertsIt) {
    tFastClockCard dev(0, image_);
    ASSERT_TRUE(dev.Start());
    u32 id = dev.DetectMedia();
    ASSERT_NE(id, kMmcNoMedia);
    // On POSIX a file that is already open survives a rename, so DetectMedia can only notice this
    // by looking at the path again.
    fs::rename(image_, image_ + ".away");
    EXPECT_EQ(dev.DetectMedia(), kMmcNoMedia);
    fs::rename(image_ + ".away", image_);
    EXPECT_EQ(dev.DetectMedia(), id);
    u8 block[512];
    EXPECT_TRUE(dev.ReadSectors(1, 1, block));
}

// The port's registers wired to a simulated card, bit by bit.
class tCardOnPort : public tParallelPortRegisters {
public:
    tCardOnPort(tSimulatedMmcCard& card, u8 chipSelectBit) : card_(card), cs_(chipSelectBit) {}
    void WriteData(u8 value) override {
        // The register value is the complement of the line levels. After the flip bit 7 is the
        // clock, bit 0 the data to the card, and a low select line means selected.
        u8 lines = u8(~value);
        bool selected = (lines & cs_) == 0;
        bool clock = lines & 0x80;
        // Losing the select line drops a half-shifted byte, so the next selection starts on a byte
        // boundary. The card is told once, on the change.
        if (!selected) {
            if (wasSelected_) card_.Deselect();
            bit_ = 0;
        } else if (clock && !clockHigh_) {
            // Both directions shift together, highest bit first. The card's byte is fixed at the
            // first rising clock edge, before the incoming byte is known, and the card gets that
            // byte only after the eighth edge. An output of 0xFE thus shows seven ones and then a
            // zero.
            if (bit_ == 0) out_ = card_.PeekOutput();
            in_ = u8(in_ << 1 | (lines & 1));
            miso_ = (out_ >> (7 - bit_)) & 1;
            if (++bit_ == 8) {
                card_.Exchange(in_);
                bit_ = 0;
            }
        }
        wasSelected_ = selected;
        clockHigh_ = clock;
        ++writes;
    }
    // The status bit is inverted as well: a high data line reads as 0x00, a low one as 0x20.
    u8 ReadStatus() override { return miso_ ? 0x00 : 0x20; }
    u64 writes = 0;

private:
    tSimulatedMmcCard& card_;
    u8 cs_;
    bool wasSelected_ = false, clockHigh_ = false, miso_ = true;
    int bit_ = 0;
    u8 in_ = 0, out_ = 0xFF;
};

// The simulated card on the far side of the port, for the reader device.
class tPortReader : public tMMCx86Device {
public:
    tPortReader(u16 instance, tParallelPortRegisters* r) : tMMCx86Device(instance, r) {}
protected:
    void DelayMs(u32) override {}
};

TEST_F(MmcCardTest, DirectModeReadsAndWritesThroughTheBitLevelPort) {
    // The port refers to the card and the reader is given a pointer to the port, so they are
    // declared in this order and destroyed in reverse.
    tSimulatedMmcCard card;
    ASSERT_TRUE(card.Open(image_));
    tCardOnPort port(card, 4); // reader 1 selects with bit 2
    tPortReader reader(1, &port);
    ASSERT_EQ(reader.LastOpenResult(), 0);
    ASSERT_TRUE(reader.Start());
    EXPECT_EQ(reader.GetSectorCount(), 2048u);
    u8 block[512];
    ASSERT_TRUE(reader.ReadSectors(11, 1, block));
    EXPECT_EQ(std::vector<u8>(block, block + 512), FileBytes(11 * 512, 512));
    std::vector<u8> data(512);
    for (int i = 0; i < 512; ++i) data[size_t(i)] = u8(i ^ 0x5A);
    ASSERT_EQ(reader.WriteSectors(12, 1, data.data()), 1u);
    EXPECT_EQ(FileBytes(12 * 512, 512), data);
    // A bit needs a write with the clock low and one with it high, so a byte takes at least 16
    // writes and one 512-byte block at least 8192.
    EXPECT_GT(port.writes, 512u * 16);

    // Port 3 is refused and leaves no port open; a closed port reaches no card.
    EXPECT_EQ(reader.OpenPort(3), 1);
    // The reader still has its earlier port after the refusal; it is ClosePort that closes it.
    EXPECT_TRUE(reader.IsPortOpen());
    reader.ClosePort();
    EXPECT_FALSE(reader.ReadSectors(11, 1, block));
    EXPECT_EQ(reader.Command(13, 0), kMmcPortClosed);
}

TEST_F(MmcCardTest, RealPortHasNoDriverAndASecondProcessFindsThePortLocked) {
    std::string runtime = (dir_ / "run").string();
    fs::create_directories(runtime);
    // The value is copied into a string because setenv may invalidate the pointer from getenv.
    // Afterwards the pointer only tells whether the variable was set.
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    std::string saved = old ? old : "";
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    {
        // The constructor already tries to open the port, so the runtime folder has to be set
        // before this. No registers are passed in, and the result is 3.
        tMMCx86Device real(0);
        EXPECT_EQ(real.LastOpenResult(), 3);
        EXPECT_FALSE(real.IsPortOpen());
        EXPECT_FALSE(real.Start());

        tSimulatedMmcCard card;
        ASSERT_TRUE(card.Open(image_));
        tCardOnPort port(card, 2);
        tPortReader holder(0, &port);
        ASSERT_EQ(holder.LastOpenResult(), 0);
        // The holder stays alive while the child tries the same port. The child hands its result
        // back as its exit code and leaves through _exit, so the copied holder and fixture are not
        // torn down in the child.
        pid_t child = ::fork();
        if (child == 0) {
            tCardOnPort childPort(card, 2);
            tPortReader second(0, &childPort);
            ::_exit(second.LastOpenResult());
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
    }
    if (old) ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
}

} // namespace
