/*
 * Runs one recording at a time as a small state machine: ApplySource starts and stops it,
 * AddColumn appends to it, and a removal notice or a failed write ends it. The EventGenerator
 * reaches it through two hooks set at installation, and also owns the mailbox that the Flash
 * notices go to. The public methods take lock_; Start, Stop and Commit expect it to be held
 * already. written_ runs ahead of committed_ by the records that a lost device could still cost.
 */
#include "services/sonar_log/sonar_log_recorder.h"

#include "kernel/global_object.h"
#include "kernel/trace.h"
#include "services/event_generator/event_generator_hooks.h"
#include "services/event_generator/event_generator_server.h"
#include "services/event_generator/server_lock.h"
#include "storage/flash/flash_messages.h"
#include "storage/flash/flash_server.h"
#include "storage/flash/interface_flash.h"

namespace {

constinit tGlobal<tSonarLogRecorder> gRecorder{"sonar log recorder"};

// The file type of a sonar chart log.
constexpr u16 kSonarLogFileType = 2;

// Notices sent to this mailbox come back through the logRecorderNotice hook to OnNotice. Without a
// mailbox nothing is subscribed, and the recording runs on without removal notices.
void Subscribe(bool on) {
    const tMailboxId eventGenerator = EventGenerator().Mailbox();
    if (eventGenerator == kNoMailbox) return;
    tInterfaceFlash flash;
    if (on)
        flash.SubscribeDeviceRemoved(tSonarLogRecorder::kFlashNoticeCode, eventGenerator);
    else
        flash.UnsubscribeDeviceRemoved(tSonarLogRecorder::kFlashNoticeCode, eventGenerator);
}

} // namespace

tSonarLogRecorder& SonarLogRecorder() { return *gRecorder; }
void BuildSonarLogRecorder() { gRecorder.Build(); }

void InstallSonarLogRecorder() {
    BuildSonarLogRecorder();
    tSonarLogSource off;
    SonarLogRecorder().ApplySource(off);
    // The current hooks are copied and set again whole, so that only the two recorder entries
    // change.
    tEventGeneratorHooks hooks = EventGeneratorHooks();
    hooks.logRecorderSource = [](const tSonarLogSource& record) { SonarLogRecorder().ApplySource(record); };
    hooks.logRecorderNotice = [](const tMessage& notice) { SonarLogRecorder().OnNotice(notice); };
    SetEventGeneratorHooks(hooks);
}

// "b:\log" gives slot 1 and "log". Three characters are the least that can hold a letter, a colon
// and a name; on false neither output is written.
bool SplitUnitPath(const tString& path, i16* slot, tString* name) {
    if (path.Length() < 3 || path.CharAt(1) != ':') return false;
    u16 letter = path.CharAt(0);
    if (letter >= 'a' && letter <= 'z') letter = u16(letter - 'a' + 'A');
    if (letter < 'A' || letter >= 'A' + kFlashSlots) return false;
    i32 from = 2;
    while (from < path.Length() && path.CharAt(from) == '\\') ++from;
    if (from >= path.Length()) return false;
    *slot = i16(letter - 'A');
    *name = path.Mid(from, path.Length() - 1);
    return true;
}

// While recording, another path ends the old file before the new one is created. After a failed
// start recording_ is still false, so setting the same record again tries once more.
void tSonarLogRecorder::ApplySource(const tSonarLogSource& record) {
    tServerScope scope(lock_);
    // The record set again as it is leaves a running recording alone.
    if (recording_ && record.on && record.name == path_) return;
    if (recording_) Stop(record.on ? "new file" : "off");
    if (record.on) Start(record.name);
}

void tSonarLogRecorder::Start(const tString& path) {
    i16 slot = -1;
    tString name;
    char text[256];
    path.ToUtf8(text, sizeof text);
    if (!SplitUnitPath(path, &slot, &name)) {
        DbgPrintf("Sonar log not started: no drive in \"%s\"", text);
        return;
    }
    tCreateAttributes attributes;
    attributes.fileType = kSonarLogFileType;
    // Nothing in the recorder's state changes until the file exists, so a failure here leaves it
    // idle.
    const i32 created = file_.Create(slot, name, attributes);
    if (created != 0) {
        DbgPrintf("Sonar log not started: \"%s\" not created (%d)", text, int(created));
        return;
    }
    WriteSonarLogHeader(file_);
    recording_ = true;
    slot_ = slot;
    path_ = path;
    // Commit needs the id to reopen the file after closing it.
    fileId_ = file_.FileId();
    written_ = committed_ = 0;
    Subscribe(true);
    // The header alone is a file the replay refuses; it becomes durable with the first
    // records.
}

void tSonarLogRecorder::Stop(const char* reason) {
    if (!recording_) return;
    recording_ = false;
    // A failed write has closed the file already; otherwise it closes with every record.
    const bool closed = file_.Close() == 0;
    // With 47 records written and commits at 20 and 40, a good close keeps 47, a failed one
    // reports 40.
    if (closed) committed_ = written_;
    Subscribe(false);
    DbgPrintf("Sonar log stopped (%s): %u records kept", reason, unsigned(committed_));
}

bool tSonarLogRecorder::Commit() {
    // Closing sets the file's length on the device; appending again carries on at its end.
    if (file_.Close() != 0) return false;
    // Counted before the reopening, because the closed file already holds these records even if
    // appending can't resume.
    committed_ = written_;
    return file_.OpenForAppend(fileId_);
}

void tSonarLogRecorder::AddColumn(const tSonarLogColumn& column, const tSonarLogReadings& readings) {
    tServerScope scope(lock_);
    if (!recording_) return;
    tSonarLogRecord record;
    record.rangeStart = column.rangeStart;
    record.rangeEnd = column.rangeEnd;
    // A column without samples still makes a record, with its range and readings and a count of 0.
    u16 count = column.samples ? column.count : 0;
    // 2400 samples over 0 to 100 are cut to 1920, and the range end becomes 100 * 1920 / 2400 =
    // 80.
    if (count > kSonarLogColumnSamples) {
        // The samples kept cover their share of the range.
        record.rangeEnd = column.rangeStart +
                          (column.rangeEnd - column.rangeStart) * f32(kSonarLogColumnSamples) / f32(count);
        count = kSonarLogColumnSamples;
    }
    for (int i = 0; i < kSonarLogSensors; ++i) record.sensors[i] = readings.sensors[i];
    record.depth = readings.depth;
    record.depthValid = readings.depthValid;
    record.depthFlag = readings.depthFlag;
    WriteSonarLogRecord(file_, record, column.samples, count);
    // Tested before written_ goes up, so the record that failed is not counted.
    if (file_.Failed()) {
        Stop("write failed");
        return;
    }
    ++written_;
    // Commit has already tried to close the file, so the recording is ended here by hand instead
    // of through Stop, which would close it again.
    if (written_ - committed_ >= kCommitEvery && !Commit()) {
        recording_ = false;
        Subscribe(false);
        DbgPrintf("Sonar log stopped (write failed): %u records kept", unsigned(committed_));
    }
}

void tSonarLogRecorder::OnNotice(const tMessage& notice) {
    if (notice.packageId != kPackageFlash || notice.messageId != kMsgFLDeviceRemoved) return;
    // The cast holds only because both the package and the message id were checked above.
    const auto& removed = static_cast<const tMsgFLDeviceRemoved&>(notice);
    if (removed.code != kFlashNoticeCode) return;
    tServerScope scope(lock_);
    if (recording_ && i16(removed.device) == slot_) Stop("device removed");
}

bool tSonarLogRecorder::Recording() {
    tServerScope scope(lock_);
    return recording_;
}

// Like the two counters, the id outlives Stop and changes only when a new recording starts; before
// the first it is 0xFFFFFFFF.
u32 tSonarLogRecorder::FileId() {
    tServerScope scope(lock_);
    return fileId_;
}

u32 tSonarLogRecorder::RecordsWritten() {
    tServerScope scope(lock_);
    return written_;
}

u32 tSonarLogRecorder::RecordsCommitted() {
    tServerScope scope(lock_);
    return committed_;
}
