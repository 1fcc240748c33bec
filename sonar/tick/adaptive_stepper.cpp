#include "sonar/tick/adaptive_stepper.h"

#include <algorithm>

namespace {

constexpr f32 kFallBelow = 0.2f;
constexpr f32 kRiseAbove = 0.3f;

// The step grows by one while the value keeps moving the same way, up to 20; after 20,
// or after a move the other way or none, it starts again at 1.
void NextStep(tAdaptiveStepper& state, tStepDirection direction) {
    if (state.direction == direction && state.step < kStepperLargestStep) {
        ++state.step;
    } else {
        state.step = 1;
    }
    state.direction = direction;
}

} // namespace

u16 StepAdaptive(tAdaptiveStepper& state, f32 ratio) {
    if (ratio < kFallBelow) {
        NextStep(state, tStepDirection::down);
        state.value = state.value > kStepperLowest + state.step ? state.value - state.step : kStepperLowest;
    } else if (ratio > kRiseAbove) {
        NextStep(state, tStepDirection::up);
        state.value = std::min(state.value + state.step, kStepperHighest);
    } else {
        state.step = 1;
    }
    return u16(state.value);
}
