// Hand-built code-stream headers and the allocator and input records the code-stream
// layer runs on in tests.
#pragma once

#include "j2k/codestream/codestream_io.h"
#include "j2k/codestream/image_record.h"
#include "j2k/codestream/main_header.h"
#include "j2k/codestream/tile_setup.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace cs_test {

struct Bytes {
    std::vector<u8> data;
    Bytes& U8(u32 v) { data.push_back(u8(v)); return *this; }
    Bytes& U16(u32 v) { return U8(v >> 8).U8(v); }
    Bytes& U32(u32 v) { return U16(v >> 16).U16(v); }
    Bytes& Raw(std::initializer_list<u8> bytes) { data.insert(data.end(), bytes); return *this; }
    Bytes& Append(const Bytes& other) {
        data.insert(data.end(), other.data.begin(), other.data.end());
        return *this;
    }
    // A marker segment whose length field counts itself and `payload`.
    Bytes& Segment(u32 marker, const Bytes& payload) {
        U16(marker).U16(u32(payload.data.size()) + 2);
        return Append(payload);
    }
};

struct Siz {
    u32 xsiz = 64, ysiz = 48, xosiz = 0, yosiz = 0, xtsiz = 64, ytsiz = 48, xtosiz = 0, ytosiz = 0;
    struct Component { u32 ssiz = 7, xr = 1, yr = 1; };
    std::vector<Component> components = std::vector<Component>(1);
};

inline Bytes SizPayload(const Siz& s) {
    Bytes b;
    b.U16(0).U32(s.xsiz).U32(s.ysiz).U32(s.xosiz).U32(s.yosiz).U32(s.xtsiz).U32(s.ytsiz)
        .U32(s.xtosiz).U32(s.ytosiz).U16(u32(s.components.size()));
    for (const auto& c : s.components) b.U8(c.ssiz).U8(c.xr).U8(c.yr);
    return b;
}

struct Cod {
    u32 scod = 0, order = 0, layers = 1, mct = 0;
    u32 levels = 5, xcb = 4, ycb = 4, style = 0, transform = 1;
    std::vector<u8> precincts;  // written when scod bit 0 is set
};

inline Cod MakeCod(u32 scod, u32 order, u32 layers, u32 levels, u32 xcb = 4) {
    Cod c;
    c.scod = scod;
    c.order = order;
    c.layers = layers;
    c.levels = levels;
    c.xcb = xcb;
    return c;
}

inline Bytes SpcodPayload(const Cod& c) {
    Bytes b;
    b.U8(c.levels).U8(c.xcb).U8(c.ycb).U8(c.style).U8(c.transform);
    for (u8 p : c.precincts) b.U8(p);
    return b;
}

inline Bytes CodPayload(const Cod& c) {
    Bytes b;
    b.U8(c.scod).U8(c.order).U16(c.layers).U8(c.mct);
    return b.Append(SpcodPayload(c));
}

// QCD payload without quantisation for `levels` levels (one exponent byte per sub-band).
inline Bytes QcdNone(u32 levels, u32 guard = 2) {
    Bytes b;
    b.U8(guard << 5);
    for (u32 i = 0; i < 3 * levels + 1; ++i) b.U8((8 + i % 3) << 3);
    return b;
}

// SOC, SIZ, COD, QCD and then `extra`, up to (not with) the first SOT.
inline Bytes MainHeader(const Siz& siz = {}, const Cod& cod = {}, const Bytes& extra = {}) {
    Bytes b;
    b.U16(0xFF4F).Segment(0xFF51, SizPayload(siz)).Segment(0xFF52, CodPayload(cod))
        .Segment(0xFF5C, QcdNone(cod.levels));
    return b.Append(extra);
}

inline Bytes Sot(u32 tile, u32 psot = 0, u32 part = 0, u32 parts = 1) {
    Bytes b;
    b.U16(0xFF90).U16(10).U16(tile).U32(psot).U8(part).U8(parts);
    return b;
}

// An input record over a byte vector.
struct Input {
    std::vector<u8> bytes;
    J2kCsInput record{&Read, this};
    u32 reads = 0;
    explicit Input(std::vector<u8> b) : bytes(std::move(b)) {}
    static u32 Read(void* context, u8* dst, u64 pos, u32 length) {
        auto* self = static_cast<Input*>(context);
        ++self->reads;
        if (pos >= self->bytes.size()) return 0;
        u64 n = self->bytes.size() - pos;
        if (n > length) n = length;
        std::memcpy(dst, self->bytes.data() + pos, n);
        return u32(n);
    }
};

// A counting allocator that can fail its n-th allocation (1-based; 0 never fails).
struct Memory {
    u32 live = 0, made = 0, failAt = 0;
    J2kCsAllocator record{&Allocate, &Release, this};
    static void* Allocate(void* context, u64 size) {
        auto* self = static_cast<Memory*>(context);
        if (++self->made == self->failAt || size == 0 || size >= (u64(1) << 32)) return nullptr;
        ++self->live;
        return std::malloc(size);
    }
    static void Release(void* context, void* block) {
        if (!block) return;
        --static_cast<Memory*>(context)->live;
        std::free(block);
    }
};

// An image record with its main header read and its tiles set up.
struct Parsed {
    Memory memory;
    J2kImage* image = nullptr;
    void* block = nullptr;
    i32 result = 0;
    u64 firstSot = 0;

    explicit Parsed(const Bytes& stream, bool setup = true) {
        Input input(stream.data);
        result = J2kImageCreate(&memory.record, &image);
        if (result == 0) result = J2kReadMainHeader(image, &input.record, 0, &firstSot);
        if (result == 0 && setup) result = Setup();
    }
    ~Parsed() {
        J2kImageDestroy(image);
        std::free(block);
    }
    i32 Setup() {
        u64 size = 0;
        if (i32 r = J2kWorkingMemorySize(image, &size)) return r;
        block = std::calloc(1, size);
        return J2kSetupTiles(image, block, size);
    }
};

} // namespace cs_test
