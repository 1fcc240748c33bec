// SIGINT and SIGTERM ask the unit to shut down, like the window's close box: the unit
// powers off in order (settings and cards flushed) and the process then exits with 0. A
// third signal ends the process at once (exit status 1) when the unit hangs.
#pragma once

// Blocks the two signals on the calling thread (call it on the main thread before any
// other thread exists, so that every thread inherits the mask) and starts the thread
// that waits for them. A signal that comes before ServeShutDownSignals is kept, not lost.
void StartShutDownSignalThread();

// The unit link is set: the requests go to the unit from now on, a kept one first (the
// unit takes it as soon as its first task runs).
void ServeShutDownSignals();
