/*
 * Turns a menu row type into its title, help, kind and callbacks, and runs those callbacks. Fixed
 * records come from a constant table with their callbacks in a separate writable one, while an
 * added row keeps everything in one entry of gAddedRows. FindMenuRow tries the records first and
 * then the added rows, and RunMenuSlot goes through it, so a caller treats both sorts alike.
 * Binding and adding change plain globals and have to be finished before windows read them.
 */
#include "windows/menus/menu_item_records.h"

#include "lib/text/text_table.h"
#include "windows/menu_server/menu_entry_list.h"

namespace {

// The records by index: title, help, kind, the slots they have. Records without a title
// hold no item.
constexpr tMenuItemDef kRecords[kMenuRecordCount] = {
    /*  0 */ {},
    /*  1 */ {kTextMenuAbout, kTextMenuAboutHelp, 0, kSlotBit0},
    /*  2 */ {kTextMenuRestoreDefaults, kTextMenuRestoreDefaultsHelp, 0, kSlotBit0|kSlotBit1},
    /*  3 */ {kTextMenuSystem, kTextMenuSystemHelp, 3, kSlotBit0},
    /*  4 */ {kTextBrowseFilesTitle, kTextBrowseFilesHelp, 0, kSlotBit0},
    /*  5 */ {kTextMenuLanguage, kTextMenuLanguageHelp, 0, kSlotBit0},
    /*  6 */ {},
    /*  7 */ {kTextMenuConfigure, kTextMenuConfigureHelp, 0, kSlotBit0|kSlotBit2},
    /*  8 */ {},
    /*  9 */ {},
    /* 10 */ {},
    /* 11 */ {},
    /* 12 */ {},
    /* 13 */ {},
    /* 14 */ {},
    /* 15 */ {kTextMenuMuteAudio, kTextMenuMuteAudioHelp, 2, kSlotBit0|kSlotBit3},
    /* 16 */ {},
    /* 17 */ {},
    /* 18 */ {},
    /* 19 */ {},
    /* 20 */ {},
    /* 21 */ {},
    /* 22 */ {},
    /* 23 */ {},
    /* 24 */ {},
    /* 25 */ {},
    /* 26 */ {},
    /* 27 */ {},
    /* 28 */ {},
    /* 29 */ {},
    /* 30 */ {},
    /* 31 */ {},
    /* 32 */ {},
    /* 33 */ {},
    /* 34 */ {},
    /* 35 */ {kNoText, kNoText, 6, 0},
    /* 36 */ {kTextMenuOverlayData, kTextMenuOverlayDataHelp, 3, kSlotBit0},
    /* 37 */ {kTextMenuShow, kTextMenuShowHelp, 2, kSlotBit0|kSlotBit3},
    /* 38 */ {kTextMenuSettings, kTextMenuSettingsHelp, 0, kSlotBit0},
    /* 39 */ {kTextMenuAlarms, kTextMenuAlarmsHelp, 3, kSlotBit0},
    /* 40 */ {kTextMenuUnits, kTextMenuUnitsHelp, 3, kSlotBit0},
    /* 41 */ {kTextMenuSimulator, kTextMenuSimulatorHelp, 3, kSlotBit0},
    /* 42 */ {kTextMenuAdvancedMode, kTextMenuAdvancedModeHelp, 2, kSlotBit0|kSlotBit3},
    /* 43 */ {kTextMenuSimulate, kTextMenuSimulateHelp, 2, kSlotBit0|kSlotBit3},
    /* 44 */ {},
    /* 45 */ {kTextMenuMode, kTextMenuModeHelp, 5, kSlotBit0|kSlotBit4},
    /* 46 */ {kTextMenuDistance, kTextMenuDistanceHelp, 5, kSlotBit0|kSlotBit4},
    /* 47 */ {kTextMenuDistanceSmall, kTextMenuDistanceSmallHelp, 5, kSlotBit0|kSlotBit4},
    /* 48 */ {kTextMenuSpeed, kTextMenuSpeedHelp, 5, kSlotBit0|kSlotBit4},
    /* 49 */ {kTextMenuDepthUnit, kTextMenuDepthUnitHelp, 5, kSlotBit0|kSlotBit4},
    /* 50 */ {kTextMenuAltitude, kTextMenuAltitudeHelp, 5, kSlotBit0|kSlotBit4},
    /* 51 */ {kTextMenuTemperature, kTextMenuTemperatureHelp, 5, kSlotBit0|kSlotBit4},
    /* 52 */ {kTextMenuNmea0183, kTextMenuNmea0183Help, 1, kSlotBit0},
    /* 53 */ {},
    /* 54 */ {kTextMenuAutoSensitivity, kTextMenuAutoSensitivityHelp, 2, kSlotBit0|kSlotBit3},
    /* 55 */ {kTextMenuRange, kTextMenuRangeHelp, 5, kSlotBit0|kSlotBit4},
    /* 56 */ {kTextMenuStopSonar, kTextMenuStopSonarHelp, 2, kSlotBit0|kSlotBit3},
    /* 57 */ {},
    /* 58 */ {kTextMenuSonar, kTextMenuSonarHelp, 3, kSlotBit0},
    /* 59 */ {kTextMenuPingSpeed, kTextMenuPingSpeedHelp, 5, kSlotBit0|kSlotBit4},
    /* 60 */ {kTextMenuIceMode, kTextMenuIceModeHelp, 2, kSlotBit0|kSlotBit3|kSlotBit4},
    /* 61 */ {kTextMenuAdjust, kTextMenuAdjustHelp, 0, kSlotBit0},
    /* 62 */ {kTextMenuFrequency, kTextMenuFrequencyHelp, 5, kSlotBit0|kSlotBit4},
    /* 63 */ {kTextMenuSonarOptions, kTextMenuSonarOptionsHelp, 3, kSlotBit0},
    /* 64 */ {kTextMenuNoiseRejection, kTextMenuNoiseRejectionHelp, 5, kSlotBit0|kSlotBit4},
    /* 65 */ {kTextMenuSurfaceClarity, kTextMenuSurfaceClarityHelp, 5, kSlotBit0|kSlotBit4},
    /* 66 */ {kTextMenuManualMode, kTextMenuManualModeHelp, 2, kSlotBit0|kSlotBit3},
    /* 67 */ {kTextMenuFishingMode, kTextMenuFishingModeHelp, 5, kSlotBit0|kSlotBit4},
    /* 68 */ {kTextMenuResetFishingMode, kTextMenuResetFishingModeHelp, 0, kSlotBit0|kSlotBit1},
    /* 69 */ {kTextMenuInstallation, kTextMenuInstallationHelp, 0, kSlotBit0},
    /* 70 */ {kTextMenuSplitZoom, kTextMenuSplitZoomHelp, 2, kSlotBit0|kSlotBit3},
    /* 71 */ {kTextMenuSplitFlasher, kTextMenuSplitFlasherHelp, 2, kSlotBit0|kSlotBit3},
    /* 72 */ {kTextMenuColor, kTextMenuColorHelp, 5, kSlotBit0|kSlotBit4},
    /* 73 */ {kTextMenuTemperatureGraph, kTextMenuTemperatureGraphHelp, 2, kSlotBit0|kSlotBit3},
    /* 74 */ {kTextMenuAmplitudeScope, kTextMenuAmplitudeScopeHelp, 2, kSlotBit0|kSlotBit3},
    /* 75 */ {kTextMenuFishID, kTextMenuFishIDHelp, 2, kSlotBit0|kSlotBit3},
    /* 76 */ {kTextMenuExitCursorMode, kTextMenuExitCursorModeHelp, 1, kSlotBit0},
    /* 77 */ {kTextMenuShallow, kTextMenuShallowHelp, 3, kSlotBit0},
    /* 78 */ {kTextMenuShallowDepth, kTextMenuShallowDepthHelp, 7, kSlotBit0|kSlotBit4},
    /* 79 */ {kTextMenuEnabled, kTextMenuEnabledHelp, 2, kSlotBit0|kSlotBit3},
    /* 80 */ {kTextMenuFish, kTextMenuFishHelp, 2, kSlotBit0|kSlotBit3},
    /* 81 */ {kTextMenuNewWaypoint, kTextMenuNewWaypointHelp, 0, kSlotBit0},
    /* 82 */ {},
};

// The bound slots of the records, and the added rows.
constinit tMenuCallback gRecordSlots[kMenuRecordCount][kMenuSlotCount] = {};
// constinit has the tables ready before dynamic initializers run, so registering from one does not
// depend on the order of source files. The entries below gAddedRowCount are the ones in use.
constinit tMenuRowDef gAddedRows[kMaxAddedMenuRows] = {};
constinit u32 gAddedRowCount = 0;

// The types reserved for record items; only 5000..5082 hold one.
constexpr u32 kRecordTypeEnd = 5900;

// Keeps added rows out of the record range: 5083 is refused although no record has it, while 5900
// is free. An added row with a type in 5000..5082 would stay hidden, since FindMenuRow looks at
// the records first.
bool ReservedType(u32 type) {
    return type == kMenuSeparatorType || (type >= kMenuRecordTypeBase && type < kRecordTypeEnd);
}

// AddMenuRow replaces a known type, so a type occurs once and the first match is the right one.
// The pointer leads into the table itself, which lets AddMenuRow write through it.
tMenuRowDef* AddedRow(u32 type) {
    for (u32 i = 0; i < gAddedRowCount; ++i)
        if (gAddedRows[i].type == type) return &gAddedRows[i];
    return nullptr;
}

} // namespace

const tMenuItemDef* MenuRecord(u32 index) { return index < kMenuRecordCount ? &kRecords[index] : nullptr; }

i32 MenuRecordIndexOfType(u32 type) {
    // The separator's type doubles as its record index, since record 35 is the line row. Type 5035
    // reaches the same record by the subtraction below.
    if (type == kMenuSeparatorType) return i32(kMenuSeparatorType);
    // Types 5083..5899 would index past the table: they are no record item.
    if (type < kMenuRecordTypeBase || type >= kMenuRecordTypeBase + kMenuRecordCount) return -1;
    return i32(type - kMenuRecordTypeBase);
}

// Bounds come first because the mask test reads the record and shifts by the slot. Record 2 has
// mask 1|2 = 3: slot 1 tests bit 2 and is bound, slot 3 tests bit 8 and is refused. An empty
// record has mask 0 and refuses every slot. Binding again replaces the earlier callback.
bool BindMenuRecordSlot(u32 index, u32 slot, const tMenuCallback& callback) {
    if (index >= kMenuRecordCount || slot >= kMenuSlotCount) return false;
    if ((kRecords[index].slots & (1u << slot)) == 0) return false;
    gRecordSlots[index][slot] = callback;
    return true;
}

bool AddMenuRow(const tMenuRowDef& row) {
    if (ReservedType(row.type)) return false;
    // Replacing is tried before the room check, so a type already in the table can be changed even
    // when all 64 entries are taken.
    if (tMenuRowDef* existing = AddedRow(row.type)) {
        *existing = row;
        return true;
    }
    if (gAddedRowCount >= kMaxAddedMenuRows) return false;
    gAddedRows[gAddedRowCount++] = row;
    return true;
}

// Leaves `out` untouched when it returns false. `callbacks` points into the global tables, so a
// window that keeps the result sees slots that are bound, replaced or reset later.
bool FindMenuRow(u32 type, tMenuRowInfo& out) {
    const i32 index = MenuRecordIndexOfType(type);
    if (index >= 0) {
        const tMenuItemDef& def = kRecords[index];
        // `item` is the index here, 45 for type 5045, and it is what tWndMenuItem passes to the
        // owner's OnDialogResult. An added row has its type in this place.
        out = {true, u32(index), def.kind, def.title, def.help, gRecordSlots[index]};
        return true;
    }
    if (const tMenuRowDef* row = AddedRow(type)) {
        out = {false, row->type, row->kind, row->title, row->help, row->callbacks};
        return true;
    }
    return false;
}

// An answer of 0 can mean a slot out of range, an unknown type, an empty slot or a callback that
// returned 0.
i32 RunMenuSlot(u32 type, u32 slot, tMenuCall& call) {
    tMenuRowInfo row;
    if (slot >= kMenuSlotCount || !FindMenuRow(type, row)) return 0;
    // Set before the call, so one callback bound to several rows can tell which of them it runs
    // for.
    call.item = row.item;
    return row.callbacks[slot].Run(call);
}

const char* MenuRowText(u16 textId, u32 language) { return textId == kNoText ? "" : TextOf(language, textId); }

// Clears unused entries too, so no old callback stays behind. Earlier registrations are lost,
// which is why it has to run ahead of the first one.
void ResetMenuRegistrations() {
    for (auto& slots : gRecordSlots)
        for (tMenuCallback& c : slots) c = {};
    for (tMenuRowDef& row : gAddedRows) row = {};
    gAddedRowCount = 0;
}
