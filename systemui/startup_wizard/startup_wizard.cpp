/*
 * Leads a new owner through the set-up questions, one pop-up box at a time. Each result reaches
 * Answer, which has NextWizardStep choose the setting to change, the next step and the button to
 * focus, then applies the setting and opens the next box. Settings are stored as each question is
 * answered, so those made before a later "No" remain. Between boxes the only state is step_.
 */
#include "systemui/startup_wizard/startup_wizard.h"

#include "host/identity/model.h"
#include "lib/text/text_table.h"
#include "lib/settings/units.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/records/sonar_records.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/popup_box/popup_box.h"
#include "windows/window_factory/window_factory_settings.h"

namespace {

constexpr u32 kShallowSettingSet = 1;
constexpr u32 kDeepSettingSet = 2;

void QueueSave(u32 record) { tInterfaceDataStorage().SaveItem(&record, 0); }

// The units are saved before the pages are told, so a page that reads them again on the change
// finds the new ones.
void ApplyUnits(i32 preset) {
    UnitsSettings record;
    LoadUnitsSettings(record);
    UnitsSettings applied;
    ApplyUnitsPreset(applied, preset, record);
    SaveUnitsSettings(applied);
    QueueSave(kUnitsRecord);
    // The pages behind the questions show the new units at once.
    tInterfaceGroupManager().OptionsChanged();
}

void SetIceFishing(u8 on) {
    tWindowFactorySettings settings = WindowFactorySettings();
    settings.iceFishing = on;
    SetWindowFactorySettings(settings);
    SaveWindowFactorySettings(settings);
}

// Loads the whole record first and changes one field, so the other settings are written back as
// they were.
void SetAdvancedUser(u8 on) {
    tWindowFactorySettings settings;
    LoadWindowFactorySettings(settings);
    settings.advancedUser = on;
    SaveWindowFactorySettings(settings);
}

void SetSonarSettingSet(u32 set) {
    tInterfaceSonar::SetRecord108(set, 0);
    QueueSave(kSonarPresetRecord);
}

bool LanguageSet() {
    // Starts as "none", so a call that leaves the variable untouched counts as no language set; so
    // does 0.
    u32 language = kNoLanguage;
    tInterfaceGroupManager().GetLanguage(language);
    return language != 0 && language != kNoLanguage;
}

bool DepthInMetres() {
    UnitsSettings units;
    LoadUnitsSettings(units);
    return units.choice[kUnitsDepth] == kDepthMetres;
}

// Indexed by step, so the order must follow the step constants. The start has no question, and the
// lakes text appears twice because each of the two chains has its own lakes step.
constexpr u16 kQuestions[] = {
    0,
    kTextWizardRunSetup,
    kTextWizardLakes,
    kTextWizardLakes,
    kTextWizardIceFishing,
    kTextWizardMetric,
    kTextWizardShallowFeet,
    kTextWizardAdvancedFishFinder,
    kTextWizardAdvancedGps,
};

} // namespace

tWndStartupWizard::tWndStartupWizard(const tWindowMaking& making)
    : tWindow(making.identity, making.position, 0, 0, 0, making.ownerLock, making.surface, making.factory, 0) {
    SetDrawLock(1);
}

void tWndStartupWizard::OnOpen() {
    step_ = kWizardStart;
    // "Yes" at the start changes no setting and leads to the first question; "No" would stay at
    // the start, which has no text.
    Answer(kWizardYes);
}

// Exit on a box hands 0: it counts as "No".
void tWndStartupWizard::OnPopupResult(u32 button) { Answer(button == kWizardYes ? kWizardYes : kWizardNo); }

void tWndStartupWizard::Answer(u32 button) {
    // A result that arrives while the window closes or after the chain has ended must not open
    // another box.
    if (Closing() || step_ == kWizardFinished) return;
    tWizardModel model;
    model.fishFinder = GetModelCapabilityByte(0) != 0;
    model.iceQuestionSkipped = ProductSkipsIceQuestion();
    model.languageSet = LanguageSet();
    const tWizardMove move = NextWizardStep(step_, button, model);
    // Applied before the next question is asked, because Question reads the stored depth unit to
    // word the shallow-water question in feet or metres.
    Apply(move.action);
    // Set before Ask, which takes its text from step_.
    step_ = move.next;
    if (step_ != kWizardFinished) {
        Ask(move.focus);
        return;
    }
    // Also reached by "No" to the very first question: the setup then counts as complete with no
    // setting changed.
    tInterfaceGroupManager groupManager;
    groupManager.SetInitialSetupComplete(1);
    // Kept in the flash image: the next start does not ask again.
    QueueSave(kInitialSetupRecord);
    groupManager.OptionsChanged();
    Close();
}

void tWndStartupWizard::Apply(tWizardAction action) {
    using A = tWizardAction;
    switch (action) {
    case A::kNone: break;
    case A::kUnitsPreset0: ApplyUnits(0); break;
    case A::kUnitsPreset1: ApplyUnits(1); break;
    case A::kUnitsPreset2: ApplyUnits(2); break;
    case A::kIceFishingOn: SetIceFishing(1); break;
    case A::kIceFishingOff: SetIceFishing(0); break;
    case A::kShallowWater: SetSonarSettingSet(kShallowSettingSet); break;
    case A::kDeepWater: SetSonarSettingSet(kDeepSettingSet); break;
    case A::kAdvancedUserOn: SetAdvancedUser(1); break;
    case A::kAdvancedUserOff: SetAdvancedUser(0); break;
    }
}

tString tWndStartupWizard::Question() const {
    if (step_ == kWizardShallow && DepthInMetres()) return TextString(language, kTextWizardShallowMetres);
    // A step beyond the table gives an empty text rather than a read past its end.
    const u16 id = step_ < sizeof kQuestions / sizeof kQuestions[0] ? kQuestions[step_] : 0;
    return id ? TextString(language, id) : tString();
}

void tWndStartupWizard::Ask(u32 focus) {
    tPopupBoxTexts texts;
    texts.labels[0] = TextString(language, kTextPopupYes);
    texts.labels[1] = TextString(language, kTextPopupNo);
    // Without a box nobody could answer: the wizard goes, the setup still not complete.
    if (!tWndPopupBox::Open(*this, TextString(language, kTextWizardTitle), Question(), kPopupQuestionIcon, texts,
                            focus))
        Close();
}

tWindow* MakeStartupWizard(const tWindowMaking& making) { return new tWndStartupWizard(making); }
