// Writers of the source image files opj_compress reads. Each returns false when the file
// cannot be written or the image does not fit the format.
#pragma once

#include <string>

#include "source_image.h"

// PNG: 1 component (1, 2, 4, 8 or 16 bits), 2 (grey + alpha), 3 (RGB) or 4 (RGBA) at 8 or
// 16 bits; unsigned, no subsampling.
bool WritePng(const std::string& path, const tSourceImage& image);
// Binary PGM (1 component) or PPM (3 components), maxval 2^precision - 1.
bool WritePnm(const std::string& path, const tSourceImage& image);
// Planar raw samples, big-endian, one byte each up to 8 bits, two bytes up to 16 bits.
bool WriteRaw(const std::string& path, const tSourceImage& image);
