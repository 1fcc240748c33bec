/*
 * Checks how a decoder handle is made and destroyed, from hand-built raw code-streams and JP2
 * files. Accepted input is read back through the parameter calls, while refused input must give an
 * error code, a null handle and an empty heap. The fixture's handle and counting allocator are
 * shared by the helpers, and its TearDown destroys whatever handle is left. A test that destroys
 * the handle itself or plants a fake one therefore has to set it to null again.
 */
#include <bit>

#include "tests/j2k/api/handle_fixture.h"
#include "j2k/api/results.h"
#include "kernel/heap.h"

namespace {

// An image area from (3, 1) to (100, 40) on 64 x 64 tiles starting at (2, 0). Tile columns begin
// at 2 and 66, so there are two tiles across and one down. Nearly every field differs from its
// default, so that a value read from the wrong place is noticed.
StreamSpec TwoTileSpec() {
    StreamSpec s;
    s.width = 100;
    s.height = 40;
    s.x0 = 3;
    s.y0 = 1;
    s.tileWidth = 64;
    s.tileHeight = 64;
    s.tileX0 = 2;
    s.tileY0 = 0;
    s.components = {Component{8, false, 1, 1}, Component{12, true, 2, 1}};
    s.levels = 3;
    s.layers = 5;
    s.progression = 2;
    s.codingStyle = 1 | 2 | 4;
    // Four bytes because 3 levels give 4 resolutions, lowest first.
    s.precincts = {0x77, 0x88, 0x9A, 0xFF};
    s.codeBlockExpW = 5;
    s.codeBlockExpH = 6;
    s.style = 1 | 8 | 32;
    s.guardBits = 3;
    return s;
}

using CreateTest = HandleTest;

TEST_F(CreateTest, ARawCodeStreamGivesItsImageTileAndCodingValues) {
    ASSERT_EQ(Create(CodeStream(TwoTileSpec())), kJ2kOk);
    ASSERT_NE(handle, nullptr);
    struct Expect {
        int32_t id;
        int16_t component;
        intptr_t value;
    };
    // Sizes are differences of rounded-up grid positions. Component 0 is 100 - 3 = 97 wide and 40
    // - 1 = 39 high. Component 1 has a horizontal step of 2, so its width is ceil(100/2) -
    // ceil(3/2) = 50 - 2 = 48, with the height unchanged. Code-block sizes come back as samples,
    // not exponents: 2^5 = 32 and 2^6 = 64.
    const Expect expected[] = {
        {1, 0, 97},  {2, 0, 39},  {1, 1, 48},          {2, 1, 39}, // outputs of the sample grids
        {3, 0, 2},   {4, 0, 8},   {5, 0, 0},           {4, 1, 12},   {5, 1, 1},   {6, 0, 64},
        {7, 0, 64},  {8, 0, 2},   {9, 0, 0},           {10, 0, 100}, {11, 0, 40}, {12, 0, 3},
        {13, 0, 1},  {14, 0, 2},  {15, 0, 0},          {16, 0, 0},   {20, 0, 10}, {26, 0, 0},
        {60, 0, 3},  {61, 0, 2},  {62, 0, 5},          {70, 1, 3},   {71, 1, 1},  {72, 1, 3},
        {73, 1, 32}, {74, 1, 64}, {75, 1, 1 | 8 | 32},
    };
    for (const Expect& e : expected)
        EXPECT_EQ(Get(e.id, 0, e.component), e.value)
            << "parameter " << e.id << " component " << e.component;
    // Coding values stand only in the main header, so tile 1 has to report what tile 0 does.
    EXPECT_EQ(Get(72, 1, 0), 3);
    // The byte order starts out as the host's own, hence an expected value that depends on the
    // build.
    intptr_t order = -1;
    EXPECT_EQ(J2kGetParam(handle, 21, &order, 0, 0), kJ2kOk);
    EXPECT_EQ(order, std::endian::native == std::endian::big ? 1 : 0);

    int32_t pw = -1, ph = -1;
    // The low half of each precinct byte is the width exponent and the high half the height: 0x9A
    // gives 10 and 9.
    const int32_t levelExponents[][2] = {{7, 7}, {8, 8}, {10, 9}, {15, 15}};
    for (int level = 0; level <= 3; ++level) {
        ASSERT_EQ(J2kGetPrecinctSize(handle, &pw, &ph, 1, 0, level), kJ2kOk);
        EXPECT_EQ(pw, levelExponents[level][0]) << level;
        EXPECT_EQ(ph, levelExponents[level][1]) << level;
    }
    // Valid are levels 0 to 3, tiles 0 and 1, and components 0 and 1. Each call breaks one rule,
    // so the code identifies the check that fired.
    EXPECT_EQ(J2kGetPrecinctSize(handle, &pw, &ph, 0, 0, 4), kJ2kBadLevel);
    EXPECT_EQ(J2kGetPrecinctSize(handle, &pw, &ph, 0, 0, -1), kJ2kBadLevel);
    EXPECT_EQ(J2kGetPrecinctSize(handle, &pw, &ph, 2, 0, 0), kJ2kBadTile);
    EXPECT_EQ(J2kGetPrecinctSize(handle, &pw, &ph, 0, 2, 0), kJ2kBadComponent);
    EXPECT_EQ(J2kGetPrecinctSize(handle, nullptr, &ph, 0, 0, 0), kJ2kNullArgument);
}

// With the transform on, three components read as colour space 20, and a change to 10 is refused.
TEST_F(CreateTest, AComponentTransformMakesARawStreamSrgbAndAJp2FileIsFlagged) {
    StreamSpec s;
    s.components.assign(3, Component{});
    s.mct = 1;
    ASSERT_EQ(Create(CodeStream(s)), kJ2kOk);
    EXPECT_EQ(Get(20), 20);
    EXPECT_EQ(J2kSetParam(handle, 20, 20), kJ2kOk);
    EXPECT_EQ(J2kSetParam(handle, 20, 10), kJ2kColourMismatch);
    // Create stores into the same handle, so the first one must be destroyed before the JP2 file
    // is opened or its blocks would be lost.
    EXPECT_EQ(J2kDestroy(handle), kJ2kOk);
    handle = nullptr;

    ASSERT_EQ(Create(Jp2File(CodeStream(s), 3, s.width, s.height)), kJ2kOk);
    EXPECT_EQ(Get(9), 1);
    EXPECT_EQ(Get(1), 64);
    EXPECT_EQ(Get(20), 20);
}

TEST_F(CreateTest, AFileWhoseHeaderCountsOtherComponentsThanItsCodeStreamIsRefused) {
    StreamSpec s;
    s.components.assign(3, Component{});
    // The stream has 3 components; counts below and above it are tried.
    for (uint32_t nc : {1u, 2u, 4u}) {
        SCOPED_TRACE(nc);
        EXPECT_EQ(Create(Jp2File(CodeStream(s), nc, s.width, s.height)), kJ2kBadSyntax);
        EXPECT_EQ(handle, nullptr);
        EXPECT_TRUE(heap.live.empty());
    }
}

// ihdr's HEIGHT and WIDTH are the image area's, Ysiz - YOsiz and Xsiz - XOsiz.
TEST_F(CreateTest, AFileWhoseHeaderGivesAnotherSizeThanItsCodeStreamIsRefused) {
    StreamSpec s;
    s.x0 = 3;
    s.y0 = 5;
    // 64 - 3 = 61 by 48 - 5 = 43. This matching header is accepted first, so the refusals below
    // can only come from the size.
    const uint32_t width = s.width - s.x0, height = s.height - s.y0;
    ASSERT_EQ(Create(Jp2File(CodeStream(s), 1, width, height)), kJ2kOk);
    J2kDestroy(handle);
    handle = nullptr;
    // The tile grows with the image, which keeps the stream at one tile. The true area height is
    // now 2098803, so the pairs are a stale height, a width one too large, and another wrong
    // height.
    s.height = s.tileHeight = 2098808;
    const uint32_t sizes[][2] = {{width, height}, {width + 1, 2098808 - 5}, {width, 1656}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
        EXPECT_EQ(Create(Jp2File(CodeStream(s), 1, size[0], size[1])), kJ2kBadSyntax);
        EXPECT_EQ(handle, nullptr);
        EXPECT_TRUE(heap.live.empty());
    }
}

TEST_F(CreateTest, ArgumentsAreCheckedBeforeAnythingIsMade) {
    input.bytes = CodeStream(StreamSpec{}).data;
    EXPECT_EQ(J2kCreate(nullptr, TestAllocator::Alloc, &heap, TestAllocator::Free, &heap,
                        MemoryInput::Read, &input),
              kJ2kNullArgument);
    // A made-up non-null value; it must be cleared before TearDown, which would otherwise try to
    // destroy it.
    handle = reinterpret_cast<J2kHandle*>(8);
    EXPECT_EQ(J2kCreate(&handle, TestAllocator::Alloc, &heap, TestAllocator::Free, &heap, nullptr,
                        &input),
              kJ2kNoReader);
    // No allocator call at all proves that the arguments were checked first.
    EXPECT_EQ(heap.calls, 0);
    handle = nullptr;
}

TEST_F(CreateTest, WithoutCallBacksTheKernelArenaServesAndTakesBackEveryBlock) {
    input.bytes = CodeStream(TwoTileSpec()).data;
    // Kept apart from the fixture's handle, whose allocator takes no part here.
    J2kHandle* own = nullptr;
    ArenaFree(ArenaAlloc(16)); // the arena exists before the baseline is taken
    const uint32_t baseline = HeapBytesInUse();
    ASSERT_EQ(J2kCreate(&own, nullptr, nullptr, nullptr, nullptr, MemoryInput::Read, &input),
              kJ2kOk);
    EXPECT_GT(HeapBytesInUse(), baseline);
    intptr_t width = 0;
    EXPECT_EQ(J2kGetParam(own, 10, &width, 0, 0), kJ2kOk);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(J2kDestroy(own), kJ2kOk);
    EXPECT_EQ(HeapBytesInUse(), baseline);
}

// Frees like TestAllocator, and complains about every block but the first one made
// (the allocation record, freed last).
struct ComplainingHeap {
    TestAllocator heap;
    // Identifies the allocation record, as create makes that block before the others.
    void* first = nullptr;

    static void* Alloc(uint32_t size, void* context) {
        auto* self = static_cast<ComplainingHeap*>(context);
        void* block = TestAllocator::Alloc(size, &self->heap);
        if (self->first == nullptr) self->first = block;
        return block;
    }
    static int32_t Free(void* block, void* context) {
        auto* self = static_cast<ComplainingHeap*>(context);
        TestAllocator::Free(block, &self->heap);
        // The last free reports 0, so the 7 reaches the caller only if destroy remembers an
        // earlier result.
        return block == self->first ? 0 : 7;
    }
};

TEST_F(CreateTest, DestroyHandsBackANonZeroResultOfTheFreeCallBack) {
    ComplainingHeap complaining;
    input.bytes = CodeStream(StreamSpec{}).data;
    J2kHandle* other = nullptr;
    ASSERT_EQ(J2kCreate(&other, ComplainingHeap::Alloc, &complaining, ComplainingHeap::Free,
                        &complaining, MemoryInput::Read, &input),
              kJ2kOk);
    // A complaint must not stop the release: the remaining blocks are still freed.
    EXPECT_EQ(J2kDestroy(other), 7);
    EXPECT_TRUE(complaining.heap.live.empty());
}

TEST_F(CreateTest, DestroyReturnsEveryBlockAndAFailedAllocationAnywhereUndoesTheWholeCreate) {
    // 97 x 39 is the image area of the spec, as the header must state it.
    Bytes bytes = Jp2File(CodeStream(TwoTileSpec()), 2, 97, 39);
    ASSERT_EQ(Create(bytes), kJ2kOk);
    // Counted before the stream is rebuilt, so the number covers create alone.
    const int allocations = heap.calls;
    EXPECT_EQ(J2kSetParam(handle, 25, 0), kJ2kOk); // rebuilds the stream
    EXPECT_EQ(J2kDestroy(handle), kJ2kOk);
    handle = nullptr;
    EXPECT_TRUE(heap.live.empty());
    // Keeps the loop below from passing with little or nothing to fail.
    ASSERT_GT(allocations, 5);

    // Each allocation that create makes, failed in turn.
    for (int n = 0; n < allocations; ++n) {
        SCOPED_TRACE(n);
        // A fresh allocator restarts the call count, so failAt = n hits the same allocation that
        // was number n, from zero, in the good run.
        heap = TestAllocator{};
        heap.failAt = n;
        // Starting from a non-null value proves that a failing create writes null itself.
        handle = reinterpret_cast<J2kHandle*>(8);
        EXPECT_EQ(Create(bytes), kJ2kNoMemory);
        EXPECT_EQ(handle, nullptr);
        EXPECT_TRUE(heap.live.empty());
    }
}

TEST_F(CreateTest, EveryPrefixEndingInTheBoxesOrTheMainHeaderGivesANegativeCodeAndLeavesNothing) {
    StreamSpec s = TwoTileSpec();
    s.comments = {"made by hand"};
    Bytes stream = CodeStream(s);
    Bytes file = Jp2File(stream, 2, 97, 39);
    for (const Bytes* whole : {&stream, &file}) {
        // Finds the first SOT marker, FF 90, where the main header ends. The scan has no bound and
        // relies on the builder having written a tile-part.
        size_t firstSot = 0;
        while (!(whole->data[firstSot] == 0xFF && whole->data[firstSot + 1] == 0x90))
            ++firstSot;
        // The longest prefix holds the entire main header but no byte of the SOT marker.
        for (size_t length = 0; length <= firstSot; ++length) {
            SCOPED_TRACE(length);
            Bytes prefix;
            prefix.data.assign(whole->data.begin(), whole->data.begin() + length);
            handle = reinterpret_cast<J2kHandle*>(8);
            int32_t result = Create(prefix);
            EXPECT_TRUE(result == kJ2kShortRead || result == kJ2kBadSyntax ||
                        result == kJ2kTruncated)
                << result;
            EXPECT_EQ(handle, nullptr);
            // If the check above failed, the fake pointer must still not reach TearDown.
            handle = nullptr;
            EXPECT_TRUE(heap.live.empty());
        }
    }
}

} // namespace
