// Corpus code-streams inside hand-built JP2 and JPX files read as the raw streams do, and
// every prefix of a valid input that ends in its boxes or main header is refused.
#include <gtest/gtest.h>

#include <algorithm>

#include "j2k/api/j2k.h"
#include "tests/j2k/support/box_writer.h"
#include "tests/j2k/support/corpus.h"
#include "tests/j2k/support/marker_writer.h"
#include "tests/j2k/support/opj_peer.h"
#include "tests/j2k/support/test_input.h"

namespace {

// Read for each component but only for tile 0. Parameter 9 is left out because it has to differ: 0
// for a raw stream, 1 for a wrapped one.
const std::vector<int> kGlobalParams = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 20};
const std::vector<int> kTileParams = {60, 61, 62, 70, 71, 72, 73, 74, 75};

// Creates a handle from bytes and destroys it at the end of the scope. The order of the members
// matters: `created` is initialised by the call that uses the heap and fills in the handle, so
// both must come before it. Placed after `created`, the handle's own initialiser would overwrite
// the result with null.
struct tHandle {
    tCountingHeap heap;
    J2kHandle* handle = nullptr;
    int32_t created;
    explicit tHandle(const tBytes& bytes) : created(CreateFrom(bytes, heap, &handle)) {}
    ~tHandle() {
        if (handle) J2kDestroy(handle);
    }
    // A failed call returns its result code in place of the value, so a raw and a wrapped handle
    // that fail alike compare as equal.
    intptr_t Get(int id, int tile = 0, int component = 0) const {
        intptr_t value = -12345;
        const int32_t result = J2kGetParam(handle, id, &value, tile, int16_t(component));
        return result == 0 ? value : result;
    }
    // Takes one of the J2kGet...Count functions, so the four box counts share the same error
    // handling; a failure shows as the result code.
    int32_t Count(int32_t (*op)(J2kHandle*, int32_t*)) const {
        int32_t n = -1;
        const int32_t result = op(handle, &n);
        return result == 0 ? n : result;
    }
};

tBytes Id(uint8_t fill) { return tBytes(16, fill); }

// The wrappers: a JPX with a compatibility list and metadata on both sides of jp2c (one
// uuid with an XLBox header), and a JP2 whose jp2c runs to the end (LBox 0).
std::vector<std::pair<std::string, tBytes>> Wrappers(const tBytes& codestream) {
    tJp2Parts jpx;
    jpx.brand = "jpx ";
    jpx.compatible = {"jpx ", "jp2 ", "jpxb"};
    // Offset 40 is the component count of SIZ: 2 bytes SOC, 2 marker, 2 length, 2 capabilities and
    // eight 4-byte fields. Below three components the box says greyscale, otherwise sRGB.
    jpx.headerBoxes = {ColrEnumBox(GetU16(codestream, 40) < 3 ? 17 : 16)};
    // The XLBox uuid comes first in the file and is therefore the one with index 0. Its payload is
    // 16 identifier bytes and two data bytes, so XLBox holds 16 + 18 = 34.
    jpx.beforeCodestream = {XmlBox("<before/>"), LongBox("uuid", Concat({Id(1), {9, 9}})), IprBox("ipr")};
    jpx.afterCodestream = {XmlBox("<after/>"), UuidBox(Id(2), {}), UinfBox({Id(1), Id(2)}, "x")};
    tJp2Parts open;
    open.headerBoxes = {ColrEnumBox(16)};
    // No boxes are added behind the code-stream here, as a box with LBox 0 would take them in as
    // its own payload.
    open.openCodestream = true;
    const tBytes ihdr = IhdrForCodestream(codestream);
    return {{"jpx", Jp2File(codestream, jpx, ihdr)}, {"jp2 to the end", Jp2File(codestream, open, ihdr)}};
}

TEST(J2kWrappedCorpus, CodeStreamsInJp2AndJpxFilesReadAsTheRawStreams) {
    int compared = 0;
    for (const std::string& name : J2kCorpusNames()) {
        if (!name.ends_with(".j2k") || name.starts_with("bad_")) continue;
        const tBytes codestream = J2kCorpusStream(name);
        const tHandle raw(codestream);
        ASSERT_EQ(raw.created, 0) << name;
        const intptr_t components = raw.Get(3), tiles = raw.Get(8);
        for (const auto& [kind, file] : Wrappers(codestream)) {
            SCOPED_TRACE(name + " as " + kind);
            const tHandle wrapped(file);
            ASSERT_EQ(wrapped.created, 0);
            EXPECT_EQ(raw.Get(9), 0);
            EXPECT_EQ(wrapped.Get(9), 1);
            for (int id : kGlobalParams) {
                if (id == 20) continue; // the wrapper's colr decides
                for (int c = 0; c < components; ++c) EXPECT_EQ(wrapped.Get(id, 0, c), raw.Get(id, 0, c)) << id;
            }
            // With more than four tiles only a sample is compared: 9 tiles give a step of 2 and
            // tiles 0, 2, 4, 6 and 8; 100 tiles give 0, 25, 50 and 75.
            for (int t = 0; t < tiles; t += tiles > 4 ? int(tiles) / 4 : 1)
                for (int id : kTileParams)
                    for (int c = 0; c < components; ++c)
                        EXPECT_EQ(wrapped.Get(id, t, c), raw.Get(id, t, c)) << id << " tile " << t << " c " << c;
            const bool jpx = kind == "jpx";
            // The JPX wrapper has one xml and one uuid box on each side of jp2c, so a count of 2
            // shows that the boxes behind the code-stream are found too.
            EXPECT_EQ(wrapped.Count(J2kGetXmlCount), jpx ? 2 : 0);
            EXPECT_EQ(wrapped.Count(J2kGetUuidCount), jpx ? 2 : 0);
            EXPECT_EQ(wrapped.Count(J2kGetIprCount), jpx ? 1 : 0);
            EXPECT_EQ(wrapped.Count(J2kGetUuidInfoCount), jpx ? 1 : 0);
            if (jpx) {
                const uint8_t* data = nullptr;
                int32_t length = -1;
                ASSERT_EQ(J2kGetUuidData(wrapped.handle, 0, &data, &length), 0);
                // The identifier is not part of the data: of the 18 payload bytes only the last
                // two are returned.
                ASSERT_EQ(length, 2);
                EXPECT_EQ(data[0], 9);
            }
            EXPECT_TRUE(PeerReadHeader(file).ok) << "libopenjp2 refuses the wrapper";
            ++compared;
        }
    }
    // Each stream counts twice, once per wrapper, so this asks for at least 30 raw streams and
    // fails when the corpus is missing.
    EXPECT_GE(compared, 60);
}

// Offset of the first SOT in a file: the end of its boxes before jp2c and of its main
// header, found by walking the main header's segments.
size_t MainHeaderEnd(const tBytes& file) {
    size_t at = 0;
    if (LooksLikeJp2(file)) {
        const tBytes codestream = TopLevelPayload(file, "jp2c");
        // Finds where the payload of jp2c starts by searching for its bytes, which works for each
        // of the box header forms.
        at = size_t(std::search(file.begin(), file.end(), codestream.begin(), codestream.end()) - file.begin());
    }
    // Skips the 2 bytes of SOC, then goes from marker to marker. A segment's length field counts
    // itself but not the marker, hence the extra 2: a SIZ of one component has length 41 and takes
    // 43 bytes.
    for (at += 2; at + 4 <= file.size() && GetU16(file, at) != kSot;) at += 2 + GetU16(file, at + 2);
    return at;
}

TEST(J2kWrappedCorpus, EveryPrefixEndingInTheBoxesOrTheMainHeaderIsRefused) {
    std::vector<std::pair<std::string, tBytes>> inputs;
    for (const char* name : {"comment.j2k", "grey4_png.jp2", "tiles_offset_odd.j2k", "grey_alpha8.jp2", "poc.j2k",
                             "tp_r_tlm.j2k", "raw_sub_mixed.jp2"})
        inputs.push_back({name, J2kCorpusStream(name)});
    for (auto& wrapper : Wrappers(J2kCorpusStream("raw_signed11_sub.j2k"))) inputs.push_back(wrapper);
    for (const auto& [name, bytes] : inputs) {
        ASSERT_FALSE(bytes.empty()) << name;
        const size_t end = MainHeaderEnd(bytes);
        ASSERT_LT(end, bytes.size()) << name;
        // Runs from the empty input up to and including `end`, where the main header is whole but
        // no SOT follows; that prefix has to be refused as well.
        for (size_t length = 0; length <= end; ++length) {
            const tBytes prefix(bytes.begin(), bytes.begin() + long(length));
            tCountingHeap heap;
            J2kHandle* handle = nullptr;
            const int32_t result = CreateFrom(prefix, heap, &handle);
            // All three codes are accepted wherever the cut falls; the test does not tie a code to
            // a position.
            EXPECT_TRUE(result == -2 || result == -19 || result == -50)
                << name << " cut at " << length << " of " << bytes.size() << ": " << result;
            EXPECT_EQ(handle, nullptr) << name << " cut at " << length;
            EXPECT_TRUE(heap.live.empty()) << name << " cut at " << length;
            // Reached with a handle only when the check above has failed; it is destroyed while
            // its heap still exists.
            if (handle) J2kDestroy(handle);
        }
    }
}

} // namespace
