// A user's journey through the emulator: run headless from its folder with a script of
// keys and shots, then read the screenshots, the trace and the settings image it left.
#pragma once

#include "tests/support/emulator_process.h"
#include "kernel/types.h"
#include "lib/settings/packed_options.h"
#include "sonar/records/sonar_records.h"
#include "tests/support/picture_difference.h"
#include "tests/support/stored_settings.h"

#include <map>
#include <string>
#include <vector>

namespace fftest {

struct tJourneyOptions {
    bool virtualTime = true;
    std::vector<std::string> env = {"FISHFINDER_TRACE=1"};
    int timeoutMs = 60000;
    // Start words before the options ("TUNINGTEST" ...).
    std::vector<std::string> words = {};
};

// The executable name a journey's unit is started under picks its model ("FF140" ...).
inline tJourneyOptions Words(std::vector<std::string> words, bool virtualTime = true) {
    tJourneyOptions options;
    options.words = std::move(words);
    options.virtualTime = virtualTime;
    return options;
}

struct tJourneyRun {
    int status = -1;    // the emulator's exit status; -1 when it did not start or end
    std::string output; // its standard output and error, the trace among them
};

// Writes the script to the folder's s.txt and runs the emulator on it.
tJourneyRun RunJourney(const tUnitFolder& unit, const std::string& script, const tJourneyOptions& options = {});

// A script step written n times over.
std::string Repeat(const std::string& step, int n);
// n presses of a key, each followed by an idle: "click KEY\nidle\n" n times.
std::string Clicks(const std::string& key, int n);
// MENU, three DOWNs, ENTER: the installation dialog from the chart's menu.
inline const std::string kOpenInstallation = "click MENU\nclick DOWN\nclick DOWN\nclick DOWN\nclick ENTER\nidle\n";

// Empty when every text shows in the output in this order, else what is missing.
std::string MissingInOrder(const std::string& output, const std::vector<std::string>& texts);

// How often a text shows in the output.
int CountOf(const std::string& output, const std::string& text);

// A 480 x 480 LCD screenshot.
struct tShot {
    std::vector<u8> rgb;
    int w = 0, h = 0;
    bool Read(const std::string& path);
    // The grey at a point (the screen has only greys).
    u8 At(int x, int y) const { return rgb[(size_t(y) * size_t(w) + size_t(x)) * 3]; }
    // The whole 0x00RRGGBB colour at a point.
    u32 ColourAt(int x, int y) const;
    // How many pixels of the rectangle (left, top)-(right, bottom), edges included, show
    // the grey.
    int Count(u8 grey, int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) n += At(x, y) == grey;
        return n;
    }
    bool operator==(const tShot& o) const { return rgb == o.rgb; }
};

// The alarm window: 300 x 110, centred, framed in ink.
inline constexpr int kAlarmBoxLeft = 90, kAlarmBoxTop = 185, kAlarmBoxRight = 389, kAlarmBoxBottom = 294;
// True when the shot shows the alarm window's frame.
bool AlarmBoxShows(const tShot& shot);

// The shots "<name>.png" of the folder that could be read, by name.
std::map<std::string, tShot> ReadShots(const tUnitFolder& unit, const std::vector<std::string>& names);
// One shot; a failed expectation when it cannot be read.
tShot ReadShot(const tUnitFolder& unit, const std::string& name);

// The bounding box of the pixels two shots differ in; Empty() when none.
tDifferingBox Difference(const tShot& a, const tShot& b);

// True when `inverted` is `plain` with its greys swapped end for end (the display
// inversion): every colour of `plain` became one other colour, darker ones lighter.
bool IsInversionOf(const tShot& inverted, const tShot& plain);

// The content of item 0 of every record in the folder's settings image, by record id;
// empty when there is no image.
std::map<u32, std::vector<u8>> ReadStoredRecords(const tUnitFolder& unit);
// Writes item 0 of a record into the folder's settings image (the unit not running), as
// the unit saves it; false when that failed.
bool WriteStoredRecord(const tUnitFolder& unit, u32 record, const std::vector<u8>& content);

// What the folder's settings image holds of the units, the pages and the installation.
tStoredSettings ReadStoredSettings(const tUnitFolder& unit);

// Item `item` of a record as the run left it in the folder's settings image; false when
// the image holds none.
bool ReadStoredRecord(const tUnitFolder& unit, u32 record, u32 item, tPackedOptions& out);

// The sonar's range record (on, chart speed, range, ping speed) of a preset as the run
// left it in the folder's settings image; false when the image holds none.
bool ReadStoredRecord7(const tUnitFolder& unit, u32 preset, tSonarRecord7& out);

} // namespace fftest
