/*
 * Walks the factory test steps, one window per NextTest call. OnOpen writes the settings and
 * starts the walk; after that each window, when left, comes back through NextTestOf. The step
 * index is the only state kept between calls and names the step to open next.
 */
#include "factory/test_page/test_page.h"

#include "host/identity/model.h"
#include "factory/service_screen.h"
#include "factory/test_page/factory_state.h"
#include "factory/test_page/sonar_test_step.h"
#include "factory/test_page/test_steps.h"
#include "storage/flash/interface_flash.h"

tWndTestPage::tWndTestPage(const tWindowMaking& making)
    : tWindow(making.identity, 0, kServiceFullScreenSize, 0, 0, making.ownerLock, making.surface,
              making.factory, 0) {}

tWndTestPage::~tWndTestPage() = default;

void tWndTestPage::OnOpen() {
    WriteFactoryTestSettings();
    NextTest();
}

void tWndTestPage::NextTest() {
    // Cleared on every call and set again only for the sonar step, so moving on from that step
    // clears it.
    tInterfaceFlash().SetTestFlag(0);
    bool skip = false;
    do {
        skip = false;
        switch (stepIndex_) {
            case kTestStepDisplay: OpenDisplayTestStep(*this); break;
            case kTestStepKeys: OpenKeyTestStep(*this); break;
            case kTestStepBacklight: OpenBacklightTestStep(*this); break;
            case kTestStepSonar:
                if (GetModelCapabilityByte(0) == 0) {
                    skip = true;
                } else {
                    tInterfaceFlash().SetTestFlag(1);
                    OpenSonarTestStep(*this);
                }
                break;
            case kTestStepSerial: OpenSerialTestStep(*this); break;
            case kTestStepSoftwareInfo: OpenSoftwareInfoStep(*this); break;
            case kTestStepSpecialModes: OpenSpecialModesStep(*this); break;
            default: break;
        }
        // A skipped sonar step takes the index from 3 to 4, and the loop opens the serial step in
        // the same call.
        ++stepIndex_;
    } while (skip);
    if (stepIndex_ >= kTestStepCount) stepIndex_ = 0;
}

tWindow* MakeTestPage(const tWindowMaking& making) { return new tWndTestPage(making); }

void NextTestOf(tWindow* parent) {
    // The identity check is what makes the cast below valid.
    if (!parent || parent->Identity() != kTestPageWindow) return;
    static_cast<tWndTestPage*>(parent)->NextTest();
}
