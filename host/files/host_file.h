// The host file table: open files addressed by small slot numbers (0..19; -1 = none).
//
// Host files are opened on file descriptors (close-on-exec) and read at a position kept
// per slot. Paths on a unit drive ("A:\...") go to the unit drive's file operations when
// the storage layer has installed them, so that one slot number names the file in the
// table's calls and in the writers of that layer; other paths are host paths, converted
// from the unit's spelling ('\' and letter case, see host/files/host_path.h).
//
// Every call may be made from any thread; the table has a lock of its own (a leaf lock:
// nothing else is taken while it is held). A task does host file work as a host wait, so
// a slow medium holds neither the CPU nor the kernel lock; the unit drive's operations
// run on the caller's thread outside the table's lock.
#pragma once

#include "kernel/types.h"

inline constexpr i16 kHostFileSlots = 20;

// Mode bits (only the two low bits count): 2 read and write an existing file; else 1
// write (created or truncated); else read.
inline constexpr u8 kHostFileWrite = 1;
inline constexpr u8 kHostFileReadWrite = 2;

// The slot of the new open file (lowest free), or -1 when the file cannot be opened or
// all slots are taken (the file is then not left open).
i16 HostFileOpen(const char* fileName, u32 mode);
// Reads one item of size bytes at the slot's position: size when all came, else 0. The
// position moves on by what was read.
u32 HostFileRead(i16 slot, void* buffer, i32 size);
// whence 0 start, 1 current, 2 end. The new position, or 0 for another whence, a free
// slot or a failed seek (the position then stays). *negative := 1 when the returned
// position is negative, else 0.
u32 HostFileSeek(i16 slot, i32 offset, u32 whence, u16* negative);
// 0 when the slot held a file (now closed and free), -1 when it was free.
i16 HostFileClose(i16 slot);
// The lowest free slot, kHostFileSlots when none is free.
i32 FindFreeHostFileSlot();

// Writing through a slot, for the file layer that writes what the table opened: bytes
// written at the position (which moves on), or -1; cutting to a length; making data and
// size durable. Each returns -1 for a free slot.
i32 HostFileWrite(i16 slot, const void* data, u32 size);
i32 HostFileTruncate(i16 slot, u32 length);
i32 HostFileCommit(i16 slot);

// File operations of the unit's drives, installed by the storage layer. Each handle it
// hands out stays private to the table; results as the table's calls above.
struct tUnitFileOps {
    i32 (*open)(const char* unitPath, u32 mode);          // handle >= 0, or -1
    i32 (*read)(i32 handle, void* buffer, u32 size);      // bytes read, or -1
    i64 (*seek)(i32 handle, i64 offset, u32 whence);      // new position, or -1
    i32 (*write)(i32 handle, const void* data, u32 size); // bytes written, or -1
    i32 (*truncate)(i32 handle, u32 length);              // 0 done
    i32 (*commit)(i32 handle);                            // 0 done
    i32 (*close)(i32 handle);                             // 0 done
};
// Installs (or, with null, removes) the unit drive operations. Without them, opening a
// unit drive path fails.
void SetUnitFileOps(const tUnitFileOps* ops);
