// The skin window on SDL2: shows the skin with the unit's screen, feeds mouse and PC keys
// to the front-end core, and runs until the unit powers off (the exit flag).
#pragma once

// Runs the window on the calling (main) thread. Opens at the position kept in the ".ini"
// file and writes the position back at the end. Returns the process's exit status: 0
// after power-off, 1 when no window could be made.
int RunSkinWindow();
