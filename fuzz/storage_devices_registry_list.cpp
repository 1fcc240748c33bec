// List files from the fuzzer: the list device reads any bytes into bounded entries.
#include "storage/devices/registry_device.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once per process; the process id in the name keeps fuzzers running side by side from
    // overwriting each other's list.
    static std::string path = "/tmp/ff_fuzz_list_" + std::to_string(::getpid()) + ".lst";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    tRegistryDevice* d = new tRegistryDevice(0, 0, path);
    if (!d) {
        std::remove(path.c_str());
        return 0;
    }
    d->Mount();
    // Both bounds must hold after any mount, whatever the file contained.
    if (d->fileHandleCount > kRegistryMaxFiles || d->Roots().size() > kRegistryMaxRoots) std::abort();
    tString name;
    // Reading at most 64 names keeps one input quick even when the list holds more.
    for (u16 i = 0; i < d->fileHandleCount && i < 64; ++i) {
        d->GetFileName(i, name);
        d->GetFileType(i);
        if (name.Length() > i32(kRegistryLongestLine)) std::abort();
    }
    d->DetectMedia();
    delete d;
    std::remove(path.c_str());
    return 0;
}
