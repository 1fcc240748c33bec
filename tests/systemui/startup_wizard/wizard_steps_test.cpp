// The start-up wizard's chain as a table: every path through the questions of each kind
// of model, what each answer sets and which button the next question focuses.
#include "systemui/startup_wizard/wizard_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using A = tWizardAction;

// One answered question: its step, the focus it was asked with and what the answer set.
struct tAsked {
    u32 step;
    u32 focus;
    A action;
    bool operator==(const tAsked&) const = default;
};

std::ostream& operator<<(std::ostream& os, const tAsked& a) {
    return os << "{step " << a.step << ", focus " << a.focus << ", action " << int(a.action) << "}";
}

// Runs the chain from its start (the opening's "Yes") with the answers 'Y', 'N' or '0'
// (a box closed by Exit); the steps asked, and the step reached when the answers ran out.
std::vector<tAsked> RunChain(const tWizardModel& model, const std::string& answers, u32& reached) {
    tWizardMove move = NextWizardStep(kWizardStart, kWizardYes, model);
    std::vector<tAsked> asked;
    u32 step = move.next;
    u32 focus = move.focus;
    for (char c : answers) {
        if (step == kWizardFinished) break;
        const u32 answer = c == 'Y' ? kWizardYes : (c == 'N' ? kWizardNo : 0);
        move = NextWizardStep(step, answer, model);
        asked.push_back({step, focus, move.action});
        step = move.next;
        focus = move.focus;
    }
    reached = step;
    return asked;
}

constexpr u32 Y = kWizardYes, N = kWizardNo;

TEST(WizardSteps, EveryPathOfBothKindsOfModel) {
    const tWizardModel fish{true, false, false}, fishLanguage{true, false, true}, fishNoIce{true, true, true};
    const tWizardModel other{false, false, false}, otherLanguage{false, false, true};
    const struct {
        const char* name;
        tWizardModel model;
        std::string answers;
        std::vector<tAsked> asked;
    } cases[] = {
        {"no at once", fish, "N", {{1, Y, A::kNone}}},
        {"fish finder, lakes and ice, metric skipped without a language",
         fish,
         "YYYYY",
         {{1, Y, A::kNone}, {3, Y, A::kUnitsPreset0}, {4, N, A::kIceFishingOn}, {6, Y, A::kShallowWater},
          {7, N, A::kAdvancedUserOn}}},
        {"fish finder, everything no",
         fishLanguage,
         "YNNNN",
         {{1, Y, A::kNone}, {3, Y, A::kUnitsPreset1}, {5, Y, A::kNone}, {6, Y, A::kDeepWater},
          {7, N, A::kAdvancedUserOff}}},
        {"fish finder with a language: ice, then metric",
         fishLanguage,
         "YYNYNY",
         {{1, Y, A::kNone}, {3, Y, A::kUnitsPreset0}, {4, N, A::kIceFishingOff}, {5, Y, A::kUnitsPreset2},
          {6, Y, A::kDeepWater}, {7, N, A::kAdvancedUserOn}}},
        {"the ice question skipped by the model byte",
         fishNoIce,
         "YYYYY",
         {{1, Y, A::kNone}, {3, Y, A::kUnitsPreset0}, {5, N, A::kUnitsPreset2}, {6, Y, A::kShallowWater},
          {7, N, A::kAdvancedUserOn}}},
        {"the other kind without a language: lakes, then GPS",
         other,
         "YYY",
         {{1, Y, A::kNone}, {2, Y, A::kUnitsPreset0}, {8, N, A::kAdvancedUserOn}}},
        {"the other kind with a language: lakes, metric, GPS",
         otherLanguage,
         "YNYN",
         {{1, Y, A::kNone}, {2, Y, A::kUnitsPreset1}, {5, Y, A::kUnitsPreset2}, {8, N, A::kAdvancedUserOff}}},
        {"boxes closed by Exit answer no",
         fishLanguage,
         "Y0000",
         {{1, Y, A::kNone}, {3, Y, A::kUnitsPreset1}, {5, Y, A::kNone}, {6, Y, A::kDeepWater},
          {7, N, A::kAdvancedUserOff}}},
        {"Exit on the first question finishes", other, "0", {{1, Y, A::kNone}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        u32 reached = 0;
        EXPECT_EQ(RunChain(c.model, c.answers, reached), c.asked);
        EXPECT_EQ(reached, kWizardFinished);
    }
}

TEST(WizardSteps, TheStartWaitsForYesAndStepsOutsideTheChainFinish) {
    const tWizardModel fish{true, false, true}, other{false, false, true};
    EXPECT_EQ(NextWizardStep(kWizardStart, kWizardNo, fish).next, kWizardStart);
    EXPECT_EQ(NextWizardStep(kWizardStart, 0, other).next, kWizardStart);
    // The other kind's steps on a fish finder and back: nothing set, the chain ends.
    for (u32 step : {u32(kWizardLakesOther), u32(kWizardAdvancedGps), 9u, 10u, 0xFFFFFFFFu}) {
        const tWizardMove m = NextWizardStep(step, kWizardYes, fish);
        EXPECT_EQ(m.next, kWizardFinished) << step;
        EXPECT_EQ(m.action, A::kNone) << step;
    }
    for (u32 step : {u32(kWizardLakes), u32(kWizardIceFishing), u32(kWizardShallow), u32(kWizardAdvancedFishFinder)}) {
        const tWizardMove m = NextWizardStep(step, kWizardYes, other);
        EXPECT_EQ(m.next, kWizardFinished) << step;
        EXPECT_EQ(m.action, A::kNone) << step;
    }
}

} // namespace
