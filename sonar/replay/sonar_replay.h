// The replay object: the source of every simulated sonar column. Each column request of
// the tick asks it for the next column, which comes from a recorded sonar log (read one
// fixed-size record at a time, plain or wavelet-compressed) or, when no file is chosen,
// from the built-in scene of 585 columns that repeats.
//
// A column is placed twice, onto the display column over record 7's [S, E] and onto the
// raw column over [0, E]; then the depth, temperature (and, for logs, water speed)
// updates and tMsgSNScrollChart are posted to the Sonar task.
//
// The object does not write record 8 or tell the GroupManager anything: when a replay
// must end (a bad header, a file with no acceptable record, the end of a file that does
// not rewind) it stops itself and says so through tReplayNext::stop or Start's result;
// the caller does the rest.
#pragma once

#include "kernel/mailbox_id.h"
#include "kernel/types.h"
#include "services/sonar_log/sonar_log_format.h"
#include "sonar/replay/column_placement.h"
#include "sonar/replay/sonar_replay_sensors.h"
#include "sonar/replay/wavelet_column.h"
#include "sonar/scene/scene_profile.h"
#include "storage/flash/file_read.h"

inline constexpr u32 kReplayBuiltInScene = 0xFFFFFFFF; // the file index of "no file"
inline constexpr i32 kReplayDisplayRows = 1920;
inline constexpr i32 kReplayRawSamples = 2000;
inline constexpr u32 kReplayPostTimeoutMs = 12000;

// What the Sonar task knows of the current channel when it asks for a column.
struct tReplayColumnContext {
    tMailboxId sonarMailbox;  // the Sonar task's mailbox: all updates are posted there
    u32 channel = 0;          // current channel index
    u32 alternateIndex = 0;   // the channel's frequency index (depth update tag, scene)
    bool channelEnabled = true; // the model's feature mask has the alternate index's bit
    tColumnRange display;     // record 7's [S, E]
    u8* displayColumn = nullptr; // kReplayDisplayRows bytes, placed over display
    u8* rawColumn = nullptr;     // kReplayRawSamples bytes, placed over [0, E]
    bool midwaterBand = false;   // the model's feature value is not 1
};

struct tReplayNext {
    bool posted = false; // tMsgSNScrollChart was posted
    bool stop = false;   // the replay stopped itself: the caller switches simulation off
};

class tSonarReplay {
public:
    tSonarReplay();
    tSonarReplay(const tSonarReplay&) = delete;
    tSonarReplay& operator=(const tSonarReplay&) = delete;

    // Starts replaying the file of the Flash file table with this index, or the built-in
    // scene for kReplayBuiltInScene. False when the file cannot be opened or its header
    // is bad: the replay is then off.
    bool Start(u32 fileIndex);
    // Starts replaying a log held in memory (one more reference of the counted buffer is
    // taken); the same refusals.
    bool StartMemory(u8* bytes, i32 length);
    void Stop();

    bool On() const { return on_; }
    bool BuiltInScene() const { return builtInScene_; }
    u32 FileIndex() const { return fileIndex_; }

    // The next column: posts tMsgSNDepthUpdate, tMsgSNTemperatureUpdate,
    // tMsgSNSpeedUpdate (logs only) and then tMsgSNScrollChart.
    tReplayNext Next(const tReplayColumnContext& ctx);

    // Pause (resume 0) or resume (1) with a jump of `records` records: back when pausing,
    // forward when resuming, wrapping inside the file. Pausing plays the log backwards
    // until the next resume. The result is !resume.
    u8 SelectRecordedFile(u8 resume, u32 records);
    // 1 unless the log is playing backwards because of a pause (while it rewinds after
    // the end of a file it is 1).
    u8 PollStatus() const;

    // Test access.
    const tReplaySensorSlots& Sensors() const { return sensors_; }
    i32 SceneCounter() const { return sceneCounter_; }
    i32 Position() { return file_.Position(); }
    const tSonarLogHeader& Header() const { return header_; }
    bool AtEnd() const { return atEnd_; }
    bool Rewinding() const { return rewinding_; }

private:
    bool OpenAndReadHeader(u32 fileIndex, u8* memory, i32 length);
    bool ReadHeader();
    void StopWithReason(const char* reason);
    tReplayNext NextFromFile(const tReplayColumnContext& ctx);
    tReplayNext NextFromScene(const tReplayColumnContext& ctx);
    // Reads the record at the present position and decodes its column into samples_;
    // false when it is not acceptable.
    bool ReadRecord(tSonarLogRecord& record, i32* count, tColumnRange* range);

    tReplaySensorSlots sensors_;
    tFileRead file_;
    tSonarLogHeader header_;
    u32 fileIndex_ = kReplayBuiltInScene;
    bool on_ = false;
    bool atEnd_ = false;
    bool rewinding_ = false;
    bool builtInScene_ = false;
    bool memoryFile_ = false;

    i32 sceneCounter_ = 0;
    tSceneProfile profile_;
    u8 sceneColumn_[kSceneSamples];

    tWaveletWork work_;
    u8 samples_[kSonarLogMaxCompressedSamples];
};
