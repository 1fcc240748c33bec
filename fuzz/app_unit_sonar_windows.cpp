// The sonar windows of a whole booted unit (default model: the built-in scene runs),
// opened over stored settings made of bytes and driven by keys: the bytes give the stored
// records the windows read (7's range, chart speed and sonar switch; 9's alarm limits;
// 10's keel offset; 14's zoom and cursor, 15's display flags and 87's ring mode as raw
// stored bytes of any length), then each window type 1000..1006 in turn opens over the
// whole screen, draws columns and takes keys (the arrows, ENTER, EXIT, MENU, the zoom keys)
// with time between them.
//
// Each step must leave the unit able to run to idle (a step that does not is a hang); the
// sanitizers catch out-of-bounds access and undefined behaviour. After each input every
// key is released, every window closes and the unit restores its default settings.
#include "booted_unit.h"
#include "fuzz_input.h"
#include "unit_defaults.h"
#include "unit_records.h"

#include "services/event_generator/package_event_generator.h"
#include "sonar/records/interface_sonar.h"
#include "sonarui/records/flasher_options.h"
#include "sonarui/records/sonar_display_flags.h"
#include "sonarui/records/sonar_view_options.h"
#include "tests/support/unit_harness.h"

namespace {

constexpr u32 kFirstType = 1000, kLastType = 1006;
constexpr int kMaxKeysPerWindow = 12;
constexpr u8 kMaxRawBytes = 24;

constexpr i32 kKeys[] = {keycode::kUp,   keycode::kDown, keycode::kLeft,  keycode::kRight,  keycode::kEnter,
                         keycode::kExit, keycode::kMenu, keycode::kZoomIn, keycode::kZoomOut};

class tFuzzUnit {
public:
    tFuzzUnit() {
        Check(BootSeeded(unit_, 7));
        Check(BackToDefaults());
    }

    void Run(tFuzzInput& in) {
        Check(unit_.RunOnTask([&] { WriteRecords(in); }));
        Check(unit_.RunFor(100));
        for (u32 type = kFirstType; type <= kLastType; ++type) {
            Check(unit_.OpenWindow(0, type) == kHarnessWindowOpened);
            Check(unit_.RunFor(100));
            ClickFuzzKeys(unit_, in, kKeys, kMaxKeysPerWindow);
            PostToGroupManager<tMsgGMCloseAllWindows>(unit_);
            Check(unit_.Idle());
        }
        Check(BackToDefaults());
    }

    void ShutDown() { unit_.ShutDown(); }

private:
    void WriteRecords(tFuzzInput& in) {
        u32 preset = 0;
        tInterfaceSonar::GetRecord108(&preset);
        tSonarRecord7 range;
        tInterfaceSonar::GetRecord7(preset, &range);
        const u8 flags = FuzzRange(in, range);
        tInterfaceSonar::SetRecord7(preset, range, 0);

        tAlarmSettings alarms;
        tPackageEventGenerator::GetAlarmSettings(&alarms);
        alarms.flags = in.Byte();
        for (f32& v : alarms.values) v = FuzzDepth(in);
        tPackageEventGenerator::SetAlarmSettings(alarms);

        tSonarInstallation installation;
        tPackageEventGenerator::GetSonarInstallation(&installation);
        installation.keelOffset = (flags & 4) ? in.F32() : f32(i8(in.Byte())) / 4.0f;
        tPackageEventGenerator::SetSonarInstallation(installation);

        WriteRawRecord(in, kSonarViewOptionsRecord, kMaxRawBytes);
        WriteRawRecord(in, kSonarDisplayFlagsRecord, kMaxRawBytes);
        WriteRawRecord(in, kFlasherOptionsRecord, kMaxRawBytes);
        tPackageEventGenerator().RedrawEvent(8);
    }

    bool BackToDefaults() { return CloseAllAndRestoreDefaults(unit_, 200); }

    tUnitHarness unit_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return RunOnBootedUnit<tFuzzUnit>(data, size); }
