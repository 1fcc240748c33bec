// The sonar dialogs of a whole booted unit (default model: the built-in scene runs),
// opened over stored settings made of bytes and driven by keys: the bytes give records 7
// (range, chart speed, sonar switch, ping speed), 10 (the installation's calibrations),
// 16 (the debug flags, raw stored bytes of any length), 26 (the window factory's
// settings, raw) and 94 (both channels' chart scales), then each dialog opens in turn:
// the custom range (1, 1000), the debug window (1, 1004), the sonar test (1, 1005) in
// test mode and as the tuning form, the adjust window (1, 1007) and the installation
// (1, 1008). Each takes keys (the arrows, ENTER on its buttons applies, EXIT, MENU,
// PAGES, the zoom keys) with time between them, then EXIT and every window closed.
// Whatever class the factory has for an identity opens: a stand-in takes the keys too.
//
// Each step must leave the unit able to run to idle (a step that does not is a hang); the
// sanitizers catch out-of-bounds access and undefined behaviour. After each input every
// key is released, every window closes, the unit restores its default settings and the
// server's service values go back to their start.
#include "booted_unit.h"
#include "fuzz_input.h"
#include "unit_defaults.h"
#include "unit_records.h"

#include "kernel/mutex.h"
#include "services/event_generator/package_event_generator.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/server/sonar_server.h"
#include "sonarui/sonar_test/sonar_test_port.h"
#include "tests/support/unit_harness.h"
#include "windows/group_manager/group_manager_messages.h"
#include "windows/window_factory/window_factory_settings.h"

namespace {

struct tDialog {
    tWindowIdentity identity;
    bool tuning; // opened with the tuning form's parameters
};

constexpr tDialog kDialogs[] = {
    {{1, 1000}, false}, {{1, 1004}, false}, {{1, 1005}, false},
    {{1, 1005}, true},  {{1, 1007}, false}, {{1, 1008}, false},
};
constexpr int kMaxKeysPerDialog = 16;
constexpr u8 kMaxRawBytes = 16;

constexpr i32 kKeys[] = {keycode::kUp,   keycode::kDown, keycode::kLeft,  keycode::kRight,  keycode::kEnter,
                         keycode::kExit, keycode::kMenu, keycode::kPages, keycode::kZoomIn, keycode::kZoomOut};

// A small value a dialog shows, or sometimes any float.
f32 Calibration(tFuzzInput& in) {
    const u8 kind = in.Byte();
    if (kind < 0xE0) return f32(i8(in.Byte())) / 2.0f;
    return in.F32();
}

class tFuzzUnit {
public:
    tFuzzUnit() {
        Check(BootSeeded(unit_, 7));
        Check(BackToDefaults());
    }

    void Run(tFuzzInput& in) {
        Check(unit_.RunOnTask([&] { WriteRecords(in); }));
        Check(unit_.RunFor(100));
        for (const tDialog& dialog : kDialogs) {
            Open(dialog);
            Check(unit_.RunFor(100));
            ClickFuzzKeys(unit_, in, kKeys, kMaxKeysPerDialog);
            Check(unit_.Click(keycode::kExit));
            PostToGroupManager<tMsgGMCloseAllWindows>(unit_);
            Check(unit_.Idle());
        }
        Check(BackToDefaults());
    }

    void ShutDown() { unit_.ShutDown(); }

private:
    void Open(const tDialog& dialog) {
        unit_.AsInterrupt([&] {
            tWindowParamsRef parameters;
            if (dialog.tuning) parameters.Assign(new tSonarTuningParameters);
            tMessageRef<tMsgGMOpenWindow> m;
            if (NewMessage(m, dialog.identity, parameters))
                tMailboxRegistry::Post(GroupManager().Mailbox(), m, kPostTimeoutMs);
        });
        Check(unit_.Idle());
    }

    void WriteRecords(tFuzzInput& in) {
        u32 preset = 0;
        tInterfaceSonar::GetRecord108(&preset);
        tSonarRecord7 range;
        tInterfaceSonar::GetRecord7(preset, &range);
        const u8 flags = FuzzRange(in, range);
        range.pingSpeed = (flags & 8) ? in.F32() : f32(i8(in.Byte())) / 100.0f;
        tInterfaceSonar::SetRecord7(preset, range, 0);

        tSonarInstallation installation;
        tPackageEventGenerator::GetSonarInstallation(&installation);
        installation.keelOffset = (flags & 4) ? in.F32() : f32(i8(in.Byte())) / 4.0f;
        installation.speedCalibration = decltype(installation.speedCalibration)(in.Raw());
        installation.temperatureCalibration = Calibration(in);
        tPackageEventGenerator::SetSonarInstallation(installation);

        for (u32 channel = 0; channel < 2; ++channel) {
            tSonarRecord94 scales;
            for (u16& v : scales.value) v = u16(in.Byte() < 0xE0 ? in.Byte() : in.Raw());
            tInterfaceSonar::SetRecord94({channel, preset}, scales);
        }
        WriteRawRecord(in, kSonarRecord16, kMaxRawBytes);
        WriteRawRecord(in, kWindowFactorySettingsRecord, kMaxRawBytes);
        tPackageEventGenerator().RedrawEvent(8);
    }

    bool BackToDefaults() {
        if (!CloseAllAndRestoreDefaults(unit_, 200)) return false;
        return unit_.RunOnTask([] {
            tInterfaceSonar().SetFixedPingParameters(0);
            tMutexGuard hold(SonarServer().Mutex());
            SonarServer().overridePingPeriod = 0;
            SonarServer().overrideDiscrimination = 0;
            SonarServer().miscDebugFlag = 0;
            SonarServer().tuningFlag = 0;
        });
    }

    tUnitHarness unit_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return RunOnBootedUnit<tFuzzUnit>(data, size); }
