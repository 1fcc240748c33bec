// Tests (package 20, no task of its own): the unit's factory-service package. Its one
// server object holds the supply-voltage monitor the 5 ms timer feeds, the ring of
// one-second samples the system information page draws, the cached test settings
// (records 97 and 154), the power-off sequence, the factory tone test and the software's
// build information. The client object calls the server directly; nothing is posted.
//
// The server is constant-initialised; BuildTestsServer (an initializer entry) builds its
// lock and the voltage average and puts every field back to its start.
#pragma once

#include "kernel/mailbox_id.h"
#include "kernel/message.h"
#include "kernel/package_row.h"
#include "kernel/types.h"
#include "lib/text/string.h"

inline constexpr u32 kTestsPackageId = 20;

// The settings records of the package (item 0 of each).
inline constexpr u32 kTestTextRecord = 0;
inline constexpr u32 kBurnInRecord = 97;
inline constexpr u32 kFactoryTestStartRecord = 154;

// The ring of one-second samples.
inline constexpr u32 kSampleRingSize = 480;
inline constexpr u32 kSamplePeriodMs = 1000;
// What the samples are: heap bytes in use, always 0, or registered mailboxes.
enum : u32 { kSampleHeapBytes = 0, kSampleZero = 1, kSampleMailboxes = 2 };

// The supply reading before the first tick (hundredths of a volt).
inline constexpr u32 kInitialSupplyVoltage = 1470;
// The supply monitor's modes: the average, the minimum over bins, the supply flag only.
enum : u32 { kSupplyAverage = 0, kSupplyMinimum = 1, kSupplyFlagOnly = 2 };
inline constexpr u32 kVoltageBins = 5;
inline constexpr u32 kSamplesPerBin = 25;
// Samples below this are not binned; before this clock time the minimum is the sample.
inline constexpr u32 kLowestBinnedVoltage = 100;
inline constexpr u32 kMinimumSettleMs = 12000;

// A version as three numbers (major, minor, build).
struct tVersionTriple {
    u16 part[3] = {};
};

// The unit's software versions, as the About box and the software information show them:
// the system ("VarnelOS Version") and the product.
inline constexpr tVersionTriple kSystemVersion{{1, 42, 3}};
inline constexpr tVersionTriple kProductVersion{{2, 6, 0}};

class tTestsServer {
public:
    // The 5 ms timer's supply reading (hundredths of a volt) and its mode: 0 average,
    // 1 minimum over bins, 2 the supply flag only. Runs on the timer thread without the
    // server lock: it writes only the monitor fields, each an atomic word.
    static void Tick(u32 value, u32 mode);
    static void AddBinSample(u32 value);
    static u32 MinimumVoltage(u32 value);
    static void ResetBins(u32 value);

    // Stops sound, has the Flash package flush its devices, then sets the host's exit
    // flag, which ends the process.
    static void PowerOff();
    static void StopWavePlayback();
    // A tone: `on` repeats the note for ever, off plays one silent note; mode 3 only sets
    // the sound level.
    static void PlayTestTone(i8 on, u16 frequency, u16 level, u16 mode);
    static void GetStatus(u32* hundredths, u8* supplyFlag);
    static void OnBacklightTestEnter() {}
    static void OnSystemInfoEnter(u32, u32) {}
    // Draws a code that is not all ones from the shared random generator and keeps it.
    static void DrawRandomCode(u32* code);

    // The supply voltage in hundredths of a volt and the supply flag.
    static u32 SupplyVoltage();
    static u8 SupplyFlag();
    // The status bar's battery box (kBatteryFine, kBatteryLow, kBatteryMissing).
    static u32 BatteryState();
    static void SetBatteryBytes(u8 low, u8 missing);

    // The Tests mailbox (set by the entry).
    static void SetMailbox(tMailboxId mailbox);
    static tMailboxId Mailbox();
    // The sample chain: the EventGenerator is ready (a new chain starts, any older one
    // dies), and a call-back came back with its cookie.
    static void OnEventGeneratorReady();
    static void OnDelayedCallback(u16 cookie);
    static u16 CallbackCookie();
    static void RecordSample();

    // The sample ring, read under the server lock (LockRing / UnlockRing around reads of
    // the indexes and samples).
    static void LockRing();
    static void UnlockRing();
    static u32 SampleMode();
    static void SetSampleMode(u32 mode);
    static u16 RingWriteIndex();
    static u16 RingStartIndex();
    static u32 RingSample(u32 index);

    // The sonar test window's bytes and words (nothing here reads them).
    static void SetSonarTestByte(u32 index, u8 value);
    static void SetSonarTestWord(u32 index, u32 value);
    static u8 SonarTestByte(u32 index);
    static u32 SonarTestWord(u32 index);

    // The last values written to records 97 and 154.
    static u8 Record97Cache();
    static u8 Record154Cache();
};

// The client object: every call runs the server's operation at once.
class tPackageTests {
public:
    u32 StubQuery(u32, u32, u32) { return 0; }
    void PlayTestTone(i8 on, u16 frequency, u16 level, u16 mode);
    u32 Sync();
    // Name = the executable's file name, a = 99, b = 0, version 1 = 1.42.3, version 2 =
    // 2.6.0, build text = "Sep 14 2010  14:21:52".
    u32 GetSoftwareInfo(tString* name, u32* a, u32* b, tVersionTriple* version1, tVersionTriple* version2,
                        tString* buildText);
    // Waits until the Idle task has run (it answers every 50 ms while asked).
    u32 WaitForIdle();
    void PowerOff();
    void StopWavePlayback();
    u32 DrawRandomCode(u32* code);
    // Record 0: 3 when the write or the flush request fails.
    u32 SetRecord0Text(const tString& text, u32 ignored);
    u32 GetRecord0Text(tString* text);
    u32 GetSupplyVoltage(f32* volts, u8* flag);
    u32 StubReturn0() { return 0; }
    u32 GetStatus(u32* hundredths, u8* flag);

    // Records 97 (burn-in mode) and 154 (start in factory test mode); a missing record
    // reads 0 and stores it. The setters also keep the value in the server.
    static void SetRecord97(u8 value);
    static void GetRecord97(u8* value);
    static void SetRecord154(u8 value);
    static void GetRecord154(u8* value);
};

// The heap's address and data lines, tested under the kernel lock; the words it writes
// are restored. Returns 1 on a fault (the out byte of its kind set), else 0.
u32 TestHeapAddressLines(u32 ignored, u8* addressFault, u8* dataFault);

// Builds the server's lock and voltage average and resets every field (initializer list).
void BuildTestsServer();
// Joins the GroupManager's hooks (the others kept): the battery box and burn-in mode.
void InstallTestsGroupManagerHooks();

// The package entry (run once by the Initialization task) and the handler of the Tests
// mailbox's messages there.
void TestsEntry(tPackageStartRecord& record);
void TestsMessageHandler(tMessageRef<>& message);
