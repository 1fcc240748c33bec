// A FAT device over a test device's sectors: a card in a slot, there while the test says
// it is and answering from the test device's bytes.
#pragma once

#include "storage/fat_device/fat_device.h"
#include "tests/support/fat_test_device.h"

class tSectorCard : public tFATDevice {
public:
    tSectorCard(tFatTestDevice& sectors, u32 type, u16 slot) : tFATDevice(0, slot, type), sectors_(sectors) {}
    u32 GetCapacity() override { return sectors_.present ? sectors_.GetSectorCount() : 0; }
    bool ReadSectors(u32 first, u32 count, u8* out) override { return sectors_.ReadSectors(first, count, out); }
    u32 WriteSectors(u32 first, u32 count, const u8* data) override {
        return sectors_.WriteSectors(first, count, data);
    }
    bool IsPresent() override { return present != 0; }
    u32 DetectMedia() override { return 1; }

private:
    tFatTestDevice& sectors_;
};
