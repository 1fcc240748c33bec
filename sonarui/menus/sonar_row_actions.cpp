/*
 * Implements the context menu rows as fill, state and choose callbacks over the sonar's records. A
 * fill callback builds a list and selects the entry matching the stored value; the choose callback
 * builds the list again and reads the selection as a position in it, so both must use the same
 * builder. Changes copy the current record, edit a few fields and hand it to a Change function,
 * which writes, saves and announces it.
 */
#include "sonarui/menus/sonar_row_actions.h"

#include "controls/drop_down/drop_down_box.h"
#include "host/identity/model.h"
#include "lib/settings/units.h"
#include "sonarui/adjust/adjust_sonar_parameters.h"
#include "sonarui/menus/frequency_list.h"
#include "sonarui/menus/range_list.h"
#include "sonarui/menus/sonar_menu_rows.h"
#include "sonarui/menus/sonar_record_changes.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/menus/window_menu.h"
#include "windows/settings_menus/sub_menus.h"
#include "windows/window/window.h"

namespace {

// A call without an owner window falls back to language 0.
u32 Language(const tMenuCall& call) { return call.owner ? call.owner->language : 0; }

tRangeList UnitRangeList() {
    UnitsSettings units;
    LoadUnitsSettings(units);
    return MakeRangeList(units.choice[kUnitsDepth], GetProductMaxRange());
}

// Windows opened from a menu stand alone: every menu closes first.
void OpenFromMenu(tWindowIdentity window, const tWindowParamsRef& parameters = {}) {
    // Closing comes before opening, so the new window is not yet there when the menus are taken
    // down.
    CloseEveryMenu();
    tInterfaceGroupManager().OpenWindow(window, parameters);
}

} // namespace

i32 FillRange(void*, tMenuCall& call) {
    if (!call.dropDown) return 0;
    const tRangeList list = UnitRangeList();
    call.dropDown->Clear();
    for (u32 i = 0; i < list.Count(); ++i) call.dropDown->AddItem(RangeEntryText(list, i, Language(call)));
    call.dropDown->SetSelection(i32(RangeListSelection(list, CurrentRecord7())));
    return 1;
}

i32 ChooseRange(void*, tMenuCall& call) {
    const tRangeList list = UnitRangeList();
    // The sign is tested before the cast to unsigned. Count() includes Auto and Custom, so three
    // ladder ranges allow selections 0 to 4.
    if (call.selection < 0 || u32(call.selection) >= list.Count()) return 0;
    const u32 entry = u32(call.selection);
    // Custom changes no record here; it just opens its window.
    if (entry == list.CustomEntry()) {
        OpenFromMenu(kCustomRangeWindow);
        return 1;
    }
    tSonarRecord7 range = CurrentRecord7();
    if (entry == kRangeAutoEntry) {
        // rangeStart and rangeEnd keep their stored values while auto range is on.
        range.flag = 1;
    } else {
        range.rangeStart = 0.0f;
        // The ladder is in the depth unit but the record is in feet, so the entry is converted
        // back.
        range.rangeEnd = RangeEntryFeet(list, entry);
        range.flag = 0;
    }
    ChangeRecord7(range);
    return 1;
}

i32 FillFrequency(void*, tMenuCall& call) {
    if (!call.dropDown) return 0;
    const tFrequencyList list = ModelFrequencyList();
    call.dropDown->Clear();
    for (u32 i = 0; i < list.count; ++i) call.dropDown->AddItem(FrequencyText(list.index[i], Language(call)));
    // A stored frequency the model lacks shows as the first entry; the record is not altered by
    // filling.
    call.dropDown->SetSelection(i32(FrequencyListEntry(list, CurrentRecord5().b)));
    return 1;
}

i32 ChooseFrequency(void*, tMenuCall& call) {
    const tFrequencyList list = ModelFrequencyList();
    if (call.selection < 0 || u32(call.selection) >= list.count) return 0;
    tSonarRecord5 receiver = CurrentRecord5();
    // The list position is translated to a frequency index: with indices 0, 3 and 4 listed,
    // selection 1 stores 3.
    receiver.b = list.index[call.selection];
    ChangeRecord5(receiver);
    return 1;
}

i32 StopSonarState(void*, tMenuCall&) { return CurrentRecord7().sonarOn ? 0 : 1; }

i32 ChooseStopSonar(void*, tMenuCall&) {
    tSonarRecord7 range = CurrentRecord7();
    range.sonarOn = range.sonarOn ? 0 : 1;
    ChangeRecord7(range);
    return 1;
}

i32 FishIdState(void*, tMenuCall&) { return CurrentRecord5().d ? 1 : 0; }

i32 ChooseFishId(void*, tMenuCall&) {
    tSonarRecord5 receiver = CurrentRecord5();
    // The new value comes from d alone and is given to both flags, so d = 1 with e = 0 becomes 0
    // and 0.
    const u8 on = receiver.d ? 0 : 1;
    receiver.d = on;
    receiver.e = on;
    ChangeRecord5(receiver);
    return 1;
}

i32 ChooseSonarOptions(void*, tMenuCall& call) { return OpenSubMenu(call.owner, kSonarOptionsRecord) ? 1 : 0; }

i32 ChooseAdjust(void*, tMenuCall&) {
    OpenFromMenu(kAdjustSonarWindow, tWindowParamsRef(MakeAdjustSonarParameters()));
    return 1;
}

i32 ChooseInstallation(void*, tMenuCall&) {
    OpenFromMenu(kSonarInstallationWindow);
    return 1;
}
