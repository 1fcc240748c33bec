// The file information window on a card double: where it stands and how the focus moves,
// what it shows (type names, the action and Delete of every type, sizes beyond 2 GiB, the
// date), following its file by id when the file table changes, renames by the on-screen
// keyboard (the name the card is asked for, the refused ones' boxes), deletes by the
// question box, and the update file read into memory.
#include "controls/text_edit/text_edit.h"
#include "lib/time/datetime.h"
#include "lib/text/text_table.h"
#include "systemui/file_info/file_window.h"
#include "systemui/file_info/whole_file_read.h"
#include "storage/flash/device_factory.h"
#include "storage/flash/flash_server.h"
#include "sonar/records/interface_sonar.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_window_suite.h"
#include "tests/support/slgtool.h"
#include "tests/support/temp_folder.h"
#include "tests/support/flash_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace unit_file_window {

constexpr u32 kDoubleType = 91;

// The card double: the fake device with a type, a date and a size of its own per file,
// read-only files, and the rename results and arguments a test sets and reads.
class tFileCardDouble final : public flashtest::tFakeDevice {
public:
    tFileCardDouble(u16 instance, u16 number) : tFakeDevice(instance, number) { deviceType = kDoubleType; }

    i32 GetFileType(u16 h) override { return h < 8 ? types[h] : 0; }
    i32 GetFileSize(u16 h) override { return h < 8 && sizes[h] ? i32(sizes[h]) : tFakeDevice::GetFileSize(h); }
    i32 GetFileDate(u16 h) override { return h < 8 ? dates[h] : 0; }
    i32 DeleteFile(u16 h) override {
        if (h < 8 && readOnly[h]) return 3;
        if (deleteResult != 0) return deleteResult;
        return tFakeDevice::DeleteFile(h);
    }
    i32 RenameFile(u16 h, const tString& name) override {
        renamedTo.push_back(Utf8Of(name));
        if (renameResult != 0) return renameResult;
        return tFakeDevice::RenameFile(h, name);
    }

    i32 types[8] = {};
    i32 dates[8] = {};
    u32 sizes[8] = {}; // 0: the bytes' count
    bool readOnly[8] = {};
    i32 deleteResult = 0;
    i32 renameResult = 0;
    std::vector<std::string> renamedTo;
};

struct tPlannedFile {
    const char* name;
    i32 type;
    size_t bytes;
};
// The card as the double starts with it, one file per handle.
constexpr tPlannedFile kCard[] = {
    {"a.b.slg", 2, 600},  {"README", 4, 10},    {"notes.txt", 4, 1536}, {"x.guf", 46, 10},
    {"big.slg", 2, 100},  {"locked.usr", 6, 20}, {"more.txt", 4, 5},
};

tFileCardDouble* gDouble = nullptr;
// A sonar log slgtool wrote, the bytes of the double's logs.
std::vector<u8> gLog;

tDevice* MakeDouble(u16 instance, u16 number) {
    auto* d = new tFileCardDouble(instance, number);
    for (const tPlannedFile& f : kCard) d->AddFile(f.name, f.type == 2 ? gLog : flashtest::Pattern(f.bytes, u8(f.type)));
    for (u16 h = 0; h < std::size(kCard); ++h) d->types[h] = kCard[h].type;
    gDouble = d;
    return d;
}

class FileWindow : public FileWindowSuite {
protected:
    static void SetUpTestSuite() { BootWithDouble("FF140"); }
    static void BootWithDouble(const char* model) {
        if (gLog.empty()) {
            tTempFolder folder("file_window_log_");
            const std::string log = folder.Path() + "/flat.slg";
            ASSERT_TRUE(SlgtoolWrite(log, "20 --profile flat"));
            gLog = ReadFileBytes(log);
            ASSERT_FALSE(gLog.empty());
        }
        SetSlotSpecOverride("filecard");
        unit = new tUnitHarness;
        tHarnessOptions options;
        options.model = model;
        options.seeded = true;
        options.seed = 5;
        // The Flash server is built with the globals: again, once the double's kind is known.
        unit->SetBeforeStart([] {
            RegisterDeviceKind(kDoubleType, "filecard", &MakeDouble);
            FlashServerResetForTests();
        });
        ASSERT_TRUE(unit->Boot(options));
        ASSERT_NE(gDouble, nullptr);
    }
    static void TearDownTestSuite() {
        FileWindowSuite::TearDownTestSuite();
        gDouble = nullptr;
    }
    void TearDown() override {
        FileWindowSuite::TearDown();
        gDouble->renameResult = 0;
        gDouble->deleteResult = 0;
        gDouble->renamedTo.clear();
    }

    static i32 HandleOf(const std::string& name) {
        for (i32 h = 0; h < 8; ++h)
            if (gDouble->files[h].used && gDouble->files[h].name == name) return h;
        return -1;
    }

};

using W = tWndFile;

TEST_F(FileWindow, StandsOnTheBottomEdgeShowingTheFileWithCloseFocused) {
    const i32 h = HandleOf("notes.txt");
    tDateTime when;
    when.year = 2025;
    when.month = 11;
    when.day = 2;
    when.hour = 8;
    when.minute = 30;
    gDouble->dates[h] = when.ToSeconds();
    tWndFile* w = OpenOn("notes.txt");
    ASSERT_NE(w, nullptr);
    // Title 25, margin 5, four rows of 24 and the button row of 44, each with spacing 5,
    // and two margins: 205 high, from row 275 to 479; centred, x 55..424.
    EXPECT_EQ(w->x, 55);
    EXPECT_EQ(w->w, 370);
    EXPECT_EQ(w->h, 205);
    EXPECT_EQ(w->Bottom(), 479);
    EXPECT_EQ(w->FocusedIndex(), W::kCloseButton);
    EXPECT_EQ(Text(W::kNameEdit), "notes");
    EXPECT_EQ(Utf8Of(w->Extension()), "txt");
    EXPECT_EQ(Text(W::kTypeValue), "Text");
    EXPECT_EQ(Text(W::kSizeValue), "1.5KB");
    EXPECT_EQ(Text(W::kDateValue), "11/02/2025 8:30 AM");
    struct tLabelText {
        i32 index;
        const char* text;
    };
    for (const tLabelText& l : {tLabelText{W::kTypeCaption, "Type:"}, tLabelText{W::kSizeCaption, "Size:"},
                                tLabelText{W::kDateCaption, "Date:"}, tLabelText{W::kDeleteButton, "Delete"},
                                tLabelText{W::kCloseButton, "Close"}})
        EXPECT_EQ(Text(l.index), l.text);
    EXPECT_EQ(Utf8Of(w->HelpText(W::kNameEdit)), "Enter a name for this file.");
    EXPECT_EQ(Utf8Of(w->HelpText(W::kDeleteButton)), "Press ENTER to delete this file.");
    EXPECT_EQ(Utf8Of(w->HelpText(W::kCloseButton)), "Press ENTER to close this dialog.");
    // The buttons side by side: Delete, the action, Close.
    EXPECT_LT(w->Control(W::kDeleteButton)->left, w->Control(W::kActionButton)->left);
    EXPECT_LT(w->Control(W::kActionButton)->left, w->Control(W::kCloseButton)->left);
    gDouble->dates[h] = 0;
}

TEST_F(FileWindow, TheFocusMovesBetweenTheNameAndTheButtons) {
    // An update file: all three buttons take the focus.
    tWndFile* w = OpenOn("x.guf");
    ASSERT_NE(w, nullptr);
    struct tStep {
        const char* key;
        i32 focus;
    };
    const tStep steps[] = {
        {"RIGHT", W::kDeleteButton}, {"RIGHT", W::kActionButton}, {"RIGHT", W::kCloseButton},
        {"LEFT", W::kActionButton},  {"LEFT", W::kDeleteButton},  {"LEFT", W::kCloseButton},
        {"UP", W::kNameEdit},        {"LEFT", W::kNameEdit},      {"RIGHT", W::kNameEdit},
        {"DOWN", W::kCloseButton},   {"DOWN", W::kNameEdit},      {"UP", W::kCloseButton},
        {"LEFT", W::kActionButton},  {"DOWN", W::kNameEdit},
    };
    for (const tStep& s : steps) {
        ASSERT_TRUE(Tap(s.key));
        EXPECT_EQ(File()->FocusedIndex(), s.focus) << s.key;
    }
}

TEST_F(FileWindow, TheActionAndDeleteFollowTheFileType) {
    const i32 h = HandleOf("big.slg");
    ASSERT_NE(OpenOn("big.slg"), nullptr);
    // The action's label (empty: disabled) and whether Delete is enabled, by type.
    auto expected = [](i32 type) -> std::pair<std::string, bool> {
        switch (type) {
        case 2:
        case 15:
        case 38:
        case 47: return {"Play", true};
        case 13: return {"Load", true};
        case 46: return {"Update", true};
        case 3:
        case 6:
        case 11: return {"", true};
        default: return {"", false};
        }
    };
    for (i32 type = -1; type <= 48; ++type) {
        gDouble->types[h] = type;
        ASSERT_TRUE(Refresh());
        ASSERT_NE(File(), nullptr) << type;
        const auto [action, deletable] = expected(type);
        EXPECT_EQ(Text(W::kActionButton), action) << type;
        EXPECT_EQ(Enabled(W::kActionButton), !action.empty()) << type;
        EXPECT_EQ(Enabled(W::kDeleteButton), deletable) << type;
        EXPECT_EQ(Text(W::kTypeValue), TextOf(0, FileTypeNameText(type))) << type;
        if (type == 46) {
            EXPECT_EQ(Utf8Of(File()->HelpText(W::kActionButton)), "Start update process.");
        }
    }
    EXPECT_EQ(Text(W::kTypeValue), "Unknown file type");
    // Load does nothing: the window stays.
    gDouble->types[h] = 13;
    ASSERT_TRUE(Refresh());
    ASSERT_TRUE(Tap("LEFT"));
    ASSERT_TRUE(Tap("ENTER"));
    EXPECT_NE(File(), nullptr);
    gDouble->types[h] = 2;
}

TEST_F(FileWindow, PlayNamesTheLogForReplayAndStopEndsItBothClosingTheList) {
    const u32 id = IdOf("big.slg");
    u8 simulate = 0, flag = 0;
    u32 replayed = 0;
    auto replay = [&] {
        EXPECT_TRUE(unit->RunOnTask([&] { tInterfaceSonar::GetSimulation(&simulate, &replayed, &flag); }));
    };
    replay();
    const u8 flagBefore = flag;
    ASSERT_NE(OpenOn("big.slg"), nullptr);
    EXPECT_EQ(Text(W::kActionButton), "Play");
    ASSERT_TRUE(Tap("LEFT"));
    ASSERT_TRUE(Tap("ENTER"));
    ASSERT_TRUE(unit->RunFor(100));
    // Both windows closed: the page has the keys again.
    ASSERT_NE(Focused(), nullptr);
    EXPECT_EQ(Focused()->Identity().group, 0u);
    replay();
    EXPECT_EQ(simulate, 1);
    EXPECT_EQ(replayed, id);
    EXPECT_EQ(flag, flagBefore);
    // Opened again for the same file: Stop, which ends the replay of it.
    ASSERT_NE(OpenOn("big.slg"), nullptr);
    EXPECT_TRUE(File()->Playing());
    EXPECT_EQ(Text(W::kActionButton), "Stop");
    ASSERT_TRUE(Tap("LEFT"));
    ASSERT_TRUE(Tap("ENTER"));
    ASSERT_TRUE(unit->RunFor(100));
    EXPECT_EQ(Focused()->Identity().group, 0u);
    replay();
    EXPECT_EQ(simulate, 0);
    EXPECT_EQ(replayed, id);
    // Another log while one plays: Play, and it takes the replay over.
    ASSERT_TRUE(unit->RunOnTask([&] { tInterfaceSonar::SetSimulation(1, id, flag); }));
    ASSERT_NE(OpenOn("a.b.slg") ? File() : OpenOn("c.b.slg"), nullptr);
    EXPECT_EQ(Text(W::kActionButton), "Play");
    ASSERT_TRUE(unit->RunOnTask([&] { tInterfaceSonar::SetSimulation(0, id, flag); }));
}

TEST_F(FileWindow, SizesBeyondTwoGibibytesShowWhole) {
    const i32 h = HandleOf("big.slg");
    // The size as the byte-size text of the unsigned count, never a negative one.
    auto sizeText = [](u32 bytes) {
        tString text;
        tString::FormatByteSize(text, i64(bytes), tString("MB"), tString("KB"), tString(" bytes"));
        return Utf8Of(text);
    };
    ASSERT_NE(OpenOn("big.slg"), nullptr);
    for (u32 bytes : {3u << 30, 0xFFFFFFFFu, 0x80000000u, 1025u}) {
        gDouble->sizes[h] = bytes;
        ASSERT_TRUE(Refresh());
        EXPECT_EQ(Text(W::kSizeValue), sizeText(bytes)) << bytes;
        EXPECT_NE(Text(W::kSizeValue)[0], '-') << bytes;
    }
    EXPECT_EQ(Text(W::kSizeValue), "1KB");
    gDouble->sizes[h] = 3u << 30;
    ASSERT_TRUE(Refresh());
    EXPECT_EQ(Text(W::kSizeValue), "3072MB");
    gDouble->sizes[h] = 0;
}

TEST_F(FileWindow, FollowsItsFileByIdAndClosesWhenItIsGone) {
    // The last file of the table: erasing the first moves it into the gap, and its old
    // index names nothing.
    ASSERT_EQ(IndexOf("more.txt"), i32(std::size(kCard)) - 1);
    ASSERT_NE(OpenOn("more.txt"), nullptr);
    const u32 first = IdOf("locked.usr");
    gDouble->readOnly[HandleOf("locked.usr")] = false;
    i32 erased = -1;
    ASSERT_TRUE(unit->RunOnTask([&] { erased = tPackageFlash().EraseFile(first); }));
    ASSERT_EQ(erased, 0);
    ASSERT_TRUE(Refresh());
    ASSERT_NE(File(), nullptr);
    EXPECT_EQ(Text(W::kNameEdit), "more");
    EXPECT_EQ(File()->File().fileId, IdOf("more.txt"));
    // Gone: the next refresh closes the window without a word.
    const u32 own = IdOf("more.txt");
    ASSERT_TRUE(unit->RunOnTask([&] { erased = tPackageFlash().EraseFile(own); }));
    ASSERT_EQ(erased, 0);
    ASSERT_TRUE(Refresh());
    EXPECT_EQ(File(), nullptr);
    EXPECT_EQ(Box(), nullptr);
}

TEST_F(FileWindow, RenamesByTheKeyboardOnlyWhatWasChanged) {
    struct tCase {
        const char* file;
        const char* typed; // null: cancelled by Exit; "" : accepted unchanged
        std::vector<std::string> asked;
    };
    const tCase cases[] = {
        {"a.b.slg", "c", {"c.b.slg"}},
        {"README", "NOTES", {"NOTES"}},
        {"c.b.slg", nullptr, {}},
        {"NOTES", "", {}},
    };
    for (const tCase& c : cases) {
        gDouble->renamedTo.clear();
        ASSERT_NE(OpenOn(c.file), nullptr) << c.file;
        ASSERT_TRUE(EditName()) << c.file;
        if (!c.typed) {
            ASSERT_TRUE(Tap("EXIT"));
        } else if (*c.typed) {
            TypeAndAccept(c.typed);
        } else {
            Command(kCommandAccept);
        }
        ASSERT_EQ(Keyboard(), nullptr) << c.file;
        EXPECT_EQ(gDouble->renamedTo, c.asked) << c.file;
        EXPECT_EQ(Box(), nullptr) << c.file;
        ASSERT_NE(File(), nullptr) << c.file;
        ASSERT_TRUE(Tap("EXIT"));
    }
    // The card has the new names.
    EXPECT_GE(IndexOf("c.b.slg"), 0);
    EXPECT_GE(IndexOf("NOTES"), 0);
}

TEST_F(FileWindow, ALongNameLeftAsItWasRenamesNothing) {
    const std::string name = "a_name_longer_than_thirty_characters.txt";
    const i32 h = HandleOf("NOTES") >= 0 ? HandleOf("NOTES") : HandleOf("README");
    ASSERT_GE(h, 0);
    const std::string before = gDouble->files[h].name;
    gDouble->files[h].name = name;
    ASSERT_NE(OpenOn(name), nullptr);
    // Shown whole; the keyboard hands back no more than 30 characters of it.
    EXPECT_EQ(Text(W::kNameEdit), "a_name_longer_than_thirty_characters");
    ASSERT_TRUE(EditName());
    Command(kCommandAccept);
    EXPECT_TRUE(gDouble->renamedTo.empty());
    gDouble->files[h].name = before;
}

TEST_F(FileWindow, ARefusedRenameShowsWhy) {
    struct tCase {
        i32 result;
        const char* text; // null: no box
    };
    const tCase cases[] = {
        {3, "Cannot rename this file"},
        {4, "The file name you entered is not legal. The file name must not contain spaces and certain "
            "punctuation marks are not allowed."},
        {6, "The file name you entered is already used by another file."},
        {5, nullptr},
    };
    for (const tCase& c : cases) {
        gDouble->renameResult = c.result;
        ASSERT_NE(OpenOn("notes.txt"), nullptr);
        ASSERT_TRUE(EditName());
        TypeAndAccept("X");
        EXPECT_EQ(gDouble->renamedTo.back(), "X.txt");
        tWndPopupBox* box = Box();
        if (!c.text) {
            EXPECT_EQ(box, nullptr) << c.result;
        } else {
            ASSERT_NE(box, nullptr) << c.result;
            EXPECT_EQ(Utf8Of(box->title), "Error");
            EXPECT_EQ(Utf8Of(box->Text()), c.text);
            EXPECT_EQ(box->ImageId(), kPopupErrorIcon);
            ASSERT_EQ(box->Buttons().count, 1u);
            EXPECT_EQ(Utf8Of(box->Buttons().labels[0]), "OK");
            // OK: back to the window, the file unchanged and not erased.
            ASSERT_TRUE(Tap("ENTER"));
            ASSERT_NE(File(), nullptr);
        }
        // The edit shows the card's name again at once.
        EXPECT_EQ(Text(W::kNameEdit), "notes") << c.result;
        EXPECT_EQ(Utf8Of(File()->File().name), "notes.txt") << c.result;
        EXPECT_GE(IndexOf("notes.txt"), 0);
        ASSERT_TRUE(Tap("EXIT"));
    }
}

TEST_F(FileWindow, DeletesAfterYesOnly) {
    // The question: the file's name as the title, "No" focused.
    ASSERT_NE(OpenOn("x.guf"), nullptr);
    ASSERT_TRUE(Tap("RIGHT"));
    ASSERT_TRUE(Tap("ENTER"));
    tWndPopupBox* box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Utf8Of(box->title), "x.guf");
    EXPECT_EQ(Utf8Of(box->Text()), "Are you sure you want to delete this file?");
    EXPECT_EQ(box->ImageId(), kPopupQuestionIcon);
    EXPECT_EQ(box->FocusedButtonId(), 2u);
    // No, then Exit: the file stays and the window with it.
    ASSERT_TRUE(Tap("ENTER"));
    ASSERT_NE(File(), nullptr);
    ASSERT_TRUE(Tap("ENTER"));
    ASSERT_NE(Box(), nullptr);
    ASSERT_TRUE(Tap("EXIT"));
    ASSERT_NE(File(), nullptr);
    EXPECT_GE(IndexOf("x.guf"), 0);
    // Yes: erased, and the window closes.
    ASSERT_TRUE(Tap("ENTER"));
    ASSERT_TRUE(Tap("LEFT"));
    ASSERT_TRUE(Tap("ENTER"));
    EXPECT_EQ(File(), nullptr);
    EXPECT_EQ(IndexOf("x.guf"), -1);
    EXPECT_EQ(HandleOf("x.guf"), -1);
}

TEST_F(FileWindow, ARefusedDeleteShowsWhyAndKeepsTheFile) {
    struct tCase {
        bool readOnly;
        i32 result;
        const char* text;
    };
    const tCase cases[] = {{true, 0, "Cannot erase read-only file"}, {false, 5, "Error erasing file"}};
    const i32 h = HandleOf("big.slg");
    for (const tCase& c : cases) {
        gDouble->readOnly[h] = c.readOnly;
        gDouble->deleteResult = c.result;
        ASSERT_NE(OpenOn("big.slg"), nullptr);
        ASSERT_TRUE(Tap("RIGHT"));
        ASSERT_TRUE(Tap("ENTER"));
        ASSERT_TRUE(Tap("LEFT"));
        ASSERT_TRUE(Tap("ENTER"));
        tWndPopupBox* box = Box();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(Utf8Of(box->title), "Error");
        EXPECT_EQ(Utf8Of(box->Text()), c.text);
        EXPECT_EQ(box->ImageId(), kPopupErrorIcon);
        // The error box's OK is no second Yes.
        ASSERT_TRUE(Tap("ENTER"));
        ASSERT_NE(File(), nullptr);
        EXPECT_GE(IndexOf("big.slg"), 0);
        ASSERT_TRUE(Tap("EXIT"));
    }
    gDouble->readOnly[h] = false;
}

TEST_F(FileWindow, UpdateHandsTheFileOnAndCloses) {
    const i32 h = HandleOf("big.slg");
    gDouble->types[h] = 46;
    ASSERT_NE(OpenOn("big.slg"), nullptr);
    EXPECT_EQ(Text(W::kActionButton), "Update");
    ASSERT_TRUE(Keys({"LEFT", "ENTER"}));
    EXPECT_EQ(File(), nullptr);
    // The file stays on the card.
    EXPECT_GE(IndexOf("big.slg"), 0);
    gDouble->types[h] = 2;
}

TEST_F(FileWindow, AnUpdateFileIsReadAsFarAsItGoes) {
    const i32 h = HandleOf("README") >= 0 ? HandleOf("README") : HandleOf("NOTES");
    ASSERT_GE(h, 0);
    const std::string name = gDouble->files[h].name;
    const u32 id = IdOf(name);
    struct tCase {
        u32 size;     // what the window was told
        u32 expected; // what the buffer holds
    };
    // The whole file; a file shorter than told; more than the heap can give.
    const tCase cases[] = {{10, 10}, {4000, 10}, {15u << 20, 0}, {3u << 30, 0}};
    for (const tCase& c : cases) {
        tByteBuffer read;
        ASSERT_TRUE(unit->RunOnTask([&] { read = ReadWholeFile(id, c.size); }));
        ASSERT_EQ(read.Length(), c.expected) << c.size;
        for (u32 i = 0; i < read.Length(); ++i) EXPECT_EQ(read.Data()[i], gDouble->files[h].bytes[i]);
        ASSERT_TRUE(unit->RunOnTask([&] { read = tByteBuffer(); }));
    }
}

} // namespace unit_file_window


namespace unit_file_window {

// A model without a sonar: a log has no action, and Enter there does nothing.
class FileWindowWithoutSonar : public FileWindow {
protected:
    static void SetUpTestSuite() { BootWithDouble("FF100"); }
};

TEST_F(FileWindowWithoutSonar, ALogHasNoAction) {
    ASSERT_NE(OpenOn("big.slg"), nullptr);
    EXPECT_EQ(Text(W::kActionButton), "");
    EXPECT_FALSE(Enabled(W::kActionButton));
    EXPECT_TRUE(Enabled(W::kDeleteButton));
    // Left from Close skips the disabled action for Delete.
    ASSERT_TRUE(Tap("LEFT"));
    EXPECT_EQ(File()->FocusedIndex(), W::kDeleteButton);
    u8 simulate = 1, flag = 0;
    u32 replayed = 0;
    ASSERT_TRUE(unit->RunOnTask([&] { tInterfaceSonar::GetSimulation(&simulate, &replayed, &flag); }));
    EXPECT_EQ(simulate, 0);
}

} // namespace unit_file_window

namespace unit_file_window {

// The window over the start page of a fresh unit, opened on a log with a date.
class FileWindowPicture : public FileWindow {};

TEST_F(FileWindowPicture, TheDialogOnTheBottomEdge) {
    constexpr u8 kInk = 0;
    constexpr u8 kPage = 15;
    constexpr u8 kFace = 11;
    constexpr u8 kTitleMid = 4;
    tDateTime when;
    when.year = 2026;
    when.month = 6;
    when.day = 14;
    when.hour = 17;
    when.minute = 45;
    gDouble->dates[HandleOf("a.b.slg")] = when.ToSeconds();
    tWindow* page = Focused();
    ASSERT_NE(page, nullptr);
    const i32 index = IndexOf("a.b.slg");
    ASSERT_TRUE(unit->RunOnTask([&] {
        tOwnerLockGuard lock(page->OwnerLock());
        OpenFileWindow(*page, u16(index));
    }));
    ASSERT_TRUE(unit->RunFor(200));
    ASSERT_NE(File(), nullptr);
    // The outline: x 55..424, row 275 (480 - 205) to the bottom row (the page's depth
    // scale touches its right edge).
    for (int y = 275; y < 480; ++y) {
        EXPECT_EQ(unit->LcdPixel(54, y), kPage) << y;
        EXPECT_EQ(unit->LcdPixel(55, y), kInk) << y;
        EXPECT_EQ(unit->LcdPixel(424, y), kInk) << y;
    }
    for (int x = 55; x < 425; ++x) {
        EXPECT_EQ(unit->LcdPixel(x, 274), kPage) << x;
        EXPECT_EQ(unit->LcdPixel(x, 275), kInk) << x;
        EXPECT_EQ(unit->LcdPixel(x, 479), kInk) << x;
    }
    // The title bar's 25 rows (275..299), then the face, also between the buttons (three
    // columns of 117 from x 5, 126 and 247 inside the window, 4 apart).
    EXPECT_EQ(unit->LcdPixel(56, 288), kTitleMid);
    EXPECT_EQ(unit->LcdPixel(56, 400), kFace);
    for (int x : {55 + 123, 55 + 244}) EXPECT_EQ(unit->LcdPixel(x, 455), kFace) << x;
    EXPECT_TRUE(unit->LcdMatchesGolden("file_window"));
}

} // namespace unit_file_window
