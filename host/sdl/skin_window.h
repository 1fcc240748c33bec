// The skin window on SDL2: shows the skin with the unit's screen, feeds mouse and PC keys
// to the front-end core, and runs until the unit powers off (the exit flag).
#pragma once

#include <string>

// Starts SDL's video on the calling (main) thread, before the unit starts. False when there
// is no display to show the window on; `why` is then one line for the user, naming
// --headless.
bool StartWindowSystem(std::string& why);

// Runs the window on the calling (main) thread once StartWindowSystem succeeded. Opens at
// the position kept in the ".ini" file and writes the position back at the end. Returns
// the process's exit status: 0 after power-off, 1 when no window could be made.
int RunSkinWindow();
