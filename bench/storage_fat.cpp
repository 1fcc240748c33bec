// FAT volume layer throughput: a 64 MiB sequential write and read through the layer on a
// 256 MiB FAT32 image (a host file), against write()/read() of the same bytes to a host
// file in the same folder, and against mcopy in and out of a copy of the image. Then puts
// of 4, 16 and 64 MiB onto a volume of 512-byte clusters, the way a put reaches a card.
#include "storage/fat/fat.h"
#include "storage/fat/fat_host_files.h"
#include "storage/fat_device/fat_device.h"
#include "tests/support/fat_test_device.h"
#include "tests/support/temp_folder.h"

#include "ratio.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fcntl.h>
#include <map>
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

// --- Puts on 512-byte clusters ----------------------------------------------------------------
//
// A put hands the FAT device one write unit at a time (the Flash package's write stream:
// WriteData, then AllocateNextUnit for room for the next), and sets the file's length at
// the end, which commits it and makes the image durable. Raw writes the same bytes onto
// the same kind of sector device (a host-file image) in the runs it takes, then makes it
// durable. Before each put (and outside its time) the last one's file is erased.

constexpr u64 kPutImageSectors = (160ull << 20) / 512;

class tBenchCard : public tFATDevice {
public:
    explicit tBenchCard(tFatTestDevice& sectors)
        : tFATDevice(0, 0, kDeviceTypeMmc), sectors_(sectors) {}
    u32 GetCapacity() override { return sectors_.GetSectorCount(); }
    bool ReadSectors(u32 first, u32 count, u8* out) override {
        return sectors_.ReadSectors(first, count, out);
    }
    u32 WriteSectors(u32 first, u32 count, const u8* data) override {
        return sectors_.WriteSectors(first, count, data);
    }
    bool FlushSectors() override { return sectors_.Flush(); }
    bool IsPresent() override { return present != 0; }
    u32 DetectMedia() override { return 1; }

private:
    tFatTestDevice& sectors_;
};

struct PutSetup {
    tTempFolder folder{"ff-bench-fat-put-"}; // removed last, after the devices let go
    std::filesystem::path dir;
    std::vector<u8> data;
    std::unique_ptr<tFatTestDevice> volume, raw;
    std::unique_ptr<tBenchCard> card;
    std::map<std::string, double> seconds; // seconds of the quickest put, by benchmark
    bool ok = false;

    ~PutSetup() {
        card.reset();
        volume.reset();
        raw.reset();
        FatRemoveHostFileOps();
    }
};

void InitPuts(PutSetup& s) {
    s.dir = s.folder.Path();
    std::string image = (s.dir / "fat512.img").string(), raw = (s.dir / "raw.img").string();
    std::string mk = "truncate -s " + std::to_string(kPutImageSectors * 512) + " " + image + " " + raw +
                     " && PATH=$PATH:/sbin:/usr/sbin mkfs.fat -F 32 -s 1 " + image + " >/dev/null 2>&1";
    if (std::system(mk.c_str()) != 0) {
        std::fprintf(stderr, "bench: mkfs.fat is missing (scripts/setup installs dosfstools)\n");
        return;
    }
    s.data.resize(64u << 20);
    u32 x = 54321;
    for (u8& b : s.data) b = u8((x = x * 1103515245u + 12345u) >> 16);
    s.volume = std::make_unique<tFatTestDevice>(kFatDeviceTypeMmc, image);
    s.raw = std::make_unique<tFatTestDevice>(kFatDeviceTypeMmc, raw);
    FatInstallHostFileOps();
    s.card = std::make_unique<tBenchCard>(*s.volume);
    s.card->Mount();
    s.ok = s.card->IsFatMode() && s.card->status != 0 && FatGetBytesPerCluster(0) == 512;
}

PutSetup& Puts() {
    static PutSetup s;
    static bool initialised = (InitPuts(s), true);
    (void)initialised;
    return s;
}

// Erases the last put's file, so that each put starts on the same free space.
bool ErasePut(tBenchCard& card) {
    u16 handle = 0;
    return !card.FindFile(tString("A:\\PUT.BIN"), &handle) || card.DeleteFile(handle) == 0;
}

// One put as the write stream makes it; false when a step failed.
bool PutThroughCard(tBenchCard& card, const u8* data, u32 bytes) {
    u16 handle = 0;
    tCreateAttributes attributes{bytes, 0, 0, 0};
    if (card.CreateFile(1, tString("PUT.BIN"), attributes, &handle) != 0) return false;
    const u32 unit = card.GetWriteUnit();
    u32 at = 0;
    for (; bytes - at >= unit; at += unit)
        if (!card.WriteData(handle, at, data + at, unit) || !card.AllocateNextUnit(handle)) return false;
    if (at < bytes && !card.WriteData(handle, at, data + at, bytes - at)) return false;
    return card.SetFileLength(handle, bytes);
}

bool PutRaw(tFatTestDevice& device, const u8* data, u32 bytes) {
    const u32 run = device.GetMaxSectorsPerWrite();
    for (u32 sector = 0; sector < bytes / 512;) {
        u32 n = std::min(run, bytes / 512 - sector);
        if (device.WriteSectors(sector, n, data + size_t(sector) * 512) != n) return false;
        sector += n;
    }
    return device.Flush();
}

template <bool kThroughCard>
void Put512(benchmark::State& state) {
    PutSetup& s = Puts();
    if (!s.ok) return state.SkipWithError("no FAT32 image of 512-byte clusters");
    const u32 bytes = u32(state.range(0)) << 20;
    // The quickest of the runs: the host's write-back makes single runs of either wander.
    double best = 0;
    bool failed = false;
    for (auto _ : state) {
        if (kThroughCard && !ErasePut(*s.card)) state.SkipWithError("erase failed");
        auto start = std::chrono::steady_clock::now();
        bool ok = kThroughCard ? PutThroughCard(*s.card, s.data.data(), bytes)
                               : PutRaw(*s.raw, s.data.data(), bytes);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (best == 0 || seconds < best) best = seconds;
        if (!ok && !failed) state.SkipWithError("put failed");
        failed = failed || !ok;
    }
    if (!failed) s.seconds[std::string(kThroughCard ? "put" : "raw") + std::to_string(state.range(0))] = best;
    state.SetBytesProcessed(i64(state.iterations()) * i64(bytes));
}

// After the last put: one ratio per size, and the largest of them as the put's figure.
void ReportPutRatios(benchmark::State& state) {
    for (auto _ : state) {
    }
    PutSetup& s = Puts();
    double worst = 0;
    for (int megabytes : {4, 16, 64}) {
        auto put = s.seconds.find("put" + std::to_string(megabytes));
        auto raw = s.seconds.find("raw" + std::to_string(megabytes));
        if (put == s.seconds.end() || raw == s.seconds.end() || raw->second <= 0) return;
        double ratio = put->second / raw->second;
        worst = std::max(worst, ratio);
        ffbench::ReportRatio("fat_write_512_" + std::to_string(megabytes) + "MB", ratio, "raw");
    }
    ffbench::ReportRatio("fat_write_512", worst, "raw");
}

// Writes come first: each read benchmark reads what its write left.
BENCHMARK(FatWriteFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);
BENCHMARK(RawWriteFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);
BENCHMARK(McopyWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(FatReadFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);
BENCHMARK(RawReadFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(6);
BENCHMARK(McopyRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_TEMPLATE(Put512, true)
    ->Name("FatPut512")
    ->Arg(4)->Arg(16)->Arg(64)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(6);
BENCHMARK_TEMPLATE(Put512, false)
    ->Name("RawPut512")
    ->Arg(4)->Arg(16)->Arg(64)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(6);
BENCHMARK(ReportPutRatios)->Iterations(1);

} // namespace

FF_BENCHMARK_MAIN({"fat_write", "FatWriteFile", "RawWriteFile", "raw"},
                  {"fat_read", "FatReadFile", "RawReadFile", "raw"},
                  {"fat_write", "FatWriteFile", "McopyWrite", "mcopy"},
                  {"fat_read", "FatReadFile", "McopyRead", "mcopy"})
