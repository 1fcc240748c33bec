// Card responses from the fuzzer: whatever the card answers, start-up, reads, writes and
// the media check end within their retry bounds and never write past their buffers.
#include "storage/devices/mmc_device.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

class tScriptedCard : public tMMCDevice {
public:
    tScriptedCard(const uint8_t* data, size_t size) : tMMCDevice(0), data_(data), size_(size) {}
    u64 received = 0;

protected:
    i32 SendBytes(const u8*, u32) override { return kMmcDone; }
    u8 ReceiveByte() override {
        ++received;
        // A runaway loop would read far more than every retry bound allows.
        if (received > 400000000ull) std::abort();
        return at_ < size_ ? data_[at_++] : 0xFF;
    }
    void SetChipSelect(bool) override {}
    void DelayMs(u32) override {}
    u32 NowMs() override { return now_ += 250; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    u32 now_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    tScriptedCard card(data, size);
    if (card.Start()) {
        std::vector<u8> block(card.GetSectorSize() ? card.GetSectorSize() : 512);
        card.ReadSectors(0, 1, block.data());
        card.WriteSectors(1, 1, block.data());
        card.DetectMedia();
    }
    return 0;
}
