// Region, reduction, repeat, abort and memory paths of a decode through the interface.
#include <gtest/gtest.h>

#include "tests/j2k/decode/decode_both.h"
#include "tests/j2k/memory/test_allocator.h"
#include "tests/j2k/support/corpus.h"

namespace {

// Multi-tile with odd offsets, precincts, many levels, subsampling, and 9/7 rows.
const char* const kRegionRows[] = {
    "tiles.j2k",        "tiles_offset_odd.j2k",   "precincts.j2k",
    "levels_max.jp2",   "cblk_4x4.j2k",           "subsampled_s22.j2k",
    "irreversible.j2k", "mct_0_irreversible.jp2", "irreversible_layers.jp2",
    "tp_r_tlm.j2k",     "tp_l_tlm.jp2",           "plt_tiles.jp2"};

// Ends are exclusive. The caller must keep x0 <= x1 <= width and y0 <= y1 <= height, because the
// unsigned sizes would wrap and the reads are not checked.
tChannel Crop(const tChannel& whole, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
    tChannel out{x1 - x0, y1 - y0, whole.precision, whole.isSigned, {}};
    for (uint32_t y = y0; y < y1; ++y)
        for (uint32_t x = x0; x < x1; ++x)
            out.samples.push_back(whole.samples[size_t(y) * whole.width + x]);
    return out;
}

// Compares each region with the same rectangle cut from a whole decode by the same decoder. Only
// channel 0 is compared, as the region is given in its units and its output is cut to exactly that
// size.
TEST(DecodePaths, RegionsGiveTheSameSamplesAsTheWholeDecode) {
    for (const char* name : kRegionRows) {
        SCOPED_TRACE(name);
        tBytes bytes = CorpusStream(name);
        tDecoded whole = OursDecode(bytes);
        ASSERT_EQ(whole.result, 0);
        const uint32_t w = whole.channels[0].width, h = whole.channels[0].height;
        // The order here is x0, y0, x1, y1, while J2kDecodeRegion takes x0, x1, y0, y1; the
        // options are therefore filled by name below.
        struct Region {
            uint32_t x0, y0, x1, y1;
        } regions[] = {
            {0, 0, w, h},     {w - 1, h - 1, w, h},                 // the last pixel
            {0, 0, 1, 1},     {w / 3, h / 4, w / 3 + 7, h / 4 + 5}, // somewhere inside
            {30, 29, 35, 34}, // across the corners of 32-sample tiles
            {15, 15, 18, 18}, // and of 16-sample ones
        };
        for (const Region& r : regions) {
            // Regions that do not fit a small image are skipped, which also keeps Crop within its
            // bounds. The one ending at 35, 34 needs at least that many columns and rows.
            if (r.x1 > w || r.y1 > h) continue;
            tDecodeOptions options;
            options.region = true;
            options.x0 = int32_t(r.x0);
            options.x1 = int32_t(r.x1);
            options.y0 = int32_t(r.y0);
            options.y1 = int32_t(r.y1);
            tDecoded part = OursDecode(bytes, options);
            ASSERT_EQ(part.result, 0) << r.x0 << "," << r.y0;
            tChannel expected = Crop(whole.channels[0], r.x0, r.y0, r.x1, r.y1);
            EXPECT_EQ(part.channels[0].samples, expected.samples)
                << r.x0 << "," << r.y0 << " " << r.x1 << "," << r.y1;
        }
    }
}

TEST(DecodePaths, ARegionFromTheLeftEdgeKeepsTheFirstColumnsOfAFinerComponent) {
    // Component 0 is subsampled 4 x 1 and the image starts at x = 1: its first sample sits
    // at x = 4, behind three samples of component 1, which a region from column 0 holds
    // (libopenjp2's whole decode shows where they are).
    const tBytes bytes = CorpusStream("sub_4x1_origin.j2k");
    const tDecoded whole = PeerDecode(bytes);
    ASSERT_EQ(whole.result, 0);
    ASSERT_EQ(whole.channels.size(), 2u);
    // Pins the 4:1 ratio on which the column count of the loop below rests.
    ASSERT_EQ(whole.channels[1].width, 4 * whole.channels[0].width);
    tDecodeOptions options;
    // x0 and y0 stay 0, so the region is 4 columns by 8 rows of component 0. At four finer samples
    // per column, that covers the 16 columns checked below.
    options.region = true;
    options.x1 = 4;
    options.y1 = 8;
    const tDecoded part = OursDecode(bytes, options);
    ASSERT_EQ(part.result, 0);
    const tChannel& finer = part.channels[1]; // its full size; the region's rows and columns
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 16; ++x) {
            // One index serves both images: OursDecode leaves a channel at full width when its
            // size differs from component 0's, so its rows have the same stride as the whole
            // decode.
            const size_t at = size_t(y) * finer.width + x;
            ASSERT_EQ(finer.samples[at], whole.channels[1].samples[at]) << x << "," << y;
        }
}

TEST(DecodePaths, ReductionWithinTheLevelsEqualsLibopenjp2sResolutionFactor) {
    // Rows whose image origin is a multiple of 2^k: at odd origins libopenjp2's opj_decode
    // sizes its components ceil((x1 - x0) / 2^k) where the output size is
    // ceil(x1 / 2^k) - ceil(x0 / 2^k) (as opj_decompress writes them too).
    const char* const rows[] = {"tiles.j2k",    "levels_max.jp2",         "precincts.j2k",
                                "rgb8_png.jp2", "subsampled_s22_rgb.jp2", "prog_cprl.jp2",
                                "levels_10.j2k"};
    for (const char* name : rows) {
        tBytes bytes = CorpusStream(name);
        tPeerHeader header = PeerReadHeader(bytes);
        // JPEG 2000 allows at most 32 levels, so this start never hides a real count. The smallest
        // count over all components is the limit, since each of them must be reducible k times.
        uint32_t levels = 32;
        for (const tPeerComponent& c : header.components)
            levels = std::min(levels, c.levels);
        // Starts at 1 because k = 0 would be no reduction, and stops at 4 for streams with many
        // levels.
        for (uint32_t k = 1; k <= levels && k <= 4; ++k) {
            SCOPED_TRACE(std::string(name) + " k " + std::to_string(k));
            tDecoded peer = PeerDecode(bytes, k);
            ASSERT_EQ(peer.result, 0);
            tDecodeOptions options;
            // The two decoders count differently: k = 3 is passed to libopenjp2 as 3 and to ours
            // as a divisor of 8.
            options.reduction = intptr_t(1) << k;
            tDecoded ours = OursDecode(bytes, options);
            ASSERT_EQ(ours.result, 0);
            ASSERT_EQ(ours.channels.size(), peer.channels.size());
            for (size_t c = 0; c < ours.channels.size(); ++c) {
                // Sizes are checked before samples, so a rounding difference in the dimensions is
                // reported as such and not as a long list of differing samples.
                ASSERT_EQ(ours.channels[c].width, peer.channels[c].width) << c;
                ASSERT_EQ(ours.channels[c].height, peer.channels[c].height) << c;
                EXPECT_EQ(ours.channels[c].samples, peer.channels[c].samples) << c;
            }
        }
    }
}

// Every delivered row, as the call-back saw it.
struct tRows {
    // Each entry is four position bytes followed by sample bytes, so comparing two lists checks
    // the order and place of rows as well as their content.
    std::vector<std::vector<uint8_t>> rows;
    int abortAfter = -1; // the abort call-back says stop once this many rows arrived
    int asked = 0;
};

// Row 300 is stored as 44 and 1, low byte first; channel and column keep only their low byte. It
// copies count bytes, which is the full row only for samples of one byte.
void KeepRow(const void* samples, int32_t channel, int32_t row, int32_t column, int32_t count,
             void* context) {
    auto* rows = static_cast<tRows*>(context);
    const auto* p = static_cast<const uint8_t*>(samples);
    std::vector<uint8_t> entry{uint8_t(channel), uint8_t(row), uint8_t(row >> 8), uint8_t(column)};
    entry.insert(entry.end(), p, p + count);
    rows->rows.push_back(std::move(entry));
}

// A non-zero answer asks the decoder to stop. abortAfter = 0 stops at the first question, before
// any row is needed, and -1 never stops.
int32_t StopAfter(void* context) {
    auto* rows = static_cast<tRows*>(context);
    ++rows->asked;
    return rows->abortAfter >= 0 && int(rows->rows.size()) >= rows->abortAfter ? 1 : 0;
}

// The same tRows is the context of both call-backs, which is how StopAfter sees the rows KeepRow
// has stored. bytes, rows and allocator must outlive the handle, and the caller destroys it.
J2kHandle* Open(const tBytes& bytes, tRows* rows, TestAllocator* allocator = nullptr) {
    J2kHandle* handle = nullptr;
    // EXPECT is used because gtest's ASSERT macros return without a value and would not compile in
    // this function; callers check for null themselves.
    EXPECT_EQ(J2kCreate(&handle, allocator ? TestAllocator::Alloc : nullptr, allocator,
                        allocator ? TestAllocator::Free : nullptr, allocator,
                        decode_detail::ReadBytes, const_cast<tBytes*>(&bytes)),
              0);
    if (handle != nullptr) {
        J2kSetParam(handle, 50, reinterpret_cast<intptr_t>(&KeepRow));
        J2kSetParam(handle, 51, reinterpret_cast<intptr_t>(rows));
        J2kSetParam(handle, 52, reinterpret_cast<intptr_t>(&StopAfter));
        J2kSetParam(handle, 53, reinterpret_cast<intptr_t>(rows));
    }
    return handle;
}

TEST(DecodePaths, DecodingAHandleAgainGivesTheSameRows) {
    for (const char* name : {"tiles.j2k", "sop_eph.j2k", "tp_l_tlm.jp2"}) {
        SCOPED_TRACE(name);
        tBytes bytes = CorpusStream(name);
        tRows first, second;
        J2kHandle* handle = Open(bytes, &first);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(J2kDecode(handle), 0);
        // Only the row context changes. The abort call-back still looks at first, whose abortAfter
        // is -1, so it does not stop the second decode.
        J2kSetParam(handle, 51, reinterpret_cast<intptr_t>(&second));
        EXPECT_EQ(J2kDecode(handle), 0);
        // Without this, two decodes that delivered nothing would count as equal.
        EXPECT_FALSE(first.rows.empty());
        EXPECT_EQ(first.rows, second.rows);
        J2kDestroy(handle);
    }
}

// Each count must end the decode with -51, the result of an abort, and not with success or another
// error.
TEST(DecodePaths, TheAbortCallBackStopsBeforeTheFirstRowOrAfterRowN) {
    tBytes bytes = CorpusStream("tiles.j2k");
    for (int after : {0, 1, 7, 40}) {
        tRows rows;
        rows.abortAfter = after;
        J2kHandle* handle = Open(bytes, &rows);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(J2kDecode(handle), -51) << after;
        // Rows go out three at a time through the component transform.
        EXPECT_GE(int(rows.rows.size()), after);
        // With after = 7, anything from 7 to 9 rows is accepted: the group of three in progress
        // may finish, but no further group may start.
        EXPECT_LT(int(rows.rows.size()), after + 3) << after;
        J2kDestroy(handle);
    }
}

// A first run counts the allocations of a successful decode; then the decode is repeated once per
// allocation, with that one failing. This relies on equal runs allocating in the same sequence.
TEST(DecodePaths, FailingEachAllocationOfADecodeGivesOutOfMemoryWithoutLeaks) {
    for (const char* name : {"tiny_2x3_rgb.jp2", "tiles_offset.jp2", "mode_63.jp2"}) {
        SCOPED_TRACE(name);
        tBytes bytes = CorpusStream(name);
        // How many allocations a whole decode makes after create.
        TestAllocator counting;
        tRows rows;
        J2kHandle* handle = Open(bytes, &rows, &counting);
        ASSERT_NE(handle, nullptr);
        // Marks where creation ends, so that only the decode's own allocations are made to fail.
        const int created = counting.calls;
        const size_t liveAfterCreate = counting.live.size();
        ASSERT_EQ(J2kDecode(handle), 0);
        // A finished decode must leave no more live blocks than creation did, even before the
        // handle is destroyed.
        EXPECT_EQ(counting.live.size(), liveAfterCreate);
        const int total = counting.calls - created;
        J2kDestroy(handle);
        EXPECT_TRUE(counting.live.empty());
        for (int n = 0; n < total; ++n) {
            // A fresh allocator and handle for each n restart the call count. With created = 5 and
            // total = 3, the failing positions are 5, 6 and 7.
            TestAllocator failing;
            tRows some;
            J2kHandle* h = Open(bytes, &some, &failing);
            ASSERT_NE(h, nullptr);
            // Set after Open, so that the chosen failure falls in the decode and not in the
            // creation.
            failing.failAt = created + n;
            EXPECT_EQ(J2kDecode(h), -1) << "allocation " << n;
            // Checked before and after the destroy to tell two leaks apart: blocks left behind by
            // the failed decode, and blocks the handle itself does not release.
            EXPECT_EQ(failing.live.size(), liveAfterCreate) << "allocation " << n;
            J2kDestroy(h);
            EXPECT_TRUE(failing.live.empty()) << "allocation " << n;
        }
    }
}

} // namespace

namespace {

// Finds the first FF 90, the JPEG 2000 marker that starts a tile-part and so ends the main header.
// With no marker it returns the size, which no cut in the test below exceeds.
size_t FirstSot(const tBytes& bytes) {
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0x90) return i;
    return bytes.size();
}

TEST(DecodePaths, StreamsCutAtEvery97thByteDecodeWhatArrivedOrFailCleanly) {
    for (const char* name : {"tiles.j2k", "sop_eph.j2k", "irreversible_layers.jp2", "mode_63.jp2",
                             "tp_l_tlm.jp2", "precincts_small.jp2"}) {
        SCOPED_TRACE(name);
        const tBytes whole = CorpusStream(name);
        const size_t sot = FirstSot(whole);
        // Stays below the full size, so each stream tried is really shortened. With the marker at
        // 200, the cut at 194 must fail and the one at 291 must decode.
        for (size_t cut = 97; cut < whole.size(); cut += 97) {
            tBytes part(whole.begin(), whole.begin() + long(cut));
            tDecoded decoded = OursDecode(part);
            if (cut > sot)
                EXPECT_EQ(decoded.result, 0) << cut; // the main header is whole
            else
                EXPECT_LT(decoded.result, 0) << cut;
            // Needed on its own because -1001 is negative and would satisfy the failure branch
            // above.
            EXPECT_NE(decoded.result, -1001) << cut; // no row outside the image
        }
    }
}

} // namespace
