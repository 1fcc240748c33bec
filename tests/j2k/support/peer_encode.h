// Raw code-streams that libopenjp2 encodes in memory from samples made here, for tests
// that need encoder options the corpus has no row for.
#pragma once

#include <openjpeg.h>

#include <cstring>
#include <vector>

#include "tests/j2k/support/bytes.h"

namespace peer_encode_detail {

struct tOutput {
    tBytes bytes;
    size_t at = 0;
};
inline OPJ_SIZE_T Write(void* buffer, OPJ_SIZE_T n, void* user) {
    auto* out = static_cast<tOutput*>(user);
    if (out->bytes.size() < out->at + n) out->bytes.resize(out->at + n);
    std::memcpy(out->bytes.data() + out->at, buffer, n);
    out->at += n;
    return n;
}
inline OPJ_OFF_T Skip(OPJ_OFF_T n, void* user) {
    static_cast<tOutput*>(user)->at += size_t(n);
    return n;
}
inline OPJ_BOOL Seek(OPJ_OFF_T to, void* user) {
    static_cast<tOutput*>(user)->at = size_t(to);
    return OPJ_TRUE;
}
inline void Quiet(const char*, void*) {}

} // namespace peer_encode_detail

// 8-bit unsigned samples of `components` components, width x height, a smooth ramp with
// a little noise (so that every bit-plane carries something).
inline std::vector<std::vector<int>> TestSamples(uint32_t width, uint32_t height,
                                                 uint32_t components) {
    std::vector<std::vector<int>> samples(components);
    uint32_t seed = 2024;
    for (uint32_t c = 0; c < components; ++c)
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                seed = seed * 1103515245u + 12345u;
                samples[c].push_back(int((x * 3 + y * 2 + c * 60 + (seed >> 24) % 24) & 0xFF));
            }
    return samples;
}

// The raw code-stream of `samples` (unsigned, 8 bits unless `precisions` gives each
// component's, sRGB with three components) under `parameters`; empty when libopenjp2
// refuses.
inline tBytes PeerEncode(const std::vector<std::vector<int>>& samples, uint32_t width,
                         uint32_t height, opj_cparameters_t parameters,
                         const std::vector<uint32_t>& precisions = {}) {
    using namespace peer_encode_detail;
    std::vector<opj_image_cmptparm_t> params(samples.size());
    for (size_t i = 0; i < params.size(); ++i) {
        opj_image_cmptparm_t& c = params[i];
        c = opj_image_cmptparm_t{};
        c.dx = c.dy = 1;
        c.w = width;
        c.h = height;
        c.prec = i < precisions.size() ? precisions[i] : 8;
    }
    opj_image_t* image = opj_image_create(uint32_t(params.size()), params.data(),
                                          params.size() >= 3 ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY);
    if (image == nullptr) return {};
    image->x1 = width;
    image->y1 = height;
    for (size_t c = 0; c < samples.size(); ++c)
        std::copy(samples[c].begin(), samples[c].end(), image->comps[c].data);
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_J2K);
    opj_set_info_handler(codec, Quiet, nullptr);
    opj_set_warning_handler(codec, Quiet, nullptr);
    opj_set_error_handler(codec, Quiet, nullptr);
    tOutput out;
    opj_stream_t* stream = opj_stream_default_create(OPJ_FALSE);
    opj_stream_set_user_data(stream, &out, nullptr);
    opj_stream_set_write_function(stream, Write);
    opj_stream_set_skip_function(stream, Skip);
    opj_stream_set_seek_function(stream, Seek);
    const bool ok = opj_setup_encoder(codec, &parameters, image) &&
                    opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
                    opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    return ok ? out.bytes : tBytes{};
}

// 64 x 64 RGB in 32 x 32 tiles, tile-parts by resolution level, SOP and EPH, two layers,
// and a POC in tile 1's header.
inline tBytes TiledSopEphStream() {
    opj_cparameters_t p;
    opj_set_default_encoder_parameters(&p);
    p.numresolution = 3;
    p.tcp_numlayers = 2;
    p.tcp_rates[0] = 20;
    p.tcp_rates[1] = 1;
    p.cp_disto_alloc = 1;
    p.csty |= 0x02 | 0x04;
    p.tile_size_on = OPJ_TRUE;
    p.cp_tdx = p.cp_tdy = 32;
    p.tp_on = 1;
    p.tp_flag = 'R';
    p.numpocs = 2;
    p.POC[0] = opj_poc_t{};
    p.POC[0].tile = 2;
    p.POC[0].layno1 = 2;
    p.POC[0].resno1 = 2;
    p.POC[0].compno1 = 3;
    p.POC[0].prg1 = OPJ_CPRL;
    p.POC[1] = p.POC[0];
    p.POC[1].resno1 = 3;
    p.POC[1].prg1 = OPJ_LRCP;
    return PeerEncode(TestSamples(64, 64, 3), 64, 64, p);
}
