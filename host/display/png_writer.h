// PNG files and memory images of RGB and RGBA pictures (screenshots, clipboard copies).
#pragma once

#include "kernel/types.h"

#include <string>
#include <vector>

// Small files (pictures that are kept or handed on), or files written several times
// faster and about twice as large (the headless emulator's screenshots).
enum class tPngSpeed : u8 { kSmallFile, kFast };

// Encodes width x height packed RGB pixels (stride bytes a row) as a PNG. False on error.
bool EncodePngRgb(const u8* rgb, int width, int height, int stride, std::vector<u8>& png,
                  tPngSpeed speed = tPngSpeed::kSmallFile);
// The same for packed RGBA pixels (4 bytes each, alpha last, not premultiplied).
bool EncodePngRgba(const u8* rgba, int width, int height, int stride, std::vector<u8>& png,
                   tPngSpeed speed = tPngSpeed::kSmallFile);

// Writes the PNG to what path names (host/files/output_file.h): a regular file through a
// temporary file and a rename, so that a reader never sees half a picture; a FIFO or a
// character device in place; symbolic links followed. False (and the reason in *error
// when given) on failure.
// A caller that writes many pictures may pass a buffer of its own for the PNG (its
// contents are replaced), kept from call to call.
bool WritePngRgbFile(const std::string& path, const u8* rgb, int width, int height, int stride,
                     std::string* error = nullptr, tPngSpeed speed = tPngSpeed::kSmallFile,
                     std::vector<u8>* buffer = nullptr);
bool WritePngRgbaFile(const std::string& path, const u8* rgba, int width, int height, int stride,
                      std::string* error = nullptr, tPngSpeed speed = tPngSpeed::kSmallFile,
                      std::vector<u8>* buffer = nullptr);

// Decodes a PNG (any colour type) into packed RGB. False when it is not a readable PNG.
bool DecodePngRgb(const u8* data, size_t size, std::vector<u8>& rgb, int& width, int& height);
// Decodes a PNG into 0xAARRGGBB words (the window icon).
bool DecodePngArgb(const u8* data, size_t size, std::vector<u32>& argb, int& width, int& height);
bool ReadPngRgbFile(const std::string& path, std::vector<u8>& rgb, int& width, int& height);
