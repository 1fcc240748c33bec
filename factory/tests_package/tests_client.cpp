// tPackageTests: the client object's operations, each run by the server at once.
#include "factory/tests_package/tests_state.h"

#include "host/startup/executable_name.h"
#include "kernel/idle.h"

namespace {

constexpr u32 kSoftwareInfoA = 99;
constexpr u32 kSoftwareInfoB = 0;
constexpr const char* kBuildDate = "Sep 14 2010";
constexpr const char* kBuildTime = "14:21:52";

} // namespace

void tPackageTests::PlayTestTone(i8 on, u16 frequency, u16 level, u16 mode) {
    tTestsServer::PlayTestTone(on, frequency, level, mode);
}

// Does no work of its own: taking the lock makes the caller wait until its current holder lets go.
u32 tPackageTests::Sync() {
    tTestsLockGuard lock;
    return 0;
}

// Each out pointer may be null, and only the values asked for are filled in.
u32 tPackageTests::GetSoftwareInfo(tString* name, u32* a, u32* b, tVersionTriple* version1,
                                   tVersionTriple* version2, tString* buildText) {
    if (name) *name = tString(GetExeFileName());
    if (a) *a = kSoftwareInfoA;
    if (b) *b = kSoftwareInfoB;
    if (version1) *version1 = kSystemVersion;
    if (version2) *version2 = kProductVersion;
    if (buildText) {
        *buildText = tString(kBuildDate);
        *buildText += tString("  ");
        *buildText += tString(kBuildTime);
    }
    return 0;
}

// The call below needs its global qualifier; without it the name would find this method, which
// would call itself without end.
u32 tPackageTests::WaitForIdle() {
    ::WaitForIdle();
    return 0;
}

void tPackageTests::PowerOff() { tTestsServer::PowerOff(); }

void tPackageTests::StopWavePlayback() { tTestsServer::StopWavePlayback(); }

u32 tPackageTests::DrawRandomCode(u32* code) {
    tTestsServer::DrawRandomCode(code);
    return 0;
}

// The server keeps hundredths of a volt, so a reading of 1470 comes out as 14.7. Voltage and flag
// are fetched by separate calls, so they need not belong to the same timer tick.
u32 tPackageTests::GetSupplyVoltage(f32* volts, u8* flag) {
    if (volts) *volts = f32(tTestsServer::SupplyVoltage()) / 100.0f;
    if (flag) *flag = tTestsServer::SupplyFlag();
    return 0;
}

// Unlike GetSupplyVoltage, this hands back the hundredths unscaled.
u32 tPackageTests::GetStatus(u32* hundredths, u8* flag) {
    tTestsServer::GetStatus(hundredths, flag);
    return 0;
}
