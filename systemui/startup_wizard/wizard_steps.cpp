/*
 * Decides what follows each answer in the set-up chain, without touching any setting itself.
 * Models with a fish finder take one chain and the rest another. The caller keeps the current step
 * and carries out the returned action.
 */
#include "systemui/startup_wizard/wizard_steps.h"

namespace {

using A = tWizardAction;

// The focus is for the next question's box, not the one just answered.
tWizardMove Move(A action, u32 next, u32 focus) { return {action, next, focus}; }

// The longest way asks six questions: run setup, lakes, ice fishing, metric, shallow, advanced.
// "No" to lakes drops ice fishing, and no language set drops metric.
tWizardMove FishFinderStep(u32 step, bool yes, const tWizardModel& m) {
    const u32 afterLakes = m.languageSet ? kWizardMetric : kWizardShallow;
    switch (step) {
    case kWizardStart: return Move(A::kNone, yes ? kWizardRunSetup : kWizardStart, kWizardYes);
    case kWizardRunSetup: return Move(A::kNone, yes ? kWizardLakes : kWizardFinished, kWizardYes);
    case kWizardLakes:
        if (!yes) return Move(A::kUnitsPreset1, afterLakes, kWizardYes);
        return Move(A::kUnitsPreset0, m.iceQuestionSkipped ? afterLakes : kWizardIceFishing, kWizardNo);
    case kWizardIceFishing: return Move(yes ? A::kIceFishingOn : A::kIceFishingOff, afterLakes, kWizardYes);
    // "No" keeps the preset chosen at the lakes step.
    case kWizardMetric: return Move(yes ? A::kUnitsPreset2 : A::kNone, kWizardShallow, kWizardYes);
    case kWizardShallow: return Move(yes ? A::kShallowWater : A::kDeepWater, kWizardAdvancedFishFinder, kWizardNo);
    case kWizardAdvancedFishFinder:
        return Move(yes ? A::kAdvancedUserOn : A::kAdvancedUserOff, kWizardFinished, kWizardYes);
    default: return Move(A::kNone, kWizardFinished, kWizardYes);
    }
}

tWizardMove OtherStep(u32 step, bool yes, const tWizardModel& m) {
    switch (step) {
    case kWizardStart: return Move(A::kNone, yes ? kWizardRunSetup : kWizardStart, kWizardYes);
    case kWizardRunSetup: return Move(A::kNone, yes ? kWizardLakesOther : kWizardFinished, kWizardYes);
    case kWizardLakesOther:
        return Move(yes ? A::kUnitsPreset0 : A::kUnitsPreset1, m.languageSet ? kWizardMetric : kWizardAdvancedGps,
                    m.languageSet ? kWizardYes : kWizardNo);
    case kWizardMetric: return Move(yes ? A::kUnitsPreset2 : A::kNone, kWizardAdvancedGps, kWizardNo);
    case kWizardAdvancedGps: return Move(yes ? A::kAdvancedUserOn : A::kAdvancedUserOff, kWizardFinished, kWizardYes);
    // A step that is not in this chain ends it.
    default: return Move(A::kNone, kWizardFinished, kWizardYes);
    }
}

} // namespace

tWizardMove NextWizardStep(u32 step, u32 answer, const tWizardModel& model) {
    // Anything but kWizardYes counts as "No".
    const bool yes = answer == kWizardYes;
    return model.fishFinder ? FishFinderStep(step, yes, model) : OtherStep(step, yes, model);
}
