// The sonar log recorder: while record 11 is on, every sonar column handed to it becomes
// a record of the sonar log file named by the record (sonar_log_format.h).
//
// Record 11 on creates the file at its unit path ("A:\name": the drive letter names the
// Flash device slot, A for slot 0) and writes the header; each column is appended with
// the latest readings; every 20 records the file is committed (its data and length made
// durable on the device, so that a card that fills up or goes away keeps them). Record 11
// off, the Flash notice that the device was removed (23), or a failed write stops the
// recording with one trace line; the file keeps the records committed last, and more
// when the stop could close it in order.
//
// The calls come from different tasks (the record 11 setter, the EventGenerator's
// notices, the sonar's columns); a task mutex serialises them.
#pragma once

#include "kernel/message.h"
#include "kernel/mutex.h"
#include "kernel/types.h"
#include "lib/text/string.h"
#include "services/event_generator/event_generator_records.h"
#include "services/sonar_log/sonar_log_format.h"
#include "storage/flash/file_write.h"

// One sonar column as the sonar hands it over (channel 0's range-cell update).
struct tSonarLogColumn {
    f32 rangeStart = 0;
    f32 rangeEnd = 0;
    const u8* samples = nullptr;
    u16 count = 0;
};

// The readings current when the column came: temperatures 1-3 (degrees C) and water speed
// (knots), each with its present flag, and the depth (feet) with its valid and flag bytes.
struct tSonarLogReadings {
    tSonarLogSensor sensors[kSonarLogSensors];
    f32 depth = 0;
    u8 depthValid = 0;
    u8 depthFlag = 0;
};

class tSonarLogRecorder {
public:
    static constexpr u32 kCommitEvery = 20;
    // The Flash subscription code of the recorder's device-removed notices.
    static constexpr u16 kFlashNoticeCode = 11;

    tSonarLogRecorder() = default;
    tSonarLogRecorder(const tSonarLogRecorder&) = delete;
    tSonarLogRecorder& operator=(const tSonarLogRecorder&) = delete;

    // Record 11 as set: on starts a new recording (ending one that runs to another path),
    // off stops.
    void ApplySource(const tSonarLogSource& record);
    // A Flash or Sonar notice handed on by the EventGenerator; device removed (23) of the
    // recording device stops.
    void OnNotice(const tMessage& notice);
    // Appends one record while recording. A column of more than 1920 samples keeps the
    // first 1920 and the part of the range they cover.
    void AddColumn(const tSonarLogColumn& column, const tSonarLogReadings& readings);

    bool Recording();
    u32 FileId();
    // Records appended, and committed, since the recording started.
    u32 RecordsWritten();
    u32 RecordsCommitted();

private:
    void Start(const tString& path);
    void Stop(const char* reason);
    bool Commit();

    tMutex lock_;
    tFileWrite file_;
    bool recording_ = false;
    i16 slot_ = -1;
    tString path_;
    u32 fileId_ = 0xFFFFFFFF;
    u32 written_ = 0;
    u32 committed_ = 0;
};

tSonarLogRecorder& SonarLogRecorder();
// The global recorder (services_globals.h); a second call leaves it as it is.
void BuildSonarLogRecorder();

// The initializer list's entry: the recorder idle, the EventGenerator's recorder hooks
// (record 11 and the notices) pointed at it, the other hooks kept.
void InstallSonarLogRecorder();

// Splits a unit path "X:\name" (or "X:name") into the Flash slot of the drive letter and
// the name on that device; false when there is no drive letter of slots 0-4 or no name.
bool SplitUnitPath(const tString& path, i16* slot, tString* name);
