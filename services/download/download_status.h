// The serial software download's status: one record for the whole unit that the download
// would fill as it receives an update image, and that the software update window follows.
// Nothing in the unit receives a download, so nothing writes it and every field stays 0
// ("waiting"); tests write it to show the window's other states.
#pragma once

#include "kernel/types.h"

struct tDownloadStatus {
    u8 updateReceiving = 0;   // update data is being received
    u8 userDataReceiving = 0; // user data is being received
    u32 totalCount = 0;       // blocks expected
    u8 packetMode = 0;        // the download counts packets
    u32 packetsTotal = 0;
    u32 packetsReceived = 0;
    u32 receivedCount = 0; // blocks received so far; also the receive buffer's fill
    u8 wrongProduct = 0;   // the image received is another product's
    u8 success = 0;        // the image passed its CRC check
    u8 productByte1 = 0;   // the received image's product identity
    u8 productByte2 = 0;
    u32 bufferSize = 0; // the receive buffer's capacity, in received-count units
    bool operator==(const tDownloadStatus&) const = default;
};

// A consistent copy of the record, from any task.
tDownloadStatus ReadDownloadStatus();
// Replaces the whole record.
void WriteDownloadStatus(const tDownloadStatus& status);
