// tFileWrite: a write stream into a new or existing file of a storage device.
//
// The stream buffers one write unit of the device (plus 8 bytes, so that a value never
// straddles a flush) and writes whole units. A unit that does not reach the device, or
// a device without room for the next unit, fails the stream: the file keeps the length
// that reached the device (never less than it had when it was opened for appending),
// later writes are absorbed, and the state field becomes 1.
#pragma once

#include "kernel/counted_ref.h"
#include "kernel/heap_object.h"
#include "lib/serialize/serialize.h"
#include "lib/text/string.h"
#include "storage/flash/device.h"
#include "storage/flash/file_read.h"

class tFileWrite : public tSerialize, public tHeapObject {
public:
    static constexpr i32 kSlack = 8;
    static constexpr i32 kScratchBytes = 50;

    tFileWrite();
    ~tFileWrite() override;

    // 0, or the creation's error code (state 1).
    i32 Create(i16 slot, const tString& name, const tCreateAttributes& attributes, u16* handle = nullptr);
    bool OpenForAppend(u32 fileId);
    bool Reopen();
    // 0 when everything written reached the device and the length was set; 1 otherwise.
    i32 Close();
    // Runs the Flash server's presence check.
    virtual void Commit();
    // Creates the file (the check for an existing file of that name finds none).
    i32 CreateOrReplace(i16 slot, const tString& name, const tCreateAttributes& attributes, bool append);

    bool Failed() const { return state_ != 0 && failed_; }
    i32 State() const { return state_; }
    u32 FileId() const { return fileId_; }
    u16 Handle() const { return handle_; }
    // Bytes written so far (file position of the buffer + buffered bytes).
    i32 Length() const { return filePosition_ + (state_ == 0 ? WritePosition() : 0); }
    tDevice* Device() const { return device_.Get(); }

protected:
    bool Refill(u8*) override { return false; }
    bool Flush() override;

private:
    bool WriteUnit(u32 bytes);
    void Fail(u32 lengthOnDevice);
    void Scratch();
    void DropBuffers();

    i32 state_ = 1;
    bool failed_ = false;
    u8* buffer_ = nullptr; // counted, unit + 8 bytes
    u8* scratch_ = nullptr; // counted, absorbs writes after a failure
    i32 filePosition_ = 0;
    // The length the file had when opened for appending: those bytes are on the device
    // whatever becomes of the unit that is written over them again.
    u32 keptLength_ = 0;
    u32 fileId_ = 0xFFFFFFFF;
    u16 handle_ = 0;
    tDeviceRef device_;
    u32 writeUnit_ = 0;
};
