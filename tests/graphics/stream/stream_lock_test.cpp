// The stream's copies from another canvas read it under the graphics server lock: while
// another thread holds the lock, a copy waits, and sees what the holder left.
#include "tests/graphics/stream_fixture.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using StreamLock = StreamTest;

TEST_F(StreamLock, CopiesFromAnotherCanvasWaitForTheServerLock) {
    const struct {
        const char* name;
        std::function<void(tGraphicStream&, const tHandle&)> copy;
    } cases[] = {
        {"DrawImageHandle", [](tGraphicStream& s, const tHandle& from) { s.DrawImageHandle(0, 0, 0, 0, from, 8, 4); }},
        {"DrawBitmapHandle",
         [](tGraphicStream& s, const tHandle& from) { s.DrawBitmapHandle(0, 0, from, 0, 0, 8, 4, false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tResourceHandle to, from;
        tCanvas* destination = NewCanvas(to, 8, 4);
        tCanvas* source = NewCanvas(from, 8, 4);
        ASSERT_TRUE(destination && source);
        for (i32 y = 0; y < 4; ++y)
            for (i32 x = 0; x < 8; ++x) {
                destination->PutPixel(x, y, 9);
                source->PutPixel(x, y, 4);
            }
        tGraphicStream stream;
        stream.AttachCanvas(to);
        std::atomic<bool> started{false};
        std::thread copier;
        {
            tServerLockGuard guard(GraphicsServer().Lock());
            copier = std::thread([&] {
                started = true;
                c.copy(stream, from);
            });
            while (!started) std::this_thread::yield();
            // Time for a copy that ignored the lock to read the old pixels.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            for (i32 y = 0; y < 4; ++y)
                for (i32 x = 0; x < 8; ++x) source->PutPixel(x, y, 12);
        }
        copier.join();
        for (i32 y = 0; y < 4; ++y)
            for (i32 x = 0; x < 8; ++x) ASSERT_EQ(destination->GetPixel(x, y), 12) << x << ", " << y;
    }
}

} // namespace
