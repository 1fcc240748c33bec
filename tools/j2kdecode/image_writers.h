// Writers of decoded channels: PGM/PPM as opj_decompress writes them, and PNG.
#pragma once

#include <string>
#include <vector>

#include "decoded_image.h"

// By OUT's extension: ".pgm" or ".ppm" (a PPM of channels 0-2 when the first three are
// of one size, else one PGM per channel as OUT_N.pgm; maxval 2^P - 1, 16-bit samples
// big-endian, signed samples lifted by 2^(P - 1)) or ".png" (1 to 4 channels of one size).
// False, with a message, when the file cannot be written or the channels do not fit.
bool WriteChannels(const std::string& path, const std::vector<tDecodedChannel>& channels, std::string* error);

// An RGB565 frame as an 8-bit RGB PNG.
bool WriteRgb565Png(const std::string& path, const std::vector<uint16_t>& frame, uint32_t width, uint32_t height);
