// Decoding the same bytes through the call interface and through libopenjp2 (opj_decode,
// one thread, samples as decoded: palette and channel definitions applied, no colour
// conversion), channel by channel as plain integers.
#pragma once

#include <openjpeg.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "j2k/api/j2k.h"
#include "j2k/boxes/box_tables.h"
#include "j2k/decode/row_delivery.h"
#include "tests/j2k/support/corpus.h"
#include "tests/j2k/support/opj_peer.h"

// A corpus stream, the corpus made first when it is missing (a test run on its own).
inline tBytes CorpusStream(const std::string& name) {
    // The static runs the corpus check once per process, on the first call. If the name list comes
    // back empty, this and every later call returns empty bytes.
    static const bool made = !J2kCorpusNames().empty();
    return made ? J2kCorpusStream(name) : tBytes{};
}

// Samples are stored row by row, so (x, y) sits at y * width + x, one int32_t each whatever the
// precision.
struct tChannel {
    uint32_t width = 0, height = 0, precision = 0;
    bool isSigned = false;
    std::vector<int32_t> samples;
};

// result stays -1000 when PeerDecode fails at some step. OursDecode overwrites it straight away
// with the result of J2kCreate.
struct tDecoded {
    int32_t result = -1000;
    std::vector<tChannel> channels;
};

// Region ends are exclusive: x0 = 2, x1 = 5 covers three columns. Scales of 1 are not passed to
// the decoder at all, so a default object exercises the decoder's own defaults.
struct tDecodeOptions {
    intptr_t reduction = 1, enlargement = 1; // parameters 23 and 24
    bool region = false;
    int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool disableTransform = false;
    bool wide = false; // parameter 16
};

namespace decode_detail {

// Answers a read past the end with fewer bytes: for 100 bytes, offset 90 and length 64 give 10,
// and offset 100 gives 0. The early return also keeps the subtraction below it from wrapping.
inline uint32_t ReadBytes(void* dest, uint32_t offset, uint32_t length, void* context) {
    const auto* bytes = static_cast<const tBytes*>(context);
    if (offset >= bytes->size()) return 0;
    uint32_t n = uint32_t(std::min<size_t>(length, bytes->size() - offset));
    std::memcpy(dest, bytes->data() + offset, n);
    return n;
}

inline void* HostAlloc(uint32_t size, void*) {
    return std::malloc(size);
}

inline int32_t HostFree(void* block, void*) {
    std::free(block);
    return 0;
}

// Borrows the channel list, which must be sized before the decode starts and must outlive it.
// badCall is never cleared, so one bad row marks the whole decode.
struct tCollect {
    std::vector<tChannel>* channels;
    bool badCall = false;
};

inline void Collect(const void* samples, int32_t channel, int32_t row, int32_t column,
                    int32_t count, void* context) {
    auto* collect = static_cast<tCollect*>(context);
    if (channel < 0 || size_t(channel) >= collect->channels->size()) {
        collect->badCall = true;
        return;
    }
    tChannel& out = (*collect->channels)[channel];
    // The sample width in the buffer follows the precision: 8 bits take one byte, 12 take two, 17
    // take four. The channel's precision must therefore be set before the first row arrives.
    const uint32_t bytes = out.precision <= 8 ? 1 : out.precision <= 16 ? 2 : 4;
    // The end of the row is summed in 64 bits so it cannot overflow. With width 10, column 8 and
    // count 2 fit, while count 3 is a bad call.
    if (row < 0 || column < 0 || count <= 0 || uint32_t(row) >= out.height ||
        uint64_t(column) + uint64_t(count) > out.width) {
        collect->badCall = true;
        return;
    }
    const auto* p = static_cast<const uint8_t*>(samples);
    for (int32_t i = 0; i < count; ++i) {
        uint32_t v = 0;
        for (uint32_t b = 0; b < bytes; ++b)
            v |= uint32_t(p[size_t(i) * bytes + b]) << (8 * b); // little-endian (parameter 21 = 0)
        int32_t s = int32_t(v);
        // Extends the sign from the top bit of the stored bytes, not of the precision: two bytes
        // holding 0xFFFB become 0xFFFFFFFB, which is -5. Four-byte samples are left out because
        // shifting by 32 would be undefined.
        if (bytes < 4 && out.isSigned && (v >> (8 * bytes - 1)) != 0)
            s = int32_t(v | ~0u << (8 * bytes));
        if (bytes < 4 && !out.isSigned) s = int32_t(v);
        out.samples[size_t(row) * out.width + size_t(column + i)] = s;
    }
}

} // namespace decode_detail

// Channels are sized from the decoder's own parameters (region cut to component 0's
// share); rows outside them mark the decode bad (result -1001).
inline tDecoded OursDecode(const tBytes& bytes, const tDecodeOptions& options = {}) {
    // decoded.result carries the state through the set-up: after the first failure the later
    // options and the decode are skipped, but the handle is still destroyed at the end.
    tDecoded decoded;
    J2kHandle* handle = nullptr;
    // The cast only fits the void* context; ReadBytes turns it back into a const pointer. The
    // bytes must stay alive until the handle is destroyed.
    decoded.result = J2kCreate(&handle, decode_detail::HostAlloc, nullptr, decode_detail::HostFree,
                               nullptr, decode_detail::ReadBytes, const_cast<tBytes*>(&bytes));
    if (decoded.result != 0) return decoded;
    // Collect puts the low byte first, so the order is set here explicitly.
    J2kSetParam(handle, 21, 0);
    if (options.reduction != 1) decoded.result = J2kSetParam(handle, 23, options.reduction);
    if (decoded.result == 0 && options.enlargement != 1)
        decoded.result = J2kSetParam(handle, 24, options.enlargement);
    if (decoded.result == 0 && options.wide) decoded.result = J2kSetParam(handle, 16, 1);
    if (decoded.result == 0 && options.disableTransform)
        decoded.result = J2kDisableComponentTransform(handle);
    const J2kChannel* table = nullptr;
    const J2kPalette* palette = nullptr;
    int32_t count = 0;
    if (decoded.result == 0) decoded.result = J2kGetChannels(handle, &table, &count);
    J2kGetPalette(handle, &palette);
    decoded.channels.assign(size_t(std::max(count, 0)), {});
    // Size of component 0, kept to tell which channels share the region's units.
    intptr_t w0 = 0, h0 = 0;
    J2kGetParam(handle, 1, &w0, 0, 0);
    J2kGetParam(handle, 2, &h0, 0, 0);
    // Where each channel arrives: its definition moves it (the definitions taken in table
    // order, which is their order in every file these tests make but one of uniform channels).
    std::vector<J2kChannelDefinition> definitions;
    for (int32_t i = 0; i < count; ++i)
        definitions.push_back({uint32_t(i), table[i].type, table[i].association});
    // places[i] is the output position of table entry i, so that entry's size and precision must
    // go to channels[places[i]]. With places {2, 1, 0}, entry 0 describes channel 2.
    std::vector<uint32_t> places(size_t(std::max(count, 0))), scratch(places.size());
    J2kChannelPlaces(definitions.data(), uint32_t(definitions.size()), uint32_t(places.size()),
                     places.data(), scratch.data());
    for (int32_t i = 0; decoded.result == 0 && i < count; ++i) {
        const J2kChannel& channel = table[i];
        tChannel& out = decoded.channels[places[size_t(i)]];
        intptr_t w = 0, h = 0, bits = 0, sign = 0;
        auto c = int16_t(channel.component);
        J2kGetParam(handle, 1, &w, 0, c);
        J2kGetParam(handle, 2, &h, 0, c);
        J2kGetParam(handle, 4, &bits, 0, c);
        J2kGetParam(handle, 5, &sign, 0, c);
        out.precision = uint32_t(bits);
        out.isSigned = sign != 0;
        // A palette channel's component holds only indices, so depth and sign come from the
        // palette column. Width and height are still the component's.
        if (channel.source == kJ2kChannelFromPalette && palette != nullptr) {
            out.precision = palette->column[channel.index].depth;
            out.isSigned = palette->column[channel.index].isSigned != 0;
        }
        out.width = uint32_t(w);
        out.height = uint32_t(h);
        if (options.region) {
            // Only component-0-sized channels are cut exactly (the region's own units).
            auto cut = [](int32_t a, int32_t b, uint32_t size) {
                // Clamping in 64 bits holds any uint32_t size. For size 10, the range -3 to 5
                // gives 5, 8 to 20 gives 2, and a reversed range gives 0.
                uint32_t lo = uint32_t(std::clamp<int64_t>(a, 0, size)),
                         hi = uint32_t(std::clamp<int64_t>(b, 0, size));
                return hi > lo ? hi - lo : 0u;
            };
            if (w == w0 && h == h0) {
                out.width = cut(options.x0, options.x1, out.width);
                out.height = cut(options.y0, options.y1, out.height);
            }
        }
        // INT32_MIN marks a sample that no row has filled. Collect cannot produce it from one- or
        // two-byte samples, so a missing row shows up in a comparison.
        out.samples.assign(size_t(out.width) * out.height, INT32_MIN);
    }
    // collect points at decoded.channels, which must not be resized from here until the decode
    // returns.
    decode_detail::tCollect collect{&decoded.channels};
    if (decoded.result == 0) {
        J2kSetParam(handle, 50, reinterpret_cast<intptr_t>(&decode_detail::Collect));
        J2kSetParam(handle, 51, reinterpret_cast<intptr_t>(&collect));
        decoded.result =
            options.region ? J2kDecodeRegion(handle, options.x0, options.x1, options.y0, options.y1)
                           : J2kDecode(handle);
        // A decoder error takes precedence over -1001, so the real code is not hidden.
        if (collect.badCall && decoded.result == 0) decoded.result = -1001;
    }
    J2kDestroy(handle);
    return decoded;
}

// libopenjp2's decode; `reduce` = opj's resolution factor. result 0 on success.
inline tDecoded PeerDecode(const tBytes& bytes, uint32_t reduce = 0, uint32_t layers = 0) {
    tDecoded decoded;
    peer_detail::tMemoryInput input;
    const tPeerReader reader = OpenPeerReader(bytes, input);
    opj_stream_t* stream = reader.stream;
    opj_codec_t* codec = reader.codec;
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    // This is an exponent, unlike tDecodeOptions::reduction, which is a divisor: 2 here matches a
    // reduction of 4 there.
    parameters.cp_reduce = reduce;
    parameters.cp_layer = layers;
    opj_image_t* image = nullptr;
    // The order matters: libopenjp2 wants the thread count after the set-up and before the header
    // is read. The first step that fails ends the chain and leaves no channels.
    if (opj_setup_decoder(codec, &parameters) && opj_codec_set_threads(codec, 1) &&
        opj_read_header(stream, codec, &image) && opj_decode(codec, stream, image) &&
        opj_end_decompress(codec, stream)) {
        decoded.result = 0;
        for (uint32_t c = 0; c < image->numcomps; ++c) {
            const opj_image_comp_t& comp = image->comps[c];
            tChannel channel{comp.w, comp.h, comp.prec, comp.sgnd != 0, {}};
            // The samples are copied because the image that owns them is destroyed below.
            channel.samples.assign(comp.data, comp.data + size_t(comp.w) * comp.h);
            decoded.channels.push_back(std::move(channel));
        }
    }
    // The header may have produced an image even if a later step failed, so this does not depend
    // on result.
    if (image) opj_image_destroy(image);
    opj_destroy_codec(codec);
    opj_stream_destroy(stream);
    return decoded;
}

struct tErrors {
    int64_t peak = 0;
    double mse = 0;
};

// Different sample counts, or no samples, give huge errors so that a limit on them fails. For {1,
// 5} against {3, 5} the peak is 2 and the mse is (4 + 0) / 2 = 2.
inline tErrors Compare(const tChannel& a, const tChannel& b) {
    tErrors e;
    if (a.samples.size() != b.samples.size() || a.samples.empty()) return {INT32_MAX, 1e30};
    double sum = 0;
    for (size_t i = 0; i < a.samples.size(); ++i) {
        // Widened first, since the difference of two int32_t values may not fit in 32 bits.
        int64_t d = int64_t(a.samples[i]) - b.samples[i];
        e.peak = std::max<int64_t>(e.peak, d < 0 ? -d : d);
        sum += double(d) * double(d);
    }
    e.mse = sum / double(a.samples.size());
    return e;
}
