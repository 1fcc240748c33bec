// Reading a 32 MiB demo map file sequentially through tFileRead, with the block cache
// and without, against pread of the same bytes in 64 KiB reads.
#include "ratio.h"

#include "host/startup/executable_name.h"
#include "storage/flash/demo_device.h"
#include "storage/flash/file_read.h"
#include "storage/flash/flash_server.h"
#include "storage/flash/interface_flash.h"
#include "storage/flash/slot_table.h"
#include "tests/support/temp_folder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Must stay a whole multiple of kChunk: the loops step by kChunk and demand full reads, 32 MiB /
// 64 KiB = 512 of them a pass.
constexpr u32 kFileBytes = 32u << 20;
constexpr u32 kChunk = 64 * 1024;

struct tSetup {
    std::string folder;
    std::string map;
    // Stays 0xFFFFFFFF unless the map was found with the expected size; ReadThroughStream tests
    // for it before opening.
    u32 fileId = 0xFFFFFFFF;
    // Equals the header's length and the first word of `entry`; BM_Pread adds it to its offsets to
    // skip the header.
    u32 dataStart = 2048;
};

// A demo map holding one 32 MiB sonar log beside a scratch "executable".
const tSetup& Setup() {
    // The initializer runs once, on the first call, so the benchmarks share one map and none of
    // them times its making.
    static tSetup s = [] {
        tSetup t;
        // Made before the setup, so removed at exit after it.
        static const tTempFolder scratch("ff-bench-flash-");
        t.folder = scratch.Path();
        t.map = t.folder + "/" + DemoMapFileName(kDemoMapSize);
        std::vector<u8> header(2048, 0);
        header[0] = 0xA5;
        header[1] = 0x5A;
        header[10] = 1;
        u32 entry[2] = {2048, kFileBytes};
        // Copied bytewise because offset 14 is not aligned for a u32. The pair is the data's start
        // and its length.
        std::memcpy(&header[14], entry, 8);
        // 2000 is 0x07D0, stored low byte first: 0xD0 here, 0x07 in the next byte.
        header[22] = u8(2000 & 0xFF);
        header[23] = u8(2000 >> 8);
        FILE* f = std::fopen(t.map.c_str(), "wb");
        std::fwrite(header.data(), 1, header.size(), f);
        std::vector<u8> chunk(kChunk);
        for (u32 at = 0; at < kFileBytes; at += kChunk) {
            // The product is shifted before it is cut to a byte: at + i = 100 gives 1300 >> 3 =
            // 162. The largest product, about 436 million, still fits a u32.
            for (u32 i = 0; i < kChunk; ++i) chunk[i] = u8((at + i) * 13 >> 3);
            std::fwrite(chunk.data(), 1, chunk.size(), f);
        }
        // Closing flushes the buffered tail, so the map is whole on disk before the server looks
        // at it.
        std::fclose(f);
        // The path and the slot choice are set before the reset and CheckDevices, so the server
        // built again finds them in place.
        SetExecutablePath((t.folder + "/fishfinder").c_str());
        SetSlotSpecOverride("demo");
        FlashServerResetForTests();
        FlashServer().CheckDevices();
        tInterfaceFlash flash;
        tFlashFileInfo info;
        // The size check keeps a file of another length from being measured; on a mismatch the id
        // keeps its "not mounted" value.
        if (flash.GetFileInfo(0, info) == 0 && info.size == i32(kFileBytes)) t.fileId = info.fileId;
        return t;
    }();
    return s;
}

void ReadThroughStream(benchmark::State& state, bool cache) {
    const tSetup& s = Setup();
    if (s.fileId == 0xFFFFFFFF) {
        state.SkipWithError("demo map not mounted");
        return;
    }
    std::vector<u8> buffer(kChunk);
    for (auto _ : state) {
        // A new reader each iteration starts again at the first byte, and puts the cost of Open
        // inside the measured time.
        tFileRead in;
        if (in.Open(s.fileId, cache) != 1) {
            state.SkipWithError("open failed");
            return;
        }
        u64 sum = 0;
        for (u32 done = 0; done < kFileBytes; done += kChunk) {
            if (in.Read(buffer.data(), i32(kChunk)) != i32(kChunk)) {
                state.SkipWithError("short read");
                return;
            }
            // One byte of each chunk goes into a sum that DoNotOptimize keeps alive; touching
            // every byte would add work that is not reading.
            sum += buffer[kChunk - 1];
        }
        benchmark::DoNotOptimize(sum);
    }
    // Widened to i64 before multiplying, since 128 iterations of 32 MiB already reach 2^32.
    state.SetBytesProcessed(i64(state.iterations()) * kFileBytes);
}

void BM_FileReadNoCache(benchmark::State& state) { ReadThroughStream(state, false); }
void BM_FileReadCache(benchmark::State& state) { ReadThroughStream(state, true); }

void BM_Pread(benchmark::State& state) {
    const tSetup& s = Setup();
    int fd = ::open(s.map.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<u8> buffer(kChunk);
    for (auto _ : state) {
        u64 sum = 0;
        for (u32 done = 0; done < kFileBytes; done += kChunk) {
            // The offset is passed explicitly, so each iteration starts over without a seek; the
            // first read is at 2048, the second at 67584.
            if (::pread(fd, buffer.data(), kChunk, off_t(s.dataStart + done)) != ssize_t(kChunk)) {
                state.SkipWithError("pread failed");
                break;
            }
            sum += buffer[kChunk - 1];
        }
        benchmark::DoNotOptimize(sum);
    }
    ::close(fd);
    state.SetBytesProcessed(i64(state.iterations()) * kFileBytes);
}

BENCHMARK(BM_FileReadNoCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileReadCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pread)->Unit(benchmark::kMillisecond);

} // namespace

FF_BENCHMARK_MAIN({"file_read", "BM_FileReadNoCache", "BM_Pread", "pread"},
                  {"file_read_cached", "BM_FileReadCache", "BM_Pread", "pread"});
