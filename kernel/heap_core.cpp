#include "kernel/heap_core.h"

#include "kernel/heap_poison.h"
#include "kernel/trace.h"

#include <cstring>

// Every function here reads and writes chunk headers and free space, which are poisoned
// in the asan build, so all of them are FF_HEAP_UNCHECKED. The payload of a block in use
// is unpoisoned up to the requested size.

namespace {

using tWordAlias = u32 __attribute__((may_alias));

constexpr u32 kPrevInUse = 1;
constexpr u32 kSizeMask = ~u32(15);
constexpr u32 kTagFresh = 0xFFFFFFFFu; // -1: no references yet

// Offsets inside a chunk.
constexpr u32 kPrevSizeAt = 0;
constexpr u32 kSizeAt = 4;
constexpr u32 kFwdAt = 8;
constexpr u32 kBackAt = 12;
constexpr u32 kPayloadAt = 12;

// Bin heads: bin i's two words at kBinWords + 8 i; its fake chunk starts kFwdAt earlier.
constexpr u32 kBinWords = 16;
constexpr u32 kLastRemainderBin = 1;
constexpr u32 kBinsPerBlock = 4;
constexpr u32 kFirstChunk = kBinWords + tHeapCore::kNumBins * 8 + 4;
static_assert(kFirstChunk % 16 == 4);

constexpr u32 BinHead(u32 bin) { return kBinWords + 8 * bin - kFwdAt; }

} // namespace

FF_HEAP_UNCHECKED u32& tHeapCore::Word(u32 offset) const {
    return *reinterpret_cast<tWordAlias*>(base_ + offset);
}

FF_HEAP_UNCHECKED u32 tHeapCore::SizeOf(u32 chunk) const {
    return Word(chunk + kSizeAt) & kSizeMask;
}

// A chunk is in use when the chunk after it says so. The top's header always has the
// bit set: the chunk in front of the top is never free (free chunks join the top).
FF_HEAP_UNCHECKED bool tHeapCore::InUse(u32 chunk) const {
    return Word(chunk + SizeOf(chunk) + kSizeAt) & kPrevInUse;
}

FF_HEAP_UNCHECKED bool tHeapCore::Init(void* buffer, size_t bytes, u32 pageSize) {
    auto raw = reinterpret_cast<uintptr_t>(buffer);
    uintptr_t aligned = (raw + 15) & ~uintptr_t(15);
    if (!buffer || pageSize == 0 || (pageSize & (pageSize - 1)) != 0) return false;
    if (bytes < aligned - raw) return false;
    size_t usable = (bytes - (aligned - raw)) & ~size_t(15);
    if (usable > kMaxBuffer) usable = kMaxBuffer;
    const u32 firstCommit = kFirstChunk + kMinChunk + 12;
    if (usable < firstCommit) return false;

    base_ = reinterpret_cast<u8*>(aligned);
    capacity_ = u32(usable);
    pageSize_ = pageSize < 16 ? 16 : pageSize;
    committed_ = (firstCommit + pageSize_ - 1) & ~(pageSize_ - 1);
    if (committed_ > capacity_) committed_ = capacity_;
    committedPeak_ = committed_;
    binBlocks_ = 0;
    inUse_ = peak_ = 0;
    for (u32 bin = 0; bin < kNumBins; ++bin) {
        Word(BinHead(bin) + kFwdAt) = BinHead(bin);
        Word(BinHead(bin) + kBackAt) = BinHead(bin);
    }
    top_ = kFirstChunk;
    Word(top_ + kPrevSizeAt) = 0;
    Word(top_ + kSizeAt) = TopSize() | kPrevInUse;
    HeapPoison(base_, capacity_);
    return true;
}

void tHeapCore::Release() {
    if (base_) HeapUnpoison(base_, capacity_);
    *this = tHeapCore();
}

bool tHeapCore::Contains(const void* p) const {
    auto* b = static_cast<const u8*>(p);
    return base_ && b >= base_ && b < base_ + capacity_;
}

// Offset of the chunk of a payload pointer, or 0 when p cannot be one.
u32 tHeapCore::OffsetOfBlock(const void* p) const {
    if (!Contains(p)) return 0;
    u32 offset = u32(static_cast<const u8*>(p) - base_);
    if (offset < kFirstChunk + kPayloadAt || (offset & 15) != 0) return 0;
    return offset - kPayloadAt;
}

// The chunk of a block in use, or 0.
FF_HEAP_UNCHECKED u32 tHeapCore::BlockChunk(const void* p) const {
    u32 chunk = OffsetOfBlock(p);
    if (chunk == 0 || chunk >= top_) return 0;
    u32 size = Word(chunk + kSizeAt);
    if ((size & kSizeMask) < kMinChunk || (size & (15 & ~kPrevInUse)) != 0) return 0;
    size &= kSizeMask;
    if (size > top_ - chunk) return 0;
    return InUse(chunk) ? chunk : 0;
}

bool tHeapCore::IsBlockInUse(const void* p) const { return BlockChunk(p) != 0; }

FF_HEAP_UNCHECKED u32 tHeapCore::ChunkSize(const void* p) const {
    u32 chunk = BlockChunk(p);
    return chunk ? SizeOf(chunk) : 0;
}

size_t tHeapCore::UsableSize(const void* p) const {
    u32 size = ChunkSize(p);
    if (size == 0) return 0;
    HeapUnpoison(p, size - 8);
    return size - 8;
}

// Hands out a chunk that is already marked in use: statistics, poisoning, fresh tag.
FF_HEAP_UNCHECKED void* tHeapCore::Hand(u32 chunk, u32 size, size_t request) {
    inUse_ += size;
    if (inUse_ > peak_) peak_ = inUse_;
    u8* payload = base_ + chunk + kPayloadAt;
    HeapPoison(payload, size - 8);
    HeapUnpoison(payload - 8, request + 8);
    Word(chunk + kPayloadAt - 4) = kTagFresh;
    return payload;
}

// Poisons a free chunk: its header and payload (its prev-size word belongs to the chunk
// in front).
void tHeapCore::MarkFree(u32 chunk, u32 size) const {
    HeapPoison(base_ + chunk + kSizeAt, size);
}

FF_HEAP_UNCHECKED void tHeapCore::Unlink(u32 chunk) {
    u32 fwd = Word(chunk + kFwdAt);
    u32 back = Word(chunk + kBackAt);
    Word(fwd + kBackAt) = back;
    Word(back + kFwdAt) = fwd;
}

// Small chunks go to the front of their bin; large ones before the first chunk of the
// bin that is not larger, so a bin runs from its largest chunk to its smallest.
FF_HEAP_UNCHECKED void tHeapCore::LinkIntoBin(u32 chunk, u32 size) {
    u32 bin = BinIndex(size);
    u32 head = BinHead(bin);
    u32 fwd = Word(head + kFwdAt);
    u32 back = head;
    binBlocks_ |= 1u << (bin / kBinsPerBlock);
    if (size >= kSmallLimit && fwd != head) {
        while (fwd != head && size < SizeOf(fwd)) fwd = Word(fwd + kFwdAt);
        back = Word(fwd + kBackAt);
    }
    Word(chunk + kBackAt) = back;
    Word(chunk + kFwdAt) = fwd;
    Word(fwd + kBackAt) = chunk;
    Word(back + kFwdAt) = chunk;
}

// Bin 1 holds at most one chunk; the caller has emptied it.
FF_HEAP_UNCHECKED void tHeapCore::SetLastRemainder(u32 chunk) {
    u32 head = BinHead(kLastRemainderBin);
    Word(head + kFwdAt) = Word(head + kBackAt) = chunk;
    Word(chunk + kFwdAt) = Word(chunk + kBackAt) = head;
}

// Cuts a free, unlinked chunk of `size` into `take` bytes (marked in use) and a free
// rest that becomes the last remainder.
FF_HEAP_UNCHECKED void tHeapCore::SplitFree(u32 chunk, u32 size, u32 take) {
    u32 rest = chunk + take;
    Word(chunk + kSizeAt) = take | kPrevInUse;
    Word(rest + kSizeAt) = (size - take) | kPrevInUse;
    Word(rest + size - take + kPrevSizeAt) = size - take;
    SetLastRemainder(rest);
}

// Commits more of the buffer to the top so that it can serve a chunk of s bytes and keep
// a minimal chunk. Asks for s + 16 bytes in whole pages; near the end of the buffer only
// for what is missing.
FF_HEAP_UNCHECKED bool tHeapCore::ExtendTop(u32 s) {
    u64 wanted = u64(s) + kMinChunk;
    u64 have = TopSize();
    if (have >= wanted) return true;
    u64 missing = wanted - have;
    u64 room = capacity_ - committed_;
    u64 step = (wanted + pageSize_ - 1) & ~u64(pageSize_ - 1);
    if (step > room) step = (missing + pageSize_ - 1) & ~u64(pageSize_ - 1);
    if (step > room) step = room;
    if (step < missing) return false;
    committed_ += u32(step);
    if (committed_ > committedPeak_) committedPeak_ = committed_;
    Word(top_ + kSizeAt) = TopSize() | kPrevInUse; // space past the top is still poisoned
    return true;
}

FF_HEAP_UNCHECKED void* tHeapCore::Allocate(size_t n) {
    if (!base_ || n > capacity_) {
        DbgPrintf("Malloc failure...");
        return nullptr;
    }
    return AllocateChunk(RequestToChunk(n), n);
}

FF_HEAP_UNCHECKED void* tHeapCore::AllocateChunk(u32 s, size_t request) {
    // 1. The request's own bin: a small bin holds exactly this size; a large bin is
    //    scanned from its smallest chunk for one that fits with less than 16 to spare.
    u32 bin = BinIndex(s);
    u32 scanFrom = bin + 1;
    u32 head = BinHead(bin);
    for (u32 victim = Word(head + kBackAt); victim != head; victim = Word(victim + kBackAt)) {
        u32 size = SizeOf(victim);
        if (size < s) continue;
        if (size - s >= kSplitMinimum) {
            scanFrom = bin; // left for the bin search below
            break;
        }
        Unlink(victim);
        Word(victim + size + kSizeAt) |= kPrevInUse;
        return Hand(victim, size, request);
    }

    // 2. The last remainder: split when big enough, taken whole when it fits exactly,
    //    else put into its bin.
    u32 lrHead = BinHead(kLastRemainderBin);
    u32 lr = Word(lrHead + kFwdAt);
    if (lr != lrHead) {
        u32 size = SizeOf(lr);
        if (size >= s + kSplitMinimum) {
            SplitFree(lr, size, s);
            return Hand(lr, s, request);
        }
        Unlink(lr);
        if (size >= s) {
            Word(lr + size + kSizeAt) |= kPrevInUse;
            return Hand(lr, size, request);
        }
        LinkIntoBin(lr, size);
    }

    // 3. The blocks of bins that may hold chunks, from scanFrom on; within a bin from
    //    the smallest chunk. A block found empty has its bit cleared.
    for (u32 block = scanFrom / kBinsPerBlock; block < 32; ++block) {
        u32 marked = binBlocks_ >> block;
        if (marked == 0) break;
        u32 skip = u32(__builtin_ctz(marked));
        block += skip;
        u32 first = block * kBinsPerBlock;
        bool blockEmpty = true;
        for (u32 b = first; b < first + kBinsPerBlock; ++b) {
            u32 h = BinHead(b);
            if (Word(h + kFwdAt) == h) continue;
            blockEmpty = false;
            if (b < scanFrom) continue;
            for (u32 victim = Word(h + kBackAt); victim != h; victim = Word(victim + kBackAt)) {
                u32 size = SizeOf(victim);
                if (size < s) continue;
                Unlink(victim);
                if (size - s >= kSplitMinimum) {
                    SplitFree(victim, size, s);
                    return Hand(victim, s, request);
                }
                Word(victim + size + kSizeAt) |= kPrevInUse;
                return Hand(victim, size, request);
            }
        }
        if (blockEmpty) binBlocks_ &= ~(1u << block);
    }

    // 4. The top, extended from the rest of the buffer when too small.
    if (TopSize() < s + kMinChunk && !ExtendTop(s)) {
        DbgPrintf("Malloc failure...");
        return nullptr;
    }
    u32 chunk = top_;
    u32 topSize = TopSize();
    top_ = chunk + s;
    Word(chunk + kSizeAt) = s | (Word(chunk + kSizeAt) & kPrevInUse);
    Word(top_ + kSizeAt) = (topSize - s) | kPrevInUse;
    return Hand(chunk, s, request);
}

FF_HEAP_UNCHECKED tHeapCore::tFreeResult tHeapCore::Free(void* p) {
    if (!Contains(p)) return tFreeResult::kOutside;
    u32 chunk = BlockChunk(p);
    if (chunk == 0) return tFreeResult::kNotInUse;
    FreeChunk(chunk);
    return tFreeResult::kFreed;
}

// Returns a chunk in use to the free space, joined with free neighbours. Headers that end
// up inside a joined chunk are cleared, so that freeing their block again is noticed.
FF_HEAP_UNCHECKED void tHeapCore::FreeChunk(u32 chunk) {
    u32 size = SizeOf(chunk);
    inUse_ -= size;
    u32 lrHead = BinHead(kLastRemainderBin);
    bool prevFree = (Word(chunk + kSizeAt) & kPrevInUse) == 0;
    u32 next = chunk + size;

    if (next == top_) {
        if (prevFree) {
            u32 prev = chunk - Word(chunk + kPrevSizeAt);
            Unlink(prev); // also when it is the last remainder
            Word(chunk + kSizeAt) = 0;
            chunk = prev;
        }
        Word(top_ + kSizeAt) = 0;
        // The old top is poisoned already; only the joined part needs it.
        HeapPoison(base_ + chunk + kSizeAt, top_ - chunk + 8);
        top_ = chunk;
        Word(top_ + kSizeAt) = TopSize() | kPrevInUse;
        return;
    }

    bool keepAsLastRemainder = false;
    if (prevFree) {
        u32 prevSize = Word(chunk + kPrevSizeAt);
        u32 prev = chunk - prevSize;
        if (prev == Word(lrHead + kFwdAt)) keepAsLastRemainder = true;
        else Unlink(prev);
        Word(chunk + kSizeAt) = 0;
        chunk = prev;
        size += prevSize;
    }
    u32 nextSize = SizeOf(next);
    if (!InUse(next)) {
        if (next == Word(lrHead + kFwdAt)) keepAsLastRemainder = true; // joins the role
        Unlink(next);
        Word(next + kSizeAt) = 0;
        size += nextSize;
        if (keepAsLastRemainder && Word(lrHead + kFwdAt) == lrHead) SetLastRemainder(chunk);
    } else {
        Word(next + kSizeAt) &= ~kPrevInUse;
    }
    Word(chunk + kSizeAt) = size | kPrevInUse;
    Word(chunk + size + kPrevSizeAt) = size;
    if (!keepAsLastRemainder) LinkIntoBin(chunk, size);
    MarkFree(chunk, size);
}

FF_HEAP_UNCHECKED void* tHeapCore::Reallocate(void* p, size_t n) {
    if (!p) return Allocate(n);
    u32 chunk = BlockChunk(p);
    if (chunk == 0 || n > capacity_) return nullptr;
    u32 s = RequestToChunk(n);
    u32 size = SizeOf(chunk);
    u32 next = chunk + size;
    u32 tag = Word(chunk + kPayloadAt - 4);

    if (size < s && next == top_) {
        // Grow into the top (extending it when needed).
        if (size + TopSize() >= s + kMinChunk || ExtendTop(s - size)) {
            u32 topSize = TopSize();
            top_ = chunk + s;
            Word(chunk + kSizeAt) = s | (Word(chunk + kSizeAt) & kPrevInUse);
            Word(top_ + kSizeAt) = (topSize - (s - size)) | kPrevInUse;
            inUse_ -= size;
            void* same = Hand(chunk, s, n);
            Word(chunk + kPayloadAt - 4) = tag;
            return same;
        }
    } else if (size < s && !InUse(next) && size + SizeOf(next) >= s) {
        // Grow into the free chunk behind (the last remainder too).
        u32 nextSize = SizeOf(next);
        Unlink(next);
        Word(next + kSizeAt) = 0;
        size += nextSize;
        Word(chunk + kSizeAt) = size | (Word(chunk + kSizeAt) & kPrevInUse);
        Word(chunk + size + kSizeAt) |= kPrevInUse;
        inUse_ += nextSize;
    }

    if (size >= s) {
        // Shrink in place: a tail of 16 or more bytes is freed.
        inUse_ -= size;
        if (size - s >= kSplitMinimum) {
            u32 rest = chunk + s;
            Word(chunk + kSizeAt) = s | (Word(chunk + kSizeAt) & kPrevInUse);
            Word(rest + kSizeAt) = (size - s) | kPrevInUse;
            inUse_ += size - s; // FreeChunk takes it off again
            FreeChunk(rest);
            size = s;
        }
        void* same = Hand(chunk, size, n);
        Word(chunk + kPayloadAt - 4) = tag;
        return same;
    }

    void* moved = Allocate(n);
    if (!moved) return nullptr;
    size_t keep = size - 8 < n ? size - 8 : n;
    HeapUnpoison(p, size - 8);
    std::memcpy(moved, p, keep);
    Word(u32(static_cast<u8*>(moved) - base_) - 4) = tag;
    FreeChunk(chunk);
    return moved;
}

void* tHeapCore::AllocateZeroed(size_t n, size_t m) {
    if (m != 0 && n > capacity_ / m) {
        DbgPrintf("Malloc failure...");
        return nullptr;
    }
    void* p = Allocate(n * m);
    if (p) std::memset(p, 0, n * m);
    return p;
}

FF_HEAP_UNCHECKED i32 tHeapCore::FitSlack(size_t n) const {
    if (!base_ || n > capacity_) return INT32_MIN;
    u32 s = RequestToChunk(n);
    u32 bin = BinIndex(s);
    u32 scanFrom = bin + 1;
    u32 head = BinHead(bin);
    for (u32 chunk = Word(head + kBackAt); chunk != head; chunk = Word(chunk + kBackAt)) {
        u32 size = SizeOf(chunk);
        if (size < s) continue;
        if (size - s >= kSplitMinimum) {
            scanFrom = bin;
            break;
        }
        return i32(size - s);
    }
    for (u32 block = scanFrom / kBinsPerBlock; block < 32; ++block) {
        u32 marked = binBlocks_ >> block;
        if (marked == 0) break;
        block += u32(__builtin_ctz(marked));
        u32 first = block * kBinsPerBlock;
        for (u32 b = first < scanFrom ? scanFrom : first; b < first + kBinsPerBlock; ++b) {
            u32 h = BinHead(b);
            for (u32 chunk = Word(h + kBackAt); chunk != h; chunk = Word(chunk + kBackAt)) {
                u32 size = SizeOf(chunk);
                if (size >= s) return i32(size - s);
            }
        }
    }
    return i32(i64(TopSize()) - i64(s));
}

FF_HEAP_UNCHECKED void tHeapCore::ForEachChunk(tChunkVisitor visit, void* context) const {
    if (!base_) return;
    for (u32 chunk = kFirstChunk; chunk < top_; chunk += SizeOf(chunk))
        visit(context, base_ + chunk + kPayloadAt, SizeOf(chunk), InUse(chunk));
}

FF_HEAP_UNCHECKED const char* tHeapCore::Check() const {
    if (!base_) return "not initialised";
    if (top_ < kFirstChunk || top_ > TopEnd()) return "top out of range";
    if ((Word(top_ + kSizeAt) & kPrevInUse) == 0 || SizeOf(top_) != TopSize())
        return "top header wrong";
    u32 inUse = 0;
    u32 freeChunks = 0;
    bool prevFree = false;
    u32 prevSize = 0;
    u32 chunk = kFirstChunk;
    while (chunk < top_) {
        u32 size = SizeOf(chunk);
        if (size < kMinChunk || size > top_ - chunk) return "chunk size out of range";
        bool prevBit = (Word(chunk + kSizeAt) & kPrevInUse) != 0;
        if (prevBit == prevFree) return "prev-in-use bit wrong";
        if (prevFree && Word(chunk + kPrevSizeAt) != prevSize) return "footer wrong";
        bool inUseNow = InUse(chunk);
        if (!inUseNow && prevFree) return "two free chunks side by side";
        if (inUseNow) inUse += size;
        else ++freeChunks;
        prevFree = !inUseNow;
        prevSize = size;
        chunk += size;
    }
    if (chunk != top_) return "chunks do not end at the top";
    if (prevFree) return "free chunk in front of the top";
    if (inUse != inUse_) return "bytes in use wrong";
    if (peak_ < inUse_) return "peak below bytes in use";

    u32 binned = 0;
    for (u32 bin = 1; bin < kNumBins; ++bin) {
        u32 head = BinHead(bin);
        u32 count = 0;
        u32 last = 0xFFFFFFFFu;
        for (u32 c = Word(head + kFwdAt), back = head; c != head; back = c, c = Word(c + kFwdAt)) {
            if (c < kFirstChunk || c >= top_ || c % 16 != kFirstChunk % 16) return "bad link";
            if (Word(c + kBackAt) != back) return "backward link wrong";
            if (InUse(c)) return "chunk in a bin is in use";
            u32 size = SizeOf(c);
            if (bin != kLastRemainderBin && BinIndex(size) != bin) return "chunk in wrong bin";
            if (size > last) return "large bin not sorted";
            if (bin >= BinIndex(kSmallLimit)) last = size;
            if (++count > freeChunks) return "bin loops";
        }
        if (count && bin != kLastRemainderBin && !(binBlocks_ & (1u << (bin / kBinsPerBlock))))
            return "bitmap bit clear for a non-empty bin";
        if (bin == kLastRemainderBin && count > 1) return "more than one last remainder";
        binned += count;
    }
    if (binned != freeChunks) return "free chunk missing from the bins";
    return nullptr;
}
