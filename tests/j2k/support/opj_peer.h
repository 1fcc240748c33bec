// The peer decoder for the tests: what libopenjp2 reads from the same bytes in memory
// (opj_read_header and opj_get_cstr_info), in plain numbers.
#pragma once

#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "tests/j2k/support/bytes.h"

// Reads a JPEG 2000 header with libopenjp2 from bytes in memory and copies the values into plain
// structs, so no library object outlives the call. PeerReadHeader opens a stream and codec through
// OpenPeerReader, which picks the codec with LooksLikeJp2 and installs the call-backs. Read, Skip
// and Seek share one cursor, a tMemoryInput that the caller owns and that must stay in place, like
// the bytes it points to, until the stream is destroyed.
struct tPeerComponent {
    uint32_t width, height, precision, dx, dy;
    bool isSigned;
    // Coding style of the main header (opj_compress writes no tile COD or COC).
    uint32_t guardBits, reversible, levels, codeBlockWidth, codeBlockHeight, codeBlockStyle;
    // Indexed by resolution, lowest first, with levels + 1 entries each; the values are log2
    // sizes.
    std::vector<uint32_t> precinctWidthExp, precinctHeightExp; // per resolution level
};
struct tPeerHeader {
    // Set only once the header was read and its info obtained; while false, the numeric fields
    // below are uninitialised and must not be read.
    bool ok = false;
    bool jp2 = false;
    uint32_t x0, y0, x1, y1;         // image area on the reference grid
    uint32_t tx0, ty0, tdx, tdy, tw, th;
    uint32_t codingStyle, progression, layers, mct;
    std::vector<tPeerComponent> components;
};

namespace peer_detail {

// Borrows the bytes. The offset may lie past their end after a Skip.
struct tMemoryInput {
    const tBytes* bytes;
    size_t at;
};
// A short read is normal: at offset 8 of 10 bytes, a request for 4 returns 2, and the next call
// reports the end with -1, which is the library's end-of-stream value rather than 0.
inline OPJ_SIZE_T Read(void* buffer, OPJ_SIZE_T n, void* user) {
    auto* in = static_cast<tMemoryInput*>(user);
    // Testing with >= also keeps the subtraction below from wrapping when Skip has gone past the
    // end.
    if (in->at >= in->bytes->size()) return OPJ_SIZE_T(-1);
    const size_t take = std::min<size_t>(n, in->bytes->size() - in->at);
    std::memcpy(buffer, in->bytes->data() + in->at, take);
    in->at += take;
    return take;
}
// Reports the full distance even beyond the end; the next Read then signals the end of the data.
inline OPJ_OFF_T Skip(OPJ_OFF_T n, void* user) {
    auto* in = static_cast<tMemoryInput*>(user);
    in->at += size_t(n);
    return n;
}
inline OPJ_BOOL Seek(OPJ_OFF_T to, void* user) {
    auto* in = static_cast<tMemoryInput*>(user);
    // The sign is tested before the cast, which would turn a negative offset into a huge one.
    // Seeking exactly to the end is allowed.
    if (to < 0 || size_t(to) > in->bytes->size()) return OPJ_FALSE;
    in->at = size_t(to);
    return OPJ_TRUE;
}
inline void Quiet(const char*, void*) {}

} // namespace peer_detail

inline bool LooksLikeJp2(const tBytes& bytes) {
    static const uint8_t kSignature[12] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    // The size test comes first so that memcmp never reads past a short input, which then counts
    // as a raw code-stream.
    return bytes.size() >= 12 && std::memcmp(bytes.data(), kSignature, 12) == 0;
}

// libopenjp2 reading `bytes` from memory: a stream over `input` with a buffer of
// `bufferBytes` and a quiet decompressor of the bytes' kind (JP2 or raw code-stream). The
// caller destroys both.
struct tPeerReader {
    opj_stream_t* stream = nullptr;
    opj_codec_t* codec = nullptr;
};

inline tPeerReader OpenPeerReader(const tBytes& bytes, peer_detail::tMemoryInput& input,
                                  OPJ_SIZE_T bufferBytes = 1 << 16) {
    input = peer_detail::tMemoryInput{&bytes, 0};
    tPeerReader reader;
    reader.stream = opj_stream_create(bufferBytes, OPJ_TRUE);
    // The stream keeps this address, hence the reference parameter; the null free function leaves
    // the cursor to the caller.
    opj_stream_set_user_data(reader.stream, &input, nullptr);
    // A user stream has no length of its own, so the library must be told how many bytes there
    // are.
    opj_stream_set_user_data_length(reader.stream, bytes.size());
    opj_stream_set_read_function(reader.stream, peer_detail::Read);
    opj_stream_set_skip_function(reader.stream, peer_detail::Skip);
    opj_stream_set_seek_function(reader.stream, peer_detail::Seek);
    reader.codec = opj_create_decompress(LooksLikeJp2(bytes) ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    opj_set_info_handler(reader.codec, peer_detail::Quiet, nullptr);
    opj_set_warning_handler(reader.codec, peer_detail::Quiet, nullptr);
    opj_set_error_handler(reader.codec, peer_detail::Quiet, nullptr);
    return reader;
}

inline tPeerHeader PeerReadHeader(const tBytes& bytes) {
    tPeerHeader header;
    header.jp2 = LooksLikeJp2(bytes);
    peer_detail::tMemoryInput input;
    const tPeerReader reader = OpenPeerReader(bytes, input);
    opj_stream_t* stream = reader.stream;
    opj_codec_t* codec = reader.codec;
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    opj_image_t* image = nullptr;
    // The second call runs only if setup succeeded, and it is what allocates the image.
    if (opj_setup_decoder(codec, &parameters) && opj_read_header(stream, codec, &image)) {
        opj_codestream_info_v2_t* info = opj_get_cstr_info(codec);
        header.ok = info != nullptr;
        if (info) {
            header.x0 = image->x0;
            header.y0 = image->y0;
            header.x1 = image->x1;
            header.y1 = image->y1;
            header.tx0 = info->tx0;
            header.ty0 = info->ty0;
            header.tdx = info->tdx;
            header.tdy = info->tdy;
            header.tw = info->tw;
            header.th = info->th;
            // The default tile info carries the main header's coding parameters, not those of a
            // particular tile.
            const opj_tile_info_v2_t& tile = info->m_default_tile_info;
            header.codingStyle = tile.csty;
            header.progression = uint32_t(tile.prg);
            header.layers = tile.numlayers;
            header.mct = tile.mct;
            for (uint32_t c = 0; c < image->numcomps; ++c) {
                const opj_image_comp_t& comp = image->comps[c];
                const opj_tccp_info_t& tccp = tile.tccp_info[c];
                // Positional initialisers, so their order must follow the fields of
                // tPeerComponent. Levels are one fewer than resolutions, and code-block sizes
                // arrive as exponents: 6 becomes 64.
                tPeerComponent pc{comp.w, comp.h, comp.prec, comp.dx, comp.dy, comp.sgnd != 0,
                                  tccp.numgbits, tccp.qmfbid, tccp.numresolutions - 1,
                                  1u << tccp.cblkw, 1u << tccp.cblkh, tccp.cblksty, {}, {}};
                for (uint32_t r = 0; r < tccp.numresolutions; ++r) {
                    pc.precinctWidthExp.push_back(tccp.prcw[r]);
                    pc.precinctHeightExp.push_back(tccp.prch[r]);
                }
                header.components.push_back(pc);
            }
            opj_destroy_cstr_info(&info);
        }
    }
    // Outside the success branch, so that an image is released even when no info was obtained; it
    // is still null if none was made.
    if (image) opj_image_destroy(image);
    opj_destroy_codec(codec);
    opj_stream_destroy(stream);
    return header;
}
