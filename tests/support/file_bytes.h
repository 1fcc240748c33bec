// A whole file's bytes, read in one go: the card and flash images of the storage tests run
// to tens of megabytes, which a byte-by-byte stream iterator takes seconds to copy in a
// debug build.
#pragma once

#include "kernel/types.h"

#include <fstream>
#include <string>
#include <vector>

// Empty when the file cannot be read.
inline std::vector<u8> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    if (size <= 0) return {};
    std::vector<u8> bytes(static_cast<size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}
