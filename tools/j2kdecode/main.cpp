// j2kdecode IN OUT [--region X0,Y0,X1,Y1] [--reduce K] [--enlarge K] [--rgb565]
//                  [--memory-limit MIB]
//
// Decodes a JPEG 2000 file (JP2, JPX or raw code-stream) through the decoder's call
// interface and writes it by OUT's extension: PGM or PPM (8 or 16 bits, maxval 2^P - 1,
// channels of unequal size one file each, "_N" before the extension) or PNG. The region
// is given in component 0's output samples; --reduce and --enlarge set the scale to 2^K.
// With --rgb565 the file goes through the system's frame adapter into a 480 x 480 RGB565
// frame (its top-left corner; channels of any precision drawn at 8 bits, fewer than three
// drawn grey), written as PNG; it takes images whose decode fits the adapter's 8 MiB arena
// and refuses others with a message. An image whose decoded channels (with --region, the
// region's part of them) would take more than the memory limit (1024 MiB unless given) is
// refused before anything is decoded.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "decoded_image.h"
#include "image_writers.h"
#include "j2k/api/results.h"
#include "j2k/glue/frame_decoder.h"

namespace {

constexpr uint32_t kFrameSide = 480;
// The frame adapter's arena here: most of the unit's 12 MB heap, room for images well
// beyond the frame's size (a 1000 x 700 RGB image in one tile takes 2.8 MiB).
constexpr uint32_t kFrameArenaBytes = 8u << 20;

int Usage() {
    std::fprintf(
        stderr,
        "usage: j2kdecode IN OUT [--region X0,Y0,X1,Y1] [--reduce K] [--enlarge K] [--rgb565]\n"
        "                 [--memory-limit MIB]\n");
    return 2;
}

bool ParseExponent(const char* text, uint32_t* out) {
    char* end = nullptr;
    unsigned long v = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || v > 30) return false;
    *out = static_cast<uint32_t>(v);
    return true;
}

bool ParseMebibytes(const char* text, uint64_t* bytes) {
    char* end = nullptr;
    unsigned long long v = std::strtoull(text, &end, 10);
    if (end == text || *end != '\0' || *text == '-' || v == 0 || v > (1ull << 40)) return false;
    *bytes = uint64_t(v) << 20;
    return true;
}

bool ParseRegion(const char* text, tDecodeRequest* request) {
    long v[4];
    const char* p = text;
    for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        v[i] = std::strtol(p, &end, 10);
        if (end == p || v[i] < 0 || v[i] > 0x7FFFFFFF || *end != (i < 3 ? ',' : '\0')) return false;
        p = end + 1;
    }
    request->region = true;
    request->x0 = static_cast<int32_t>(v[0]);
    request->y0 = static_cast<int32_t>(v[1]);
    request->x1 = static_cast<int32_t>(v[2]);
    request->y1 = static_cast<int32_t>(v[3]);
    return true;
}

int DecodeToFrame(const std::vector<uint8_t>& data, const std::string& out) {
    J2kFrameDecoder decoder(kFrameArenaBytes);
    std::vector<uint16_t> frame(size_t(kFrameSide) * kFrameSide);
    if (!decoder.Usable()) {
        std::fprintf(stderr, "j2kdecode: the frame adapter cannot be made\n");
        return 1;
    }
    bool decoded = decoder.Decode(data.data(), static_cast<u32>(data.size()), kFrameSide,
                                  kFrameSide, frame.data());
    if (!decoded && decoder.LastResult() == kJ2kNoMemory)
        std::fprintf(stderr,
                     "j2kdecode: the image needs more than the frame adapter's %u MiB of decoder "
                     "memory (-1)\n",
                     unsigned(kFrameArenaBytes >> 20));
    else if (!decoded)
        std::fprintf(stderr, "j2kdecode: the frame adapter gives %d\n", decoder.LastResult());
    if (!WriteRgb565Png(out, frame, kFrameSide, kFrameSide)) {
        std::fprintf(stderr, "j2kdecode: cannot write %s\n", out.c_str());
        return 1;
    }
    return decoded ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    tDecodeRequest request;
    bool rgb565 = false;
    for (int i = 3; i < argc; ++i) {
        std::string option = argv[i];
        bool hasValue = i + 1 < argc;
        if (option == "--rgb565") {
            rgb565 = true;
        } else if (option == "--region" && hasValue) {
            if (!ParseRegion(argv[++i], &request)) return Usage();
        } else if (option == "--reduce" && hasValue) {
            if (!ParseExponent(argv[++i], &request.reduce)) return Usage();
        } else if (option == "--memory-limit" && hasValue) {
            if (!ParseMebibytes(argv[++i], &request.memoryLimit)) return Usage();
        } else if (option == "--enlarge" && hasValue) {
            if (!ParseExponent(argv[++i], &request.enlarge)) return Usage();
        } else {
            return Usage();
        }
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "j2kdecode: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    if (rgb565) return DecodeToFrame(data, argv[2]);
    std::vector<tDecodedChannel> channels;
    std::string error;
    if (!DecodeChannels(data, request, &channels, &error) ||
        !WriteChannels(argv[2], channels, &error)) {
        std::fprintf(stderr, "j2kdecode: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
