/*
 * Drives a card over SPI on top of byte-level bus calls that derived kinds supply. Start powers
 * the card, polls until it leaves the idle state, then reads its CSD, which sets the geometry and
 * time-outs that sector transfers depend on. CommandSelected leaves the card selected so that a
 * data block can follow; Command, ReadData and WriteBlock release it afterwards. Failed sector
 * transfers are retried, as a rule after waking the card again. ready_ guards the sector calls and
 * is dropped when ReadCardData gives up or DetectMedia cannot read the CID.
 */
#include "storage/devices/mmc_device.h"

#include "kernel/clock.h"
#include "storage/devices/mmc_crc.h"
#include "storage/flash/host_call.h"

#include <cstring>
#include <vector>

namespace {

constexpr u8 kCmdGoIdle = 0;
constexpr u8 kCmdSendOpCond = 1;
constexpr u8 kCmdSendCsd = 9;
constexpr u8 kCmdSendCid = 10;
constexpr u8 kCmdSendStatus = 13;
constexpr u8 kCmdReadSingle = 17;
constexpr u8 kCmdWriteBlock = 24;
constexpr u8 kCmdClearWriteProtect = 29;
constexpr u8 kCmdCrcOnOff = 59;
constexpr u8 kStartToken = 0xFE;
// Counted in byte reads, not in time.
constexpr u32 kResponseTimeout = 64;
constexpr int kReadAttempts = 5;
constexpr int kWriteAttempts = 6;
constexpr int kMountAttempts = 5;
constexpr u32 kPowerUpMs = 5000;

} // namespace

tMMCDevice::tMMCDevice(u16 instance) : instance_(instance) {}

void tMMCDevice::DelayMs(u32 ms) {
    OffCpu([&] {
        ClockSleepMs(ms);
        return true;
    });
}

u32 tMMCDevice::NowMs() { return ClockMilliseconds(); }

void tMMCDevice::Clock(u32 bytes, bool selected) {
    SetChipSelect(selected);
    for (u32 i = 0; i < bytes; ++i) ReceiveByte();
}

// An idle line reads as 0xFF, so a first byte of that value cannot be told from silence; later
// bytes are taken as they come. On a time-out nothing is written to out, which ReadData relies on.
i32 tMMCDevice::ReadBytes(u8* out, u32 count, u32 timeout) {
    if (count == 0) return kMmcDone;
    u8 b = 0xFF;
    for (u32 i = 0; i < timeout && b == 0xFF; ++i) b = ReceiveByte();
    if (b == 0xFF) return kMmcNoResponse;
    out[0] = b;
    for (u32 i = 1; i < count; ++i) out[i] = ReceiveByte();
    return kMmcDone;
}

i32 tMMCDevice::WaitWhileBusy(u32 limit) {
    for (u32 i = 0; i < limit; ++i)
        if (ReceiveByte() == 0xFF) return kMmcDone;
    return kMmcBusyTimeout;
}

// Command 17 for byte address 1536 goes out as 51 00 00 06 00 and the CRC byte. Every return
// leaves the card selected, so the caller must finish with Clock(n, false).
i32 tMMCDevice::CommandSelected(u8 index, u32 argument, u8* r2) {
    u8 frame[6] = {u8(0x40 | index), u8(argument >> 24), u8(argument >> 16), u8(argument >> 8),
                   u8(argument), 0};
    frame[5] = MmcCommandCrcByte(frame);
    SetChipSelect(true);
    i32 sent = SendBytes(frame, 6);
    if (sent != kMmcDone) return sent;
    Clock(1, true);
    u8 r1 = 0xFF;
    if (ReadBytes(&r1, 1, kResponseTimeout) != kMmcDone) return kMmcNoResponse;
    if (r2) *r2 = ReceiveByte();
    // Reads on until 0xFF. This sits out the busy bytes of command 29, takes the gap before the
    // data token of a read command, and discards the second status byte when r2 is null.
    if (WaitWhileBusy() != kMmcDone) return kMmcBusyTimeout;
    return MmcStatusFromR1(r1);
}

i32 tMMCDevice::Command(u8 index, u32 argument, u8* r2) {
    i32 status = CommandSelected(index, argument, r2);
    Clock(3, false);
    return status;
}

i32 tMMCDevice::ReadData(u8 index, u32 argument, u8* out, u32 length) {
    i32 status = CommandSelected(index, argument, nullptr);
    if (status != kMmcDone) {
        Clock(3, false);
        return status;
    }
    // The fill of 0xFF makes a time-out show up below as a missing token, so the result of
    // ReadBytes is not needed. The three extra bytes are the token and the CRC.
    std::vector<u8> block(length + 3, 0xFF);
    ReadBytes(block.data(), length + 3, readTimeout_);
    WaitWhileBusy();
    Clock(3, false);
    if (block[0] != kStartToken) {
        // The answer is not used, but asking makes the simulated card clear its error bits, which
        // the status query of a later write would otherwise report.
        Command(kCmdSendStatus, 0);
        return kMmcNoToken;
    }
    u16 crc = u16(block[length + 1] << 8 | block[length + 2]);
    if (crc != MmcCrc16(block.data() + 1, length)) return kMmcDataCrc;
    std::memcpy(out, block.data() + 1, length);
    return kMmcDone;
}

i32 tMMCDevice::SendDataBlock(const u8* data, u32 length) {
    std::vector<u8> block(length + 3);
    block[0] = kStartToken;
    std::memcpy(block.data() + 1, data, length);
    u16 crc = MmcCrc16(data, length);
    block[length + 1] = u8(crc >> 8);
    block[length + 2] = u8(crc);
    i32 sent = SendBytes(block.data(), length + 3);
    if (sent != kMmcDone) return sent;
    u8 response = 0xFF;
    if (ReadBytes(&response, 1, kResponseTimeout) != kMmcDone) return kMmcNoResponse;
    // With the simulated card's CSD, factor 2 and time-out 1000 allow 2000 byte reads. The product
    // is formed in 64 bits and clamped so that it cannot wrap to a short wait.
    u64 limit = u64(writeFactor_) * readTimeout_;
    if (WaitWhileBusy(u32(limit > 0xFFFFFFFF ? 0xFFFFFFFF : limit)) != kMmcDone) return kMmcBusyTimeout;
    return (response & 0x1F) == 0x05 ? kMmcDone : kMmcDataCrc;
}

i32 tMMCDevice::ReadBlock(u32 address, u8* out) {
    return ReadData(kCmdReadSingle, address, out, readBlockLength_);
}

i32 tMMCDevice::WriteBlock(u32 address, const u8* data) {
    i32 status = CommandSelected(kCmdWriteBlock, address, nullptr);
    i32 sent = status == kMmcDone ? SendDataBlock(data, writeBlockLength_) : status;
    Clock(3, false);
    if (status != kMmcDone) return status;
    // The status says why a block was refused (write protection, range).
    u8 r2 = 0;
    i32 r1 = Command(kCmdSendStatus, 0, &r2);
    if (r1 != kMmcDone) return r1;
    // The second byte outranks the data response because it is more exact. For a protected block,
    // sent is only kMmcDataCrc, while status bit 5 gives 15 + 5 = 20, the kMmcWriteProtected that
    // WriteSectors acts on.
    i32 second = MmcStatusFromR2(r2);
    return second != kMmcDone ? second : sent;
}

i32 tMMCDevice::WakeUp() {
    SetClock(kMmcWakeClockHz);
    // 1250 bytes are 10000 clocks with the card deselected, 50 ms at 200 kHz.
    Clock(10000 / 8, false);
    i32 status = kMmcNoResponse;
    for (int i = 0; i < 10 && status != kMmcIdle; ++i) {
        Clock(100, false);
        status = Command(kCmdGoIdle, 0);
    }
    if (status != kMmcIdle) return status;
    for (int i = 0; i < 400; ++i) {
        status = Command(kCmdSendOpCond, 0);
        if (status == kMmcDone) {
            SetClock(kMmcCardClockHz);
            return kMmcDone;
        }
        if (status != kMmcIdle) return status;
    }
    return kMmcIdle;
}

i32 tMMCDevice::OnMediaChanged() {
    SetClock(kMmcWakeClockHz);
    // A repeated call during power-up must not reset the card or push the deadline back.
    if (powering_) return kMmcDone;
    SetPower(true);
    DelayMs(100);
    Clock(100, false);
    i32 status = Command(kCmdGoIdle, 0);
    if (status != kMmcIdle && status != kMmcDone) {
        if (powerErrors_ < 10) ++powerErrors_;
        return status;
    }
    powerErrors_ = 0;
    powering_ = true;
    powerDeadline_ = NowMs() + kPowerUpMs;
    return kMmcDone;
}

bool tMMCDevice::PollPresent() {
    if (powering_) {
        i32 status = kMmcIdle;
        for (int i = 0; i < 5 && status == kMmcIdle; ++i) {
            Clock(100, false);
            status = Command(kCmdSendOpCond, 0);
        }
        if (status == kMmcDone) {
            Clock(1024, false);
            ready_ = true;
            powering_ = false;
            return true;
        }
        // An error or a passed deadline ends the power-up. With neither flag set, the power is
        // then cut and the loop in Start stops.
        if (status != kMmcIdle || ClockReached(NowMs(), powerDeadline_)) powering_ = false;
    }
    if (!ready_ && !powering_) SetPower(false);
    return ready_;
}

void tMMCDevice::ClearCardData() {
    blockCount_ = 0;
    readBlockLength_ = 0;
    writeBlockLength_ = 0;
}

bool tMMCDevice::ReadCardData() {
    for (int attempt = 0; attempt < kMountAttempts; ++attempt) {
        u8 csd[16];
        if (Command(kCmdCrcOnOff, 1) == kMmcDone) {
            // The register is read with the longest access time allowed.
            u32 saved = readTimeout_;
            readTimeout_ = 16000;
            i32 status = ReadData(kCmdSendCsd, 0, csd, 16);
            readTimeout_ = saved;
            if (status == kMmcDone) {
                tMmcCsd d = DecodeMmcCsd(csd);
                readTimeout_ = MmcReadTimeout(d);
                writeFactor_ = d.writeFactor;
                blockCount_ = d.blockCount;
                readBlockLength_ = d.readBlockLength;
                writeBlockLength_ = d.writeBlockLength;
                // A write length of 1 (a zero length field) is accepted and replaced by the read
                // length. The members are filled before this test, so a rejected CSD has to reach
                // ClearCardData below.
                bool lengthsFit = d.writeBlockLength == d.readBlockLength || d.writeBlockLength == 1;
                if (lengthsFit && d.readBlockLength >= 32) {
                    if (writeBlockLength_ == 1) writeBlockLength_ = readBlockLength_;
                    SetClock(kMmcCardClockHz);
                    ready_ = true;
                    return true;
                }
            }
        }
        ClearCardData();
        WakeUp();
    }
    ClearCardData();
    ready_ = false;
    SetPower(true);
    DelayMs(100);
    return false;
}

bool tMMCDevice::Start() {
    ready_ = false;
    powering_ = false;
    if (OnMediaChanged() != kMmcDone) return false;
    while (powering_ && !PollPresent()) DelayMs(10); // the card may take up to 5 s
    return ready_ && ReadCardData();
}

bool tMMCDevice::ReadSectors(u32 first, u32 count, u8* out) {
    // The block length is tested as well because PollPresent sets ready_ before the CSD has been
    // read.
    if (count != 1 || !ready_ || readBlockLength_ == 0 || first >= blockCount_) return false;
    u64 address = u64(first) * readBlockLength_;
    if (address > 0xFFFFFFFF) return false;
    for (int attempt = 1; attempt <= kReadAttempts; ++attempt) {
        i32 status = ReadBlock(u32(address), out);
        if (status == kMmcDone) return true;
        // From 20 MHz, failures 2 and 4 lower the clock to 15 and then 10 MHz, where the fifth
        // attempt runs; later calls start from the lowered clock. Checking against the floor first
        // keeps the unsigned subtraction from wrapping.
        if (attempt % 2 == 0 && clockHz_ > kMmcLowestClockHz) {
            u32 lower = clockHz_ - kMmcClockStepHz;
            SetClock(lower < kMmcLowestClockHz ? kMmcLowestClockHz : lower);
        }
        u32 clock = clockHz_;
        if (WakeUp() != kMmcDone) return false;
        SetClock(clock); // the wake-up sets the card clock; keep the lowered one
    }
    // A block that never arrived is not data: the caller must not take zeros for it.
    return false;
}

u32 tMMCDevice::WriteSectors(u32 first, u32 count, const u8* data) {
    if (count != 1 || !ready_ || writeBlockLength_ == 0 || first >= blockCount_) return 0;
    u64 address = u64(first) * writeBlockLength_;
    if (address > 0xFFFFFFFF) return 0;
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        i32 status = WriteBlock(u32(address), data);
        if (status == kMmcDone) return 1;
        // A protected card is still awake, so lifting the protection is enough before the next
        // attempt; other failures need the full wake-up.
        if (status == kMmcWriteProtected) {
            Command(kCmdClearWriteProtect, u32(address));
        } else {
            u32 clock = clockHz_;
            if (WakeUp() != kMmcDone) return 0;
            SetClock(clock);
        }
    }
    return 0;
}

bool tMMCDevice::ReadCid(u8 cid[16]) {
    for (int attempt = 0; attempt < 5; ++attempt)
        if (ReadData(kCmdSendCid, 0, cid, 16) == kMmcDone) return true;
    return false;
}

u32 tMMCDevice::DetectMedia() {
    u8 cid[16];
    // Nothing signals a card put in on this bus, so a card that is not ready is powered up
    // again at each look.
    if (!ready_ && (!BusAvailable() || !Start())) return kMmcNoMedia;
    // This also notices a swapped card. When the simulated card's image was replaced, command 10
    // puts it back in the idle state and it answers "illegal command" at each attempt. This look
    // then reports no media, and the next one runs Start on the new card.
    if (!ReadCid(cid)) {
        ready_ = false;
        return kMmcNoMedia;
    }
    u32 serial = DecodeMmcCid(cid).serial;
    return serial == kMmcNoMedia ? 0 : serial;
}

bool tMMCDevice::GetDeviceDetails(tMmcCid* details) {
    u8 cid[16];
    if (!ready_ || !ReadCid(cid)) return false;
    *details = DecodeMmcCid(cid);
    return true;
}
