// The runtime library's global objects that need run-time work: one entry each for the
// ordered initializer list (app/initializers.cpp), and all of them (with the kernel's)
// for programs that use the library without the list.
#pragma once

void BuildRamSettingsRecords(); // the settings records kept in memory until storage takes over

// The kernel's globals, then every entry above; a second call leaves built objects alone.
void BuildLibGlobals();
