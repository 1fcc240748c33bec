// Tag trees (B.10.2) over a grid of leaves: decoding from packet-header bits, and the
// encoder that writes them (used to build packet headers).
#pragma once

#include "j2k/codestream/codestream_io.h"
#include "j2k/packets/header_bits.h"

struct J2kTagNode {
    u32 low;    // the value is known to be at least this
    u32 known;  // 1 once the value is `low`
    u32 value;  // the encoder's value
};

// One block: the record, its level tables and its nodes (a tree over one code-block, the
// common case, takes a few dozen bytes).
struct J2kTagTree {
    u32 width, height;
    u32 levelCount;       // at most 18
    u32 nodeCount;
    u32* levelOffset;     // levelCount entries: first node of each level, leaves first
    u32* levelWidth;      // levelCount entries
    J2kTagNode* nodes;
};

// A tree over width x height leaves (both at least 1, at most 2^16), reset; null when
// memory runs out.
J2kTagTree* J2kTagTreeCreate(const J2kCsAllocator* memory, u32 width, u32 height);
void J2kTagTreeRelease(const J2kCsAllocator* memory, J2kTagTree* tree);
void J2kTagTreeReset(J2kTagTree* tree);

// Decodes leaf (x, y) against `threshold`: 1 when its value is below it (the value is
// then known), 0 when it is not, -1 when the bits run out. Values are never taken above
// `limit` (-1 beyond it: corrupt data).
i32 J2kTagTreeDecode(J2kTagTree* tree, J2kHeaderBits* bits, u32 x, u32 y, u32 threshold,
                     u32 limit);
// The known or lowest possible value of leaf (x, y).
u32 J2kTagTreeValue(const J2kTagTree* tree, u32 x, u32 y);

struct J2kBitWriter;
// Encoder: sets the leaves' values (row by row) and works out every node's minimum.
void J2kTagTreeSetValues(J2kTagTree* tree, const u32* leaves);
// Writes what the decoder needs to tell leaf (x, y) against `threshold`. 0, or the bit
// writer's failure.
i32 J2kTagTreeEncode(J2kTagTree* tree, J2kBitWriter* writer, u32 x, u32 y, u32 threshold);
