/*
 * Runs one decode through the decoder's call interface and gathers the delivered rows into one
 * sample array per channel. DecodeChannels creates a handle over the input bytes, sets the scale,
 * sizes the channels from the channel table and checks their total against the memory limit before
 * it allocates any samples. Only then does it register Collect, which stores the runs of samples
 * as the decoder delivers them. After a region decode, CutToDelivered trims each channel to the
 * extent Collect recorded. Each way out destroys the handle once it exists.
 */
#include "decoded_image.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "j2k/api/decode_region.h"
#include "j2k/api/j2k.h"
#include "j2k/api/results.h"
#include "j2k/boxes/box_tables.h"
#include "j2k/decode/row_delivery.h"

namespace {

constexpr uint64_t kMiB = uint64_t(1) << 20;

struct tInput {
    const std::vector<uint8_t>* data;
};

// Copies what is there and returns the count: with 10 bytes of input, a request for 4 at offset 8
// gives 2, and one at or past the end gives 0.
uint32_t ReadInput(void* dest, uint32_t offset, uint32_t length, void* context) {
    const auto& data = *static_cast<tInput*>(context)->data;
    if (offset >= data.size()) return 0;
    uint32_t n = static_cast<uint32_t>(std::min<size_t>(length, data.size() - offset));
    std::memcpy(dest, data.data() + offset, n);
    return n;
}

// The nothrow form reports exhaustion as a null pointer, so no exception has to pass through the
// decoder.
void* Allocate(uint32_t size, void*) {
    return ::operator new(size, std::nothrow);
}

int32_t Release(void* block, void*) {
    ::operator delete(block);
    return 0;
}

// What a result code of the decoder means, for the messages.
const char* Meaning(int32_t result) {
    switch (result) {
    case kJ2kNoMemory: return "out of memory";
    case kJ2kShortRead: return "the stream ends inside a field";
    case kJ2kTooManyComponents: return "too many components";
    case kJ2kColourMismatch: return "the request does not fit the image's colours";
    case kJ2kBadSyntax: return "bad code-stream syntax";
    case kJ2kBadScale: return "scale out of range";
    case kJ2kTruncated: return "the input ends before what it declares: cut short, or asking for far more "
                     "than its bytes hold";
    case kJ2kEmptyRegion: return "the region is empty";
    case kJ2kInconsistent: return "inconsistent structure";
    default: return nullptr;
    }
}

// Rows as they arrive, big-endian (parameter 21 = 1), grown to what was delivered.
struct tCollector {
    std::vector<tDecodedChannel>* channels;
};

// Bytes one delivered sample takes: 1 for 8 bits, 2 for 12, 4 for 17. Collect steps through the
// row by this, so it has to match the decoder's layout.
uint32_t BytesOf(uint32_t bits) {
    return bits <= 8 ? 1 : bits <= 16 ? 2 : 4;
}

void Collect(const void* samples, int32_t channel, int32_t row, int32_t column, int32_t count,
             void* context) {
    auto& channels = *static_cast<tCollector*>(context)->channels;
    // Negative positions are turned away here because the casts below would make them huge
    // unsigned numbers.
    if (channel < 0 || static_cast<size_t>(channel) >= channels.size() || row < 0 || column < 0 ||
        count <= 0)
        return;
    tDecodedChannel& out = channels[channel];
    const auto* p = static_cast<const uint8_t*>(samples);
    uint32_t bytes = BytesOf(out.precision);
    for (int32_t i = 0; i < count; ++i) {
        uint32_t x = static_cast<uint32_t>(column + i), y = static_cast<uint32_t>(row);
        // Samples beyond the channel's extent are dropped, since the array holds exactly width *
        // height of them.
        if (x >= out.width || y >= out.height) continue;
        uint32_t v = 0;
        for (uint32_t b = 0; b < bytes; ++b)
            v = v << 8 | p[size_t(i) * bytes + b];
        int32_t s = static_cast<int32_t>(v);
        // Extends the sign from the top bit of the delivered bytes, not of the precision: a single
        // byte 0xF0 becomes 0xFFFFFFF0, which is -16. Four bytes already fill the int32_t, and a
        // shift by 32 would be undefined.
        if (out.isSigned && bytes < 4 && (v >> (8 * bytes - 1)) != 0)
            s = static_cast<int32_t>(v | ~0u << (8 * bytes));
        out.samples[size_t(y) * out.width + x] = s;
        out.usedWidth = std::max(out.usedWidth, x + 1);
        out.usedHeight = std::max(out.usedHeight, y + 1);
    }
}

// A region's rows arrive from its origin: the channel keeps what was delivered.
void CutToDelivered(tDecodedChannel* channel) {
    // The row stride shrinks from width to usedWidth, so rows are copied one by one rather than
    // the array being cut short. A channel that received nothing ends up 0 x 0.
    std::vector<int32_t> kept(size_t(channel->usedWidth) * channel->usedHeight);
    for (uint32_t y = 0; y < channel->usedHeight; ++y)
        std::copy_n(channel->samples.begin() + size_t(y) * channel->width, channel->usedWidth,
                    kept.begin() + size_t(y) * channel->usedWidth);
    channel->samples.swap(kept);
    channel->width = channel->usedWidth;
    channel->height = channel->usedHeight;
}

} // namespace

bool DecodeChannels(const std::vector<uint8_t>& data, const tDecodeRequest& request,
                    std::vector<tDecodedChannel>* channels, std::string* error) {
    // The handle keeps a pointer to this local, so it must be destroyed before the function
    // returns.
    tInput input{&data};
    J2kHandle* handle = nullptr;
    int32_t result = J2kCreate(&handle, Allocate, nullptr, Release, nullptr, ReadInput, &input);
    // Reads result by reference: the failing code has to be stored there before the call, as the
    // conditions below do.
    auto fail = [&](const char* what) {
        *error = std::string(what) + " gives " + std::to_string(result);
        if (const char* meaning = Meaning(result)) *error += std::string(" (") + meaning + ")";
        if (handle != nullptr) J2kDestroy(handle);
        return false;
    };
    if (result != 0) return fail("create");
    // The parameter takes the factor, not the exponent: a reduce of 2 passes 4. Zero leaves the
    // decoder's own setting alone.
    if (request.reduce != 0 &&
        (result = J2kSetParam(handle, 23, intptr_t(1) << request.reduce)) != 0)
        return fail("reduction");
    if (request.enlarge != 0 &&
        (result = J2kSetParam(handle, 24, intptr_t(1) << request.enlarge)) != 0)
        return fail("enlargement");
    // Has to agree with Collect, which builds each sample from the high byte down.
    J2kSetParam(handle, 21, 1);
    const J2kChannel* table = nullptr;
    const J2kPalette* palette = nullptr;
    int32_t count = 0;
    if ((result = J2kGetChannels(handle, &table, &count)) != 0) return fail("channel table");
    J2kGetPalette(handle, &palette);
    channels->assign(count, {});
    // Where each channel arrives (its definition, taken in table order, moves it).
    std::vector<J2kChannelDefinition> definitions;
    for (int32_t i = 0; i < count; ++i)
        definitions.push_back({uint32_t(i), table[i].type, table[i].association});
    std::vector<uint32_t> places(count), scratch(count);
    J2kChannelPlaces(definitions.data(), uint32_t(count), uint32_t(count), places.data(),
                     scratch.data());
    uint64_t bytes = 0; // what the channels' samples will take
    for (int32_t i = 0; i < count; ++i) {
        const J2kChannel& channel = table[i];
        auto component = static_cast<int16_t>(channel.component);
        intptr_t w = 0, h = 0, bits = 0, sign = 0;
        J2kGetParam(handle, 1, &w, 0, component);
        J2kGetParam(handle, 2, &h, 0, component);
        J2kGetParam(handle, 4, &bits, 0, component);
        J2kGetParam(handle, 5, &sign, 0, component);
        // Entry i of the table describes the channel at places[i], which is the index Collect
        // looks up; using i would give reordered channels the wrong size and precision.
        tDecodedChannel& out = (*channels)[places[i]];
        out.precision = static_cast<uint32_t>(bits);
        out.isSigned = sign != 0;
        // Such a channel delivers palette entries, so the column's depth and sign replace those of
        // the component that holds the indices.
        if (channel.source == kJ2kChannelFromPalette && palette != nullptr &&
            channel.index < palette->columns) {
            out.precision = palette->column[channel.index].depth;
            out.isSigned = palette->column[channel.index].isSigned != 0;
        }
        out.width = static_cast<uint32_t>(w);
        out.height = static_cast<uint32_t>(h);
        if (request.region) {
            // Rows arrive counted from the region's origin: the channel holds its part.
            J2kComponentRegion part{};
            result = J2kRegionOfComponent(handle, request.x0, request.x1, request.y0,
                                          request.y1, channel.component, &part);
            if (result != 0) return fail("region");
            out.width = part.x1 - part.x0;
            out.height = part.y1 - part.y0;
        }
        // Summed in 64 bits: three channels of 1000 x 700 take 8,400,000 bytes, which the message
        // below rounds up to 9 MiB.
        bytes += uint64_t(out.width) * out.height * sizeof(int32_t);
    }
    if (bytes > request.memoryLimit) {
        *error = std::string(request.region ? "the region" : "the decoded image") + " needs " +
                 std::to_string((bytes + kMiB - 1) / kMiB) +
                 " MiB, more than the memory limit of " +
                 std::to_string(request.memoryLimit / kMiB) + " MiB (--memory-limit)";
        J2kDestroy(handle);
        return false;
    }
    // The zero fill gives a defined value to any sample the decoder never delivers.
    for (tDecodedChannel& out : *channels)
        out.samples.assign(size_t(out.width) * out.height, 0);
    // Registered by address, so it has to stay alive until the decode call returns.
    tCollector collector{channels};
    J2kSetParam(handle, 50, reinterpret_cast<intptr_t>(&Collect));
    J2kSetParam(handle, 51, reinterpret_cast<intptr_t>(&collector));
    result = request.region
                 ? J2kDecodeRegion(handle, request.x0, request.x1, request.y0, request.y1)
                 : J2kDecode(handle);
    if (result != 0) return fail("decode");
    J2kDestroy(handle);
    // A whole image keeps its declared size, with zeros where no rows came; only a region is
    // trimmed.
    if (request.region)
        for (tDecodedChannel& channel : *channels)
            CutToDelivered(&channel);
    return true;
}
