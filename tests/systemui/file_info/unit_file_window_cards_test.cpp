// The file window on real cards in one unit: a FAT card image that cardtool filled (slot
// 0) and a host folder standing for a card (slot 1), each with a sonar log "a.b.slg"
// slgtool wrote, "b.slg", a 1536-byte "notes.txt", "README" and "x.guf". Play names the
// log in the replay setting and closes the window and its list; the folder card offers
// no rename nor delete; the FAT card renames and deletes for real.
#include "host/startup/executable_name.h"
#include "lib/time/datetime.h"
#include "systemui/file_info/file_window.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/records/sonar_records.h"
#include "storage/settings/data_store.h"
#include "tests/support/card_image.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_window_suite.h"
#include "tests/support/slgtool.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace unit_file_window_cards {

constexpr i16 kFolderSlot = 1;
constexpr i16 kFatSlot = 0;

class FileWindowOnCards : public FileWindowSuite {
protected:
    static void SetUpTestSuite() {
        folder = new tTempFolder("file_window_cards_");
        const std::string dir = folder->Path();
        ASSERT_TRUE(SlgtoolWrite(dir + "/a.b.slg", "20 --profile flat"));
        ASSERT_TRUE(SlgtoolWrite(dir + "/b.slg", "10 --profile flat"));
        WriteBytes(dir + "/notes.txt", 1536);
        WriteBytes(dir + "/README", 300);
        WriteBytes(dir + "/x.guf", 700);
        // The FAT card: formatted and filled by cardtool.
        image = dir + "/card.img";
        std::string out;
        ASSERT_EQ(fftest::FatToolShell("truncate -s 16M '" + image + "'", &out), 0) << out;
        auto cardtool = [&](const std::string& command) {
            return fftest::FatToolShell("timeout 120 '" + fftest::CardToolPath() + "' --base '" + dir +
                                            "/tool' --slot 'mmc:" + image + "' " + command,
                                        &out);
        };
        ASSERT_EQ(cardtool("format 0 CARD"), 0) << out;
        for (const char* name : kNames)
            ASSERT_EQ(cardtool("put 0 '" + dir + "/" + name + "' " + name), 0) << out;

        spec = "mmc:" + image + ",folder:2";
        SetSlotSpecOverride(spec.c_str());
        unit = new tUnitHarness;
        // The folder card: "Maps2" beside the unit's executable, filled before it starts.
        unit->SetBeforeStart([dir] {
            const std::string maps = std::string(GetExeFolder()) + "/Maps2";
            std::filesystem::create_directories(maps);
            for (const char* name : kNames) std::filesystem::copy_file(dir + "/" + name, maps + "/" + name);
        });
        tHarnessOptions options;
        options.model = "FF140";
        options.seeded = true;
        options.seed = 5;
        ASSERT_TRUE(unit->Boot(options));
    }
    static void TearDownTestSuite() {
        FileWindowSuite::TearDownTestSuite();
        delete folder;
        folder = nullptr;
    }

    static void WriteBytes(const std::string& path, size_t n) {
        std::ofstream out(path, std::ios::binary);
        for (size_t i = 0; i < n; ++i) out.put(char(i * 7));
    }
    static void Replay(u8* simulate, u32* file) {
        u8 flag = 0;
        ASSERT_TRUE(unit->RunOnTask([&] { tInterfaceSonar::GetSimulation(simulate, file, &flag); }));
    }

    static constexpr const char* kNames[] = {"a.b.slg", "b.slg", "notes.txt", "README", "x.guf"};
    static tTempFolder* folder;
    static std::string image;
    static std::string spec;
};

tTempFolder* FileWindowOnCards::folder = nullptr;
std::string FileWindowOnCards::image;
std::string FileWindowOnCards::spec;
using W = tWndFile;

TEST_F(FileWindowOnCards, BothCardsShowTheFilesByTheirOwnNames) {
    struct tCard {
        i16 slot;
        const char* base;
        const char* extension;
    };
    for (const tCard& c : {tCard{kFolderSlot, "a", "b.slg"}, tCard{kFatSlot, "A", "B.slg"}}) {
        const i16 slot = c.slot;
        ASSERT_NE(OpenOn("a.b.slg", slot), nullptr) << slot;
        EXPECT_EQ(Text(W::kNameEdit), c.base) << slot;
        EXPECT_EQ(Utf8Of(File()->Extension()), c.extension) << slot;
        EXPECT_EQ(Text(W::kTypeValue), "Sonar chart log");
        EXPECT_EQ(Text(W::kActionButton), "Play");
        ASSERT_TRUE(Keys({"EXIT", "EXIT"}));
        ASSERT_NE(OpenOn("notes.txt", slot), nullptr) << slot;
        EXPECT_EQ(Text(W::kSizeValue), "1.5KB");
        EXPECT_EQ(Text(W::kTypeValue), "Text");
        EXPECT_FALSE(File()->Control(W::kDeleteButton)->IsEnabled());
        ASSERT_TRUE(Keys({"EXIT", "EXIT"}));
    }
}

TEST_F(FileWindowOnCards, PlayNamesTheLogAndClosesBothWindowsThenItReadsStop) {
    for (i16 slot : {kFatSlot, kFolderSlot}) {
        tFlashFileInfo log;
        ASSERT_GE(IndexOf("a.b.slg", slot, &log), 0);
        ASSERT_NE(OpenOn("a.b.slg", slot), nullptr);
        ASSERT_TRUE(Keys({"LEFT", "ENTER"}));
        ASSERT_TRUE(unit->RunFor(200));
        ASSERT_NE(Focused(), nullptr);
        EXPECT_EQ(Focused()->Identity().group, 0u) << slot;
        u8 simulate = 0;
        u32 file = 0;
        Replay(&simulate, &file);
        EXPECT_EQ(simulate, 1) << slot;
        EXPECT_EQ(file, log.fileId) << slot;
        // Kept in the settings image: a restart goes on replaying the log.
        bool saved = false;
        ASSERT_TRUE(unit->RunOnTask([&] { saved = SettingsStore().IsSaved(kSonarSimulationRecord, 0); }));
        EXPECT_TRUE(saved) << slot;
        ASSERT_NE(OpenOn("a.b.slg", slot), nullptr);
        EXPECT_EQ(Text(W::kActionButton), "Stop") << slot;
        ASSERT_TRUE(Keys({"LEFT", "ENTER"}));
        ASSERT_TRUE(unit->RunFor(200));
        Replay(&simulate, &file);
        EXPECT_EQ(simulate, 0) << slot;
    }
}

TEST_F(FileWindowOnCards, TheFolderCardOffersNoRenameNorDelete) {
    // The folder card refuses both: the name and Delete are off from the start, and the
    // keys never reach them.
    ASSERT_NE(OpenOn("b.slg", kFolderSlot), nullptr);
    EXPECT_FALSE(Enabled(W::kNameEdit));
    EXPECT_FALSE(Enabled(W::kDeleteButton));
    EXPECT_TRUE(Enabled(W::kActionButton));
    EXPECT_EQ(File()->FocusedIndex(), W::kCloseButton);
    for (const char* key : {"UP", "RIGHT", "RIGHT", "DOWN", "LEFT"}) {
        ASSERT_TRUE(Tap(key));
        EXPECT_NE(File()->FocusedIndex(), W::kNameEdit) << key;
        EXPECT_NE(File()->FocusedIndex(), W::kDeleteButton) << key;
    }
    // UP from Close stays there (the name is off): ENTER closes the window, and nothing
    // was asked.
    ASSERT_TRUE(Keys({"UP"}));
    EXPECT_EQ(File()->FocusedIndex(), W::kCloseButton);
    ASSERT_TRUE(Keys({"ENTER"}));
    EXPECT_EQ(Keyboard(), nullptr);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(File(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(unit->Folder() + "/Maps2/b.slg"));
    EXPECT_GE(IndexOf("b.slg", kFolderSlot), 0);
    ASSERT_TRUE(Keys({"EXIT"}));

    // The FAT card renames and deletes: both on.
    ASSERT_NE(OpenOn("a.b.slg", kFatSlot), nullptr);
    EXPECT_TRUE(Enabled(W::kNameEdit));
    EXPECT_TRUE(Enabled(W::kDeleteButton));
}

TEST_F(FileWindowOnCards, TheFatCardDeletesByYes) {
    ASSERT_NE(OpenOn("b.slg", kFatSlot), nullptr);
    ASSERT_TRUE(Keys({"RIGHT", "ENTER", "LEFT", "ENTER"}));
    EXPECT_EQ(File(), nullptr);
    EXPECT_EQ(IndexOf("b.slg", kFatSlot), -1);
    EXPECT_GE(IndexOf("a.b.slg", kFatSlot), 0);
}

} // namespace unit_file_window_cards
