// The server lock from plain host threads: a reader holding it sees one scheme whole
// while another thread switches schemes and flags.
#include "graphics/colors/color_registry.h"
#include "tests/graphics/server_fixture.h"

#include <atomic>
#include <thread>

namespace {

using ServerLockTest = GraphicsServerTest;

TEST_F(ServerLockTest, AReaderUnderTheLockSeesOneSchemeWhole) {
    std::atomic<bool> stop{false};
    std::thread switcher([&] {
        tDisplayOptions d = DefaultDisplayOptions();
        for (u16 i = 0; !stop; ++i) {
            d.words[tDisplayOptions::kScheme] = u16(i % 3);
            d.words[tDisplayOptions::kBrightness] = u16(i % 2);
            server.ApplyDisplayOptions(d);
            server.ToggleInvert();
        }
    });
    for (int round = 0; round < 200; ++round) {
        tServerLockGuard guard(server.Lock());
        const u32 scheme = server.ActiveScheme();
        ASSERT_LT(scheme, 3u);
        for (u32 id = 0; id < kColorIdCount; ++id) {
            u8 index = 0;
            server.GetSchemeColor(id, &index);
            ASSERT_EQ(index, kFixedSchemes.rows[scheme][id]) << "round " << round << " id " << id;
        }
    }
    stop = true;
    switcher.join();
}

} // namespace
