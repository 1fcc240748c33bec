// The card and file windows that nothing in the unit opens: their rules by table, and each
// built over a page of a unit whose card 0 holds no format it knows.
#include "controls/progress/progress.h"
#include "controls/text_edit/text_edit.h"
#include "lib/text/text_table.h"
#include "systemui/card_windows/check_free_storage_window.h"
#include "systemui/card_windows/copy_file_window.h"
#include "systemui/card_windows/device_window.h"
#include "systemui/card_windows/format_flash_window.h"
#include "systemui/unknown_format/unknown_format_window.h"
#include "storage/flash/interface_flash.h"
#include "storage/flash/slot_table.h"
#include "storage/settings/interface_data_storage.h"
#include "tests/support/random_card.h"
#include "tests/support/service_window_fixture.h"
#include "tests/support/temp_folder.h"
#include "windows/window/window_factory_port.h"
#include "windows/window/window_making.h"

#include <string>
#include <vector>

namespace {

// The rule functions return a text id, or a negative number when no box is due. Turning that into
// "" lets a table row say "no box" as an empty string, and keeps -1 from becoming a huge unsigned
// table index.
std::string Text(i32 id) { return id < 0 ? "" : TextOf(0, u32(id)); }

// The percentage is cut, not rounded: 2 of 3 gives 66. A total of 0 gives 0 whatever was done, and
// more done than the total stops at 100. The last row needs arithmetic wider than 32 bits, since
// 4294967294 * 100 overflows a u32; the true share, just under 100, must come out as 99.
TEST(CardWindowRules, CopyProgressGuardsTheTotalAndStopsAtAHundred) {
    const struct {
        u32 done, total;
        i32 percent;
    } cases[] = {
        {0, 0, 0},     {5, 0, 0},        {0, 100, 0}, {50, 100, 50}, {1, 3, 33}, {2, 3, 66},
        {100, 100, 100}, {4000000000u, 1, 100}, {0xFFFFFFFEu, 0xFFFFFFFFu, 99},
    };
    for (const auto& c : cases) EXPECT_EQ(CopyProgressPercent(c.done, c.total), c.percent) << c.done << "/" << c.total;
}

// The same number means different things to the two functions: 3 is write protection for a format
// but an illegal name for a rename, while a format reports the illegal name as 5. Other nonzero
// format results, -1 included, fall back to the general failure text; a rename shows a box for 3
// alone.
TEST(CardWindowRules, FormatAndRenameResultsChooseTheErrorBox) {
    const std::string protectedCard = "Card is write protected. Format cannot continue.";
    const std::string notLegal =
        "The device name you entered is not legal. Certain punctuation marks are not allowed.";
    const std::string failed = "Error formatting card";
    const struct {
        i32 result;
        std::string format, rename;
    } cases[] = {
        {0, "", ""}, {3, protectedCard, notLegal}, {5, notLegal, ""},
        {1, failed, ""}, {4, failed, ""}, {6, failed, ""}, {-1, failed, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(DeviceFormatErrorText(c.result)), c.format) << c.result;
        EXPECT_EQ(Text(DeviceRenameErrorText(c.result)), c.rename) << c.result;
    }
}

TEST(CardWindowRules, CardNamesStatusLinesAndFillLevels) {
    // The number in the name is the counter modulo 1000, so 1007 gives "Card 7" again and
    // 4294967295 gives "Card 295".
    const struct {
        u32 counter;
        const char* name;
    } names[] = {{0, "Card 0"}, {7, "Card 7"}, {999, "Card 999"}, {1000, "Card 0"}, {1007, "Card 7"},
                 {0xFFFFFFFFu, "Card 295"}};
    for (const auto& n : names) EXPECT_EQ(Utf8Of(CardVolumeName(n.counter)), n.name) << n.counter;

    // The second argument is tested before the third: with 0 there the answer is "Not Ready"
    // although the third is 1. The size matters only once both are 1, and 3221225472 is beyond a
    // signed 32-bit number, so it must not turn negative.
    EXPECT_EQ(Utf8Of(DeviceStatusText(0, 0, 1, 512)), "Not Ready");
    EXPECT_EQ(Utf8Of(DeviceStatusText(0, 1, 0, 512)), "Not Formatted");
    EXPECT_EQ(Utf8Of(DeviceStatusText(0, 1, 1, 3221225472ull)), "3221225472 bytes");

    // Halves (exact in binary) round away from zero.
    const struct {
        // 0.125 is 12.5 percent and must give 13, where rounding halves to even would give 12.
        // -0.125 must give -13, where adding a half and rounding down would give -12.
        f32 usage;
        i32 percent;
    } levels[] = {{0.0f, 0}, {0.125f, 13}, {0.375f, 38}, {-0.125f, -13}, {0.5f, 50}, {0.994f, 99}, {1.0f, 100}};
    for (const auto& l : levels) EXPECT_EQ(StorageFillPercent(l.usage), l.percent) << l.usage;
}

// A unit whose card 0 is 1 MiB of random bytes; its unrecognised-card box closed.
class CardWindows : public ServiceWindowTest {
protected:
    // The slot override has to be in place before Boot, so that the unit starts with this card. A
    // failed ASSERT here makes GoogleTest skip the test body, but TearDown still runs.
    void SetUp() override {
        const std::string card = folder / "random.img";
        ASSERT_TRUE(WriteRandomCard(card));
        SetSlotSpecOverride(("mmc:" + card).c_str());
        ASSERT_TRUE(Boot());
        ASSERT_NE(Find(kUnknownFormatWindow), nullptr);
        ASSERT_TRUE(Tap("EXIT"));
        ASSERT_TRUE(unit.RunFor(100));
        // Taken only after EXIT has closed the box; any earlier, the focused window would be the
        // box itself.
        page = Focused();
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override {
        // The override outlives the fixture object, so it is cleared here to keep the next test
        // from starting with this card.
        SetSlotSpecOverride(nullptr);
        ServiceWindowTest::TearDown();
    }

    // A window made from the page on the unit's task, then shown.
    template <class W, class... A> W* OpenOverPage(A... args) {
        // Stays null when the window got no handle; the callers assert on that. The arguments are
        // deduced by value, which is why callers write u16(0) or u32(1000) to match the
        // constructor.
        W* made = nullptr;
        EXPECT_TRUE(unit.RunOnTask([&] {
            tOwnerLockGuard lock(page->OwnerLock());
            // Built on the unit's task with the page's lock held. A negative handle slot means the
            // window was not registered, so it is deleted at once and never returned.
            auto* w = new W(*page, args...);
            if (w->HandleId().slot >= 0) made = w;
            else DeleteResourceObject(w);
        }));
        EXPECT_TRUE(unit.RunFor(200));
        return made;
    }
    // Reads the record anew at each call, so a test sees the status a format has just changed: 0
    // before, 1 after.
    tFlashDeviceInfo Card() {
        tFlashDeviceInfo info;
        EXPECT_TRUE(unit.RunOnTask([&] { tInterfaceFlash().GetDeviceRecord(0, info); }));
        return info;
    }
    std::string CardName() {
        tString name;
        EXPECT_TRUE(unit.RunOnTask([&] { tInterfaceFlash().GetDeviceName(0, name); }));
        return Utf8Of(name);
    }
    u32 Counter() {
        u32 counter = 0;
        EXPECT_TRUE(unit.RunOnTask([&] { counter = ReadCardCounter(); }));
        return counter;
    }
    // Gives "" when no box has the focus, so a missing box fails the text comparison instead of
    // dereferencing null.
    std::string BoxText() {
        tWndPopupBox* box = FocusedPopupBox();
        return box ? Utf8Of(box->Text()) : "";
    }

    // Holds the card image. As a member it is destroyed only after TearDown has finished.
    tTempFolder folder{"ff-card-windows-"};
    // Borrowed from the unit, never deleted here. Focus coming back to it is how the tests see
    // that a window has closed.
    tWindow* page = nullptr;
};

// The refusals come first because they need a card that is still unformatted; only the last step
// really formats it.
TEST_F(CardWindows, FormatFlashAsksThenFormatsWithTheNextCardName) {
    EXPECT_EQ(Counter(), 0u);
    // "No" (and Exit) leave the card and the counter; the window goes either way.
    const std::vector<std::vector<const char*>> answers = {{"RIGHT", "ENTER"}, {"EXIT"}};
    // "Yes" has the focus when the box opens, so RIGHT is needed to reach "No". The key count, 2
    // or 1, tells the two answers apart in a failure message.
    for (const auto& keys : answers) {
        ASSERT_NE(OpenOverPage<tWndFormatFlash>(u16(0)), nullptr);
        EXPECT_EQ(BoxText(), "Unformatted MMC card found. Format this MMC card?");
        EXPECT_EQ(Utf8Of(FocusedPopupBox()->title), "Question");
        for (const char* key : keys) ASSERT_TRUE(Tap(key));
        ASSERT_TRUE(unit.RunFor(200));
        EXPECT_EQ(Focused(), page) << keys.size();
        EXPECT_EQ(Card().status, 0) << keys.size();
    }
    // "Yes" for the device index 65535 (none) formats nothing.
    ASSERT_NE(OpenOverPage<tWndFormatFlash>(u16(65535)), nullptr);
    ASSERT_TRUE(Tap("ENTER"));
    ASSERT_TRUE(unit.RunFor(200));
    EXPECT_EQ(Focused(), page);
    EXPECT_EQ(Card().status, 0);
    // Neither a refusal nor a format without a device uses up a card number.
    EXPECT_EQ(Counter(), 0u);

    ASSERT_TRUE(unit.RunOnTask([] {
        // Record 75 holds the card counter. Starting from 1007 shows both halves of the rule: the
        // name uses 1007 % 1000 = 7, while the stored counter goes on to 1008 without wrapping.
        u32 record = 75;
        tPackedOptions content;
        content << u32(1007);
        tInterfaceDataStorage().WriteItem(&record, 0, content);
    }));
    ASSERT_NE(OpenOverPage<tWndFormatFlash>(u16(0)), nullptr);
    ASSERT_TRUE(Tap("ENTER")); // "Yes"
    ASSERT_TRUE(unit.RunFor(300));
    EXPECT_EQ(Focused(), page);
    EXPECT_EQ(Card().status, 1);
    // "Card 7" becomes the label "CARD 7" (the blank kept), shown as the card's name.
    EXPECT_EQ(CardName(), "Card 7");
    EXPECT_EQ(Counter(), 1008u);
}

TEST_F(CardWindows, DeviceShowsTheCardFormatsItAndRefusesIllegalNames) {
    tWndDevice* window = OpenOverPage<tWndDevice>(u16(0));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->w, kDeviceWidth);
    EXPECT_EQ(window->h, kDeviceHeight);
    EXPECT_EQ(window->ControlCount(), kDeviceControlCount);
    EXPECT_EQ(Utf8Of(window->title), "Memory Card");
    EXPECT_EQ(window->Control(kDeviceFormatButton)->GetTypeId(), u32(kControlButton));
    EXPECT_EQ(window->Control(kDeviceNameEdit)->GetTypeId(), u32(kControlTextEdit));
    EXPECT_EQ(Utf8Of(window->Control(kDeviceStatus)->text), "Not Formatted");
    auto* edit = static_cast<tTextEdit*>(window->Control(kDeviceNameEdit));

    // A name FAT refuses: the format answers 5.
    auto press = [&](i32 index, const char* name) {
        // Calls the window's handlers directly instead of sending keys, hence the unit's task and
        // the window's lock. The text is set first because the handlers take the name from the
        // edit.
        ASSERT_TRUE(unit.RunOnTask([&] {
            tOwnerLockGuard lock(window->OwnerLock());
            edit->SetTextTrimmed(tString(name));
            if (index == kDeviceFormatButton) window->OnButtonPressed(index);
            else window->OnInputResult(index);
        }));
        ASSERT_TRUE(unit.RunFor(200));
    };
    const std::string notLegal =
        "The device name you entered is not legal. Certain punctuation marks are not allowed.";
    press(kDeviceFormatButton, "A*B");
    EXPECT_EQ(BoxText(), "This will erase all data on the MMC card. Are you sure you wish to continue?");
    EXPECT_EQ(Utf8Of(FocusedPopupBox()->title), "Warning");
    EXPECT_EQ(FocusedPopupBox()->FocusedButtonId(), 2u); // "No" first
    // Moves from "No" to "Yes"; until then nothing has been formatted.
    ASSERT_TRUE(Tap("LEFT"));
    ASSERT_TRUE(Tap("ENTER"));
    ASSERT_TRUE(unit.RunFor(300));
    // The illegal name is reported only after "Yes", because it is the format itself that refuses
    // it.
    EXPECT_EQ(BoxText(), notLegal);
    EXPECT_EQ(FocusedPopupBox()->Buttons().count, 1u);
    ASSERT_TRUE(Tap("ENTER"));
    ASSERT_TRUE(unit.RunFor(100));

    // A legal name: formatted, no box, the size shown.
    press(kDeviceFormatButton, "FISH");
    ASSERT_TRUE(Tap("LEFT"));
    ASSERT_TRUE(Tap("ENTER"));
    ASSERT_TRUE(unit.RunFor(300));
    EXPECT_EQ(FocusedPopupBox(), nullptr);
    // Unlike the format question window, this one stays open after a successful format.
    EXPECT_EQ(Focused(), window);
    const tFlashDeviceInfo card = Card();
    EXPECT_EQ(card.status, 1);
    EXPECT_EQ(Utf8Of(window->Control(kDeviceStatus)->text), std::to_string(card.totalBytes) + " bytes");
    // The name was given as "FISH" but is shown with only its first letter in capitals.
    EXPECT_EQ(CardName(), "Fish");

    // The end of editing renames; a refused name (result 3) shows the box.
    press(kDeviceNameEdit, "A*B");
    // A rename asks no question first, so the error box is the first to appear.
    EXPECT_EQ(BoxText(), notLegal);
    ASSERT_TRUE(Tap("ENTER"));
    press(kDeviceNameEdit, "BAIT");
    EXPECT_EQ(FocusedPopupBox(), nullptr);
    EXPECT_EQ(CardName(), "Bait");
}

// The byte count the copy window reads through the plain function pointer below; the test changes
// it to move the bar.
u32 gCopied = 0;
u32 Copied(void*) { return gCopied; }

TEST_F(CardWindows, CopyFileFollowsTheBytesAndExitDoesNotCloseIt) {
    // Set before the window opens, since the bar is expected to show 250 * 100 / 1000 = 25 from
    // the start.
    gCopied = 250;
    tWndCopyFile* copy = OpenOverPage<tWndCopyFile>(tString("B.SLG"), u32(1000), &Copied, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Focused(), copy);
    EXPECT_EQ(copy->FocusedIndex(), -1);
    ASSERT_EQ(copy->ControlCount(), kCopyFileControlCount);
    auto* bar = static_cast<tProgress*>(copy->Control(kCopyFileBar));
    EXPECT_EQ(bar->GetTypeId(), u32(kControlProgress));
    EXPECT_EQ(Utf8Of(bar->text), "B.SLG");
    EXPECT_EQ(bar->value, 25);
    gCopied = 1000;
    ASSERT_TRUE(unit.RunFor(600)); // the progress pulses
    EXPECT_EQ(bar->value, 100);
    ASSERT_TRUE(Tap("EXIT"));
    EXPECT_EQ(Focused(), copy);

    // A total of 0 shows 0.
    tWndCopyFile* empty = OpenOverPage<tWndCopyFile>(tString("EMPTY"), u32(0), &Copied, nullptr);
    ASSERT_NE(empty, nullptr);
    // gCopied is still 1000 here, so the 0 comes from the guard on the total and not from an empty
    // count.
    EXPECT_EQ(empty->Progress(), 0);
    EXPECT_EQ(static_cast<tProgress*>(empty->Control(kCopyFileBar))->value, 0);
}

TEST_F(CardWindows, CheckFreeStorageShowsTheRoundedFillLevel) {
    // This window is built from a tWindowMaking with the core's own lock and screen, not over the
    // page as the others are.
    tGroupManagerCore* core = GroupManager().Core();
    ASSERT_NE(core, nullptr);
    tWindowMaking making;
    making.identity = kCheckFreeStorageWindow;
    making.ownerLock = core->OwnerLock();
    making.surface = core->Screen();
    making.factory = WindowFactory();
    // The start values differ on purpose: if the task never filled them in, -1 against -2 would
    // fail the comparisons.
    i32 percent = -1;
    i32 shown = -1;
    i32 expected = -2;
    ASSERT_TRUE(unit.RunOnTask([&] {
        // The window is used only inside this task call, so the results are copied out to locals
        // for the checks below.
        tWindowRef window(new tWndCheckFreeStorage(making));
        // Nothing shows this window here, so the test sends the activate event itself before
        // reading the controls.
        window->HandleEvent(kEventActivate, 0, 0);
        auto* w = static_cast<tWndCheckFreeStorage*>(window.Get());
        EXPECT_EQ(w->x, 0);
        EXPECT_EQ(w->y, 0);
        EXPECT_EQ(w->w, kFreeStorageWidth);
        EXPECT_EQ(w->h, kFreeStorageHeight);
        EXPECT_EQ(w->ControlCount(), kFreeStorageControlCount);
        EXPECT_EQ(w->FocusedIndex(), -1);
        percent = w->Percent();
        shown = static_cast<tProgress*>(w->Control(kFreeStorageBar))->value;
        f32 usage = 0;
        // Read in the same task call as the window's own value, to compare both against the same
        // state of the store.
        tInterfaceDataStorage().GetStorageUsage(&usage);
        expected = StorageFillPercent(usage);
    }));
    EXPECT_EQ(percent, expected);
    EXPECT_EQ(shown, expected);
    EXPECT_GE(expected, 0);
    EXPECT_LE(expected, 100);
}

} // namespace
