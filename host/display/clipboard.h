// Screen Copy on the host: the picture goes to the desktop clipboard as a PNG through
// xclip (X11) or wl-copy (Wayland) when one is present and works, else into a file
// "<base>Copy000.png" (the first free number) beside the executable. A trace line names
// the route taken.
//
// The copy runs on a helper thread of its own: the screen buffer only queues the picture,
// so the flushing task never waits for the clipboard program or the disk.
#pragma once

#include "host/display/screen_buffer.h"

#include <string>

// Starts the helper thread and installs it as the screen buffer's clipboard handler.
void StartClipboardService();
// Finishes the copies still queued, then stops the thread. Start-up calls it at exit.
void StopClipboardService();
// Blocks until every queued copy is done (tests and the headless driver).
void WaitClipboardIdle();

// Does one copy at once on the calling thread and returns its route: "xclip", "wl-copy",
// the file's path, or "failed" when even the file could not be written. The calling
// thread should block SIGPIPE, as the helper thread does.
std::string CopyPictureToClipboard(const tLcdPicture& picture);
