// The browse files window: the zoom-key sequence and the caption on their own, then on a
// booted unit with two card doubles (the first ready card listed with its sizes and
// caption, the picture, the list following media changes, new and erased files, the
// sequence refreshing it) and with no card or a host folder card.
#include "systemui/browse_files/browse_files_window.h"

#include "controls/list_view/list_view.h"
#include "systemui/file_info/file_window.h"
#include "storage/flash/device_factory.h"
#include "storage/flash/interface_flash.h"
#include "storage/flash/slot_table.h"
#include "tests/support/string_text.h"
#include "tests/support/unit_harness.h"
#include "tests/support/flash_test_support.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace browse_files_window_test {

TEST(BrowseSequence, OnlyTheSixKeysInOrderCompleteItAndAWrongKeyStartsOver) {
    u32 position = 0;
    for (u32 i = 0; i < kBrowseSequenceLength; ++i) position = NextBrowseSequencePosition(position, kBrowseSequence[i]);
    EXPECT_EQ(position, kBrowseSequenceLength);
    for (u32 at = 0; at < kBrowseSequenceLength; ++at) {
        SCOPED_TRACE(at);
        const u8 wrong = kBrowseSequence[at] == kZoomInKeyCode ? kZoomOutKeyCode : kZoomInKeyCode;
        // Wrong at `at`: back to 0, even when the wrong key is the sequence's first.
        EXPECT_EQ(NextBrowseSequencePosition(at, wrong), 0u);
        EXPECT_EQ(NextBrowseSequencePosition(at, kBrowseSequence[at]), at + 1);
    }
    EXPECT_EQ(NextBrowseSequencePosition(2, 7), 0u); // not a zoom key's code
}

TEST(BrowseCaption, FreeAndSizeOrNothingWithoutATotal) {
    EXPECT_EQ(Utf8Of(BrowseCaption(0, 30u << 20, (30u << 20) - (3u << 19))), "Free: 1.5MB Size: 30MB");
    EXPECT_EQ(Utf8Of(BrowseCaption(0, u64(4) << 30, 0)), "Free: 4096MB Size: 4096MB");
    EXPECT_EQ(Utf8Of(BrowseCaption(0, 0, 0)), "");
}

constexpr u32 kCardDoubleType = 92;
constexpr u32 kThreeGiB = 3u << 30;

// A memory card double: the fake device standing as an MMC card, with sizes of its own
// (beyond 2 GiB) per file.
class tCardDouble final : public flashtest::tFakeDevice {
public:
    tCardDouble(u16 instance, u16 number) : tFakeDevice(instance, number) {
        deviceType = kDeviceTypeMmc;
        blockCount = 61440;      // 30 MB
        freeBytes = 3u << 19;    // 1.5 MB
    }
    i32 GetFileSize(u16 h) override { return h < 8 && sizes[h] ? i32(sizes[h]) : tFakeDevice::GetFileSize(h); }

    // The card's files, replaced (a test switches the media after).
    void Hold(const std::vector<std::pair<const char*, u32>>& planned) {
        for (tFile& f : files) f = tFile{};
        for (u32& s : sizes) s = 0;
        for (size_t h = 0; h < planned.size(); ++h) {
            const u32 bytes = planned[h].second;
            AddFile(planned[h].first, std::vector<u8>(bytes > 4096 ? 16 : bytes, u8(h)));
            if (bytes > 4096) sizes[h] = bytes;
        }
    }

    u32 sizes[8] = {};
};

std::vector<tCardDouble*> gCards;

tDevice* MakeCardDouble(u16 instance, u16 number) {
    auto* d = new tCardDouble(instance, number);
    if (gCards.empty()) {
        d->Hold({{"a.b.slg", 600}, {"notes.txt", 1536}, {"big.slg", kThreeGiB}, {"README", 1024}, {"x.guf", 1025}});
    } else {
        d->Hold({{"other.slg", 512}});
    }
    gCards.push_back(d);
    return d;
}

// What a window of the unit shows; read while the unit is idle.
class tBrowseReader {
public:
    static tWindow* Focused() { return GroupManager().Core() ? GroupManager().Core()->FocusedWindow() : nullptr; }
    // The file window it opens carries its identity too.
    static tWndBrowseFiles* Browse() { return dynamic_cast<tWndBrowseFiles*>(Focused()); }
    static std::string Cell(i32 column, i32 row) {
        const tListViewColumn* c = Browse()->List()->Column(column);
        const tTextCell* cell = c ? c->textCells.At(row) : nullptr;
        return cell ? Utf8Of(cell->text) : "(none)";
    }
    // Every row as "name|size".
    static std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        const tListView* list = Browse()->List();
        for (i32 r = 0; r < list->GetRowCount(); ++r) {
            rows.push_back(list->GetColumnCount() > 1 ? Cell(0, r) + "|" + Cell(1, r) : Cell(0, r));
        }
        return rows;
    }
    static std::string Caption() { return Utf8Of(Browse()->List()->text); }
};

class BrowseFilesWindow : public ::testing::Test, public tBrowseReader {
protected:
    static void SetUpTestSuite() {
        SetSlotSpecOverride("demo,browsecard,browsecard");
        unit = new tUnitHarness;
        tHarnessOptions options;
        options.model = "FF140";
        options.seeded = true;
        options.seed = 5;
        unit->SetBeforeStart([] {
            gCards.clear();
            RegisterDeviceKind(kCardDoubleType, "browsecard", &MakeCardDouble);
            FlashServerResetForTests(); // its devices made again, the doubles among them
        });
        ASSERT_TRUE(unit->Boot(options));
        ASSERT_EQ(gCards.size(), 2u);
    }
    static void TearDownTestSuite() {
        SetSlotSpecOverride(nullptr);
        delete unit;
        unit = nullptr;
        gCards.clear();
    }
    void SetUp() override {
        ASSERT_NE(unit, nullptr);
        ASSERT_EQ(unit->OpenWindow(kBrowseFilesWindow.group, kBrowseFilesWindow.type), kHarnessWindowOpened);
        ASSERT_TRUE(unit->RunFor(200));
        ASSERT_NE(Browse(), nullptr);
    }
    void TearDown() override {
        for (int i = 0; i < 4 && Focused() && Focused()->Identity().group != 0; ++i) Tap("EXIT");
    }
    static bool Tap(const char* key) { return unit->Click(key, 0) && unit->RunFor(20); }
    // The Flash file-table index's name, as GetFileInfo gives it.
    static std::string NameAt(u16 index) {
        std::string name;
        EXPECT_TRUE(unit->RunOnTask([&] {
            tFlashFileInfo info;
            if (tInterfaceFlash().GetFileInfo(index, info) == 0) name = Utf8Of(info.name);
        }));
        return name;
    }
    static u32 FileIdOf(const std::string& name) {
        u32 id = 0xFFFFFFFF;
        EXPECT_TRUE(unit->RunOnTask([&] {
            tGrowableArray<tFlashFileRow> files;
            tInterfaceFlash().GetDeviceFiles(1, files);
            for (u32 i = 0; i < files.Count(); ++i)
                if (Utf8Of(files.At(i)->info.name) == name) id = files.At(i)->info.fileId;
        }));
        return id;
    }

    // The list as drawn: the caption band (rows 35..58), the two-pixel frame below it
    // (x 5..474, y 59..474), the first row selected (black, rows 61..79), white beneath,
    // the window's background round it.
    static void ExpectListPicture() {
        const u8 background = unit->LcdPixel(2, 300);
        const u8 caption = unit->LcdPixel(472, 36);
        const u8 black = 0;
        const u8 white = unit->LcdPixel(470, 300);
        EXPECT_NE(caption, background);
        EXPECT_NE(white, black);
        for (int y = 35; y <= 58; ++y) {
            EXPECT_EQ(unit->LcdPixel(4, y), background) << y;
            EXPECT_EQ(unit->LcdPixel(5, y), caption) << y;
            EXPECT_EQ(unit->LcdPixel(474, y), caption) << y;
            EXPECT_EQ(unit->LcdPixel(475, y), background) << y;
        }
        for (int y = 59; y <= 474; ++y) {
            for (int x : {5, 6, 473, 474}) EXPECT_EQ(unit->LcdPixel(x, y), black) << x << "," << y;
            EXPECT_EQ(unit->LcdPixel(4, y), background) << y;
            EXPECT_EQ(unit->LcdPixel(475, y), background) << y;
            EXPECT_EQ(unit->LcdPixel(470, y), y <= 79 || y >= 473 ? black : white) << y;
        }
        for (int x = 5; x <= 474; ++x) {
            for (int y : {59, 60, 473, 474}) EXPECT_EQ(unit->LcdPixel(x, y), black) << x << "," << y;
            EXPECT_EQ(unit->LcdPixel(x, 475), background) << x;
        }
    }

    static tUnitHarness* unit;
};

tUnitHarness* BrowseFilesWindow::unit = nullptr;

TEST_F(BrowseFilesWindow, ListsTheLowerReadyCardWithUnsignedSizesAndItsCaption) {
    tWndBrowseFiles& w = *Browse();
    EXPECT_EQ(Utf8Of(w.title), "Browse files");
    EXPECT_EQ(w.x, 0);
    EXPECT_EQ(w.y, 0);
    EXPECT_EQ(w.w, 480);
    EXPECT_EQ(w.h, 480);
    tRect16 r;
    w.List()->GetRect(r);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.top, 35);
    EXPECT_EQ(r.right, 474);
    EXPECT_EQ(r.bottom, 474);
    // Slot 0 is the demo device; slots 1 and 2 are ready cards: the lower one is listed.
    EXPECT_EQ(w.ShownCard(), 1);
    // In name order (case-blind), not the card's.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a.b.slg|600 bytes", "big.slg|3072MB", "notes.txt|1.5KB",
                                                 "README|1024 bytes", "x.guf|1KB"}));
    EXPECT_EQ(Caption(), "Free: 1.5MB Size: 30MB");
    ASSERT_EQ(w.FileRowCount(), 5u);
    for (u32 row = 0; row < w.FileRowCount(); ++row) {
        EXPECT_EQ(NameAt(w.FileIndexOfRow(row)), Utf8Of(w.FullNameOfRow(row))) << row;
    }
    EXPECT_EQ(w.FileIndexOfRow(5), 0xFFFF);
    EXPECT_TRUE(w.EditMode());
    EXPECT_TRUE(unit->LcdMatchesGolden("browse_list"));
    ExpectListPicture();

    // A card without a total shows no caption; its files are still listed.
    gCards[0]->blockCount = 0;
    ASSERT_TRUE(unit->RunOnTask([] { Browse()->Refresh(); }));
    gCards[0]->blockCount = 61440;
    EXPECT_EQ(Caption(), "");
    EXPECT_EQ(w.FileRowCount(), 5u);

    // The card's own file count is no bound on the rows: they grow with the entries.
    gCards[0]->fileHandleCount = 2;
    ASSERT_TRUE(unit->RunOnTask([] { Browse()->Refresh(); }));
    gCards[0]->fileHandleCount = 8;
    EXPECT_EQ(w.FileRowCount(), 5u);
    EXPECT_EQ(Rows().size(), 5u);

    // Enter on a row opens the file window on the row's file; leaving it comes back here.
    ASSERT_TRUE(Tap("DOWN"));
    ASSERT_TRUE(Tap("ENTER") && unit->RunFor(100));
    ASSERT_NE(Focused(), nullptr);
    ASSERT_EQ(Utf8Of(Focused()->title), "File Information");
    EXPECT_EQ(Utf8Of(static_cast<tWndFile*>(Focused())->File().name), "big.slg");
    for (int i = 0; i < 3 && Browse() == nullptr; ++i) ASSERT_TRUE(Tap("EXIT") && unit->RunFor(100));
    ASSERT_EQ(Browse(), &w);
    EXPECT_EQ(w.List()->GetSelectedRow(), 1);

    // Exit ends the list's edit and closes the window.
    ASSERT_TRUE(Tap("EXIT"));
    EXPECT_EQ(Browse(), nullptr);
}

TEST_F(BrowseFilesWindow, SystemsFirstRowOpensIt) {
    ASSERT_TRUE(Tap("EXIT"));
    ASSERT_EQ(Browse(), nullptr);
    // The menu, its last row (Settings), System, Browse files.
    for (const char* key : {"MENU", "UP", "ENTER", "ENTER", "ENTER"}) ASSERT_TRUE(Tap(key) && unit->RunFor(100)) << key;
    ASSERT_NE(Browse(), nullptr);
    EXPECT_EQ(Browse()->FileRowCount(), 5u);
}

TEST_F(BrowseFilesWindow, TheListFollowsErasedAndNewFilesAndAnotherCard) {
    tWndBrowseFiles* w = Browse();
    ASSERT_EQ(w->FileRowCount(), 5u);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Tap("DOWN"));
    ASSERT_EQ(w->List()->GetSelectedRow(), 4);
    const std::string last = Utf8Of(w->FullNameOfRow(4));

    // The selected last row's file erased: the selection moves to the new last row.
    const u32 id = FileIdOf(last);
    ASSERT_NE(id, 0xFFFFFFFF);
    i32 erased = -1;
    ASSERT_TRUE(unit->RunOnTask([&] { erased = tPackageFlash().EraseFile(id); }));
    ASSERT_EQ(erased, 0);
    ASSERT_TRUE(unit->RunFor(200));
    ASSERT_EQ(Browse(), w);
    ASSERT_EQ(w->FileRowCount(), 4u);
    EXPECT_EQ(w->List()->GetSelectedRow(), 3);
    for (u32 row = 0; row < 4; ++row) EXPECT_NE(Utf8Of(w->FullNameOfRow(row)), last);

    // A file written to the card joins the list.
    i32 written = -1;
    ASSERT_TRUE(unit->RunOnTask([&] {
        tPackageFlash flash;
        u32 file = 0;
        if (flash.OpenFileForWrite(1, 0, tString("new.txt"), 3, 4, 0, &file) != 0) return;
        const u8 bytes[3] = {1, 2, 3};
        flash.WriteFileData(file, bytes, 3);
        written = flash.CloseFile(file);
    }));
    ASSERT_EQ(written, 0);
    ASSERT_TRUE(unit->RunFor(200));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a.b.slg|600 bytes", "big.slg|3072MB", "new.txt|3 bytes",
                                                 "notes.txt|1.5KB", "README|1024 bytes"}));
    EXPECT_EQ(w->FileRowCount(), 5u);

    // A file in the middle erased: the Flash file table moves its last entry into the gap,
    // the list stays in name order.
    const u32 middle = FileIdOf("big.slg");
    ASSERT_NE(middle, 0xFFFFFFFF);
    ASSERT_TRUE(unit->RunOnTask([&] { erased = tPackageFlash().EraseFile(middle); }));
    ASSERT_EQ(erased, 0);
    ASSERT_TRUE(unit->RunFor(200));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a.b.slg|600 bytes", "new.txt|3 bytes", "notes.txt|1.5KB",
                                                 "README|1024 bytes"}));
    for (u32 row = 0; row < w->FileRowCount(); ++row) {
        EXPECT_EQ(NameAt(w->FileIndexOfRow(row)), Utf8Of(w->FullNameOfRow(row))) << row;
    }

    // Another card in the slot (the double's media switched): its files replace them.
    gCards[0]->Hold({{"trip.slg", 2048}, {"ice.slg", 1048577}});
    gCards[0]->media = 2;
    ASSERT_TRUE(unit->RunFor(1500));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"ice.slg|1MB", "trip.slg|2KB"}));
    EXPECT_EQ(w->List()->GetSelectedRow(), 1);

    // A card without files: the one row says so, and Enter opens nothing.
    gCards[0]->Hold({});
    gCards[0]->media = 3;
    ASSERT_TRUE(unit->RunFor(1500));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"(No files on this card)"}));
    EXPECT_EQ(w->FileRowCount(), 0u);
    ASSERT_TRUE(Tap("ENTER"));
    EXPECT_EQ(Focused(), w);

    gCards[0]->Hold({{"a.b.slg", 600}, {"notes.txt", 1536}, {"big.slg", kThreeGiB}, {"README", 1024}, {"x.guf", 1025}});
    gCards[0]->media = 4;
    ASSERT_TRUE(unit->RunFor(1500));
    EXPECT_EQ(w->FileRowCount(), 5u);
}

TEST_F(BrowseFilesWindow, TheZoomKeySequenceRefreshesAtOnceAndAWrongKeyStartsItOver) {
    tWndBrowseFiles* w = Browse();
    const u16 handle = 0;
    const std::string before = Utf8Of(w->FullNameOfRow(0));
    // Renamed behind the Flash package's back: nothing tells the window.
    const std::string old = gCards[0]->files[handle].name;
    gCards[0]->files[handle].name = "aa.slg"; // still the first by name
    auto press = [&](u8 code) { return Tap(code == kZoomInKeyCode ? "ZIN" : "ZOUT"); };

    for (u32 i = 0; i < 2; ++i) ASSERT_TRUE(press(kBrowseSequence[i]));
    EXPECT_EQ(w->SequencePosition(), 2u);
    ASSERT_TRUE(press(kBrowseSequence[2] == kZoomInKeyCode ? kZoomOutKeyCode : kZoomInKeyCode));
    EXPECT_EQ(w->SequencePosition(), 0u);
    for (u32 i = 0; i < kBrowseSequenceLength - 1; ++i) ASSERT_TRUE(press(kBrowseSequence[i]));
    ASSERT_TRUE(Tap("DOWN")); // other keys leave the position
    EXPECT_EQ(w->SequencePosition(), kBrowseSequenceLength - 1);
    EXPECT_EQ(Utf8Of(w->FullNameOfRow(0)), before);

    ASSERT_TRUE(press(kBrowseSequence[kBrowseSequenceLength - 1]));
    EXPECT_EQ(w->SequencePosition(), 0u);
    EXPECT_EQ(Utf8Of(w->FullNameOfRow(0)), "aa.slg");
    gCards[0]->files[handle].name = old;
}

// Boots of their own: no card at all, then a host folder card.
class BrowseFilesWindowOtherCards : public ::testing::Test, public tBrowseReader {
protected:
    void TearDown() override {
        SetSlotSpecOverride(nullptr);
        unit.ShutDown();
    }
    bool Open() {
        return unit.OpenWindow(kBrowseFilesWindow.group, kBrowseFilesWindow.type) == kHarnessWindowOpened &&
               unit.RunFor(200) && Browse() != nullptr;
    }
    tUnitHarness unit;
};

TEST_F(BrowseFilesWindowOtherCards, NoCardThenAFolderCardNamedUnderItsRootWithoutCaption) {
    SetSlotSpecOverride("demo");
    tHarnessOptions options;
    options.model = "FF140";
    ASSERT_TRUE(unit.Boot(options));
    ASSERT_TRUE(Open());
    EXPECT_EQ(Browse()->ShownCard(), kNoCardShown);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"(No cards ready)"}));
    EXPECT_EQ(Caption(), "");
    ASSERT_TRUE(unit.Click("ENTER", 0) && unit.RunFor(50));
    EXPECT_NE(Browse(), nullptr);

    // A host folder beside the executable as the card in slot 1, with a file in its chart
    // subfolder.
    const std::filesystem::path maps = std::filesystem::path(unit.Folder()) / "Maps2";
    std::filesystem::create_directories(maps / "ChartLib" / "Charts");
    std::ofstream(maps / "a.slg") << "sonar";
    std::ofstream(maps / "ChartLib" / "Charts" / "lake.crt") << "chart";
    SetSlotSpecOverride("demo,folder:2");
    ASSERT_TRUE(unit.Restart());
    ASSERT_TRUE(Open());
    EXPECT_EQ(Browse()->ShownCard(), 1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a.slg|5 bytes", "ChartLib/Charts/lake.crt|5 bytes"}));
    EXPECT_EQ(Caption(), "");
    EXPECT_EQ(Utf8Of(Browse()->FullNameOfRow(1)), "ChartLib/Charts/lake.crt");
}

} // namespace browse_files_window_test
