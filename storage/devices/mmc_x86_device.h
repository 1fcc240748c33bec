// tMMCx86Device: the parallel-port card reader. The card hangs on the port's lines in
// SPI mode and is driven bit by bit ("direct mode"):
//  - each output byte carries the data bit on D0, the chip-select line on bit 1 (reader
//    0) or bit 2 (reader 1) and the clock on D7; the byte written is the complement of
//    that line pattern with bits 3-6 set;
//  - a bit is sent with the clock low, then high; a bit comes in as the complement of
//    status bit 5 (port base + 1), sampled after raising the clock with the data high.
// The port lock keeps a second emulator off the same port.
//
// There is no port driver on this host: opening a real port gives 3 and the card stays
// absent. Tests connect the registers to a simulated card.
#pragma once

#include "storage/devices/mmc_device.h"

// The two registers the reader uses: data (base) and status (base + 1).
class tParallelPortRegisters {
public:
    virtual ~tParallelPortRegisters() = default;
    virtual void WriteData(u8 value) = 0;
    virtual u8 ReadStatus() = 0;
};

inline constexpr const char* kParallelPortLockName = "BRENMOOR - PARALLEL_PORT_LOCKED";

class tMMCx86Device : public tMMCDevice {
public:
    // With registers given (tests) the port is reached through them; else through the
    // host, which has no driver for it. Opens port 1.
    tMMCx86Device(u16 instance, tParallelPortRegisters* registers = nullptr);
    ~tMMCx86Device() override;

    // 0 open, 1 no such port (only 1 and 2), 2 in use by another process, 3 no driver.
    i32 OpenPort(i32 port);
    void ClosePort();
    bool IsPortOpen() const { return open_; }
    i32 LastOpenResult() const { return lastOpen_; }

protected:
    i32 SendBytes(const u8* data, u32 count) override;
    u8 ReceiveByte() override;
    void SetChipSelect(bool on) override;
    bool BusAvailable() const override { return open_; }

private:
    void WriteLines(bool data, bool clock);
    bool ReadBit();

    tParallelPortRegisters* registers_;
    u8 chipSelectBit_;
    bool selected_ = false;
    bool open_ = false;
    i32 lock_ = -1;
    i32 lastOpen_ = 1;
};
