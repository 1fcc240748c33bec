// FAT volume layer throughput: a 64 MiB sequential write and read through the layer on a
// 256 MiB FAT32 image (a host file), against write()/read() of the same bytes to a host
// file in the same folder, and against mcopy in and out of a copy of the image.
#include "storage/fat/fat.h"
#include "tests/storage/fat_test_device.h"
#include "tests/support/temp_folder.h"

#include "ratio.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kFileBytes = 64u << 20;
constexpr size_t kChunk = 1u << 20;
constexpr u64 kImageSectors = (256ull << 20) / 512;

struct Setup {
    tTempFolder folder{"ff-bench-fat-"}; // removed last, after the device let go
    std::string dir;
    std::string image;     // our volume
    std::string mimage;    // the copy mcopy works on
    std::string rawFile;   // baseline host file
    std::string source;    // the bytes mcopy copies in
    std::string sink;      // where mcopy copies out
    std::vector<u8> data;
    std::unique_ptr<tFatTestDevice> device;
    bool ok = false;
    bool haveMtools = false;

    ~Setup() {
        if (dir.empty()) return;
        FatDetachDrive(0);
        FatBindDevice(0, nullptr);
        device.reset();
    }
};

void Init(Setup& s) {
    {
        s.dir = s.folder.Path();
        s.image = s.dir + "/fat32.img";
        s.mimage = s.dir + "/mcopy.img";
        s.rawFile = s.dir + "/raw.bin";
        s.source = s.dir + "/source.bin";
        s.sink = s.dir + "/sink.bin";
        s.data.resize(kFileBytes);
        u32 x = 12345;
        for (u8& b : s.data) b = u8((x = x * 1103515245u + 12345u) >> 16);
        std::string mk = "truncate -s " + std::to_string(kImageSectors * 512) + " " + s.image +
                         " && PATH=$PATH:/sbin:/usr/sbin mkfs.fat -F 32 -s 1 " + s.image + " >/dev/null 2>&1";
        if (std::system(mk.c_str()) != 0) {
            std::fprintf(stderr, "bench: mkfs.fat is missing (scripts/setup installs dosfstools)\n");
            return;
        }
        if (std::system(("cp --sparse=always " + s.image + " " + s.mimage).c_str()) != 0) return;
        FILE* f = std::fopen(s.source.c_str(), "wb");
        std::fwrite(s.data.data(), 1, s.data.size(), f);
        std::fclose(f);
        s.haveMtools = std::system("command -v mcopy >/dev/null 2>&1") == 0;
        s.device = std::make_unique<tFatTestDevice>(kFatDeviceTypeAta, s.image);
        s.device->maxPerRead = 2048;
        s.device->maxPerWrite = 2048;
        FatBindDevice(0, s.device.get());
        s.ok = FatMountDrive(0);
    }
}

Setup& Get() {
    static Setup s;
    static bool initialised = (Init(s), true);
    (void)initialised;
    return s;
}

void FatWriteFile(benchmark::State& state) {
    Setup& s = Get();
    if (!s.ok) return state.SkipWithError("no FAT32 image");
    for (auto _ : state) {
        i16 h = FatOpen("A:\\BENCH.BIN", kFatOpenWrite);
        for (size_t at = 0; at < kFileBytes; at += kChunk)
            if (FatWrite(h, s.data.data() + at, kChunk) != i32(kChunk)) state.SkipWithError("write failed");
        if (FatClose(h) != 0) state.SkipWithError("close failed");
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(kFileBytes));
}

void FatReadFile(benchmark::State& state) {
    Setup& s = Get();
    if (!s.ok) return state.SkipWithError("no FAT32 image");
    std::vector<u8> buf(kChunk);
    for (auto _ : state) {
        i16 h = FatOpen("A:\\BENCH.BIN", kFatOpenRead);
        size_t total = 0;
        for (i32 n; (n = FatRead(h, buf.data(), kChunk)) > 0;) total += size_t(n);
        FatClose(h);
        if (total != kFileBytes) state.SkipWithError("short read");
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(kFileBytes));
}

// The same bytes through plain write()/read(), made durable the same way (fdatasync).
void RawWriteFile(benchmark::State& state) {
    Setup& s = Get();
    if (!s.ok) return state.SkipWithError("no folder");
    for (auto _ : state) {
        int fd = ::open(s.rawFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        for (size_t at = 0; at < kFileBytes; at += kChunk)
            if (::write(fd, s.data.data() + at, kChunk) != ssize_t(kChunk)) state.SkipWithError("write failed");
        ::fdatasync(fd);
        ::close(fd);
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(kFileBytes));
}

void RawReadFile(benchmark::State& state) {
    Setup& s = Get();
    if (!s.ok) return state.SkipWithError("no folder");
    std::vector<u8> buf(kChunk);
    for (auto _ : state) {
        int fd = ::open(s.rawFile.c_str(), O_RDONLY | O_CLOEXEC);
        size_t total = 0;
        for (ssize_t n; (n = ::read(fd, buf.data(), kChunk)) > 0;) total += size_t(n);
        ::close(fd);
        if (total != kFileBytes) state.SkipWithError("short read");
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(kFileBytes));
}

void McopyWrite(benchmark::State& state) {
    Setup& s = Get();
    if (!s.ok || !s.haveMtools) return state.SkipWithError("mtools missing");
    std::string cmd = "MTOOLS_SKIP_CHECK=1 mcopy -o -i " + s.mimage + " " + s.source + " ::BENCH.BIN";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("mcopy failed");
    state.SetBytesProcessed(i64(state.iterations()) * i64(kFileBytes));
}

void McopyRead(benchmark::State& state) {
    Setup& s = Get();
    if (!s.ok || !s.haveMtools) return state.SkipWithError("mtools missing");
    std::string cmd = "MTOOLS_SKIP_CHECK=1 mcopy -o -i " + s.mimage + " ::BENCH.BIN " + s.sink;
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("mcopy failed");
    state.SetBytesProcessed(i64(state.iterations()) * i64(kFileBytes));
}

// Writes come first: each read benchmark reads what its write left.
BENCHMARK(FatWriteFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);
BENCHMARK(RawWriteFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);
BENCHMARK(McopyWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(FatReadFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);
BENCHMARK(RawReadFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);
BENCHMARK(McopyRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

FF_BENCHMARK_MAIN({"fat_write", "FatWriteFile", "RawWriteFile", "raw"},
                  {"fat_read", "FatReadFile", "RawReadFile", "raw"},
                  {"fat_write", "FatWriteFile", "McopyWrite", "mcopy"},
                  {"fat_read", "FatReadFile", "McopyRead", "mcopy"})
