/*
 * Plays the card's side of the SPI protocol over a host image, one byte at a time. Exchange
 * collects command bytes until Process can run the command, and the answers wait in out_ for later
 * exchanges to drain. A write command switches write_ to wait for a token and then gather the
 * block, which FinishWrite checks and stores. RefreshMedium ties the card to the image: a changed
 * identity makes it a newly inserted card, idle and with CRC off, which the host must initialise
 * again.
 */
#include "storage/devices/mmc_simulated_card.h"

#include "host/files/block_device.h"
#include "host/files/device_io.h"
#include "storage/devices/mmc_crc.h"
#include "storage/devices/mmc_registers.h"

namespace {

constexpr u8 kR1AddressError = 0x20;
constexpr u8 kR1CommandCrc = 0x08;
constexpr u8 kR1Illegal = 0x04;
constexpr u8 kStatusWpViolation = 0x20;
constexpr u8 kStatusOutOfRange = 0x80;
constexpr u8 kStatusError = 0x04;
constexpr u8 kDataAccepted = 0x05;
constexpr u8 kDataCrcError = 0x0B;
constexpr u8 kDataWriteError = 0x0D;
constexpr u64 kMostBytes = 1ull << 30;

// The largest (C_SIZE + 1) * 2^(C_SIZE_MULT + 2) not above `blocks`.
void BestGeometry(u32 blocks, u32* cSize, u32* mult, u32* count) {
    *cSize = 0;
    *mult = 0;
    *count = 0;
    // Tries each multiplier and keeps the first one that gives the highest count. For 20001
    // blocks, m = 0 stops at 4096 * 4 = 16384, while m = 1 reaches 2500 * 8 = 20000 and yields
    // C_SIZE 2499. Fewer than 4 blocks leave the count at 0.
    for (u32 m = 0; m < 8; ++m) {
        u32 unit = 1u << (m + 2);
        u32 c = blocks / unit;
        if (c == 0) continue;
        if (c > 4096) c = 4096;
        if (c * unit > *count) {
            *count = c * unit;
            *cSize = c - 1;
            *mult = m;
        }
    }
}

} // namespace

tSimulatedMmcCard::~tSimulatedMmcCard() {
    if (fd_ >= 0) DeviceFileClose(fd_);
}

bool tSimulatedMmcCard::Open(const std::string& path, u32 blockBits) {
    path_ = path;
    blockBits_ = blockBits == 10 ? 10 : 9;
    if (fd_ >= 0) DeviceFileClose(fd_);
    fd_ = -1;
    identity_ = 0;
    RefreshMedium();
    return fd_ >= 0;
}

void tSimulatedMmcCard::RefreshMedium() {
    u64 identity = 0;
    bool there = MediumIdentity(path_.c_str(), &identity);
    // The same image keeps its descriptor and card state, so a plain command 0 or 10 does not
    // count as a card change.
    if (fd_ >= 0 && there && identity == identity_) return;
    if (fd_ >= 0) DeviceFileClose(fd_);
    fd_ = -1;
    blockCount_ = 0;
    if (!there) return;
    i32 fd = BlockDeviceOpen(path_.c_str(), true);
    u64 bytes = 0;
    if (fd < 0) return;
    if (!BlockDeviceSize(fd, &bytes)) {
        DeviceFileClose(fd);
        return;
    }
    if (bytes > kMostBytes) bytes = kMostBytes;
    u32 cSize, mult, count;
    BestGeometry(u32(bytes >> blockBits_), &cSize, &mult, &count);
    if (count == 0) {
        // Too small for the smallest card the CSD can describe: no card, rather than one
        // whose registers promise blocks the image does not have.
        DeviceFileClose(fd);
        return;
    }
    fd_ = fd;
    identity_ = identity;
    blockCount_ = count;
    // Folds the 64-bit identity into the 24 bits that the CID has for a serial, so bits from its
    // whole width count.
    serial_ = u32(identity ^ (identity >> 24) ^ (identity >> 48)) & 0xFFFFFF;
    idle_ = true;
    crcOn_ = false;
}

void tSimulatedMmcCard::Deselect() {
    commandLength_ = 0;
    out_.clear();
    outPos_ = 0;
}

void tSimulatedMmcCard::SetPower(bool on) {
    if (!on) {
        Deselect();
        write_ = tWrite::kNone;
        idle_ = true;
        crcOn_ = false;
    }
    powered_ = on;
}

bool tSimulatedMmcCard::Sync() { return fd_ < 0 || DeviceFileSync(fd_); }

u8 tSimulatedMmcCard::Exchange(u8 in) {
    if (!powered_ || faults.removed) return 0xFF;
    // Pending output goes first, and the byte coming in meanwhile is dropped. The host therefore
    // has to read an answer to its end before it sends a token or another command.
    if (outPos_ < out_.size()) {
        u8 b = out_[outPos_++];
        if (outPos_ == out_.size()) {
            out_.clear();
            outPos_ = 0;
        }
        return b;
    }
    if (write_ == tWrite::kAwaitToken) {
        if (in == 0xFE) {
            write_ = tWrite::kData;
            writeReceived_ = 0;
            writeBuffer_.resize(BlockLength() + 2);
            return 0xFF;
        }
        // A command starts with the bits 01, so idle 0xFF bytes are skipped here, while a real
        // command cancels the write and is collected below.
        if ((in & 0xC0) != 0x40) return 0xFF;
        write_ = tWrite::kNone; // a new command instead of the data
    }
    // Must stay ahead of the command test, since data bytes can have any value. With 512-byte
    // blocks the buffer fills at 514 bytes, the last two being the CRC.
    if (write_ == tWrite::kData) {
        writeBuffer_[writeReceived_++] = in;
        if (writeReceived_ == writeBuffer_.size()) FinishWrite();
        return 0xFF;
    }
    if (commandLength_ == 0 && (in & 0xC0) != 0x40) return 0xFF;
    command_[commandLength_++] = in;
    if (commandLength_ == 6) {
        commandLength_ = 0;
        Process();
    }
    return 0xFF;
}

void tSimulatedMmcCard::QueueBlock(const u8* data, u32 length, bool badCrc) {
    Queue(0xFF); // the access time
    Queue(0xFE);
    out_.insert(out_.end(), data, data + length);
    u16 crc = MmcCrc16(data, length);
    if (badCrc) crc ^= 0x5A5A;
    Queue(u8(crc >> 8));
    Queue(u8(crc));
}

void tSimulatedMmcCard::Process() {
    u8 index = command_[0] & 0x3F;
    u32 arg = u32(command_[1]) << 24 | u32(command_[2]) << 16 | u32(command_[3]) << 8 | command_[4];
    ++commandCounts_[index];
    // Comes before the descriptor test so that a card put back can answer this very command.
    if (index == 0 || index == 10) RefreshMedium();
    if (faults.noResponse || fd_ < 0) return;
    Queue(0xFF); // one byte before the response
    // A host sends command 0 before it can switch CRC on, yet its CRC is checked regardless; 0x95
    // is the only last byte accepted for a zero argument.
    if ((crcOn_ || index == 0) && MmcCommandCrcByte(command_) != command_[5]) {
        Queue(R1(kR1CommandCrc));
        return;
    }
    switch (index) {
    case 0:
        idle_ = true;
        crcOn_ = false;
        Queue(R1(0));
        return;
    case 1:
        // Cleared before R1 is built, so the first command 1 already answers 0x00 and the host's
        // polling ends.
        if (!faults.stayIdle) idle_ = false;
        Queue(R1(0));
        return;
    case 59:
        crcOn_ = arg & 1;
        Queue(R1(0));
        return;
    case 13:
        Queue(R1(0));
        Queue(statusByte_);
        statusByte_ = 0;
        return;
    default:
        break;
    }
    if (idle_) { // only the start-up commands before the card is initialised
        Queue(R1(kR1Illegal));
        return;
    }
    u8 reg[16];
    switch (index) {
    case 9: {
        u32 cSize, mult, count;
        // blockCount_ came from this same search, so it is matched exactly and the CSD promises
        // just the blocks that commands 17 and 24 accept.
        BestGeometry(blockCount_, &cSize, &mult, &count);
        BuildMmcCsd(reg, blockBits_, cSize, mult, 1);
        Queue(R1(0));
        QueueBlock(reg, 16, false);
        return;
    }
    case 10:
        BuildMmcCid(reg, serial_);
        Queue(R1(0));
        QueueBlock(reg, 16, false);
        return;
    case 17: {
        u32 block = arg >> blockBits_;
        if ((arg & (BlockLength() - 1)) != 0 || block >= blockCount_) {
            Queue(R1(kR1AddressError));
            return;
        }
        Queue(R1(0));
        if (faults.noToken) return;
        std::vector<u8> data(BlockLength());
        if (!DeviceFileReadAt(fd_, u64(arg), data.data(), BlockLength())) {
            // The host finds 0x01 where it expects 0xFE, returns kMmcNoToken and sends command 13,
            // which clears this bit again.
            statusByte_ |= kStatusError;
            Queue(0xFF);
            Queue(0x01); // data error token
            return;
        }
        // The default block of -1 matches no address. Counting down lets a test have the first
        // reads fail and a retry succeed.
        bool bad = i64(block) == faults.crcErrorBlock && faults.crcErrorCount > 0;
        if (bad) --faults.crcErrorCount;
        QueueBlock(data.data(), BlockLength(), bad);
        return;
    }
    case 24:
        if ((arg & (BlockLength() - 1)) != 0 || (arg >> blockBits_) >= blockCount_) {
            Queue(R1(kR1AddressError));
            statusByte_ |= kStatusOutOfRange;
            return;
        }
        Queue(R1(0));
        write_ = tWrite::kAwaitToken;
        writeAddress_ = arg;
        return;
    case 29:
        faults.writeProtect = false;
        Queue(R1(0));
        Queue(0x00); // busy
        return;
    default:
        Queue(R1(kR1Illegal));
        return;
    }
}

void tSimulatedMmcCard::FinishWrite() {
    // Reset before the checks so that every return leaves the card ready for a command. The image
    // is written only once the CRC and protection checks have passed.
    write_ = tWrite::kNone;
    u32 length = BlockLength();
    u16 crc = u16(writeBuffer_[length] << 8 | writeBuffer_[length + 1]);
    if (crcOn_ && crc != MmcCrc16(writeBuffer_.data(), length)) {
        Queue(kDataCrcError);
        return;
    }
    if (faults.writeProtect) {
        statusByte_ |= kStatusWpViolation;
        Queue(kDataWriteError);
        return;
    }
    if (!DeviceFileWriteAt(fd_, writeAddress_, writeBuffer_.data(), length)) {
        statusByte_ |= kStatusError;
        Queue(kDataWriteError);
        return;
    }
    Queue(kDataAccepted);
    Queue(0x00); // busy while programming
    Queue(0x00);
}
