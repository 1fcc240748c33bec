// A decoder handle over hand-built bytes, its memory counted.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "j2k/api/j2k.h"
#include "tests/j2k/api/stream_builder.h"
#include "tests/j2k/memory/test_allocator.h"

struct MemoryInput {
    std::vector<uint8_t> bytes;

    static uint32_t Read(void* dest, uint32_t offset, uint32_t length, void* context)
    {
        auto* self = static_cast<MemoryInput*>(context);
        // Also keeps the subtraction below from wrapping around.
        if (offset >= self->bytes.size())
            return 0;
        // A read across the end is cut short: at offset 8 of 10 bytes, a request for 4 copies 2.
        uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(length, self->bytes.size() - offset));
        std::memcpy(dest, self->bytes.data() + offset, n);
        return n;
    }
};

struct HandleTest : ::testing::Test {
    TestAllocator heap;
    MemoryInput input;
    J2kHandle* handle = nullptr;

    // The bytes are kept in the fixture because the decoder reads through input, which has to
    // outlive the handle.
    int32_t Create(const Bytes& bytes)
    {
        input.bytes = bytes.data;
        return J2kCreate(&handle, TestAllocator::Alloc, &heap, TestAllocator::Free, &heap, MemoryInput::Read,
                         &input);
    }
    intptr_t Get(int32_t id, int32_t tile = 0, int16_t component = 0)
    {
        // An unlikely value, so that an output left unwritten stands out.
        intptr_t value = -12345;
        EXPECT_EQ(J2kGetParam(handle, id, &value, tile, component), 0) << "parameter " << id;
        return value;
    }
    // The leak check follows the destroy, since a live handle still owns blocks.
    void TearDown() override
    {
        if (handle != nullptr) {
            EXPECT_EQ(J2kDestroy(handle), 0);
        }
        EXPECT_TRUE(heap.live.empty()) << heap.live.size() << " blocks left";
    }
};
