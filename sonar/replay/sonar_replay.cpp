/*
 * Switches the replay between off, a log file, a log in memory and the built-in scene, and sends
 * each column request to the matching source. Both kinds of log share one opening path, which ends
 * with the stream at the first record. Failures and a plain stop go through one routine that
 * closes the file and resets the state.
 */
#include "sonar/replay/sonar_replay.h"

#include "kernel/trace.h"
#include "storage/flash/interface_flash.h"

namespace {

// A log started from memory has no index in the Flash file table.
constexpr u32 kReplayMemoryFile = 0xFFFFFFFE;

void TraceFileStart(u32 fileIndex) {
    if (fileIndex == kReplayMemoryFile) {
        DbgPrintf("Sonar replay: (memory)");
        return;
    }
    tFlashFileInfo info;
    char name[256] = "?";
    if (tInterfaceFlash().GetFileInfoById(fileIndex, info) == 0) info.name.ToUtf8(name, i32(sizeof name));
    DbgPrintf("Sonar replay: %s", name);
}

} // namespace

// The scene's depth profile is built once here and reused for its columns.
tSonarReplay::tSonarReplay() { BuildSceneProfile(&profile_); }

bool tSonarReplay::Start(u32 fileIndex) {
    // The scene needs no file or header; sceneCounter_ is left alone, so a restart carries on from
    // the last scene column.
    if (fileIndex == kReplayBuiltInScene) {
        Stop();
        builtInScene_ = true;
        on_ = true;
        DbgPrintf("Sonar replay: built-in scene");
        return true;
    }
    return OpenAndReadHeader(fileIndex, nullptr, 0);
}

bool tSonarReplay::StartMemory(u8* bytes, i32 length) { return OpenAndReadHeader(kReplayMemoryFile, bytes, length); }

bool tSonarReplay::OpenAndReadHeader(u32 fileIndex, u8* memory, i32 length) {
    Stop();
    fileIndex_ = fileIndex;
    memoryFile_ = fileIndex == kReplayMemoryFile;
    builtInScene_ = false;
    // Set before opening, because StopWithReason traces its reason only while on_ is true.
    on_ = true;
    TraceFileStart(fileIndex);
    // Readings held over from an earlier log must not appear in this one.
    sensors_.Reset();
    const bool opened = memoryFile_ ? file_.OpenMemory(memory, length) == 1 : file_.Open(fileIndex, true) == 1;
    if (!opened) {
        StopWithReason("the file cannot be opened");
        return false;
    }
    if (!ReadHeader()) {
        StopWithReason("bad header");
        return false;
    }
    return true;
}

// Also called when a log starts over, so it clears the end and rewind flags as well.
bool tSonarReplay::ReadHeader() {
    atEnd_ = false;
    rewinding_ = false;
    file_.Seek(0);
    if (!ReadSonarLogHeader(file_, file_.Length(), header_)) return false;
    // NextFromFile takes its place from the stream position, so this makes the first record the
    // next one read.
    file_.Seek(header_.dataStart);
    return true;
}

void tSonarReplay::Stop() {
    if (on_) StopWithReason("switched off");
}

void tSonarReplay::StopWithReason(const char* reason) {
    file_.Close();
    if (on_) DbgPrintf("Sonar replay stopped: %s", reason);
    on_ = false;
    atEnd_ = false;
    rewinding_ = false;
    builtInScene_ = false;
    memoryFile_ = false;
    fileIndex_ = kReplayBuiltInScene;
}

tReplayNext tSonarReplay::Next(const tReplayColumnContext& ctx) {
    if (!on_) return tReplayNext{};
    return builtInScene_ ? NextFromScene(ctx) : NextFromFile(ctx);
}
