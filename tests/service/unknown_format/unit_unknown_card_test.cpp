// A card the unit cannot read brings up the unrecognised-card box once per insertion; a
// card image the unit makes afresh is an empty card of its own, never an unknown one.
#include "service/unknown_format/unknown_format_window.h"

#include "storage/flash/device.h"
#include "storage/flash/interface_flash.h"
#include "storage/flash/slot_table.h"
#include "support/random_card.h"
#include "support/service_window_fixture.h"
#include "support/temp_folder.h"

#include <filesystem>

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

} // namespace
