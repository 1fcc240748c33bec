// The start-up wizard's chain of questions as a table: from a step and its answer, what
// the answer sets and which question follows with which button focused. Fish-finder
// models (first capability byte set) ask about lakes at step 3, then ice fishing, metric,
// shallow water and fish-finder skill; the others ask about lakes at step 2, then metric
// and GPS skill.
#pragma once

#include "kernel/types.h"

// Steps: 0 before the first question, 1..8 the questions, 9 finished.
enum : u32 {
    kWizardStart = 0,
    kWizardRunSetup = 1,
    kWizardLakesOther = 2,
    kWizardLakes = 3,
    kWizardIceFishing = 4,
    kWizardMetric = 5,
    kWizardShallow = 6,
    kWizardAdvancedFishFinder = 7,
    kWizardAdvancedGps = 8,
    kWizardFinished = 9,
};

// Pop-up answers: button 1 is "Yes", button 2 "No".
inline constexpr u32 kWizardYes = 1;
inline constexpr u32 kWizardNo = 2;

// What an answer sets.
enum class tWizardAction : u8 {
    kNone,
    kUnitsPreset0, // lakes
    kUnitsPreset1, // not lakes
    kUnitsPreset2, // metric
    kIceFishingOn,
    kIceFishingOff,
    kShallowWater,  // sonar setting set 1
    kDeepWater,     // sonar setting set 2
    kAdvancedUserOn,
    kAdvancedUserOff,
};

// What the chain depends on beside the answers.
struct tWizardModel {
    bool fishFinder = true;         // the first capability byte
    bool iceQuestionSkipped = false; // the model's ice-question byte
    bool languageSet = false;       // a language other than English (US) and none
};

struct tWizardMove {
    tWizardAction action = tWizardAction::kNone;
    u32 next = kWizardStart;
    u32 focus = kWizardYes; // the button the next question focuses
};

// The move of `answer` (kWizardYes, anything else counts as "No") at `step`. A step
// outside the model's chain finishes.
tWizardMove NextWizardStep(u32 step, u32 answer, const tWizardModel& model);
