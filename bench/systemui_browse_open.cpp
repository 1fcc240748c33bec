// Opening the browse files window on a card of 1,000 and of 10,000 files against FreeType
// rendering every row's name and size.
//
// Ours: the window (1, 7) made, activated (its refresh reads the card through the Flash
// package's queries and fills the list) and drawn once whole onto a 4-bpp canvas; then
// released. The card is a double in memory with the Flash server's file table built.
// Baseline: FreeType renders each row's name and size text monochrome (DejaVu Sans at 20
// pixels, no glyph cache) into a byte buffer, 20 rows a page.
#include "bench_window_factory.h"
#include "control_canvas.h"
#include "freetype_text_baseline.h"
#include "ratio.h"

#include "systemui/browse_files/browse_files_window.h"
#include "storage/flash/device.h"
#include "storage/flash/device_factory.h"
#include "storage/flash/flash_server.h"
#include "storage/flash/slot_table.h"

#include <string>
#include <vector>

namespace {

constexpr u32 kBenchCardType = 93;
constexpr u16 kMaxFiles = 10000;
constexpr i32 kPageRows = 20;

std::string FileName(u32 i) { return "trip " + std::to_string(100000 + i).substr(1) + ".slg"; }
u32 FileSize(u32 i) { return 700 + i * 2654435761u % 50000000u; }

// A card in memory: `count` files named and sized by their handle.
class tBenchCard final : public tDevice {
public:
    tBenchCard(u16 instance, u16 number) : tDevice(instance, number) {
        deviceType = kDeviceTypeMmc;
        blockSize = 512;
        blockCount = 4u << 20;
        freeBytes = 600u << 20;
        ids.assign(kMaxFiles, 0xFFFFFFFF);
    }
    void Mount() override {
        present = 1;
        status = 1;
        fileHandleCount = count;
    }
    bool IsCached() override { return false; }
    bool IsValidFile(u16 h) override { return h < count; }
    i32 GetFileSize(u16 h) override { return i32(FileSize(h)); }
    u16 GetFileAttr(u16) override { return 0; }
    i32 GetFileType(u16) override { return 2; }
    const tString& GetFileName(u16 h, tString& out) override {
        out = tString(FileName(h).c_str());
        return out;
    }
    i32 GetFileDate(u16) override { return 0; }
    const tString& GetDeviceName(tString& out) override {
        out = tString("Bench card");
        return out;
    }
    i32 Format(const tString&) override { return 3; }
    i32 RenameDevice(const tString&) override { return 3; }
    i32 DeleteFile(u16) override { return 3; }
    i32 RenameFile(u16, const tString&) override { return 3; }
    i32 CreateFile(u32, const tString&, const tCreateAttributes&, u16*) override { return 2; }
    bool AllocateNextUnit(u16) override { return false; }
    u32 GetWriteUnit() override { return 512; }
    bool FileIdEquals(u16 h, u32 id) override { return h < count && ids[h] == id; }
    void SetFileId(u16 h, u32 id) override {
        if (h < count) ids[h] = id;
    }
    u32 GetFileId(u16 h) override { return h < count ? ids[h] : 0xFFFFFFFF; }
    const u8* ReadBlock(u16, u32) override { return nullptr; }
    bool WriteBlock(u16, u32, const u8*) override { return false; }
    bool IsPresent() override { return true; }
    u32 DetectMedia() override { return 1; }

    static inline u16 count = 0;
    std::vector<u32> ids;
};

tDevice* MakeBenchCard(u16 instance, u16 number) { return new tBenchCard(instance, number); }

// The Flash server rebuilt over one bench card of n files.
struct tBrowseBench : tBenchCanvas {
    tMutex lock;
    tBenchWindowFactory factory{&lock, canvasHandle};

    explicit tBrowseBench(u16 files) {
        tBenchCard::count = files;
        static const bool registered = RegisterDeviceKind(kBenchCardType, "benchcard", &MakeBenchCard);
        (void)registered;
        SetSlotSpecOverride("benchcard");
        FlashServerResetForTests();
        FlashServer().CheckDevices();
    }
    ~tBrowseBench() {
        // The server built again takes the default slots, so no bench card outlives it.
        SetSlotSpecOverride(nullptr);
        FlashServerResetForTests();
        stream.Reset();
        canvasHandle.Release();
    }
};

void BrowseOpen(benchmark::State& state) {
    const u16 files = u16(state.range(0));
    tBrowseBench bench(files);
    u32 rows = 0;
    for (auto _ : state) {
        auto* window = new tWndBrowseFiles(bench.factory.Making(kBrowseFilesWindow));
        window->HandleEvent(kEventActivate, 0, 0);
        window->Redraw();
        rows = window->FileRowCount();
        DeleteResourceObject(window);
    }
    if (rows != files) state.SkipWithError("the window did not list every file");
}

void FreeTypeText(benchmark::State& state) {
    const u32 files = u32(state.range(0));
    ffbench::tFreeTypeText ft(470, kPageRows, 22);
    if (!ft.Ok()) {
        state.SkipWithError("no FreeType or no DejaVu Sans");
        return;
    }
    std::vector<std::string> names, sizes;
    for (u32 i = 0; i < files; ++i) {
        names.push_back(FileName(i));
        sizes.push_back(std::to_string(FileSize(i) >> 20) + "MB");
    }
    for (auto _ : state) {
        for (u32 i = 0; i < files; ++i) {
            const i32 row = i32(i % kPageRows);
            if (row == 0) ft.StartPage();
            ft.Render(names[i], row, 4);
            ft.Render(sizes[i], row, 304);
            if (row == kPageRows - 1 || i + 1 == files) ft.EndPage();
        }
    }
}

BENCHMARK(BrowseOpen)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(FreeTypeText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

FF_BENCHMARK_MAIN({"browse_open_1000", "BrowseOpen/1000", "FreeTypeText/1000", "freetype_text"},
                  {"browse_open_10000", "BrowseOpen/10000", "FreeTypeText/10000", "freetype_text"})
