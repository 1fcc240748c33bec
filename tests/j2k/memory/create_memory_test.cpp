// Memory over the whole create path: J2kDestroy returns every block; failing the n-th
// allocation, for every n a create makes, gives -1, a null handle and nothing left; null
// call-backs take the kernel's arena, which returns to its baseline.
#include <gtest/gtest.h>

#include "j2k/api/j2k.h"
#include "kernel/heap.h"
#include "tests/j2k/support/box_writer.h"
#include "tests/j2k/support/corpus.h"
#include "tests/j2k/support/marker_writer.h"
#include "tests/j2k/support/test_input.h"

namespace {

// A hand-built JPX file with every kind of metadata box, before and after the code-stream.
tBytes MetadataFile() {
    tCodestream cs;
    cs.siz.components = {{7, 1, 1}, {7, 1, 1}, {7, 1, 1}};
    cs.siz.xtsiz = cs.siz.ytsiz = 16;
    cs.cod.levels = 2;
    cs.extraMain = Concat({ComSegment(1, "first"), ComSegment(0, "second")});
    const tBytes codestream = Codestream(cs);
    const tBytes id(16, 0x5A);
    tJp2Parts parts;
    parts.brand = "jpx ";
    parts.compatible = {"jpx ", "jp2 ", "jpxb"};
    parts.headerBoxes = {ColrEnumBox(16), ColrEnumBox(17, 1, 1),
                         SuperBox("res ", {ResolutionBox("resc", 3, 1, 3, 1, 2, 2)})};
    parts.beforeHeader = {RreqBox(1, 0x80, 0x40, {{5, 0x80}, {18, 0x40}})};
    parts.beforeCodestream = {XmlBox("<a/>"), UuidBox(id, {1, 2, 3}), IprBox("ipr"),
                              UinfBox({id}, "http://example.invalid/")};
    parts.afterCodestream = {XmlBox("<b/>"), UuidBox(id, {4}), UinfBox({id, id}, "u"), IprBox("x")};
    return Jp2File(codestream, parts, IhdrForCodestream(codestream));
}

std::vector<std::pair<std::string, tBytes>> Inputs() {
    std::vector<std::pair<std::string, tBytes>> inputs = {{"metadata.jpx", MetadataFile()}};
    for (const char* name : {"rgba8.jp2", "tiles_offset_odd.j2k", "poc.j2k", "tp_l_tlm.jp2", "plt_tiles.jp2",
                             "raw_sub_mixed.jp2", "comment.j2k"})
        inputs.push_back({name, J2kCorpusStream(name)});
    return inputs;
}

// Every metadata operation, so that the box tables are complete before destroy.
void TouchMetadata(J2kHandle* handle) {
    int32_t count;
    J2kGetXmlCount(handle, &count);
    J2kGetIprCount(handle, &count);
    J2kGetUuidCount(handle, &count);
    J2kGetUuidInfoCount(handle, &count);
    J2kCountUuidMatches(handle, &count);
}

TEST(J2kCreateMemory, DestroyReturnsEveryBlockAndEveryFailedAllocationUndoesTheCreate) {
    J2kCorpusNames(); // makes the corpus when run on its own
    for (const auto& [name, bytes] : Inputs()) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(bytes.empty());
        long requests = 0;
        {
            tCountingHeap heap;
            J2kHandle* handle = nullptr;
            ASSERT_EQ(CreateFrom(bytes, heap, &handle), 0);
            requests = heap.requests;
            TouchMetadata(handle);
            EXPECT_EQ(J2kDestroy(handle), 0);
            EXPECT_TRUE(heap.live.empty()) << heap.live.size() << " blocks left";
            EXPECT_EQ(heap.freesOfUnknown, 0);
        }
        ASSERT_GT(requests, 0);
        for (long n = 1; n <= requests; ++n) {
            tCountingHeap heap;
            heap.failAt = n;
            J2kHandle* handle = reinterpret_cast<J2kHandle*>(&heap);
            EXPECT_EQ(CreateFrom(bytes, heap, &handle), -1) << "allocation " << n << " of " << requests;
            EXPECT_EQ(handle, nullptr) << "allocation " << n;
            EXPECT_TRUE(heap.live.empty()) << "allocation " << n << ": " << heap.live.size() << " blocks left";
            EXPECT_EQ(heap.freesOfUnknown, 0) << "allocation " << n;
        }
    }
}

TEST(J2kCreateMemory, NullCallbacksTakeTheArenaAndGiveItAllBack) {
    const tBytes bytes = MetadataFile();
    const uint32_t baseline = HeapBytesInUse();
    J2kHandle* handle = nullptr;
    ASSERT_EQ(J2kCreate(&handle, nullptr, nullptr, nullptr, nullptr, ReadBytes, const_cast<tBytes*>(&bytes)), 0);
    EXPECT_GT(HeapBytesInUse(), baseline);
    TouchMetadata(handle);
    EXPECT_EQ(J2kDestroy(handle), 0);
    EXPECT_EQ(HeapBytesInUse(), baseline);
    EXPECT_EQ(HeapCheck(), nullptr);
}

} // namespace
