/*
 * Bit-bangs the SPI bus through parallel port registers. SendBytes and ReceiveByte build each byte
 * from pairs of WriteLines calls, clock low and then high, with the top bit first. open_ is set
 * only while the port lock is held and registers_ is present, so the bus methods test it before
 * touching the registers.
 */
#include "storage/devices/mmc_x86_device.h"

#include "host/serial/port_lock.h"

namespace {

constexpr u8 kDataLine = 0x01;
constexpr u8 kClockLine = 0x80;
constexpr u8 kFixedBits = 0x78;
constexpr u8 kStatusIn = 0x20;

} // namespace

tMMCx86Device::tMMCx86Device(u16 instance, tParallelPortRegisters* registers)
    : tMMCDevice(instance), registers_(registers), chipSelectBit_(instance >= 1 ? 4 : 2) {
    lastOpen_ = OpenPort(1);
}

tMMCx86Device::~tMMCx86Device() { ClosePort(); }

i32 tMMCx86Device::OpenPort(i32 port) {
    if (port != 1 && port != 2) return 1;
    // The lock held by this object is given up first, so that opening again does not collide with
    // itself.
    ClosePort();
    i32 locked = PortLockAcquire(kParallelPortLockName, &lock_);
    if (locked != 0) return locked;
    if (!registers_) { // no port driver on this host
        PortLockRelease(lock_);
        lock_ = -1;
        return 3;
    }
    open_ = true;
    return 0;
}

void tMMCx86Device::ClosePort() {
    open_ = false;
    PortLockRelease(lock_);
    lock_ = -1;
}

void tMMCx86Device::WriteLines(bool data, bool clock) {
    // The chip-select line is active low: its bit is set while the card is not selected.
    u8 pattern = u8((data ? kDataLine : 0) | (clock ? kClockLine : 0) | (selected_ ? 0 : chipSelectBit_));
    // The lines are driven inverted, with bits 3 to 6 held high. Selected with data high, clock
    // low writes 0xFE and clock high writes 0x7E.
    registers_->WriteData(u8(~pattern | kFixedBits));
}

bool tMMCx86Device::ReadBit() { return (registers_->ReadStatus() & kStatusIn) == 0; }

void tMMCx86Device::SetChipSelect(bool on) {
    selected_ = on;
    if (open_) WriteLines(true, false);
}

i32 tMMCx86Device::SendBytes(const u8* data, u32 count) {
    if (!open_) return kMmcPortClosed;
    for (u32 i = 0; i < count; ++i) {
        for (int bit = 7; bit >= 0; --bit) {
            bool value = (data[i] >> bit) & 1;
            WriteLines(value, false);
            WriteLines(value, true);
        }
        // The card holds its output high while it takes in bytes; low means no card.
        if (!ReadBit()) return kMmcNoResponse;
    }
    return kMmcDone;
}

u8 tMMCx86Device::ReceiveByte() {
    // A closed port looks like an idle line, so ReadBytes times out instead of taking in false
    // data.
    if (!open_) return 0xFF;
    u8 value = 0;
    for (int bit = 0; bit < 8; ++bit) {
        WriteLines(true, false);
        WriteLines(true, true);
        value = u8(value << 1 | (ReadBit() ? 1 : 0));
    }
    return value;
}
