// tWndStartupWizard, window (1, 60): "Installation", the new owner's chain of yes/no
// questions. The window itself is never seen (0 x 0, drawing locked, no controls); each
// question is a pop-up box it owns, whose answer moves the chain on (wizard_steps.h) and
// sets units, the ice-fishing and advanced-user flags and the sonar's setting set. When
// the chain ends the initial setup is marked complete and the window closes. A box closed
// by Exit answers "No", so every way out of a question finishes the chain.
#pragma once

#include "kernel/types.h"
#include "systemui/startup_wizard/wizard_steps.h"
#include "windows/window/window.h"
#include "windows/window/window_making.h"

inline constexpr tWindowIdentity kStartupWizard{1, 60};

class tWndStartupWizard : public tWindow {
public:
    explicit tWndStartupWizard(const tWindowMaking& making);

    void OnOpen() override;
    void OnPopupResult(u32 button) override;

    u32 Step() const { return step_; }

private:
    void Answer(u32 button);
    void Apply(tWizardAction action);
    void Ask(u32 focus);
    tString Question() const;

    u32 step_ = kWizardStart;
};

tWindow* MakeStartupWizard(const tWindowMaking& making);
