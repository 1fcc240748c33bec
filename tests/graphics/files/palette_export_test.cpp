// ExportPaletteJascPal onto a FAT card of the Flash package (an MMC card over a host
// image file), read back with mtools.
#include "graphics/interface/interface_graphics.h"
#include "tests/graphics/graphics_fixture.h"
#include "storage/devices/device_kinds.h"
#include "storage/fat/fat.h"
#include "storage/fat_device/fat_device.h"
#include "storage/flash/flash_server.h"
#include "storage/flash/slot_table.h"
#include "tests/support/fat_test_support.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace palette_export_test {

namespace {

using fattest::Q;
using fattest::Shell;

class PaletteExport : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        RegisterStorageDeviceKinds();
        RegisterFatDeviceKinds();
        image_ = folder_ / "card.img";
        std::string out;
        // 1 MiB, one sector a cluster: a card that is easily filled to its last cluster.
        ASSERT_TRUE(fattest::MakeSparse(image_, 2048));
        ASSERT_EQ(Shell("mkfs.fat -s 1 " + Q(image_), &out), 0) << out;
    }
    void TearDown() override {
        SetSlotSpecOverride(nullptr);
        FlashServerResetForTests();
        GraphicsTest::TearDown();
    }

    // The Flash package's slots as FISHFINDER_SLOTS words, the devices checked (and mounted).
    void Slots(const std::string& spec) {
        SetSlotSpecOverride(spec.c_str());
        FlashServerResetForTests();
        FlashServer().CheckDevices();
    }
    // Drops the devices, so that the card is written back and let go.
    void Eject() {
        SetSlotSpecOverride(nullptr);
        FlashServerResetForTests();
    }
    // The palette file on the card as mtools reads it; false when it is not there.
    bool ReadBack(std::string* text) {
        return Shell("mtype -i " + Q(image_) + " ::/Palette.PspPalette", text) == 0;
    }
    std::vector<std::string> CrlfLines(const std::string& text) {
        std::vector<std::string> lines;
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find("\r\n", at);
            if (end == std::string::npos) {
                lines.push_back("unterminated: " + text.substr(at));
                break;
            }
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }

    tTempFolder folder_{"palette_export_"};
    std::string image_;
};

TEST_F(PaletteExport, TheStartPaletteGoesToTheCardAsJascPalText) {
    Slots("mmc:" + image_);
    ASSERT_EQ(tInterfaceGraphics().ExportPaletteJascPal(), 0u);
    Eject();

    std::string text;
    ASSERT_TRUE(ReadBack(&text)) << text;
    const std::vector<std::string> lines = CrlfLines(text);
    ASSERT_EQ(lines.size(), 259u);
    EXPECT_EQ(lines[0], "JASC-PAL");
    EXPECT_EQ(lines[1], "0100");
    EXPECT_EQ(lines[2], "256");
    for (int i = 0; i <= 6; ++i) EXPECT_EQ(lines[3 + i], "0 0 0") << "entry " << i;
    EXPECT_EQ(lines[3 + 7], "176 176 176");
    EXPECT_EQ(lines[3 + 8], "64 64 64");
    EXPECT_EQ(lines[3 + 15], "240 240 240");
    EXPECT_EQ(lines[3 + 17], "16 16 16"); // the grey ramp from entry 16
    for (int i = 252; i <= 255; ++i) EXPECT_EQ(lines[3 + i], "0 0 0") << "entry " << i;
}

TEST_F(PaletteExport, EntriesFollowThePaletteButTheLastFourStayBlack) {
    for (u32 i = 0; i < 256; ++i) GraphicsServer().SetPaletteEntry(i, 0xF0, 0, 0);
    Slots("mmc:" + image_);
    ASSERT_EQ(tInterfaceGraphics().ExportPaletteJascPal(), 0u);
    Eject();
    std::string text;
    ASSERT_TRUE(ReadBack(&text)) << text;
    const std::vector<std::string> lines = CrlfLines(text);
    ASSERT_EQ(lines.size(), 259u);
    EXPECT_EQ(lines[3 + 0], "240 240 240");
    EXPECT_EQ(lines[3 + 251], "240 240 240");
    EXPECT_EQ(lines[3 + 252], "0 0 0");
}

TEST_F(PaletteExport, NoQualifyingDeviceWritesNothing) {
    // Slot 0 holds the demo device (type 0), slot 1 a card that is not there. The card
    // image is bound as FAT drive A: all the same, so a file written regardless would land
    // on it.
    Slots("demo,mmc:" + folder_ / "missing.img");
    std::unique_ptr<tFatBlockDevice> card(MakeCardSectorDeviceFromWord(0, ("mmc:" + image_).c_str()));
    ASSERT_TRUE(card);
    FatBindDevice(0, card.get());
    ASSERT_TRUE(FatMountDrive(0));
    EXPECT_EQ(tInterfaceGraphics().ExportPaletteJascPal(), 1u);
    FatDetachDrive(0);
    FatBindDevice(0, nullptr);
    Eject();
    std::string text;
    EXPECT_FALSE(ReadBack(&text)) << text;
}

TEST_F(PaletteExport, AFullCardLeavesNoFileAndATraceLine) {
    Slots("mmc:" + image_);
    // Fill the card up to one free cluster: the header fits, the palette lines do not.
    const u64 free = FatGetFreeBytes(0);
    const u32 cluster = FatGetBytesPerCluster(0);
    ASSERT_EQ(cluster, 512u);
    ASSERT_GT(free, 4096u);
    ASSERT_TRUE(fattest::PutFile("A:\\FILL.BIN", std::vector<u8>(size_t(free - cluster), 0x5A), 65536));
    ASSERT_EQ(FatGetFreeBytes(0), cluster);

    ClearTraceLines();
    EXPECT_EQ(tInterfaceGraphics().ExportPaletteJascPal(), 1u);
    const std::vector<std::string> lines = TraceLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Palette.PspPalette") != std::string::npos;
    })) << "no trace line names the file";
    EXPECT_EQ(FatGetFreeBytes(0), cluster); // the cluster the file took is free again
    Eject();

    std::string text;
    EXPECT_FALSE(ReadBack(&text)) << text;
    std::string out;
    EXPECT_EQ(Shell("fsck.fat -n " + Q(image_), &out), 0) << out;
}

} // namespace

} // namespace palette_export_test
