// Shared set-up of the spinner and switch box tests: the control fixture with the
// character sets built (the spinner's number edit reads its digits from them), and the
// colours a window leaves in the frame and highlight slots before its controls draw.
#pragma once

#include "control_fixture.h"
#include "controls/masked_edit/char_sets.h"

class ChooserTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        BuildMaskCharSets();
    }

    // Text and highlight slots as the control fixture primes them, and the 3-D frame
    // slots 6-9.
    void PrimeFrameSlots() {
        PrimeWindowSlots();
        stream->SetSchemeColor(6, kColorInk);
        stream->SetSchemeColor(7, kColorPaper);
        stream->SetSchemeColor(8, kColorShade);
        stream->SetSchemeColor(9, kColorPaper);
    }
};
