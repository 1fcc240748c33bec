// tWndSonarAdjustSonar (1, 1007): the "Adjust" dialog. The user sets one channel's
// sensitivity (manual), or its offset from the measured sensitivity (automatic), and the
// colour threshold ("Colorline"; "Contrast" on models with the contrast feature) of the
// focused pane's variant.
//
// On the split frequency page it first asks which frequency; cancelling the question
// closes it. Elsewhere it adjusts channel 0. On the flasher page a sensitivity step also
// reaches the other of the chart's and the flasher's variants, so both follow.
//
// Where the files are: adjust_sonar_window.cpp (construction, controls, opening, keys,
// closing), adjust_sensitivity.cpp (the sensitivity shown and applied, the colour value);
// the arithmetic in adjust_layout.
#pragma once

#include "kernel/types.h"
#include "sonar/records/sonar_records.h"
#include "windows/window/window.h"
#include "windows/window/window_making.h"

class tSlider;

inline constexpr tWindowIdentity kAdjustSonarIdentity{1, 1007};

class tWndSonarAdjustSonar : public tWindow {
public:
    // The page ids whose panes the dialog treats apart (StoredLastPageId).
    static constexpr u32 kSplitFrequencyPage = 2;
    static constexpr u32 kFlasherPage = 5;

    explicit tWndSonarAdjustSonar(const tWindowMaking& making);
    ~tWndSonarAdjustSonar() override;

    void OnInputResult(i32 index) override;
    // Flushes record 77 of the preset and record 94 of the channel.
    void Close() override;
    // The frequency question's answer: 1 channel 0, 2 channel 1, else the dialog closes.
    void OnPopupResult(u32 button) override;
    // With automatic sensitivity Left and Right on the sensitivity slider move the offset.
    void OnLeftKey(u8 pressed) override;
    void OnRightKey(u8 pressed) override;
    void OnButtonPressed(i32 index) override;
    void CreateControls() override;
    // Reads the preset, the pane variant and the offsets; asks, or sets the sliders up.
    void OnOpen() override;
    // Title, captions, button and help texts made again in the new language.
    void OnLanguageChanged() override;
    // Nothing while the question is open; the help goes once the dialog is 20 s old.
    void Redraw() override;
    // Event 7: the sensitivity shown again.
    void OnCommand(u32 eventId, u32 word) override;

    // What the dialog works with (tests).
    u32 Channel() const { return channel_; }
    u32 Variant() const { return variant_; }
    bool AutoSensitivity() const { return autoOn_; }
    i32 AutoOffset() const { return autoOffset_; }
    bool Ready() const { return ready_; }
    tSlider* SensitivitySlider() const { return sensitivity_; }
    // Null when the dialog has none.
    tSlider* ColourSlider() const { return colour_; }
    i32 CloseIndex() const { return closeIndex_; }

private:
    // The sliders for the channel (Algorithm "set up"): help, ranges, values, focus.
    void SetUpSliders(u32 channel);
    // The slot's current sensitivity (and the offset, with automatic sensitivity) shown.
    void ShowSensitivity();
    void ShowSensitivityTexts();
    void ShowColour();
    // The user's sensitivity or offset applied to the slot (and, on the flasher page, to
    // the other of the chart's and the flasher's variants).
    void ApplySensitivity();
    void ApplyColour();
    void StepSlot(u32 variant, i32 delta);
    // The variant a step on the flasher page also reaches.
    u32 FlasherPageOtherVariant() const;
    // Left (-1) and Right (+1) on the sensitivity slider with automatic sensitivity.
    void StepOffset(u8 pressed, i32 delta);
    void ClearHelp();
    u16 Frequency() const;

    tSlider* sensitivity_ = nullptr;
    tSlider* colour_ = nullptr;
    i32 sensitivityIndex_ = -1;
    i32 colourIndex_ = -1;
    i32 closeIndex_ = -1;

    u32 preset_ = 0;
    u32 page_ = 0;
    tSonarRecord5 record5_;
    u32 channel_ = 0;
    u32 variant_ = 0;
    bool autoOn_ = false;
    i32 autoOffset_ = 0;
    // The manual sensitivity last shown or applied; none before the first.
    i32 previous_ = 0;
    bool previousSet_ = false;
    // The offsets as the dialog shows them (channel x 3 + variant): its copy of record 77's.
    i16 shownOffsets_[6] = {};
    tSonarRecord94 colours_;
    bool advancedUser_ = false;
    bool contrast_ = false;
    u8 flasherIceLook_ = 0;
    bool asking_ = false;
    bool ready_ = false;
    bool helpShown_ = true;
    u32 openTime_ = 0;
};

tWindow* MakeSonarAdjustSonarWindow(const tWindowMaking& making);
