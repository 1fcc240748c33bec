// Storage device throughput through the Flash package: the kernel, the component server
// and the Flash tasks run as in the unit, and a task of this program writes a file with
// tFileWrite and reads it back with tFileRead on three kinds of slot:
//  - slot 0, "mmc:" over a 64 MiB FAT16 card image, a 16 MiB file (the SPI bus is
//    simulated byte by byte, so these ratios are only reported), also against mcopy in
//    and out of a copy of the same image;
//  - slot 1, the card image "<exe>.fl0" laid out in the unit's own layout, a 6 MiB file
//    (written in single 512-byte sectors, so it is allowed up to 10x);
//  - slot 2, the folder device ("Maps0" beside the executable), a 16 MiB file (aim 2x).
// Each is set against write()/read() of the same bytes, in the same 64 KiB pieces, in
// the same scratch folder. The folder device hands a closed file to the host without
// forcing it to the disk (that waits for power-off), like the write() baseline; the unit
// image forces its card tables, and the data before them, to the disk whenever a file is
// closed, so it is also set against write() followed by fdatasync().
//
// A case whose device cannot take the file prints "skipped: <case>: <why>" instead of
// its ratio lines.
#include "ratio.h"

#include "host/startup/executable_name.h"
#include "host/startup/startup.h"
#include "kernel/component_server.h"
#include "kernel/idle.h"
#include "kernel/package_row.h"
#include "storage/devices/device_kinds.h"
#include "storage/fat_device/fat_device.h"
#include "storage/flash/file_read.h"
#include "storage/flash/file_type.h"
#include "storage/flash/file_write.h"
#include "storage/flash/flash_tasks.h"
#include "storage/flash/interface_flash.h"
#include "storage/flash/slot_table.h"
#include "storage/storage_globals.h"
#include "tests/support/temp_folder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kFileBytes = 16u << 20;
constexpr size_t kUnitImageFileBytes = 6u << 20;
constexpr size_t kPiece = 64u << 10;
constexpr size_t kProbeBytes = 64u << 10;
constexpr u32 kNoFile = 0xFFFFFFFF;
const char* const kFileName = "BENCH.SLG"; // mcopy's copy

int gArgc = 0;
char** gArgv = nullptr;

// One device slot under test and what is known about it.
struct tCase {
    tCase(const char* name, i16 slot, size_t bytes) : name(name), slot(slot), bytes(bytes) {}
    const char* name; // ratio name prefix
    i16 slot;
    size_t bytes;
    u32 fileId = kNoFile;
    int written = 0;      // files written so far; each gets a name of its own
    std::string skipped; // why the case cannot run; empty when it can
};

struct tSetup {
    tTempFolder scratch{"ff-bench-devices-"};
    std::string dir, exe, card, mcopyCard, source, sink, plain;
    std::vector<u8> data;
    bool haveMtools = false;
    tCase mmc{"devices_mmc", 0, kFileBytes};
    tCase image{"devices_image", 1, kUnitImageFileBytes};
    tCase folder{"devices_folder", 2, kFileBytes};
};

tSetup& Setup() {
    static tSetup s;
    return s;
}

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

// The scratch folder, the data and the FAT image; before the kernel starts, since the
// slot table names the image.
bool PrepareFolder() {
    tSetup& s = Setup();
    s.dir = s.scratch.Path();
    s.exe = s.dir + "/bin/fishfinder";
    s.card = s.dir + "/card.img";
    s.mcopyCard = s.dir + "/mcopy.img";
    s.source = s.dir + "/source.bin";
    s.sink = s.dir + "/sink.bin";
    s.plain = s.dir + "/plain.bin";
    ::mkdir((s.dir + "/bin").c_str(), 0755);
    ::mkdir((s.dir + "/bin/Maps0").c_str(), 0755);
    SetExecutablePath(s.exe.c_str());
    s.data.resize(kFileBytes);
    u32 x = 777;
    for (u8& b : s.data) b = u8((x = x * 1103515245u + 12345u) >> 16);
    FILE* f = std::fopen(s.source.c_str(), "wb");
    if (!f || std::fwrite(s.data.data(), 1, s.data.size(), f) != s.data.size()) {
        if (f) std::fclose(f);
        return false;
    }
    std::fclose(f);
    if (!Shell("truncate -s 64M " + s.card + " && PATH=$PATH:/sbin:/usr/sbin mkfs.fat -F 16 " + s.card +
               " >/dev/null 2>&1 && cp --sparse=always " + s.card + " " + s.mcopyCard))
        s.mmc.skipped = "mkfs.fat failed or is missing (scripts/setup installs dosfstools)";
    s.haveMtools = Shell("command -v mcopy >/dev/null 2>&1");
    std::string slots = "mmc:" + s.card + ",image:0,folder";
    SetSlotSpecOverride(slots.c_str());
    return true;
}

// Also before _Exit, which skips the destructors.
void RemoveFolder() { Setup().scratch.Remove(); }

// The folder device refuses to erase (its files stay on the host), so files there pile
// up under new names; the cards get their room back.
void Erase(tCase& c) {
    if (c.fileId == kNoFile) return;
    tPackageFlash flash;
    flash.EraseFile(c.fileId);
    c.fileId = kNoFile;
}

// Writes the first `bytes` of the data as the case's file; "" or why it failed.
std::string WriteFile(tCase& c, size_t bytes) {
    const std::vector<u8>& data = Setup().data;
    Erase(c);
    tFileWrite out;
    char name[32];
    std::snprintf(name, sizeof name, "B%d.SLG", c.written++);
    tCreateAttributes attributes{u32(bytes), u16(GetFileTypeFromName(name)), 0};
    i32 created = out.Create(c.slot, tString(name), attributes);
    if (created != 0) return "the file was not created (result " + std::to_string(created) + ")";
    c.fileId = out.FileId();
    for (size_t at = 0; at < bytes; at += kPiece)
        out.Write(data.data() + at, i32(bytes - at < kPiece ? bytes - at : kPiece));
    if (out.Close() != 0) return "the written bytes did not all reach the device";
    return "";
}

// Reads the case's file into `into`; "" or why it failed.
std::string ReadFile(const tCase& c, std::vector<u8>& into) {
    tFileRead in;
    if (c.fileId == kNoFile || in.Open(c.fileId, false) != 1) return "the file did not open for reading";
    if (size_t(in.Length()) != into.size())
        return "the file holds " + std::to_string(in.Length()) + " bytes, not " + std::to_string(into.size());
    for (size_t at = 0; at < into.size(); at += kPiece) {
        i32 n = i32(into.size() - at < kPiece ? into.size() - at : kPiece);
        if (in.Read(into.data() + at, n) != n || !in.IsOpen()) return "a read failed";
    }
    return "";
}

std::string Verify(const std::vector<u8>& back) {
    return std::memcmp(back.data(), Setup().data.data(), back.size()) == 0 ? "" : "the bytes read back differ";
}

// A small file written and read back, so that a broken device is reported once and
// plainly instead of as a benchmark error.
void Probe(tCase& c) {
    if (!c.skipped.empty()) return;
    std::vector<u8> back(kProbeBytes);
    std::string why = WriteFile(c, kProbeBytes);
    if (why.empty()) why = ReadFile(c, back);
    if (why.empty()) why = Verify(back);
    Erase(c);
    if (!why.empty()) c.skipped = "slot " + std::to_string(c.slot) + ": " + why;
}

void PrepareDevices() {
    tSetup& s = Setup();
    tPackageFlash flash;
    i32 laidOut = flash.FormatDeviceBrenmoor(u16(s.image.slot), tString("BENCH"));
    if (laidOut != 0) s.image.skipped = "the unit layout was not written (result " + std::to_string(laidOut) + ")";
    for (tCase* c : {&s.mmc, &s.image, &s.folder}) {
        Probe(*c);
        if (c->skipped.empty()) continue;
        ffbench::ExtraRatioLines().push_back("skipped: " + std::string(c->name) + ": " + c->skipped);
    }
    if (!s.haveMtools) ffbench::ExtraRatioLines().push_back("skipped: devices_mmc vs mcopy: mcopy is missing");
}

// Ours: the whole file written through tFileWrite (the old one erased untimed).
void DeviceWrite(benchmark::State& state, tCase* c) {
    if (!c->skipped.empty()) return state.SkipWithError(c->skipped.c_str());
    for (auto _ : state) {
        state.PauseTiming();
        Erase(*c);
        state.ResumeTiming();
        std::string why = WriteFile(*c, c->bytes);
        if (!why.empty()) return state.SkipWithError(why.c_str());
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(c->bytes));
}

// Ours: the whole file read through tFileRead, checked untimed.
void DeviceRead(benchmark::State& state, tCase* c) {
    if (!c->skipped.empty()) return state.SkipWithError(c->skipped.c_str());
    if (c->fileId == kNoFile) {
        std::string why = WriteFile(*c, c->bytes);
        if (!why.empty()) return state.SkipWithError(why.c_str());
    }
    std::vector<u8> back(c->bytes);
    for (auto _ : state) {
        std::string why = ReadFile(*c, back);
        state.PauseTiming();
        if (why.empty()) why = Verify(back);
        std::memset(back.data(), 0, back.size());
        state.ResumeTiming();
        if (!why.empty()) return state.SkipWithError(why.c_str());
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(c->bytes));
}

// Baseline: the same bytes with write() into a new file of the same folder.
void PlainWrite(benchmark::State& state, size_t bytes, bool synced) {
    const tSetup& s = Setup();
    for (auto _ : state) {
        state.PauseTiming();
        ::unlink(s.plain.c_str());
        state.ResumeTiming();
        int fd = ::open(s.plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return state.SkipWithError("open failed");
        bool ok = true;
        for (size_t at = 0; at < bytes && ok; at += kPiece) {
            size_t n = bytes - at < kPiece ? bytes - at : kPiece;
            ok = ::write(fd, s.data.data() + at, n) == ssize_t(n);
        }
        if (synced) ok = ::fdatasync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
        if (!ok) return state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(bytes));
}

// Baseline: the same bytes read back with read(), checked untimed.
void PlainRead(benchmark::State& state, size_t bytes) {
    const tSetup& s = Setup();
    struct stat st {};
    if (::stat(s.plain.c_str(), &st) != 0 || size_t(st.st_size) != bytes) {
        int fd = ::open(s.plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        bool ok = fd >= 0 && ::write(fd, s.data.data(), bytes) == ssize_t(bytes);
        if (fd >= 0) ::close(fd);
        if (!ok) return state.SkipWithError("the baseline file was not written");
    }
    std::vector<u8> back(bytes);
    for (auto _ : state) {
        int fd = ::open(s.plain.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return state.SkipWithError("open failed");
        size_t total = 0;
        for (ssize_t n; total < bytes && (n = ::read(fd, back.data() + total, std::min(kPiece, bytes - total))) > 0;)
            total += size_t(n);
        ::close(fd);
        state.PauseTiming();
        std::string why = total == bytes ? Verify(back) : "short read";
        std::memset(back.data(), 0, back.size());
        state.ResumeTiming();
        if (!why.empty()) return state.SkipWithError(why.c_str());
    }
    state.SetBytesProcessed(i64(state.iterations()) * i64(bytes));
}

// Baseline for the card: mcopy of the same file in and out of a copy of the same image.
void Mcopy(benchmark::State& state, bool in) {
    const tSetup& s = Setup();
    if (!s.haveMtools) return state.SkipWithError("mcopy is missing");
    std::string command = "MTOOLS_SKIP_CHECK=1 mcopy -o -i " + s.mcopyCard +
                          (in ? " " + s.source + " ::" + kFileName : " ::" + std::string(kFileName) + " " + s.sink);
    if (!in && !Shell("MTOOLS_SKIP_CHECK=1 mcopy -o -i " + s.mcopyCard + " " + s.source + " ::" + kFileName))
        return state.SkipWithError("mcopy failed");
    for (auto _ : state)
        if (!Shell(command)) return state.SkipWithError("mcopy failed");
    state.SetBytesProcessed(i64(state.iterations()) * i64(kFileBytes));
}

void Register() {
    tSetup& s = Setup();
    auto ms = [](benchmark::internal::Benchmark* b, int iterations) {
        b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(iterations);
    };
    ms(benchmark::RegisterBenchmark("MmcWrite", DeviceWrite, &s.mmc), 1);
    ms(benchmark::RegisterBenchmark("MmcRead", DeviceRead, &s.mmc), 1);
    ms(benchmark::RegisterBenchmark("McopyWrite", Mcopy, true), 3);
    ms(benchmark::RegisterBenchmark("McopyRead", Mcopy, false), 3);
    ms(benchmark::RegisterBenchmark("ImageWrite", DeviceWrite, &s.image), 10);
    ms(benchmark::RegisterBenchmark("ImageRead", DeviceRead, &s.image), 10);
    ms(benchmark::RegisterBenchmark("PlainWrite6", PlainWrite, kUnitImageFileBytes, false), 10);
    ms(benchmark::RegisterBenchmark("PlainWriteSynced6", PlainWrite, kUnitImageFileBytes, true), 10);
    ms(benchmark::RegisterBenchmark("PlainRead6", PlainRead, kUnitImageFileBytes), 10);
    ms(benchmark::RegisterBenchmark("FolderWrite", DeviceWrite, &s.folder), 5);
    ms(benchmark::RegisterBenchmark("FolderRead", DeviceRead, &s.folder), 5);
    ms(benchmark::RegisterBenchmark("PlainWrite16", PlainWrite, kFileBytes, false), 10);
    ms(benchmark::RegisterBenchmark("PlainRead16", PlainRead, kFileBytes), 10);
}

// The program's own task: readies the devices, runs every benchmark, prints the ratios
// and ends the process.
void BenchTask() {
    PrepareDevices();
    Register();
    int status = ffbench::RunWithRatios(gArgc, gArgv,
                                        {{"devices_mmc_write", "MmcWrite", "PlainWrite16", "write()"},
                                         {"devices_mmc_read", "MmcRead", "PlainRead16", "read()"},
                                         {"devices_mmc_write_mcopy", "MmcWrite", "McopyWrite", "mcopy"},
                                         {"devices_mmc_read_mcopy", "MmcRead", "McopyRead", "mcopy"},
                                         {"devices_image_write", "ImageWrite", "PlainWrite6", "write()"},
                                         {"devices_image_write_synced", "ImageWrite", "PlainWriteSynced6",
                                          "write()+fdatasync()"},
                                         {"devices_image_read", "ImageRead", "PlainRead6", "read()"},
                                         {"devices_folder_write", "FolderWrite", "PlainWrite16", "write()"},
                                         {"devices_folder_read", "FolderRead", "PlainRead16", "read()"}});
    FlashFlushDevices();
    RemoveFolder();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

const tPackageRow kRows[] = {
    {0, &IdleTask, nullptr, 3000, "Idle"},
    {255, &ComponentServerTask, nullptr, 800, "ComponentServer"},
    {kFlashTaskPriority, &FlashTaskEntry, nullptr, kFlashTaskStack, "Flash"},
    {kFlashProgrammerTaskPriority, &FlashProgrammerTaskEntry, nullptr, kFlashProgrammerTaskStack, "FlashProgrammer"},
    {50, &BenchTask, nullptr, 1u << 20, "DeviceBench"},
};

} // namespace

int main(int argc, char** argv) {
    gArgc = argc;
    gArgv = argv;
    if (!PrepareFolder()) {
        std::fprintf(stderr, "bench: the scratch folder could not be prepared\n");
        RemoveFolder();
        return 1;
    }
    RegisterStorageDeviceKinds();
    RegisterFatDeviceKinds();
    BuildFlashServer(); // after the slot table is known: the server reads it
    if (!StartUnit(kRows, sizeof kRows / sizeof kRows[0], false)) {
        std::fprintf(stderr, "bench: the kernel did not start\n");
        RemoveFolder();
        return 1;
    }
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1)); // the bench task ends the process
}
