/*
 * Looks up the program's display texts by language and text id. English is a complete array
 * indexed directly by id, while other languages are a short list of rows holding just the texts
 * they have. A lookup tries the requested language first and falls back to English, so a partly
 * translated language still shows every text. All data is constant and the functions keep no
 * state, so calls need no set order.
 */
#include "lib/text_table.h"

#include "lib/text_language.h"

namespace {

// English: every text, in id order.
constexpr const char* kEnglish[] = {
    "Press LEFT/RIGHT to move cursor.",
    "Press UP/DOWN to adjust digit.",
    "Press ENTER to choose a new waypoint symbol.",
    // Default pages (window factory).
    "Full Sonar Chart",
    "Split Zoom Sonar Chart",
    "Split Frequency Sonar Chart",
    "Flasher",
    "Burn-In",
    // The menu item records.
    "About",
    "View information about this product.",
    "Restore defaults",
    "Restore all defaults in the system.",
    "System",
    "Change language, volume, local time, view GPS status etc.",
    "Language",
    "Choose which language text appears in.",
    "Configure",
    "Configure the data that is overlaid.",
    "Mute audio",
    "Turns audio on or off.",
    "Overlay data",
    "Show or configure overlay data.",
    "Show",
    "Turn the data overlay on/off.",
    "Settings",
    "View the system settings menu.",
    "Alarms",
    "Alarm related options are available.",
    "Units",
    "Units of measurement options are available.",
    "Simulator",
    "Simulator settings are available.",
    "Advanced mode",
    "Turn advanced features on or off.",
    "Simulate",
    "Turn simulator on or off.",
    "Mode",
    "Selection of different types of unit systems.",
    "Distance",
    "Choose the unit for distances.",
    "Distance small",
    "Choose the unit for small distances.",
    "Speed",
    "Choose MPH, Knots, or KPH.",
    "Depth",
    "Choose Feet, Fathoms or Meters for depth measurements.",
    "Altitude",
    "Choose Feet or Meters for altitude measurements.",
    "Temperature",
    "Choose Fahrenheit or Celsius for temperature measurements.",
    "NMEA 0183...",
    "Manage the 0183 output formats and baud rate.",
    "Auto sensitivity",
    "Turn automatic sensitivity on or off.",
    "Range",
    "Choose auto ranging, or a manual range.",
    "Stop sonar",
    "Stop sonar ping to conserve power, and stop interference.",
    "Sonar",
    "Sonar related options are available.",
    "Ping speed",
    "Select how fast the sonar should scroll.",
    "Ice mode",
    "Enhance sonar for ice fishing.",
    "Adjust",
    "Adjust the sensitivity and colorline.",
    "Frequency",
    "Select a different sonar frequency.",
    "Sonar options",
    "Miscellaneous sonar options, split, Fish ID etc.",
    "Noise rejection",
    "Set the level of noise rejection.",
    "Surface clarity",
    "Choose how clear you want the surface echoes to look.",
    "Manual mode",
    "Turn manual depth ranging on/off.",
    "Fishing mode",
    "Choose the style of fishing that you are doing.",
    "Reset fishing mode",
    "Reset the current fishing mode back to factory defaults.",
    "Installation",
    "Setup various installation related items.",
    "Split zoom",
    "Turn zoom mode on or off.",
    "Split flasher",
    "Turn flasher mode on or off.",
    "Color",
    "Select coloring method for sonar echoes.",
    "Temperature graph",
    "Turn temperature graph on or off.",
    "Amplitude scope",
    "Turn Amplitude scope on or off.",
    "Fish ID",
    "Automatically detect fish and mark with a symbol and depth value.",
    "Exit cursor mode",
    "Start showing live sonar data.",
    "Shallow",
    "Enable the shallow water alarm and set the depth.",
    "Depth",
    "Edit the shallow water depth.",
    "Enabled",
    "Turn the alarm on or off.",
    "Fish",
    "Turn the fish alarm on or off.",
    "New waypoint",
    "Brings up the Waypoint creation dialog.",
    // Settings menus.
    "Statute",
    "Nautical",
    "Metric",
    "Custom",
    "Miles",
    "Nautical miles",
    "Kilometers",
    "Feet",
    "Yards",
    "Meters",
    "MPH",
    "Knots",
    "KPH",
    "Fathoms",
    "Fahrenheit",
    "Celsius",
    "Restore all settings to their defaults?",
    // Digit entry.
    "The value is too large.",
    "ft",
    "fa",
    "m",
    // The pop-up box's default buttons.
    "OK",
    "Yes",
    "No",
    // The on-screen keyboard.
    "Press UP/DOWN/LEFT/RIGHT to move the highlight on the screen.",
    "Press ENTER to insert the currently highlighted character.",
    "Press ENTER to remove the character to the left of the text cursor.",
    "Press ENTER to show the lower case keyboard.",
    "Press ENTER to show the upper case keyboard.",
    "Press ENTER to insert a SPACE into the text.",
    "Press ENTER to move the text cursor to the left.",
    "Press ENTER to move the text cursor to the right.",
    "Press ENTER to accept the currently displayed text.",
    "Press ENTER to change to a QWERTY keyboard.",
    "Press ENTER to change to an Alphabetic keyboard.",
    "Press ENTER to reject the currently displayed text.",
    "Press ENTER to clear the text.",
    "Press MENU for additional options.",
    "BACKSPACE",
    "Clear",
    "SHIFT",
    "shift",
    "Space",
    "QWERTY",
    "ALPHA",
    "Cancel",
    "Accept",
    "Keyboard",
    "Accept the text as it is shown, or reject it?",
    "Accept",
    "Reject",
    // The page chooser.
    "Choose Page",
    "Tap pages again to operate Sonar.",
    "Tap pages again to operate Chart.",
    "Tap pages again to close this dialog.",
    "Press the cursor pad in the direction indicated to view a new page.",
    // The data-source catalogue: names, abbreviations (none for type 3), descriptions.
    "Internal Temp.",
    "Thermistor Resistance",
    "Voltage",
    "Temp",
    "Depth",
    "Depth",
    "Water Distance",
    "ITR:T",
    "THR:RS",
    "Volts",
    "T",
    "DPH",
    "DPH",
    "W DST",
    "The internal temperature of the product according to the thermistor.",
    "The resistance across the thermistor.",
    "The current battery voltage.",
    "Speed",
    "Temperature",
    "The water depth measured from transducer soundings.",
    "The water depth measured from transducer soundings.",
    "The distance traveled in water as measured by the paddle wheel.",
    "---",
    // Modifier labels: speed, then temperature.
    "Over Ground",
    "Water",
    "Pitot",
    "Water",
    "Outside",
    "Inside",
    "Engine Room",
    // Read-out units (the depth and temperature letters have texts of their own above).
    "V",
    "ohm",
    "mph",
    "kn",
    "km/h",
    "mi",
    "nm",
    "km",
    "K",
    "-.-",
};
// The array takes its size from its initializer, so a text added without an id, or an id without a
// text, stops the build here. The check covers the count alone, not the order: a text inserted in
// the middle while its id goes to the end would pass, yet every text from there on would appear
// under the wrong id.
static_assert(sizeof kEnglish / sizeof kEnglish[0] == kTextIdCount, "English holds every text");

// The other languages: only the texts they have.
struct tTranslation {
    // A row for language 0 would never be read, because OwnText answers that language from the
    // English array.
    u8 language;
    // Must be a valid text id; a row with an id outside the table can't be reached, as both public
    // lookups reject such ids first.
    u16 id;
    const char* text;
};

// Rows are found by searching, so their order is free and a language may have as few as it likes.
// If two rows share language and id, the first one wins. A language without rows here, such as 1,
// shows English throughout.
constexpr tTranslation kTranslations[] = {
    {2, kTextNumberEditHelpMove, "Appuyez sur GAUCHE/DROITE pour déplacer le curseur."},
    {2, kTextNumberEditHelpAdjust, "Appuyez sur HAUT/BAS pour régler le chiffre."},
    {4, kTextNumberEditHelpMove, "LINKS/RECHTS bewegt den Cursor."},
    {4, kTextNumberEditHelpAdjust, "AUF/AB ändert die Ziffer."},
};

// Finds the text a language has itself, with no fallback. TextOf adds the fallback and HasOwnText
// reports the bare result, so both agree on what counts as translated.
const char* OwnText(u32 language, u32 textId) {
    // Indexes without a range check, so callers must have tested textId against kTextIdCount.
    if (language == 0) return kEnglish[textId];
    // A linear search through all rows, which is cheap while the list is short; its cost grows
    // with each translation added.
    for (const tTranslation& t : kTranslations)
        if (t.language == language && t.id == textId) return t.text;
    // Null, not an empty string, marks a missing translation, so the caller can tell the two
    // apart.
    return nullptr;
}

} // namespace

// Never returns null. For language 4, kTextNumberEditHelpMove gives its own row, while an id
// without a row there gives the English text. The result points to a string literal, so it stays
// valid for the whole run and must not be freed.
const char* TextOf(u32 language, u32 textId) {
    // This test must come first, since both the search for the own text and the English fallback
    // index the array with textId.
    if (textId >= kTextIdCount) return "";
    // An unknown language is treated as English, the same fallback SetCurrentLanguage uses.
    if (language >= kLanguageCount) language = 0;
    const char* own = OwnText(language, textId);
    return own ? own : kEnglish[textId];
}

// Gives the caller a string object to change or extend, for the same text and with the same
// fallbacks as TextOf.
tString TextString(u32 language, u32 textId) { return tString(TextOf(language, textId)); }

// Unlike TextOf, an unknown language is answered with false instead of being read as English.
// Language 0 has every valid id; language 2 has just the two ids listed for it.
bool HasOwnText(u32 language, u32 textId) {
    // The range tests stand before the call because && stops at the first false one, which keeps a
    // bad id from reaching the array index in OwnText.
    return textId < kTextIdCount && language < kLanguageCount && OwnText(language, textId) != nullptr;
}
