// The Flash package: every storage device of the unit and the files on them.
//
//   interface_flash.h   tInterfaceFlash / tPackageFlash: queries and requests
//   file_read.h         tFileRead: read streams over device files, host files, memory
//   file_write.h        tFileWrite: write streams into device files
//   flash_messages.h    the tMsgFL message classes
//   flash_server.h      tFlashServer: slots, file table, worker, presence, subscribers
//   flash_tasks.h       the Flash and FlashProgrammer task entries
//   device.h            tDevice, the device interface; device_factory.h, slot_table.h
//   demo_device.h       tSimpleDevice (demo map); internal_device.h tInternalDevice
//   flash_cache.h       tCache, the block cache and the heap's memory relief
//   file_type.h         GetFileTypeFromName
#pragma once

#include "storage/flash/file_read.h"
#include "storage/flash/file_type.h"
#include "storage/flash/file_write.h"
#include "storage/flash/flash_server.h"
#include "storage/flash/flash_tasks.h"
#include "storage/flash/interface_flash.h"
