#include "support/journey.h"

#include "support/stored_settings.h"

#include <gtest/gtest.h>

namespace fftest {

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

std::string MissingInOrder(const std::string& output, const std::vector<std::string>& texts) {
    size_t at = 0;
    for (const std::string& text : texts) {
        const size_t found = output.find(text, at);
        if (found == std::string::npos) return "no \"" + text + "\" after offset " + std::to_string(at);
        at = found + text.size();
    }
    return "";
}

int CountOf(const std::string& output, const std::string& text) {
    int n = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + text.size())) ++n;
    return n;
}

bool tShot::Read(const std::string& path) { return ReadPngRgbFile(path, rgb, w, h) && w == 480 && h == 480; }

std::map<std::string, tShot> ReadShots(const tUnitFolder& unit, const std::vector<std::string>& names) {
    std::map<std::string, tShot> shots;
    for (const std::string& name : names) {
        tShot s;
        if (s.Read(unit.Path(name + ".png"))) shots[name] = std::move(s);
    }
    return shots;
}

tShot ReadShot(const tUnitFolder& unit, const std::string& name) {
    tShot s;
    EXPECT_TRUE(s.Read(unit.Path(name + ".png"))) << name;
    return s;
}

tDifferingBox Difference(const tShot& a, const tShot& b) { return DifferingBox(a.rgb, b.rgb, 480, 480); }

bool ReadStoredRecord7(const tUnitFolder& unit, u32 preset, tSonarRecord7& out) {
    bool found = false;
    ReadStoredSettingsImage(unit.Exe() + ".dat", [&](tDataStore& store) {
        tPackedOptions record;
        found = ReadStoredItem(store, kSonarRangeRecord, PresetItem(preset), record) && DecodeRecord7(record, out);
    });
    return found;
}

} // namespace fftest
