// Gauge files on memory cards end to end: a file written by hand in the units' own form
// (no declaration) is put on a card image by cardtool, read back through the Flash
// package's file stream, parsed from memory and drawn; and the writer's file on a card
// comes out of cardtool and mtools byte for byte as committed.
#include "tests/controls/control_fixture.h"

#include "controls/dial/dial.h"
#include "controls/gauge/gauge_presets.h"
#include "controls/gauge/gauge_xml_reader.h"
#include "controls/gauge/gauge_xml_writer.h"
#include "kernel/component_server.h"
#include "kernel/scheduler.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "kernel/virtual_clock.h"
#include "storage/fat_device/fat_device.h"
#include "storage/flash/file_read.h"
#include "storage/flash/flash_server.h"
#include "storage/flash/flash_tasks.h"
#include "storage/flash/interface_flash.h"
#include "storage/flash/slot_table.h"
#include "tests/support/fat_test_support.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace gauge_card_test {

namespace {

using fattest::Q;
using fattest::ReadFile;
using fattest::Shell;
using fattest::TempDir;

const std::string kGaugeFiles = std::string(FF_GOLDEN_DIR) + "/../../controls/gauge/gauge_files/";

// The child process (started by the test below) finds the card image here: registering
// the card kinds and the file-system lock cannot be undone within a test program.
constexpr const char* kCardChildEnv = "FF_GAUGE_CARD_IMAGE";

std::string CardTool(const std::string& image, const std::string& base, const std::string& command,
                     int* status) {
    std::string out;
    *status = Shell("timeout 120 " + Q(fattest::CardToolPath()) + " --base " + Q(base) +
                        " --slot " + Q("mmc:" + image) + " " + command,
                    &out);
    return out;
}

bool HaveCardTool() {
    return access(fattest::CardToolPath().c_str(), X_OK) == 0;
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return s;
}

struct tCardRead {
    std::string name;
    std::vector<u8> bytes;
    bool opened = false;
};

void ReadFromCard(void* argument) {
    auto* read = static_cast<tCardRead*>(argument);
    tInterfaceFlash flash;
    u16 count = 0;
    flash.GetFileCount(&count);
    for (u16 i = 0; i < count; ++i) {
        tFlashFileInfo file;
        if (flash.GetFileInfo(i, file) != 0) continue;
        char name[256];
        file.name.ToUtf8(name, sizeof name);
        if (Lower(name) != read->name) continue;
        tFileRead in;
        if (in.Open(file.fileId, true) != 1) return;
        read->opened = true;
        read->bytes.resize(size_t(in.Length()));
        if (in.Read(read->bytes.data(), in.Length()) != in.Length()) read->bytes.clear();
        return;
    }
}

void RunFlashTask(void*) {
    FlashTaskEntry();
}
void RunProgrammerTask(void*) {
    FlashProgrammerTaskEntry();
}

// Reads the file `name` (any case) of the card image in slot 0 through the Flash tasks
// and the file stream, on a kernel of its own that is reset afterwards.
tCardRead ReadThroughFlash(const std::string& image, const std::string& name) {
    tCardRead read;
    read.name = Lower(name);
    KernelResetForTests();
    UseVirtualClock();
    InstallComponentRegistry();
    ComponentServer().ResetForTests();
    RegisterFatDeviceKinds();
    const std::string spec = "mmc:" + image;
    SetSlotSpecOverride(spec.c_str());
    FlashServerResetForTests();
    tTask* flash = new tTask(145, &RunFlashTask, nullptr, 4096, "Flash");
    tTask* worker = new tTask(90, &RunProgrammerTask, nullptr, 4096, "FlashProgrammer");
    tTask* client = new tTask(100, &ReadFromCard, &read, 4096, "Client");
    MakeTaskReady(worker);
    MakeTaskReady(client);
    StartFirstTask(flash);
    StartTimerThread();
    EXPECT_TRUE(RunUntilIdle());
    KernelResetForTests();
    SetSlotSpecOverride(nullptr);
    FlashServerResetForTests();
    return read;
}

class GaugeCardChild : public ControlTest {
protected:
    void SetUp() override {
        image_ = std::getenv(kCardChildEnv) ? std::getenv(kCardChildEnv) : "";
        if (image_.empty()) GTEST_SKIP() << "runs only as GaugeCard's child";
        // The card is read before the graphics are set up, on a kernel that is then reset.
        read_ = ReadThroughFlash(image_, "depth.xml");
        ControlTest::SetUp();
    }
    void TearDown() override {
        if (image_.empty()) return;
        delete dial;
        ControlTest::TearDown();
    }

    std::string image_;
    tCardRead read_;
    tDial* dial = nullptr;
};

TEST_F(GaugeCardChild, HandwrittenFileFromTheCardDrawsItsGolden) {
    ASSERT_TRUE(read_.opened);
    const std::vector<u8> committed = ReadFile(kGaugeFiles + "depth.xml");
    ASSERT_EQ(read_.bytes, committed);
    ASSERT_EQ(std::memcmp(read_.bytes.data(), "<dialinfo>", 10), 0);

    tGaugeDescription d;
    ASSERT_TRUE(ReadGaugeXml(reinterpret_cast<const char*>(read_.bytes.data()),
                             i32(read_.bytes.size()), d));
    EXPECT_EQ(d.dialWidth, 160);
    EXPECT_EQ(d.needleLength, 60);
    EXPECT_EQ(d.angleStart, 270);
    EXPECT_EQ(d.angleEnd, 90);
    EXPECT_EQ(d.valueMaximum, 50);
    EXPECT_EQ(d.needleType, 1);
    EXPECT_EQ(d.colorScheme, 1);
    EXPECT_EQ(d.showUnits, 1);
    EXPECT_EQ(d.lower.shown[0], 1);
    EXPECT_EQ(d.lower.maximum[0], 5);

    constexpr u16 kSide = 120;
    dial = new tDial(tSize16{kSide, kSide}, *stream);
    dial->SetDescription(d);
    ASSERT_TRUE(dial->HasImage());
    dial->SetValue(25);
    const tPoint16 at = GoldenCanvas(kSide, kSide);
    dial->Draw(at, 1);
    dial->DrawTextBlock();
    EXPECT_TRUE(MatchesGolden(*canvas, "dial_depth_from_card"));

    // Worked out by hand: the scale runs clockwise from 270° (left) over the top to 90°
    // (right), so the middle value 25 puts the needle straight up and the minimum's major
    // tick points left, along the centre row.
    const i32 cx = at.x - dial->needleOffset.x + dial->centreX;
    const i32 cy = at.y - dial->needleOffset.y + dial->centreY;
    const tDialColors colors = DialColors(dial->description);
    EXPECT_EQ(Pixel(cx, cy), Grey(2)); // the hub
    const i32 length = dial->sizes.needleLength;
    i32 needle = 0;
    for (i32 y = cy - length; y < cy - dial->sizes.hub; ++y)
        needle += Pixel(cx, y) == Grey(colors.needleFill);
    EXPECT_GE(needle, length - dial->sizes.hub - 1);
    EXPECT_EQ(Pixel(cx, cy - length - 2), Pixel(cx - 8, cy - length - 2)); // nothing beyond the tip
    EXPECT_EQ(Pixel(cx - dial->sizes.inner + 1, cy),
              Grey(colors.ticks)); // the minimum's major tick
    EXPECT_EQ(Pixel(cx - (dial->sizes.inner + dial->sizes.outer) / 2 - 2, cy), Grey(colors.face));
    EXPECT_NE(Grey(colors.ticks), Grey(colors.face));
}

} // namespace

TEST(GaugeCard, HandwrittenFilePutByCardToolReadsThroughTheFlashPackageAndDraws) {
    ASSERT_TRUE(HaveCardTool()) << "cardtool not built at " << fattest::CardToolPath();
    TempDir dir;
    const std::string image = dir / "card.img";
    ASSERT_TRUE(fattest::MakeSparse(image, 16 * 2048));
    int status = 0;
    std::string out = CardTool(image, dir / "unit", "format 0 CARD", &status);
    ASSERT_EQ(status, 0) << out;
    out = CardTool(image, dir / "unit", "put 0 " + Q(kGaugeFiles + "depth.xml") + " depth.xml",
                   &status);
    ASSERT_EQ(status, 0) << out;
    status = Shell(std::string(kCardChildEnv) + "=" + Q(image) + " " + Q(fftest::ThisProgramPath()) +
                       " --gtest_filter=GaugeCardChild.HandwrittenFileFromTheCardDrawsItsGolden",
                   &out);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}

TEST(GaugeCard, WriterFileComesOutOfCardToolAndMtoolsAsCommitted) {
    const std::vector<u8> committed = ReadFile(kGaugeFiles + "engine.xml");
    ASSERT_FALSE(committed.empty());
    TempDir dir;
    const std::string image = dir / "card.img";
    {
        fattest::FormattedCard card(8320);
        ASSERT_TRUE(card.mounted);
        // The record engine.xml was written from: preset 6 with texts of its own.
        tGaugeDescription d(1, *GaugePreset(6));
        d.dialText = tString("RPM <x> & co");
        d.unitsText = tString("\xCE\xBB/min");
        d.imageName = tString("engine.bmp");
        d.showBezel = 0;
        ASSERT_TRUE(WriteGaugeFile("A:\\engine.xml", d));
        FatDetachDrive(0);
        fattest::WriteFile(image, card.device.Memory());
    }
    ASSERT_TRUE(HaveCardTool()) << "cardtool not built at " << fattest::CardToolPath();
    {
        int status = 0;
        const std::string got = dir / "engine.out";
        const std::string out = CardTool(image, dir / "unit", "get engine.xml " + Q(got), &status);
        ASSERT_EQ(status, 0) << out;
        EXPECT_EQ(ReadFile(got), committed);
    }
    std::string out;
    ASSERT_EQ(Shell("mtype -i " + Q(image) + "@@16384 ::engine.xml", &out), 0) << out;
    EXPECT_EQ(std::vector<u8>(out.begin(), out.end()), committed);
}

} // namespace gauge_card_test
