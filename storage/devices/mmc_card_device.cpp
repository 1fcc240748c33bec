/*
 * Feeds bus traffic byte by byte to the simulated card, dropping its replies while sending.
 */
#include "storage/devices/mmc_card_device.h"

tMMCCardDevice::tMMCCardDevice(u16 instance, const std::string& path, u32 blockBits) : tMMCDevice(instance) {
    card_.Open(path, blockBits);
}

i32 tMMCCardDevice::SendBytes(const u8* data, u32 count) {
    for (u32 i = 0; i < count; ++i) card_.Exchange(data[i]);
    return kMmcDone;
}

void tMMCCardDevice::SetChipSelect(bool on) {
    // Only a change from selected to unselected reaches the card.
    if (selected_ && !on) card_.Deselect();
    selected_ = on;
}
