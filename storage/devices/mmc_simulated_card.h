// tSimulatedMmcCard: an MMC card in SPI mode whose blocks live in a host image file or
// block device. It answers one byte for every byte clocked in while it is selected.
//
// Commands 0, 1, 9, 10, 13, 17, 24, 29 and 59; R1 and the two-byte status; data tokens,
// CRC-16 on data and CRC-7 on commands when CRC is on (command 0 always). Its CSD (v1)
// reports the largest block count of the image that the register can express, at most
// 1 GiB. Faults can be injected for tests.
//
// The image is looked up again at every command 0 and 10: a file renamed away is a card
// taken out, a file put back (or replaced) is a card put in.
#pragma once

#include "kernel/types.h"

#include <string>
#include <vector>

struct tMmcCardFaults {
    bool noResponse = false;     // the card answers nothing
    bool stayIdle = false;       // command 1 never leaves the idle state
    i64 crcErrorBlock = -1;      // reading this block sends a wrong data CRC...
    u32 crcErrorCount = 0xFFFFFFFF; // ...this many times
    bool noToken = false;        // reads answer R1 but never a data token
    bool writeProtect = false;   // writes refused until command 29
    bool removed = false;        // the card is out
};

class tSimulatedMmcCard {
public:
    tSimulatedMmcCard() = default;
    ~tSimulatedMmcCard();
    tSimulatedMmcCard(const tSimulatedMmcCard&) = delete;
    tSimulatedMmcCard& operator=(const tSimulatedMmcCard&) = delete;

    // blockBits 9 (512-byte blocks) or 10 (test option). False when the image cannot be
    // opened; the card then stays out until the image appears.
    bool Open(const std::string& path, u32 blockBits = 9);

    // One byte in, one byte out, while selected.
    u8 Exchange(u8 in);
    // The byte the card drives out next, whatever comes in (SPI is full duplex).
    u8 PeekOutput() const { return powered_ && !faults.removed && outPos_ < out_.size() ? out_[outPos_] : 0xFF; }
    // Chip select released: a command half sent is dropped.
    void Deselect();
    void SetPower(bool on);
    // Makes written blocks durable.
    bool Sync();

    tMmcCardFaults faults;
    u32 BlockLength() const { return 1u << blockBits_; }
    u32 CommandCount(u8 index) const { return index < 64 ? commandCounts_[index] : 0; }
    bool CrcEnabled() const { return crcOn_; }

private:
    void Process();
    void RefreshMedium();
    void Queue(u8 b) { out_.push_back(b); }
    void QueueBlock(const u8* data, u32 length, bool badCrc);
    void FinishWrite();
    u8 R1(u8 errors) const { return u8(errors | (idle_ ? 1 : 0)); }

    std::string path_;
    i32 fd_ = -1;
    u64 identity_ = 0;
    u32 blockBits_ = 9;
    u32 blockCount_ = 0;
    u32 serial_ = 0;
    bool powered_ = true;
    bool idle_ = true;
    bool crcOn_ = false;
    u8 statusByte_ = 0;
    u8 command_[6] = {};
    u32 commandLength_ = 0;
    std::vector<u8> out_;
    size_t outPos_ = 0;
    enum class tWrite : u8 { kNone, kAwaitToken, kData } write_ = tWrite::kNone;
    u32 writeAddress_ = 0;
    std::vector<u8> writeBuffer_;
    u32 writeReceived_ = 0;
    u32 commandCounts_[64] = {};
};
