// tFileRead: a read stream over a file of a storage device, a host file slot or a byte
// buffer in memory. Typed values are read with the tSerialize operators; the stream's
// buffer is a window on the file that Refill moves on block by block.
//
// Reading past the end yields zero bytes (windows of 50 zeros); AtEnd becomes true once
// the window has moved 512 bytes past the end. A failed device read closes the stream.
#pragma once

#include "kernel/counted_ref.h"
#include "kernel/heap_object.h"
#include "lib/serialize/serialize.h"
#include "storage/flash/device.h"

using tDeviceRef = tCountedRef<tDevice, DeleteDevice>;

class tFileRead : public tSerialize, public tHeapObject {
public:
    static constexpr i32 kZeroWindow = 50;
    static constexpr i32 kHostWindow = 1024;
    static constexpr i32 kEndSlack = 512;

    tFileRead();
    ~tFileRead() override;

    // 1 when the file of the Flash file table opened, else 0 (stream closed).
    i32 Open(u32 fileId, bool useCache);
    // The same on the device of a given slot, keeping the handle the table holds.
    i32 OpenOnDevice(u32 fileId, i16 slot, bool useCache);
    // A file of the host file table (host/files/host_file.h); the stream closes the slot.
    i32 OpenHost(i16 hostSlot);
    // A counted buffer of length bytes (one more reference is taken).
    i32 OpenMemory(u8* buffer, i32 length);
    void Close();

    void Seek(i32 position);
    bool AtEnd();
    i32 GetDeviceId() const;
    bool Write() const { return false; }

    i32 Length() const { return length_; }
    i32 Position() const { return windowPosition_ + ReadPosition(); }
    u32 FileId() const { return fileId_; }
    bool IsOpen() const { return fileId_ != 0xFFFFFFFF || hostSlot_ >= 0 || memory_; }

protected:
    bool Refill(u8* endOut) override;
    bool Flush() override { return false; }

private:
    bool DeviceFileValid();
    void SetWindow(u8* counted, i32 position, i32 size);
    void ZeroWindow(i32 position);
    bool OpenOn(u32 fileId, i16 slot, u16 handle, bool useCache);

    u8* window_ = nullptr; // counted
    u8* memoryBuffer_ = nullptr; // counted: a memory stream's bytes, held until Close
    i32 windowPosition_ = 0;
    i32 length_ = 0;
    u32 fileId_ = 0xFFFFFFFF;
    u16 handle_ = 0;
    u8 useCache_ = 0;
    u8 memory_ = 0;
    i16 hostSlot_ = -1;
    tDeviceRef device_;
};
