// tMMCCardDevice: the card device of a `mmc:PATH` slot, a tMMCDevice whose bus leads
// straight to a simulated card over a host image file (or a block device named
// explicitly, opened exclusively).
#pragma once

#include "storage/devices/mmc_device.h"
#include "storage/devices/mmc_simulated_card.h"

#include <string>

class tMMCCardDevice : public tMMCDevice {
public:
    // blockBits 10 makes a card of 1024-byte blocks (tests).
    tMMCCardDevice(u16 instance, const std::string& path, u32 blockBits = 9);

    bool Flush() override { return card_.Sync(); }
    tSimulatedMmcCard& Card() { return card_; }

protected:
    i32 SendBytes(const u8* data, u32 count) override;
    u8 ReceiveByte() override { return card_.Exchange(0xFF); }
    void SetChipSelect(bool on) override;
    void SetPower(bool on) override { card_.SetPower(on); }
    void DelayMs(u32) override {} // a simulated card settles at once

private:
    tSimulatedMmcCard card_;
    bool selected_ = false;
};
