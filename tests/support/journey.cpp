/*
 * Runs the emulator as a child process on a scripted key sequence, then checks what it left
 * behind. RunJourney comes first, because the shot and stored-record readers work on files in the
 * same unit folder that the run fills. Output checks work on the returned text, picture checks on
 * 480 x 480 RGB shots, and the record helpers on the ".dat" image named after the executable.
 */
#include "tests/support/journey.h"

#include "tests/support/stored_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

namespace fftest {

// The start words go ahead of the options, and the script is passed by its bare name, relative to
// the unit's folder. A process that cannot start gives the default result: status -1 and no
// output.
tJourneyRun RunJourney(const tUnitFolder& unit, const std::string& script, const tJourneyOptions& options) {
    WriteFile(unit.Path("s.txt"), script);
    std::vector<std::string> argv = {unit.Exe()};
    argv.insert(argv.end(), options.words.begin(), options.words.end());
    argv.insert(argv.end(), {"--headless", "--script", "s.txt"});
    if (options.virtualTime) argv.push_back("--virtual-time");
    tProcess p;
    if (!p.Start(argv, options.env, unit.Path("out.txt"), unit.Path(""))) return {};
    const int status = p.Wait(options.timeoutMs);
    return {status, p.Output()};
}

std::string Repeat(const std::string& step, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += step;
    return out;
}

std::string Clicks(const std::string& key, int n) { return Repeat("click " + key + "\nidle\n", n); }

// Each search resumes behind the previous match, so a text listed twice must occur twice. For "ab"
// then "b" in the output "ab", the second search starts at offset 2 and reports "b" missing.
std::string MissingInOrder(const std::string& output, const std::vector<std::string>& texts) {
    size_t at = 0;
    for (const std::string& text : texts) {
        const size_t found = output.find(text, at);
        if (found == std::string::npos) return "no \"" + text + "\" after offset " + std::to_string(at);
        at = found + text.size();
    }
    return "";
}

// Matches do not overlap: "aa" counts twice in "aaaa". The text must not be empty, since its
// length is what moves the search on.
int CountOf(const std::string& output, const std::string& text) {
    int n = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + text.size())) ++n;
    return n;
}

bool tShot::Read(const std::string& path) { return ReadPngRgbFile(path, rgb, w, h) && w == 480 && h == 480; }

// Rows are packed at 3 bytes a pixel: in a 480-wide shot, (1, 2) starts at byte (2 * 480 + 1) * 3
// = 2883.
u32 tShot::ColourAt(int x, int y) const {
    const u8* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
    return u32(p[0]) << 16 | u32(p[1]) << 8 | p[2];
}

// The map holds what each plain colour became; a colour that turns into two different ones fails.
bool IsInversionOf(const tShot& inverted, const tShot& plain) {
    if (inverted.rgb.size() != plain.rgb.size() || inverted.rgb.empty()) return false;
    std::map<u32, u32> became;
    for (int y = 0; y < plain.h; ++y) {
        for (int x = 0; x < plain.w; ++x) {
            const auto [at, added] = became.emplace(plain.ColourAt(x, y), inverted.ColourAt(x, y));
            if (!added && at->second != inverted.ColourAt(x, y)) return false;
        }
    }
    // Ordered by brightness, the colours shown come out in the reverse order.
    for (auto a = became.begin(), b = std::next(a); b != became.end(); ++a, ++b)
        if (!(a->second > b->second)) return false;
    // A single-colour picture has no order to compare, so it must at least have changed.
    return became.size() > 1 || became.begin()->first != became.begin()->second;
}

// Probes one point near the middle of each edge, not the whole frame.
bool AlarmBoxShows(const tShot& shot) {
    constexpr u8 kInk = 0;
    return shot.At(kAlarmBoxLeft, 240) == kInk && shot.At(kAlarmBoxRight, 240) == kInk &&
           shot.At(240, kAlarmBoxTop) == kInk && shot.At(240, kAlarmBoxBottom) == kInk;
}

// Unreadable shots get no entry, so look a name up before using its pixels.
std::map<std::string, tShot> ReadShots(const tUnitFolder& unit, const std::vector<std::string>& names) {
    std::map<std::string, tShot> shots;
    for (const std::string& name : names) {
        tShot s;
        if (s.Read(unit.Path(name + ".png"))) shots[name] = std::move(s);
    }
    return shots;
}

// The expectation does not stop the test, so an unread shot is still returned, possibly without
// pixels.
tShot ReadShot(const tUnitFolder& unit, const std::string& name) {
    tShot s;
    EXPECT_TRUE(s.Read(unit.Path(name + ".png"))) << name;
    return s;
}

tDifferingBox Difference(const tShot& a, const tShot& b) { return DifferingBox(a.rgb, b.rgb, 480, 480); }

std::map<u32, std::vector<u8>> ReadStoredRecords(const tUnitFolder& unit) {
    std::map<u32, std::vector<u8>> records;
    if (!std::filesystem::exists(unit.Exe() + ".dat")) return records;
    ReadStoredSettingsImage(unit.Exe() + ".dat", [&](tDataStore& store) { records = StoredRecordItems(store); });
    return records;
}

bool WriteStoredRecord(const tUnitFolder& unit, u32 record, const std::vector<u8>& content) {
    const std::string path = unit.Exe() + ".dat";
    tPersistant image;
    tDataStore store(image);
    store.SetImage(HostImageFileSystem(), path.c_str());
    return store.WriteItem(record, 0, content.data(), u32(content.size())) == 0 && store.SaveItem(record, 0) == 0;
}

// The leading :: reaches the global function, which this namespace's own would otherwise hide.
tStoredSettings ReadStoredSettings(const tUnitFolder& unit) { return ::ReadStoredSettings(unit.Exe() + ".dat"); }

bool ReadStoredRecord(const tUnitFolder& unit, u32 record, u32 item, tPackedOptions& out) {
    bool found = false;
    ReadStoredSettingsImage(unit.Exe() + ".dat",
                            [&](tDataStore& store) { found = ReadStoredItem(store, record, item, out); });
    return found;
}

// Decoding is tried only once the item was found.
bool ReadStoredRecord7(const tUnitFolder& unit, u32 preset, tSonarRecord7& out) {
    tPackedOptions record;
    return ReadStoredRecord(unit, kSonarRangeRecord, PresetItem(preset), record) && DecodeRecord7(record, out);
}

} // namespace fftest
