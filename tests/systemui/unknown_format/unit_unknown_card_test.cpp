// A card the unit cannot read brings up the unrecognised-card box once per insertion; a
// card image the unit makes afresh is an empty card of its own, never an unknown one.
#include "systemui/unknown_format/unknown_format_window.h"

#include "storage/flash/device.h"
#include "storage/flash/interface_flash.h"
#include "storage/flash/slot_table.h"
#include "systemui/card_windows/format_flash_window.h"
#include "tests/support/card_image.h"
#include "tests/support/random_card.h"
#include "tests/support/service_window_fixture.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <string>

namespace {

class UnknownCard : public ServiceWindowTest {
protected:
    void TearDown() override {
        // Before the shut-down, whose fresh globals would otherwise make the cards again.
        SetSlotSpecOverride(nullptr);
        ServiceWindowTest::TearDown();
    }

    tFlashDeviceInfo Device(u16 slot) {
        tFlashDeviceInfo info;
        EXPECT_TRUE(unit.RunOnTask([&] { tInterfaceFlash().GetDeviceRecord(slot, info); }));
        return info;
    }

    // The boxes open now, counted down the stack of overlaid windows.
    static u32 BoxesOpen() {
        const tGroupManagerCore* core = GroupManager().Core();
        u32 n = 0;
        for (u16 i = 0; core && i < core->OverlaidCount(); ++i)
            n += core->OverlaidAt(i)->Identity() == kUnknownFormatWindow ? 1 : 0;
        return n;
    }

    tTempFolder cards{"ff-unknown-card-"};
};

TEST_F(UnknownCard, ARandomCardShowsOneBoxPerInsertionAndAFreshImageNone) {
    const std::string card = cards / "random.img";
    ASSERT_TRUE(WriteRandomCard(card));
    // Slot 0 the unreadable card, slot 1 a card image made at this start.
    SetSlotSpecOverride(("mmc:" + card + ",image:0").c_str());
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(unit.RunFor(300));

    const tFlashDeviceInfo unreadable = Device(0);
    EXPECT_EQ(unreadable.deviceType, kDeviceTypeMmc);
    EXPECT_EQ(unreadable.present, 1);
    EXPECT_EQ(unreadable.status, 0);
    const tFlashDeviceInfo fresh = Device(1);
    EXPECT_EQ(fresh.deviceType, kDeviceTypeCardImage);
    EXPECT_EQ(fresh.present, 1);
    EXPECT_EQ(fresh.status, 1);
    EXPECT_TRUE(std::filesystem::exists(unit.Folder() + "/FF140.fl0"));

    ASSERT_NE(Find(kUnknownFormatWindow), nullptr);
    EXPECT_EQ(BoxesOpen(), 1u);
    ASSERT_TRUE(Tap("EXIT"));
    // The presence checks of the next seconds see the same card: no box comes back.
    ASSERT_TRUE(unit.RunFor(2500));
    EXPECT_EQ(BoxesOpen(), 0u);

    // Taken out and put back: a new insertion, a new box.
    const std::string away = cards / "away.img";
    std::filesystem::rename(card, away);
    ASSERT_TRUE(unit.RunFor(1500));
    EXPECT_EQ(Device(0).present, 0);
    std::filesystem::rename(away, card);
    ASSERT_TRUE(unit.RunFor(1500));
    EXPECT_EQ(BoxesOpen(), 1u);
}

// FAT card images in slots 0 and 1: both come up with their volumes and no box; the
// format a user asks for on slot 1 ("Card N") formats that card, labels it, and leaves
// slot 0's card as it was.
TEST_F(UnknownCard, AFatCardInSlotOneComesUpAndFormatsItself) {
    const std::string first = cards / "first.img", second = cards / "second.img";
    for (const std::string& image : {first, second}) {
        std::string out;
        ASSERT_EQ(fftest::FatToolShell("truncate -s 8M '" + image + "' && mkfs.fat '" + image + "'", &out), 0) << out;
    }
    std::string out;
    ASSERT_EQ(fftest::FatToolShell("echo kept > '" + (cards / "kept.txt") + "' && mcopy -i " +
                                       fftest::MtoolsVolume(first) + " '" + (cards / "kept.txt") + "' ::/KEPT.TXT",
                                   &out),
              0)
        << out;
    ASSERT_EQ(fftest::FatToolShell("cp '" + first + "' '" + (cards / "before.img") + "'", &out), 0) << out;
    SetSlotSpecOverride(("mmc:" + first + ",mmc:" + second).c_str());
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(unit.RunFor(300));
    for (u16 slot : {u16(0), u16(1)}) {
        const tFlashDeviceInfo card = Device(slot);
        EXPECT_EQ(card.deviceType, kDeviceTypeMmc) << slot;
        EXPECT_EQ(card.present, 1) << slot;
        EXPECT_EQ(card.status, 1) << slot;
    }
    EXPECT_EQ(Find(kUnknownFormatWindow), nullptr);
    EXPECT_EQ(BoxesOpen(), 0u);

    i32 result = -1;
    ASSERT_TRUE(unit.RunOnTask([&] { result = tPackageFlash().FormatDevice(1, CardVolumeName(3)); }));
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(unit.RunFor(300));
    EXPECT_EQ(Device(1).status, 1);
    ASSERT_EQ(fftest::FatToolShell("cmp '" + first + "' '" + (cards / "before.img") + "'", &out), 0)
        << "formatting slot 1 changed slot 0's card: " << out;
    fftest::ExpectFsckClean(second, cards / "volume.img", "after the format");
    std::string label;
    fftest::FatToolShell("mlabel -s -i " + fftest::MtoolsVolume(second) + " ::", &label);
    EXPECT_NE(label.find("CARD 3"), std::string::npos) << label;
}

} // namespace
