// SIGINT and SIGTERM ask the unit to shut down, like the window's close box: the unit
// powers off in order (settings and cards flushed) and the process then exits with 0. A
// third signal ends the process at once (exit status 1) when the unit hangs.
#pragma once

// Blocks the two signals on the calling thread (call it on the main thread before any
// other thread exists, so that every thread inherits the mask) and starts the thread
// that waits for them.
void StartShutDownSignalThread();
