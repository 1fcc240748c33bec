// The Tests server: its state, the supply-voltage monitor, the tone test, power off and
// the small accessors.
#include "factory/tests_package/tests_state.h"

#include "host/identity/board.h"
#include "host/startup/exit_flag.h"
#include "kernel/clock.h"
#include "kernel/random.h"
#include "kernel/trace.h"
#include "services/audio/audio_engine.h"
#include "services/audio/audio_messages.h"
#include "services/audio/audio_package.h"
#include "storage/flash/flash_tasks.h"
#include "windows/group_manager/group_manager_hooks.h"

namespace {

// Constant initialization gives the state its start values before any dynamic initializer runs.
constinit tTestsState gState;
constinit tGlobal<tTestsParts> gParts{"Tests server"};

} // namespace

tTestsState& TestsState() { return gState; }
tGlobal<tTestsParts>& TestsParts() { return gParts; }

void tTestsState::Reset() {
    supplyFlag = 1;
    batteryLow = 0;
    batteryMissing = 0;
    for (auto& b : sonarTestBytes) b = 0;
    for (auto& w : sonarTestWords) w = 0;
    sampleMode = kSampleHeapBytes;
    mailbox = kNoMailbox;
    callbackPeriod = kSamplePeriodMs;
    writeIndex = 0;
    startIndex = 0;
    for (u32& s : ring) s = 0;
    cookie = 0;
    supplyVoltage = kInitialSupplyVoltage;
    randomCode = 0xFFFFFFFFu;
    for (auto& b : bins) b = 0;
    binIndex = 0;
    binFill = 0;
    record97 = 0;
    record154 = 0;
}

void BuildTestsServer() {
    // The parts must exist before the average inside them can be assigned.
    gParts.Build();
    // Empty again, so that the first tick fills every slot (also on a second boot).
    gParts->average = tMovingAverage(kVoltageAverageSamples, kVoltageAverageScale);
    gState.Reset();
}

// Supplied, flag-only mode just clears the low-battery byte. Modes other than flag-only and
// minimum feed the average, which becomes the voltage only while supplied. Minimum mode, and
// flag-only mode without supply, feed the bins, whose minimum becomes the voltage only while
// unsupplied.
void tTestsServer::Tick(u32 value, u32 mode) {
    gState.supplyFlag = ReturnTrueB() ? 1 : 0;
    const bool supplied = gState.supplyFlag != 0;
    if (mode == kSupplyFlagOnly && supplied) {
        gState.batteryLow = 0;
        return;
    }
    if (mode != kSupplyMinimum && mode != kSupplyFlagOnly) {
        if (!gParts.IsBuilt()) return;
        tMovingAverage& average = gParts->average;
        // Fed without supply too, so the mean already covers recent readings when supply returns.
        average.Add(i32(value));
        if (supplied) {
            gState.supplyVoltage = u32(average.Mean());
            gState.batteryLow = 0;
        }
        return;
    }
    AddBinSample(value);
    const u32 minimum = MinimumVoltage(value);
    if (!supplied) gState.supplyVoltage = minimum;
}

// Each bin keeps the lowest of a run of readings, and the bins form a circle, so old minimums drop
// out a whole bin at a time.
void tTestsServer::AddBinSample(u32 value) {
    if (value < kLowestBinnedVoltage) return;
    i32 index = gState.binIndex;
    if (i32(value) < gState.bins[index]) gState.bins[index] = i32(value);
    if (++gState.binFill < i32(kSamplesPerBin)) return;
    gState.binFill = 0;
    index = (index + 1) % i32(kVoltageBins);
    gState.binIndex = index;
    // The reading that completes one bin also seeds the next, overwriting the oldest minimum
    // there.
    gState.bins[index] = i32(value);
}

u32 tTestsServer::MinimumVoltage(u32 value) {
    // Until the clock passes the settling time the bins are ignored and the reading is returned as
    // it came.
    if (ClockMilliseconds() <= kMinimumSettleMs) return value;
    // The current reading takes part even if AddBinSample refused it as too low. 64 bits hold both
    // the unsigned reading and the signed bins, so a reading of 3000000000 does not turn negative
    // in the comparison.
    i64 minimum = value;
    for (const auto& b : gState.bins) minimum = std::min<i64>(minimum, b);
    return u32(minimum);
}

// Restarts the minimum from one reading; the current bin and its fill count carry on unchanged.
void tTestsServer::ResetBins(u32 value) {
    for (auto& b : gState.bins) b = i32(value);
}

void tTestsServer::PowerOff() {
    AudioEngineStop();
    FlashFlushDevices();
    DbgPrintf("power off");
    // Requested last, after the audio stop and the flash flush have been called.
    RequestExit();
}

void tTestsServer::StopWavePlayback() { AudioEngine().Post<tMsgAUStopWaveFile>(); }

namespace {

void SetSoundLevel(u16 level) {
    tSoundOptions options;
    // Read first so that only the level changes and the other sound options survive.
    tPackageAudio::GetSoundOptions(&options);
    options.level = level;
    tPackageAudio::SetSoundOptions(options);
}

constexpr u16 kTestToneNoteMs = 20;
constexpr u16 kSetLevelOnly = 3;

} // namespace

void tTestsServer::PlayTestTone(i8 on, u16 frequency, u16 level, u16 mode) {
    tTestsLockGuard lock;
    // In this mode the on flag and the frequency are ignored and no sequence is played.
    if (mode == kSetLevelOnly) {
        SetSoundLevel(level);
        AudioAmplifier(1);
        return;
    }
    AudioAmplifier(0);
    tAudioSequenceRef tone = NewAudioSequence();
    if (tone) {
        if (on) {
            // A 20 ms note repeated forever makes a tone of no fixed length.
            tone->Append(new tAudioRepeatStart);
            tone->Append(new tAudioNote(frequency, kTestToneNoteMs));
            tone->Append(new tAudioRepeatEnd(kRepeatForever));
        } else {
            // Off is also played as a sequence: one note of frequency 0 and length 1.
            tone->Append(new tAudioNote(0, 1));
        }
    }
    SetSoundLevel(level);
    // Without a sequence the level has still been set, but nothing is played.
    if (tone) tPackageAudio::PlaySequence(tone);
}

void tTestsServer::GetStatus(u32* hundredths, u8* supplyFlag) {
    if (hundredths) *hundredths = SupplyVoltage();
    if (supplyFlag) *supplyFlag = SupplyFlag();
}

void tTestsServer::DrawRandomCode(u32* code) {
    u32 mixed;
    // The XOR and the three shift steps are each reversible, so exactly one 32-bit input gives
    // 0xFFFFFFFF, the value Reset stores, and it is drawn again. Zero is a valid code: a draw of
    // 0x5A17C0DE becomes 0 and stays 0 through the shifts.
    do {
        u32 v = u32(GlobalRandom().Next());
        v ^= 0x5A17C0DEu;
        v ^= v << 13;
        v ^= v >> 17;
        v ^= v << 5;
        mixed = v;
    } while (mixed == 0xFFFFFFFFu);
    gState.randomCode = mixed;
    if (code) *code = mixed;
}

u32 tTestsServer::SupplyVoltage() { return gState.supplyVoltage; }
u8 tTestsServer::SupplyFlag() { return gState.supplyFlag; }

u32 tTestsServer::BatteryState() {
    // The missing byte counts only while the low byte is set: low 0 with missing 1 still reports
    // fine.
    if (!gState.batteryLow) return kBatteryFine;
    return gState.batteryMissing ? kBatteryMissing : kBatteryLow;
}

void tTestsServer::SetBatteryBytes(u8 low, u8 missing) {
    gState.batteryLow = low;
    gState.batteryMissing = missing;
}

void tTestsServer::SetSonarTestByte(u32 index, u8 value) {
    // An index of 2 or more is ignored here, and SonarTestByte reads it as 0; the words do the
    // same from 4.
    if (index < std::size(gState.sonarTestBytes)) gState.sonarTestBytes[index] = value;
}
void tTestsServer::SetSonarTestWord(u32 index, u32 value) {
    if (index < std::size(gState.sonarTestWords)) gState.sonarTestWords[index] = value;
}
u8 tTestsServer::SonarTestByte(u32 index) {
    return index < std::size(gState.sonarTestBytes) ? u8(gState.sonarTestBytes[index]) : 0;
}
u32 tTestsServer::SonarTestWord(u32 index) {
    return index < std::size(gState.sonarTestWords) ? u32(gState.sonarTestWords[index]) : 0;
}

// Answers from memory without touching the storage, so it is 0 after Reset whatever the record
// holds.
u8 tTestsServer::Record97Cache() { return gState.record97; }
u8 tTestsServer::Record154Cache() { return gState.record154; }
