// tWndPower (1, 58), "Light": the small dialog on the bottom edge of the screen that a
// short POWER press opens. Brightness (0 to 10) and contrast (0 to 20) sliders and a
// night-mode check box edit display option record 1, written and applied at once; the
// buttons ask the GroupManager for standby or the shut-down, or close the dialog. While it
// is open POWER's press and release come here and step the brightness 10, 6, 3, 0, 10.
#pragma once

#include "graphics/server/graphics_server.h"
#include "kernel/types.h"
#include "windows/window/window.h"
#include "windows/window/window_making.h"

inline constexpr tWindowIdentity kLightWindow{1, 58};

class tSlider;

class tWndPower : public tWindow {
public:
    // The controls, by index.
    enum : i32 {
        kBrightnessSlider = 0,
        kNightModeBox = 1,
        kStandbyButton = 2,
        kPowerOffButton = 3,
        kCloseButton = 4,
        kContrastSlider = 5,
        kControlTotal = 6,
    };
    static constexpr i16 kBrightnessMax = 10;
    static constexpr i16 kContrastMax = 20;
    static constexpr u32 kNightMode = 2;

    explicit tWndPower(const tWindowMaking& making);
    ~tWndPower() override;

    void CreateControls() override;
    void OnOpen() override;
    // Title, captions and help texts made again in the new language.
    void OnLanguageChanged() override;
    // Between frame and controls: the sliders follow record 1 as it now stands.
    void Draw() override;
    void OnInputResult(i32 index) override;
    void OnButtonPressed(i32 index) override;
    void OnPowerKey(u8 pressed) override;
    // Closes, then queues record 1 for the flash image.
    void Close() override;
    void OnDestroy() override;

    // The colour mode last applied by any Light window, none at start (a new unit).
    static void ResetState();

    const tDisplayOptions& Options() const { return options_; }
    u16 Brightness() const { return options_.words[tDisplayOptions::kBrightness]; }
    u16 Contrast() const { return options_.words[tDisplayOptions::kContrast]; }
    u32 ColourMode() const;
    tSlider* Slider(i32 index) const;
    // The help text of a control (its tool tip).
    tString HelpText(i32 index) const;

    // Brightness after a short POWER press: 7-10 to 6, 4-6 to 3, 1-3 to 0, else 10.
    static u16 NextBrightness(u16 brightness);

private:
    void SetColourMode(u32 mode);
    void ShowSliders();
    void UpdateHelpTexts();
    void Apply();

    tDisplayOptions options_{};
    u8 powerKeyDown_ = 0;
};

tWindow* MakePowerWindow(const tWindowMaking& making);
