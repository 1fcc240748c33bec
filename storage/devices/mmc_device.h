// tMMCDevice: an MMC/SD card spoken to in SPI mode (device type 3), the sector device
// that the FAT volume layer serves.
//
// It frames commands with CRC-7, reads R1 and status responses, reads and writes data
// blocks with CRC-16, wakes and powers up the card, decodes its CSD and CID and retries
// failed transfers, lowering the clock as it goes. What carries the bytes is left to the
// kinds below it: the simulated card over a host image (mmc_card_device.h) and the
// parallel-port reader (mmc_x86_device.h).
#pragma once

#include "storage/devices/mmc_registers.h"
#include "storage/devices/mmc_status.h"
#include "storage/fat/fat_block_device.h"

inline constexpr u32 kMmcCardClockHz = 20000000;
inline constexpr u32 kMmcWakeClockHz = 200000;
inline constexpr u32 kMmcLowestClockHz = 5000000;
inline constexpr u32 kMmcClockStepHz = 5000000;
inline constexpr u32 kMmcNoMedia = 0xFFFFFFFF;

class tMMCDevice : public tFatBlockDevice {
public:
    explicit tMMCDevice(u16 instance);
    ~tMMCDevice() override = default;

    // Sector device.
    u16 GetDeviceType() const override { return kFatDeviceTypeMmc; }
    bool IsPresent() const override { return ready_; }
    u32 GetSectorSize() const override { return readBlockLength_; }
    u32 GetSectorCount() const override { return blockCount_; }
    u32 GetMaxSectorsPerRead() const override { return 1; }
    u32 GetMaxSectorsPerWrite() const override { return 1; }
    bool ReadSectors(u32 first, u32 count, u8* out) override;
    u32 WriteSectors(u32 first, u32 count, const u8* data) override;

    // Card life: power-up start, the presence poll while powering, and reading the card's
    // data at mount. Start runs all three; true when the card is ready with its geometry.
    i32 OnMediaChanged();
    bool PollPresent();
    bool ReadCardData();
    bool Start();
    i32 WakeUp();

    // The CID serial number (bits 39-16), kMmcNoMedia when the card does not answer.
    u32 DetectMedia();
    bool ReadCid(u8 cid[16]);
    bool GetDeviceDetails(tMmcCid* cid);

    // One block at a byte address.
    i32 ReadBlock(u32 address, u8* out);
    i32 WriteBlock(u32 address, const u8* data);
    // A command with its R1 (and, with r2 given, the second status byte).
    i32 Command(u8 index, u32 argument, u8* r2 = nullptr);
    // A command followed by a data block of `length` bytes.
    i32 ReadData(u8 index, u32 argument, u8* out, u32 length);

    u32 ClockHz() const { return clockHz_; }
    bool IsPowering() const { return powering_; }
    u16 Instance() const { return instance_; }

protected:
    // The bus, in the order the card sees it. SendBytes gives 15 when the port is not
    // open and 14 when the port sees no card.
    virtual i32 SendBytes(const u8* data, u32 count) = 0;
    // One byte clocked in with the data line high.
    virtual u8 ReceiveByte() = 0;
    virtual void SetChipSelect(bool on) = 0;
    virtual void SetClock(u32 hz) { clockHz_ = hz; }
    // False when no card can be reached at all (a port that is not open).
    virtual bool BusAvailable() const { return true; }
    virtual void SetPower(bool) {}
    virtual void DelayMs(u32 ms);
    virtual u32 NowMs();

    // Idle clocks: count bytes of 0xFF with the chip select as given.
    void Clock(u32 bytes, bool selected);
    // The first byte that is not 0xFF within `timeout` reads, then the rest; 14 when none came.
    i32 ReadBytes(u8* out, u32 count, u32 timeout);
    // Token, data and CRC; then the data response and the busy wait.
    virtual i32 SendDataBlock(const u8* data, u32 length);
    i32 WaitWhileBusy(u32 limit = 10000);

private:
    i32 CommandSelected(u8 index, u32 argument, u8* r2);
    void ClearCardData();

    u16 instance_;
    u32 blockCount_ = 0;
    u16 readBlockLength_ = 0;
    u16 writeBlockLength_ = 0;
    u32 readTimeout_ = 16000;
    u32 writeFactor_ = 32;
    bool powering_ = false;
    u32 powerDeadline_ = 0;
    bool ready_ = false;
    u32 clockHz_ = kMmcCardClockHz;
    u32 powerErrors_ = 0;
};
