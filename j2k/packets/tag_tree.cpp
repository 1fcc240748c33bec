/*
 * Codes and decodes tag trees, in which each node of a coarser level holds the minimum of up to
 * four nodes below it. Creation lays out the levels from the leaves up to a single root, and
 * setting values fills in the minima for encoding. Decoding and encoding both walk from the root
 * to one leaf, passing down a lower bound that every node keeps between calls. A later call with a
 * higher threshold therefore handles only the bits not yet exchanged, so both sides must visit
 * leaves and thresholds in the same order.
 */
#include "j2k/packets/tag_tree.h"

#include "j2k/packets/bit_writer.h"

namespace {

// The nodes from the root down to leaf (x, y); their count.
u32 Path(const J2kTagTree* t, u32 x, u32 y, u32* path) {
    for (u32 level = 0; level < t->levelCount; ++level) {
        // Level 0 holds the leaves, so filling from the back puts the root first.
        path[t->levelCount - 1 - level] = t->levelOffset[level] + y * t->levelWidth[level] + x;
        x >>= 1;
        y >>= 1;
    }
    return t->levelCount;
}

} // namespace

J2kTagTree* J2kTagTreeCreate(const J2kCsAllocator* memory, u32 width, u32 height) {
    if (width == 0 || height == 0 || width > 65536 || height > 65536) return nullptr;
    // A side of 65536 halves to 1 in 17 levels, so 34 entries suffice here and for the paths.
    u32 offsets[34], widths[34];
    u32 levels = 0;
    u64 nodes = 0;
    u32 w = width, h = height;
    for (;;) {
        offsets[levels] = u32(nodes);
        widths[levels] = w;
        ++levels;
        nodes += u64(w) * h;
        if (w == 1 && h == 1) break;
        w = (w + 1) / 2;
        h = (h + 1) / 2;
    }
    // Rounded up to 8 so that the tables and nodes start at multiples of 8 within the one block.
    const u64 head = (sizeof(J2kTagTree) + 7) & ~u64(7);
    const u64 tables = (2 * u64(levels) * sizeof(u32) + 7) & ~u64(7);
    u64 size = head + tables + nodes * sizeof(J2kTagNode);
    auto* block = static_cast<u8*>(memory->allocate(memory->context, size));
    if (!block) return nullptr;
    auto* tree = reinterpret_cast<J2kTagTree*>(block);
    tree->width = width;
    tree->height = height;
    tree->levelCount = levels;
    tree->nodeCount = u32(nodes);
    tree->levelOffset = reinterpret_cast<u32*>(block + head);
    tree->levelWidth = tree->levelOffset + levels;
    for (u32 i = 0; i < levels; ++i) {
        tree->levelOffset[i] = offsets[i];
        tree->levelWidth[i] = widths[i];
    }
    tree->nodes = reinterpret_cast<J2kTagNode*>(block + head + tables);
    J2kTagTreeReset(tree);
    return tree;
}

void J2kTagTreeRelease(const J2kCsAllocator* memory, J2kTagTree* tree) {
    if (tree) memory->release(memory->context, tree);
}

void J2kTagTreeReset(J2kTagTree* tree) {
    for (u32 i = 0; i < tree->nodeCount; ++i) tree->nodes[i] = J2kTagNode{0, 0, 0};
}

i32 J2kTagTreeDecode(J2kTagTree* tree, J2kHeaderBits* bits, u32 x, u32 y, u32 threshold,
                     u32 limit) {
    u32 path[34];
    u32 count = Path(tree, x, y, path);
    u32 low = 0;
    for (u32 i = 0; i < count; ++i) {
        J2kTagNode& node = tree->nodes[path[i]];
        // A child is never below its parent's minimum, so the inherited bound costs no bits.
        if (node.low < low) node.low = low;
        while (!node.known && node.low < threshold) {
            i32 bit = J2kHeaderBit(bits);
            if (bit < 0) return -1;
            if (bit) {
                node.known = 1;
            } else if (++node.low > limit) {
                return -1;
            }
        }
        low = node.low;
        // The minimum already reaches the threshold, so the leaf does too; deeper nodes are left
        // unread.
        if (!node.known) return 0;
    }
    // An earlier call with a higher threshold may have settled the leaf at or above this one.
    return low < threshold ? 1 : 0;
}

u32 J2kTagTreeValue(const J2kTagTree* tree, u32 x, u32 y) {
    // Until decoding has settled the leaf, this is only a lower bound.
    return tree->nodes[y * tree->width + x].low;
}

void J2kTagTreeSetValues(J2kTagTree* tree, const u32* leaves) {
    J2kTagTreeReset(tree);
    for (u32 i = 0; i < tree->width * tree->height; ++i) tree->nodes[i].value = leaves[i];
    for (u32 level = 1; level < tree->levelCount; ++level) {
        u32 w = tree->levelWidth[level], below = tree->levelWidth[level - 1];
        // Heights are not stored: for 3 by 2 leaves the offsets are 0, 6, 8, giving (6 - 0) / 3 =
        // 2.
        u32 belowHeight = (tree->levelOffset[level] - tree->levelOffset[level - 1]) / below;
        u32 h = (belowHeight + 1) / 2;
        for (u32 y = 0; y < h; ++y)
            for (u32 x = 0; x < w; ++x) {
                u32 m = 0xFFFFFFFFu;
                for (u32 dy = 0; dy < 2; ++dy)
                    for (u32 dx = 0; dx < 2; ++dx) {
                        u32 cx = 2 * x + dx, cy = 2 * y + dy;
                        if (cx >= below || cy >= belowHeight) continue;
                        u32 v = tree->nodes[tree->levelOffset[level - 1] + cy * below + cx].value;
                        if (v < m) m = v;
                    }
                tree->nodes[tree->levelOffset[level] + y * w + x].value = m;
            }
    }
}

i32 J2kTagTreeEncode(J2kTagTree* tree, J2kBitWriter* writer, u32 x, u32 y, u32 threshold) {
    u32 path[34];
    u32 count = Path(tree, x, y, path);
    u32 low = 0;
    for (u32 i = 0; i < count; ++i) {
        J2kTagNode& node = tree->nodes[path[i]];
        if (node.low < low) node.low = low;
        while (node.low < threshold) {
            if (node.low >= node.value) {
                // The closing 1 is written once per node. A fresh root of value 2 at threshold 4
                // gives 0, 0, 1.
                if (!node.known) {
                    if (i32 r = J2kBitWriterPut(writer, 1)) return r;
                    node.known = 1;
                }
                break;
            }
            if (i32 r = J2kBitWriterPut(writer, 0)) return r;
            ++node.low;
        }
        low = node.low;
    }
    return 0;
}
