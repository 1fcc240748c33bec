#include "windows/settings_menus/sub_menus.h"

#include "windows/menu_server/menu_entry_list.h"
#include "windows/menus/menu_item_records.h"
#include "windows/window/window.h"

namespace {

constexpr u32 kMaxSubMenuRows = 16;

struct tSubMenuDef {
    u8 item;
    u8 count;
    u8 rows[kMaxSubMenuRows];
};

constexpr tSubMenuDef kSubMenus[] = {
    // Settings: System, Alarms, Units, Simulator, Sonar.
    {38, 5, {3, 39, 40, 41, 58}},
    // Overlay data: Show, Configure.
    {36, 2, {37, 7}},
    // Units: Mode, Distance, Distance small, Speed, Depth, Altitude, Temperature.
    {40, 7, {45, 46, 47, 48, 49, 50, 51}},
    // System: Browse files, Language, Mute audio, Advanced mode, NMEA 0183..., Restore
    // defaults, About.
    {3, 7, {4, 5, 15, 42, 52, 2, 1}},
    // Alarms: Shallow, Fish.
    {39, 2, {77, 80}},
    // Shallow: Enabled, Depth.
    {77, 2, {79, 78}},
    // Simulator: Simulate.
    {41, 1, {43}},
    // Sonar: Range, Auto sensitivity, Ping speed, Frequency, Adjust, Ice mode, Stop sonar,
    // Manual mode, Fishing mode, Reset fishing mode, Noise rejection, Surface clarity,
    // Color, Installation, Sonar options.
    {58, 15, {55, 54, 59, 62, 61, 60, 56, 66, 67, 68, 64, 65, 72, 69, 63}},
    // Sonar options: Split zoom, Split flasher, Temperature graph, Amplitude scope, Fish ID.
    {63, 5, {70, 71, 73, 74, 75}},
};

// Rows are keyed in steps, leaving room for rows other windows add between them.
constexpr u16 kRowKeyStep = 10;

} // namespace

const u8* SubMenuRows(u32 item, u32* count) {
    for (const tSubMenuDef& menu : kSubMenus) {
        if (menu.item != item) continue;
        if (count) *count = menu.count;
        return menu.rows;
    }
    if (count) *count = 0;
    return nullptr;
}

i32 SubMenuOf(u32 item) {
    for (const tSubMenuDef& menu : kSubMenus)
        for (u32 i = 0; i < menu.count; ++i)
            if (menu.rows[i] == item) return menu.item;
    return -1;
}

bool OpenSubMenu(tWindow* owner, u32 item) {
    u32 count = 0;
    const u8* rows = SubMenuRows(item, &count);
    if (!rows || !owner) return false;
    tMenuEntry entries[kMaxSubMenuRows];
    for (u32 i = 0; i < count; ++i)
        entries[i] = {{kMenuRowGroup, MenuRecordType(rows[i])}, i16((i + 1) * kRowKeyStep)};
    owner->OpenMenu(entries, count, MenuRecordType(item));
    return true;
}
