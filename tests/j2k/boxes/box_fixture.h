// Hand-built JP2 / JPX boxes and an input record over them: reads from a byte vector,
// memory from the host heap with every live block counted and an optional failing
// allocation.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "j2k/boxes/boxes.h"
#include "tests/j2k/support/bytes.h"

namespace boxtest {

using Bytes = tBytes;

inline void PutType(Bytes& b, const char* type) {
    b.insert(b.end(), type, type + 4);
}
inline void Append(Bytes& b, const Bytes& more) {
    b.insert(b.end(), more.begin(), more.end());
}
inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        Append(all, p);
    return all;
}

inline Bytes Prefix(const Bytes& b, size_t n) {
    return Bytes(b.begin(), b.begin() + n);
}
// A box's payload (behind an 8-byte header).
inline Bytes Payload(const Bytes& box) {
    return Bytes(box.begin() + 8, box.end());
}

inline Bytes Box(const char* type, const Bytes& payload) {
    Bytes b;
    PutU32(b, u32(payload.size() + 8));
    PutType(b, type);
    Append(b, payload);
    return b;
}
// The 16-byte header form: LBox 1, then XLBox.
inline Bytes LongBox(const char* type, const Bytes& payload, u32 high = 0) {
    Bytes b;
    PutU32(b, 1);
    PutType(b, type);
    PutU32(b, high);
    PutU32(b, u32(payload.size() + 16));
    Append(b, payload);
    return b;
}
// LBox 0: the box runs to the end of the input.
inline Bytes OpenBox(const char* type, const Bytes& payload) {
    Bytes b;
    PutU32(b, 0);
    PutType(b, type);
    Append(b, payload);
    return b;
}

inline Bytes Signature() {
    return {0, 0, 0, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
}
inline Bytes FileType(const char* brand, std::initializer_list<const char*> compatible) {
    Bytes p;
    PutType(p, brand);
    PutU32(p, 0);
    for (const char* c : compatible)
        PutType(p, c);
    return Box("ftyp", p);
}
inline Bytes ImageHeader(u32 components, u32 bits = 7) {
    Bytes p;
    PutU32(p, 16);
    PutU32(p, 16);
    PutU16(p, components);
    p.push_back(u8(bits));
    p.push_back(7);
    p.push_back(0);
    p.push_back(0);
    return Box("ihdr", p);
}
inline Bytes EnumColour(u32 space, i8 precedence = 0, u8 approximation = 0) {
    Bytes p{1, u8(precedence), approximation};
    PutU32(p, space);
    return Box("colr", p);
}
inline Bytes Uuid(u8 first, const Bytes& data) {
    Bytes p(16, first);
    Append(p, data);
    return Box("uuid", p);
}
// A code-stream start far enough to hold Csiz at byte 40.
inline Bytes CodestreamStart(u32 components) {
    Bytes c{0xFF, 0x4F, 0xFF, 0x51};
    PutU16(c, 38 + 3 * components);
    PutU16(c, 0);
    for (int i = 0; i < 8; ++i)
        PutU32(c, i < 2 ? 16 : i < 4 ? 0 : i < 6 ? 16 : 0);
    PutU16(c, components);
    for (u32 i = 0; i < components; ++i)
        c.insert(c.end(), {7, 1, 1});
    return c;
}
// A file: signature, file type, jp2h of the given children, the boxes before the
// code-stream, the code-stream box, the boxes after it.
inline Bytes File(const Bytes& headerChildren, const Bytes& before = {}, const Bytes& after = {},
                  const char* brand = "jp2 ") {
    return Cat({Signature(), FileType(brand, {"jp2 "}), Box("jp2h", headerChildren), before,
                Box("jp2c", CodestreamStart(3)), after});
}

// The input and memory of a box parser run.
class BoxInput {
public:
    explicit BoxInput(Bytes bytes) : bytes_(std::move(bytes)) {
        io_ = J2kBoxIo{&Read, this, &Allocate, &Release, this};
    }
    ~BoxInput() {
        for (void* p : live_)
            std::free(p);
    }
    BoxInput(const BoxInput&) = delete;
    BoxInput& operator=(const BoxInput&) = delete;

    const J2kBoxIo* io() const { return &io_; }
    size_t live() const { return live_.size(); }
    u32 allocations() const { return allocations_; }
    // Allocation number n (from 1) and every later one fail; 0 fails none.
    void FailFrom(u32 n) { failFrom_ = n; }
    void Truncate(size_t size) { bytes_.resize(size); }

private:
    static u32 Read(void* context, u8* dst, u64 pos, u32 length) {
        auto* self = static_cast<BoxInput*>(context);
        if (pos >= self->bytes_.size()) return 0;
        const u64 n = std::min<u64>(length, self->bytes_.size() - pos);
        std::memcpy(dst, self->bytes_.data() + pos, n);
        return u32(n);
    }
    static void* Allocate(void* context, u32 size) {
        auto* self = static_cast<BoxInput*>(context);
        ++self->allocations_;
        if (size == 0 || (self->failFrom_ != 0 && self->allocations_ >= self->failFrom_))
            return nullptr;
        void* p = std::malloc(size);
        self->live_.insert(p);
        return p;
    }
    static void Release(void* context, void* block) {
        auto* self = static_cast<BoxInput*>(context);
        if (block == nullptr) return;
        EXPECT_EQ(self->live_.erase(block), 1u) << "release of a block not allocated";
        std::free(block);
    }

    Bytes bytes_;
    J2kBoxIo io_{};
    std::set<void*> live_;
    u32 allocations_ = 0;
    u32 failFrom_ = 0;
};

// Tables read from a file by the path the handle takes: file check, header read.
struct ParsedFile {
    explicit ParsedFile(Bytes bytes) : input(std::move(bytes)) { J2kBoxTablesInit(&tables); }
    ~ParsedFile() { J2kBoxTablesRelease(&tables, input.io()); }
    ParsedFile(const ParsedFile&) = delete;
    ParsedFile& operator=(const ParsedFile&) = delete;

    // The header read's result (the file check must pass).
    i32 Read() {
        u64 first = 0;
        if (!J2kBoxIsJp2File(input.io(), &first)) return 12345;
        return J2kBoxReadHeader(&tables, input.io(), first, &codestream);
    }

    BoxInput input;
    J2kBoxTables tables{};
    u64 codestream = 0;
};

} // namespace boxtest
