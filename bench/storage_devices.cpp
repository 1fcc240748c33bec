// Storage device throughput, each against plain write()/read() of the same bytes in the
// same folder (made durable once with fdatasync):
//  - a 16 MiB file through the FAT layer on the simulated MMC card over a FAT16 image
//    (the bus is simulated byte by byte, so this ratio is only reported), also against
//    mcopy in and out of a copy of the image;
//  - 6 MiB of the card-image unit in single 512-byte sector writes (each made durable)
//    and 256-sector reads;
//  - a 16 MiB file on the folder device in 8192-byte units, read in device blocks.
#include "host/executable_name.h"
#include "storage/devices/directory_device.h"
#include "storage/devices/dos_device.h"
#include "storage/devices/mmc_card_device.h"
#include "storage/fat/fat.h"

#include "ratio.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kFileBytes = 16u << 20;
constexpr size_t kImageBytes = 6u << 20;
constexpr size_t kChunk = 1u << 20;

struct Setup {
    std::string dir, card, mcard, raw, source, sink;
    std::vector<u8> data;
    std::unique_ptr<tMMCCardDevice> mmc;
    bool ok = false;
    bool haveMtools = false;
    ~Setup() {
        if (dir.empty()) return;
        FatDetachDrive(0);
        FatBindDevice(0, nullptr);
        mmc.reset();
        int ignored = std::system(("rm -rf " + dir).c_str());
        (void)ignored;
    }
};

void Init(Setup& s) {
    char tmpl[] = "/tmp/devices_bench_XXXXXX";
    if (!::mkdtemp(tmpl)) return;
    s.dir = tmpl;
    s.card = s.dir + "/card.img";
    s.mcard = s.dir + "/mcopy.img";
    s.raw = s.dir + "/raw.bin";
    s.source = s.dir + "/source.bin";
    s.sink = s.dir + "/sink.bin";
    ::mkdir((s.dir + "/bin").c_str(), 0755);
    ::mkdir((s.dir + "/bin/Maps0").c_str(), 0755);
    SetExecutablePath((s.dir + "/bin/fishfinder").c_str());
    s.data.resize(kFileBytes);
    u32 x = 777;
    for (u8& b : s.data) b = u8((x = x * 1103515245u + 12345u) >> 16);
    std::string mk = "truncate -s 64M " + s.card + " && PATH=$PATH:/sbin:/usr/sbin mkfs.fat -F 16 " + s.card +
                     " >/dev/null 2>&1 && cp --sparse=always " + s.card + " " + s.mcard;
    if (std::system(mk.c_str()) != 0) {
        std::fprintf(stderr, "bench: mkfs.fat is missing (scripts/setup installs dosfstools)\n");
        return;
    }
    FILE* f = std::fopen(s.source.c_str(), "wb");
    std::fwrite(s.data.data(), 1, s.data.size(), f);
    std::fclose(f);
    s.haveMtools = std::system("command -v mcopy >/dev/null 2>&1") == 0;
    s.mmc = std::make_unique<tMMCCardDevice>(0, s.card);
    if (!s.mmc->Start()) return;
    FatBindDevice(0, s.mmc.get());
    s.ok = FatMountDrive(0);
}

Setup& Get() {
    static Setup s;
    static bool once = (Init(s), true);
    (void)once;
    return s;
}

void MmcWrite(benchmark::State& state) {
    Setup& s = Get();
    if (!s.ok) return state.SkipWithError("no card");
    for (auto _ : state) {
        i16 h = FatOpen("A:\\BENCH.BIN", kFatOpenWrite);
        for (size_t at = 0; at < kFileBytes; at += kChunk)
            if (FatWrite(h, s.data.data() + at, kChunk) != i32(kChunk)) state.SkipWithError("write failed");
        if (FatClose(h) != 0) state.SkipWithError("close failed");
    }
}

void MmcRead(benchmark::State& state) {
    Setup& s = Get();
    if (!s.ok) return state.SkipWithError("no card");
    std::vector<u8> buf(kChunk);
    for (auto _ : state) {
        i16 h = FatOpen("A:\\BENCH.BIN", kFatOpenRead);
        size_t total = 0;
        for (i32 n; (n = FatRead(h, buf.data(), kChunk)) > 0;) total += size_t(n);
        FatClose(h);
        if (total != kFileBytes) state.SkipWithError("short read");
    }
}

void RawWrite(benchmark::State& state, size_t bytes) {
    Setup& s = Get();
    if (s.dir.empty()) return state.SkipWithError("no folder");
    for (auto _ : state) {
        int fd = ::open(s.raw.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        for (size_t at = 0; at < bytes; at += kChunk)
            if (::write(fd, s.data.data() + at, kChunk) != ssize_t(kChunk)) state.SkipWithError("write failed");
        ::fdatasync(fd);
        ::close(fd);
    }
}

void RawRead(benchmark::State& state, size_t bytes) {
    Setup& s = Get();
    if (s.dir.empty()) return state.SkipWithError("no folder");
    std::vector<u8> buf(kChunk);
    for (auto _ : state) {
        int fd = ::open(s.raw.c_str(), O_RDONLY | O_CLOEXEC);
        size_t total = 0;
        for (ssize_t n; total < bytes && (n = ::read(fd, buf.data(), kChunk)) > 0;) total += size_t(n);
        ::close(fd);
        if (total < bytes) state.SkipWithError("short read");
    }
}

void RawWrite16(benchmark::State& state) { RawWrite(state, kFileBytes); }
void RawRead16(benchmark::State& state) { RawRead(state, kFileBytes); }
void RawWrite6(benchmark::State& state) { RawWrite(state, kImageBytes); }
void RawRead6(benchmark::State& state) { RawRead(state, kImageBytes); }

void McopyWrite(benchmark::State& state) {
    Setup& s = Get();
    if (!s.ok || !s.haveMtools) return state.SkipWithError("mtools missing");
    std::string cmd = "MTOOLS_SKIP_CHECK=1 mcopy -o -i " + s.mcard + " " + s.source + " ::BENCH.BIN";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("mcopy failed");
}

void McopyRead(benchmark::State& state) {
    Setup& s = Get();
    if (!s.ok || !s.haveMtools) return state.SkipWithError("mtools missing");
    std::string cmd = "MTOOLS_SKIP_CHECK=1 mcopy -o -i " + s.mcard + " ::BENCH.BIN " + s.sink;
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("mcopy failed");
}

void ImageWrite(benchmark::State& state) {
    Setup& s = Get();
    if (s.dir.empty()) return state.SkipWithError("no folder");
    tDOSDevice image(0);
    if (!image.Open()) return state.SkipWithError("no image");
    for (auto _ : state)
        for (u32 sector = 0; sector < kImageBytes / 512; ++sector)
            if (image.WriteSectors(sector, 1, s.data.data() + u64(sector) * 512) != 1)
                state.SkipWithError("write failed");
}

void ImageRead(benchmark::State& state) {
    Setup& s = Get();
    if (s.dir.empty()) return state.SkipWithError("no folder");
    tDOSDevice image(0);
    if (!image.Open()) return state.SkipWithError("no image");
    std::vector<u8> buf(256 * 512);
    for (auto _ : state)
        for (u32 sector = 0; sector < kImageBytes / 512; sector += 256)
            if (!image.ReadSectors(sector, 256, buf.data())) state.SkipWithError("read failed");
}

void FolderWrite(benchmark::State& state) {
    Setup& s = Get();
    if (s.dir.empty()) return state.SkipWithError("no folder");
    int round = 0;
    for (auto _ : state) {
        tDirectoryDevice* folder = new tDirectoryDevice(0, 0);
        folder->Mount();
        u16 h = 0;
        std::string name = "W" + std::to_string(round++) + ".SLG";
        if (folder->CreateFile(1, tString(name.c_str()), {}, &h) != 0) state.SkipWithError("create failed");
        for (size_t at = 0; at < kFileBytes; at += 8192) folder->WriteData(h, u32(at), s.data.data() + at, 8192);
        folder->SetFileLength(h, u32(kFileBytes));
        delete folder;
    }
}

void FolderRead(benchmark::State& state) {
    Setup& s = Get();
    if (s.dir.empty()) return state.SkipWithError("no folder");
    tDirectoryDevice* folder = new tDirectoryDevice(0, 0);
    folder->Mount();
    for (auto _ : state) {
        for (u32 at = 0; at < kFileBytes; at += 512)
            if (!folder->ReadBlock(0, at)) state.SkipWithError("read failed");
    }
    delete folder;
}

BENCHMARK(MmcWrite)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(MmcRead)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(McopyWrite)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(McopyRead)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(RawWrite16)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RawRead16)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ImageWrite)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ImageRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RawWrite6)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RawRead6)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FolderWrite)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(FolderRead)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

FF_BENCHMARK_MAIN({"devices_mmc_write", "MmcWrite", "RawWrite16", "write()"},
                  {"devices_mmc_read", "MmcRead", "RawRead16", "read()"},
                  {"devices_mmc_write_mcopy", "MmcWrite", "McopyWrite", "mcopy"},
                  {"devices_mmc_read_mcopy", "MmcRead", "McopyRead", "mcopy"},
                  {"devices_image_write", "ImageWrite", "RawWrite6", "write()"},
                  {"devices_image_read", "ImageRead", "RawRead6", "read()"},
                  {"devices_folder_write", "FolderWrite", "RawWrite16", "write()"},
                  {"devices_folder_read", "FolderRead", "RawRead16", "read()"})
