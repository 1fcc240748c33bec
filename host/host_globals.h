// The host platform's global objects that need run-time work: one entry each for the
// ordered initializer list (app/initializers.cpp), and all of them (with the kernel's)
// for programs that use the host layer without the list.
#pragma once

void BuildExecutableName();   // the executable's folder and base name (set later)
void BuildExitFlag();         // the flag power-off sets, with its wake-up
void BuildHostFileTable();    // the unit's open host files
void BuildHostImageFileSystem(); // card and settings images on host files
void BuildDriveSources();     // where removable drives are looked up
void BuildClipboardService(); // the screen-copy helper's state (its thread starts later)
void BuildSerial();           // the COM port object with its 4 empty port slots

// The kernel's globals, then every entry above; a second call leaves built objects alone.
void BuildHostGlobals();
