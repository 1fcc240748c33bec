// Fuzz target: the demo device over an arbitrary map file. The header's marker, count
// and entries come from the input; mounting and reading every file must stay inside its
// buffers whatever they say.
#include "host/startup/executable_name.h"
#include "lib/serialize/byte_buffer_block.h"
#include "storage/flash/demo_device.h"
#include "storage/flash/flash_cache.h"
#include "tests/support/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The "executable"'s folder, holding the map; removed at exit.
const std::string& Folder() {
    static const tTempFolder folder("ff-fuzz-demo-map-");
    static const bool placed = (SetExecutablePath((folder / "fishfinder").c_str()), true);
    (void)placed;
    return folder.Path();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string map = Folder() + "/" + DemoMapFileName(kDemoMapSize);
    FILE* f = std::fopen(map.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    auto* demo = new tSimpleDevice(0, 0);
    if (!demo) return 0;
    demo->Mount();
    for (u16 h = 0; h < demo->fileHandleCount; ++h) {
        i32 length = demo->GetFileSize(h);
        for (u32 at : {0u, 2048u, u32(length > 0 ? length - 1 : 0), 0x7FFFF800u}) {
            for (bool cache : {false, true}) {
                u8* out = nullptr;
                i32 n = 0;
                if (demo->ReadData(h, at, nullptr, 0, &out, &n, cache)) lib::ReleaseCountedBlock(out);
            }
        }
    }
    BlockCache().Initialize();
    DeleteDevice(demo);
    return 0;
}
