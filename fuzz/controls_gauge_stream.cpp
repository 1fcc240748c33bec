// Gauge records from arbitrary bytes in the stream form: the first 8 bytes choose how the
// dial is drawn, the rest is the stream, served whole or in chunks of 1 to 8 bytes.
// Checks:
//  - every range-limited field stays within its limit, also when the stream is cut;
//  - a record read whole writes out bytes that read back to the same record (its texts
//    aside, which the string stream form may change), every field in its place;
//  - a 64 x 64 dial takes the record and draws it;
//  - no block of the heap arena is left behind.
#include "fuzz/gauge_dial_check.h"
#include "kernel/heap.h"
#include "lib/serialize/serialize.h"

#include <vector>

namespace {

constexpr size_t kControlBytes = 8;

// The input's bytes, served whole or a few at a time.
class tInputStream : public tSerialize {
public:
    tInputStream(const u8* data, size_t size, bool chunked)
        : data_(data), size_(size), chunked_(chunked) {
        if (!chunked_) {
            window_.assign(data, data + size);
            served_ = size;
            Attach(window_.data(), i32(window_.size()));
        }
    }
    size_t Consumed() const { return served_ - size_t(Size() - ReadPosition()); }

protected:
    bool Refill(u8* endOut) override {
        if (served_ >= size_) {
            if (endOut) *endOut = 1;
            return false;
        }
        size_t chunk = 1 + (data_[served_] & 7);
        if (chunk > size_ - served_) chunk = size_ - served_;
        std::vector<u8> next(window_.begin() + ReadPosition(), window_.begin() + Size());
        next.insert(next.end(), data_ + served_, data_ + served_ + chunk);
        served_ += chunk;
        window_.swap(next);
        Attach(window_.data(), i32(window_.size()));
        return true;
    }
    bool Flush() override { return false; }

private:
    const u8* data_;
    size_t size_;
    bool chunked_;
    size_t served_ = 0;
    std::vector<u8> window_;
};

// Collects what is written.
class tOutputStream : public tSerialize {
public:
    tOutputStream() : bytes_(1 << 17) { Attach(bytes_.data(), i32(bytes_.size())); }
    std::vector<u8> Written() const { return {bytes_.begin(), bytes_.begin() + WritePosition()}; }

protected:
    bool Refill(u8*) override { return false; }
    bool Flush() override { return false; }

private:
    std::vector<u8> bytes_;
};

// The record without its texts: how a text comes back is the string stream form's own
// business (it stops at a NUL, repairs bytes that are not UTF-8).
tGaugeDescription WithoutTexts(const tGaugeDescription& d) {
    tGaugeDescription r = d;
    r.dialText = r.imageName = tString();
    return r;
}

void Exercise(const uint8_t* data, size_t size) {
    const size_t head = size < kControlBytes ? size : kControlBytes;
    tFuzzInput control(data, head);
    const bool chunked = control.Flag();
    tInputStream in(data + head, size - head, chunked);
    tGaugeDescription record;
    in >> record;
    gaugefuzz::CheckLimits(record);

    tOutputStream out;
    out << record;
    Check(!out.Overflowed());
    const std::vector<u8> written = out.Written();
    if (!in.ReadShort()) {
        // Values out of range were left at their defaults, so only bytes can differ there;
        // read back, the written form gives the same record.
        tInputStream again(written.data(), written.size(), false);
        tGaugeDescription back;
        again >> back;
        Check(!again.ReadShort());
        Check(again.Consumed() == written.size());
        Check(WithoutTexts(back) == WithoutTexts(record));
    }
    gaugefuzz::DrawOnDial(record, control);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gaugefuzz::Stream();
    if (size > 16384) return 0;
    const u32 baseline = HeapBytesInUse();
    Exercise(data, size);
    Check(HeapBytesInUse() == baseline);
    return 0;
}
