/*
 * Maps a window identity to the table row of its class, and that row to the maker to call. The
 * rows are constant; a parallel array of atomic maker pointers lets single rows be overridden at
 * run time without changing the table. A caller first finds the row, then asks for the maker in
 * force, since the row's own maker field does not show an override.
 */
#include "windows/window_factory/window_classes.h"

#include <atomic>

#include "windows/alarm_window/alarm_window.h"
#include "windows/menus/menu_item_window.h"
#include "windows/menus/menu_window.h"
#include "windows/page_chooser/page_chooser.h"
#include "windows/window_factory/placeholder_window.h"

namespace {

// Group 0 holds the pages' panes and full-screen windows, group 1 the pop-up dialogs,
// group 2 the alarm windows, group 4 the menu rows. A class not built yet is made by the
// placeholder maker, which shows the class name.
constexpr tWindowClassRow kUnitWindowClasses[] = {
    {0, 0, 0, "tWndHatch", &MakePlaceholderWindow},
    {0, 1, 1, "tWndTestPage", &MakePlaceholderWindow},
    {0, 2, 2, "tWndSoftwareUpdate", &MakePlaceholderWindow},
    {0, 4, 4, "tWndEMITest", &MakePlaceholderWindow},
    {0, 5, 5, "tWndBurnInTest", &MakePlaceholderWindow},
    {0, 1000, 1004, "tWndSonarSonar", &MakePlaceholderWindow},
    {0, 1005, 1006, "tWndSonarFlasher", &MakePlaceholderWindow},
    {0, 2000, 2003, "tWndDigitalData", &MakePlaceholderWindow},
    {1, 0, 0, "tWndMenu", &MakeMenuWindow},
    {1, 1, 1, "tWndMode", &MakePageChooserWindow},
    {1, 5, 5, "tWndInternalSystemInformation", &MakePlaceholderWindow},
    {1, 7, 7, "tWndBrowseFiles", &MakePlaceholderWindow},
    {1, 10, 10, "tWndLanguage", &MakePlaceholderWindow},
    {1, 13, 13, "tWndDisplayTest", &MakePlaceholderWindow},
    {1, 21, 21, "tWndUnknownFormat", &MakePlaceholderWindow},
    {1, 22, 22, "tWndChartDataOptions", &MakePlaceholderWindow},
    {1, 23, 23, "tWndDataView", &MakePlaceholderWindow},
    {1, 58, 58, "tWndPower", &MakePlaceholderWindow},
    {1, 60, 60, "tWndStartupWizard", &MakePlaceholderWindow},
    {1, 63, 63, "tWndCharacterMap", &MakePlaceholderWindow},
    {1, 1000, 1000, "tWndSonarLimits", &MakePlaceholderWindow},
    {1, 1004, 1004, "tWndSonarDebug", &MakePlaceholderWindow},
    {1, 1005, 1005, "tWndSonarTest", &MakePlaceholderWindow},
    {1, 1007, 1007, "tWndSonarAdjustSonar", &MakePlaceholderWindow},
    {1, 1008, 1008, "tWndSonarInstallation", &MakePlaceholderWindow},
    {2, 0, kAnyWindowType, "tWndAlarm", &MakeAlarmWindow},
    {4, 0, kAnyWindowType, "tWndMenuItem", &MakeMenuItemWindow},
};

// Also sizes the override array, so row i and override i belong together and a new row gets its
// slot by itself.
constexpr u32 kUnitRowCount = sizeof kUnitWindowClasses / sizeof kUnitWindowClasses[0];
constexpr tWindowClassTable kUnitTable{kUnitWindowClasses, kUnitRowCount};

// Set at start-up by app/, read by the factory servers' tasks.
std::atomic<tWindowMaker> unitRowOverrides[kUnitRowCount];

} // namespace

const tWindowClassTable& UnitWindowClasses() { return kUnitTable; }

// The first match wins, so ranges within a group must not overlap. Identity (0, 1003) falls in the
// row 1000 to 1004; (0, 3) lies between rows and gives null.
const tWindowClassRow* FindWindowClass(const tWindowClassTable& table, const tWindowIdentity& identity) {
    for (u32 i = 0; i < table.count; ++i) {
        const tWindowClassRow& row = table.rows[i];
        if (row.group == identity.group && identity.type >= row.firstType && identity.type <= row.lastType)
            return &row;
    }
    return nullptr;
}

// The type must be the start of a row, not just inside it: (0, 1000) names the row 1000 to 1004,
// while (0, 1003) returns false.
bool OverrideWindowClassMaker(u32 group, u32 firstType, tWindowMaker maker) {
    for (u32 i = 0; i < kUnitRowCount; ++i) {
        if (kUnitWindowClasses[i].group == group && kUnitWindowClasses[i].firstType == firstType) {
            // Release here pairs with the acquire in WindowClassMaker, so a task that sees the new
            // maker also sees what was written before it was installed.
            unitRowOverrides[i].store(maker, std::memory_order_release);
            return true;
        }
    }
    return false;
}

tWindowMaker WindowClassMaker(const tWindowClassRow& row) {
    for (u32 i = 0; i < kUnitRowCount; ++i) {
        // Rows are told apart by address, not content. Pass the row itself, as FindWindowClass
        // returns it: a copy, or a row of another table, gets its own maker and no override.
        if (&kUnitWindowClasses[i] != &row) continue;
        if (tWindowMaker maker = unitRowOverrides[i].load(std::memory_order_acquire)) return maker;
        break;
    }
    return row.maker;
}
