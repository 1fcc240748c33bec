// The start-up wizard on a booted unit, answered by keys as a user answers it: the
// questions each kind of model asks in each language, what the answers leave in the
// settings and the flash image, and a box closed by Exit taken as "No".
#include "systemui/startup_wizard/startup_wizard.h"

#include "lib/settings/packed_options.h"
#include "lib/settings/units.h"
#include "systemui/language/language_window.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/records/sonar_records.h"
#include "storage/settings/data_store.h"
#include "storage/settings/interface_data_storage.h"
#include "tests/support/service_window_fixture.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/window_factory/window_factory_settings.h"

#include <string>
#include <vector>

namespace unit_startup_wizard_test {
namespace {

// The settings the wizard touches, as stored.
struct tWizardRecords {
    bool unitsStored = false;
    i32 depthUnit = -1;
    i32 preset = -1;
    u8 iceFishing = 0xFF;
    u8 activeIceFishing = 0xFF;
    u8 advancedUser = 0xFF;
    u32 settingSet = 0xFFFF;
    u8 setupComplete = 0xFF;
    bool setupSaved = false;
};

class StartupWizard : public ServiceWindowTest {
protected:
    ::testing::AssertionResult BootIn(const std::string& model, u32 language) {
        ::testing::AssertionResult booted = Boot(model);
        if (!booted) return booted;
        if (language != kNoLanguage &&
            !(unit.RunOnTask([language] { tInterfaceGroupManager().SetLanguage(language); }) && unit.RunFor(100)))
            return ::testing::AssertionFailure() << "language not set";
        return ::testing::AssertionSuccess();
    }
    bool OpenWizard() { return unit.OpenWindow(kStartupWizard.group, kStartupWizard.type) == kHarnessWindowOpened && unit.RunFor(200); }

    // Answers the open question ('Y', 'N', or 'X' for Exit) and notes it as
    // "question [focused button]".
    bool Answer(char answer, std::vector<std::string>& asked) {
        tWndPopupBox* box = FocusedPopupBox();
        if (!box) return false;
        EXPECT_EQ(Utf8Of(box->title), "Installation");
        EXPECT_EQ(box->ImageId(), kPopupQuestionIcon);
        EXPECT_EQ(box->Buttons().count, 2u);
        const u32 focused = box->FocusedButtonId();
        asked.push_back(Utf8Of(box->Text()) + (focused == 1 ? " [Yes]" : " [No]"));
        if (answer == 'X') return Tap("EXIT") && unit.RunFor(100);
        const u32 wanted = answer == 'Y' ? 1 : 2;
        if (wanted != focused && !Tap(wanted == 1 ? "LEFT" : "RIGHT")) return false;
        return Tap("ENTER") && unit.RunFor(100);
    }
    // Answers until no wizard box is open; the questions asked.
    std::vector<std::string> AnswerAll(const std::string& answers) {
        std::vector<std::string> asked;
        for (char c : answers)
            if (!Answer(c, asked)) break;
        unit.RunFor(200);
        return asked;
    }
    tWizardRecords Records() {
        tWizardRecords r;
        EXPECT_TRUE(unit.RunOnTask([&] {
            u32 record = kUnitsRecord;
            tPackedOptions stored;
            r.unitsStored = tInterfaceDataStorage().ReadItem(&record, 0, stored) == 0;
            UnitsSettings units;
            LoadUnitsSettings(units);
            r.depthUnit = units.choice[kUnitsDepth];
            r.preset = units.preset;
            tWindowFactorySettings settings;
            LoadWindowFactorySettings(settings);
            r.iceFishing = settings.iceFishing;
            r.advancedUser = settings.advancedUser;
            r.activeIceFishing = WindowFactorySettings().iceFishing;
            tInterfaceSonar::GetRecord108(&r.settingSet);
            tInterfaceGroupManager().GetInitialSetupComplete(r.setupComplete);
            r.setupSaved = SettingsStore().IsSaved(kInitialSetupRecord, 0);
        }));
        return r;
    }
    bool Saved(u32 record) {
        bool saved = false;
        EXPECT_TRUE(unit.RunOnTask([&] { saved = SettingsStore().IsSaved(record, 0); }));
        return saved;
    }
    // Neither the wizard nor one of its boxes is left.
    void ExpectGone() {
        ASSERT_NE(Focused(), nullptr);
        EXPECT_NE(Focused()->Identity(), kStartupWizard);
        EXPECT_EQ(FocusedPopupBox(), nullptr);
    }
};

const std::string kRun = "Do you want to run the setup Wizard?";
const std::string kLakes = "Will you primarily use this unit on lakes?";
const std::string kIce = "Are you going to primarily ice fish?";
const std::string kMetric = "Do you use the Metric system?";
const std::string kFeet = "Do you fish in less than 60 feet of water?";
const std::string kMeters = "Do you fish in less than 16 meters of water?";
const std::string kMetres = "Do you fish in less than 16 metres of water?";
const std::string kFishFinder = "Are you an Advanced Fish Finder user?";
const std::string kGps = "Are you an Advanced GPS user?";

std::string Y(const std::string& q) { return q + " [Yes]"; }
std::string N(const std::string& q) { return q + " [No]"; }

TEST_F(StartupWizard, EveryKindOfChainEndsWithTheSetupCompleteAndItsAnswersStored) {
    const struct {
        const char* name;
        const char* model;
        u32 language;
        std::string answers;
        std::vector<std::string> asked;
        i32 depthUnit, preset;
        u8 ice, advanced;
        u32 settingSet;
    } cases[] = {
        // No language: no metric question; the ice question asked after "lakes".
        {"fish finder, no language", "FF140", kNoLanguage, "YYYYN",
         {Y(kRun), Y(kLakes), N(kIce), Y(kFeet), N(kFishFinder)}, kDepthFeet, 0, 1, 0, 1},
        // The model's byte skips the ice question; Deutsch has no wizard texts of its own.
        {"ice question skipped, metric in Deutsch", "FF290", 4, "YYYNY",
         {Y(kRun), Y(kLakes), N(kMetric), Y(kMeters), N(kFishFinder)}, kDepthMetres, 2, 0, 1, 2},
        {"English (UK): metres", "FF140", 1, "YNYNN",
         {Y(kRun), Y(kLakes), Y(kMetric), Y(kMetres), N(kFishFinder)}, kDepthMetres, 2, 0, 0, 2},
        {"English (US): no metric question", "FF140", 0, "YNNY",
         {Y(kRun), Y(kLakes), Y(kFeet), N(kFishFinder)}, kDepthFathoms, 1, 0, 1, 2},
        // The other kind: lakes at its own step, then GPS skill.
        {"no fish-finder functions", "FF100", 0, "YYY", {Y(kRun), Y(kLakes), N(kGps)}, kDepthFeet, 0, 0, 1, 0},
        {"no fish-finder functions with a language", "FF100", 2, "YNNN",
         {Y(kRun), Y(kLakes), Y(kMetric), N(kGps)}, kDepthFathoms, 1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(BootIn(c.model, c.language));
        ASSERT_TRUE(OpenWizard());
        EXPECT_EQ(AnswerAll(c.answers), c.asked);
        ExpectGone();
        const tWizardRecords r = Records();
        EXPECT_EQ(r.depthUnit, c.depthUnit);
        EXPECT_EQ(r.preset, c.preset);
        EXPECT_EQ(r.iceFishing, c.ice);
        EXPECT_EQ(r.activeIceFishing, c.ice);
        EXPECT_EQ(r.advancedUser, c.advanced);
        EXPECT_EQ(r.settingSet, c.settingSet);
        EXPECT_EQ(r.setupComplete, 1);
        // Every record the chain changed is queued for the flash image.
        EXPECT_TRUE(r.setupSaved);
        EXPECT_TRUE(Saved(kUnitsRecord));
        EXPECT_TRUE(Saved(kWindowFactorySettingsRecord));
        if (c.settingSet) {
            EXPECT_TRUE(Saved(kSonarPresetRecord));
        }
        unit.ShutDown();
    }
}

TEST_F(StartupWizard, NoToTheFirstQuestionOnlyCompletesTheSetup) {
    ASSERT_TRUE(BootIn("FF140", 4));
    ASSERT_TRUE(OpenWizard());
    EXPECT_EQ(AnswerAll("N"), (std::vector<std::string>{Y(kRun)}));
    ExpectGone();
    const tWizardRecords r = Records();
    EXPECT_EQ(r.setupComplete, 1);
    EXPECT_TRUE(r.setupSaved);
    EXPECT_FALSE(r.unitsStored);
    EXPECT_EQ(r.iceFishing, 0);
    EXPECT_EQ(r.advancedUser, 0);
    EXPECT_EQ(r.settingSet, 0u);
}

TEST_F(StartupWizard, ABoxClosedByExitAnswersNoAndTheChainStillEnds) {
    for (const char* model : {"FF140", "FF100"}) {
        SCOPED_TRACE(model);
        ASSERT_TRUE(BootIn(model, 4));
        ASSERT_TRUE(OpenWizard());
        const std::vector<std::string> asked = AnswerAll("YXXXXXX");
        ExpectGone();
        EXPECT_EQ(asked.size(), std::string(model) == "FF140" ? 5u : 4u);
        const tWizardRecords r = Records();
        EXPECT_EQ(r.setupComplete, 1);
        EXPECT_EQ(r.preset, 1);
        EXPECT_EQ(r.advancedUser, 0);
        unit.ShutDown();
    }
    // Exit on the first question finishes at once.
    ASSERT_TRUE(BootIn("FF140", kNoLanguage));
    ASSERT_TRUE(OpenWizard());
    EXPECT_EQ(AnswerAll("X").size(), 1u);
    ExpectGone();
    EXPECT_EQ(Records().setupComplete, 1);
}

TEST_F(StartupWizard, TheLanguageWindowsFirstCloseLeadsThroughTheChainToACompleteSetup) {
    ASSERT_TRUE(BootIn("FF140", kNoLanguage));
    ASSERT_TRUE(unit.OpenWindow(kLanguageWindow.group, kLanguageWindow.type) == kHarnessWindowOpened &&
                unit.RunFor(200));
    // English (US) chosen by leaving the list: no metric question follows.
    ASSERT_TRUE(Tap("EXIT"));
    ASSERT_TRUE(unit.RunFor(200));
    EXPECT_EQ(AnswerAll("YNNN"), (std::vector<std::string>{Y(kRun), Y(kLakes), Y(kFeet), N(kFishFinder)}));
    ExpectGone();
    const tWizardRecords r = Records();
    EXPECT_EQ(r.setupComplete, 1);
    EXPECT_TRUE(r.setupSaved);
    EXPECT_EQ(r.settingSet, 2u);
    // Complete now: the next close of the language window opens no wizard.
    ASSERT_TRUE(unit.OpenWindow(kLanguageWindow.group, kLanguageWindow.type) == kHarnessWindowOpened &&
                unit.RunFor(200));
    ASSERT_TRUE(Tap("EXIT"));
    ASSERT_TRUE(unit.RunFor(200));
    ExpectGone();
}

} // namespace
} // namespace unit_startup_wizard_test
