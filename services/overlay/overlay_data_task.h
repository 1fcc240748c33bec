// The "Overlay Data" task (priority 50, 4096 bytes of stack) and its client, which has no
// package id: the task serves a mailbox of its own that it does not register, and the
// client finds it through this module.
//
// Export and Import only post the job; the task runs it and broadcasts its progress
// through the EventGenerator: 58 an import begins, 59 it ended, 60 an export begins, 61
// it ended. LastResult then tells how the job went.
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"

enum : u32 {
    kEventOverlayImportBegins = 58,
    kEventOverlayImportEnded = 59,
    kEventOverlayExportBegins = 60,
    kEventOverlayExportEnded = 61,
};

enum tOverlayJobResult : u32 {
    kOverlayJobNone = 0,    // no job ended yet
    kOverlayJobDone = 1,
    kOverlayJobFailed = 2,
};

class tPackageOverlayData {
public:
    // Writes the overlay layout file at a path of the unit ("A:\overlay.xml"). False when
    // the job could not be posted (the task is not running, no memory).
    static bool Export(const tString& path);
    // Reads the layout file of the Flash file table's file id into the stored arrays.
    static bool Import(u32 fileId);
    static tOverlayJobResult LastResult();
};

// The task's body.
void OverlayDataTask();
// Forgets the task's mailbox and the last result (a unit booted again in one process).
void ResetOverlayDataTask();
