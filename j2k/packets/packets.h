// Reading a code-stream's packets into code-block records (B.9 to B.12).
//
// Every tile met in the stream gets, at its first tile-part, one record per component,
// resolution level, precinct, sub-band and code-block (an input shorter than the tile's
// precinct count, which cannot hold a packet of each, is taken as corrupt instead).
// Packet headers fill the code-blocks' inclusion, missing bit-planes, passes and codeword
// segments; packet bodies are not copied but remembered as runs of input bytes, which
// J2kGatherCodeBlock copies out in layer order when the code-block is decoded.
#pragma once

#include "j2k/codestream/band_kind.h"
#include "j2k/codestream/image_record.h"
#include "j2k/codestream/tile_geometry.h"

struct J2kTagTree;

// One codeword segment of a code-block (D.6): the bytes its packet headers announced and
// the coding passes it holds. The bytes actually present may fall short of `length` on
// a cut stream (see J2kCodeBlock::dataLength).
struct J2kSegment {
    u32 length;
    u16 passes;
};

// Bytes that one layer gave a code-block: `length` input bytes from `position`.
struct J2kChunk {
    u64 position;
    u32 length;
};

struct J2kCodeBlock {
    J2kBounds bounds;          // on the sub-band's grid, clipped to the precinct
    u16 firstLayer;            // the first layer that included it; 0xFFFF not yet
    u8 missingBitPlanes;       // from the zero-bit-plane tag tree
    u8 lblock;                 // starts at 3
    u16 passes;                // coding passes received so far (all segments)
    u16 segmentCount;          // segments in `segments` (the last may still be open)
    u16 segmentCapacity;       // 60 (termination on each pass), 40 (bypass alone) or 1
    u8 tableFull;              // passes that did not fit the table were dropped
    J2kSegment* segments;      // segmentCapacity records
    u32 dataLength;            // bytes present, sum of the chunks' lengths
    u32 chunkCount, chunkCapacity;
    J2kChunk* chunks;          // in layer order
    // The packet being read: what its header gave, until its body is located.
    u8 pending;
    u64 pendingKept;           // bytes of the segments the table holds
    u64 pendingTotal;          // bytes in the body
};

struct J2kBandBlocks {
    u32 blocksAcross, blocksDown;
    J2kTagTree* inclusion;
    J2kTagTree* zeroPlanes;
    J2kCodeBlock* blocks;      // blocksAcross * blocksDown, row by row
};

struct J2kPrecinct {
    J2kBandBlocks bands[3];    // bandCount of the resolution level
};

struct J2kResolutionPackets {
    J2kBounds bounds;          // the resolution level's area on its own grid
    u8 bandCount;              // 1 at level 0, else 3
    u8 orientation[3];         // kJ2kBandLL, or HL, LH, HH
    J2kBounds bandBounds[3];   // each sub-band on its own grid
    u32 ppx, ppy;              // precinct exponents
    u32 xcb, ycb;              // code-block exponents inside the precincts
    u32 precinctsAcross, precinctsDown;
    J2kPrecinct* precincts;    // precinctsAcross * precinctsDown, row by row
};

struct J2kComponentPackets {
    u32 resolutionCount;       // decomposition levels + 1
    J2kResolutionPackets* resolutions;
};

struct J2kTilePackets {
    u32 tile;
    u16 layers;
    u32 componentCount;
    J2kComponentPackets* components;
    // One flag per packet, indexed by layer, resolution, component and precinct; it covers
    // the first `flagLayers` layers only, grown as packets of later layers are read.
    u8* packetRead;
    u64 packetCount;           // packets the tile declares
    u64 packetsPerLayer;
    u32 flagLayers;
    u64 maxPrecincts;          // largest precinct count of any resolution level
    u32 progressionIndex;      // the POC record the next tile-part continues with
    u64 pptUsed;               // bytes of the tile's PPT payloads already taken
};

// The packet records of every tile of the image; a tile's pointer stays null until one
// of its tile-parts is read, and again once J2kPacketSetReleaseTile released them.
struct J2kPacketSet {
    J2kCsAllocator memory;     // the image's, taken by J2kReadPackets
    u32 tileCount;
    J2kTilePackets** tiles;
    u8* released;              // per tile: its records were released, its later tile-parts pass
    u32* partsAhead;           // per tile: its tile-parts in the stream not read yet
    u8 corrupt;                // corrupt or cut data ended the reading of packets
    u8 outOfMemory;            // a record could not be allocated; reading ended there
    u8 stopped;                // the tile-ready call-back ended the reading
};

// Told when the last tile-part of a tile has been read, so that the tile can be decoded
// and its records released before the next tile's are made. The last is the last one the
// stream holds (by the TLM index or the chain of Psot lengths), whatever TNsot says: some
// encoders wrote a TNsot one short. A non-zero result ends the reading of packets
// (`stopped`).
struct J2kTileReady {
    i32 (*ready)(void* context, u32 tile);
    void* context;
};

// Reads the tile-parts of the code-stream from the first SOT marker at `firstSot` on:
// through the tile-part index of the TLM segments when present (only tiles meeting
// `region`, on the reference grid; null for all), else in stream order until EOC or
// the end of the input. Every tile-part header goes through J2kReadTilePartHeader, then
// the packets of its tile-part are read in the tile's progression order.
// Corrupt data ends the reading early with 0 (`set->corrupt`); memory that cannot be
// allocated ends it with -1 (`set->outOfMemory`). Either way what was read stays in
// `set` for decoding. `set` starts zeroed and must be released with J2kPacketSetRelease,
// also on failure.
// `ready` (may be null) hears of every tile whose last tile-part was read.
i32 J2kReadPackets(J2kPacketSet* set, J2kImage* image, const J2kCsInput* input,
                   u64 firstSot, const J2kBounds* region, const J2kTileReady* ready = nullptr);

// Returns every record of `set` to its allocator and leaves it empty.
void J2kPacketSetRelease(J2kPacketSet* set);
// Returns the records of one tile; tile-parts of it that follow are passed over.
void J2kPacketSetReleaseTile(J2kPacketSet* set, u32 tile);

// Copies the bytes a code-block received, in layer order, to `destination` (room for
// `capacity` bytes, at least block->dataLength). Returns the number copied; fewer than
// dataLength when the input has fewer.
u32 J2kGatherCodeBlock(const J2kCsInput* input, const J2kCodeBlock* block, u8* destination,
                       u32 capacity);
