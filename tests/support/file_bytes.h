// A whole file's bytes or text, read or written in one go: the card and flash images of
// the storage tests run to tens of megabytes, which a byte-by-byte stream iterator takes
// seconds to copy in a debug build.
#pragma once

#include "kernel/types.h"

#include <fstream>
#include <sstream>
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

// Writes the bytes as the whole file; false when it could not be written whole.
inline bool WriteFileBytes(const std::string& path, const std::vector<u8>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out.flush());
}

namespace fftest {

// A whole file as text; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes the text as the whole file.
inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

} // namespace fftest
