// The storage layer's global objects that need run-time work: one entry each for the
// ordered initializer list (app/initializers.cpp), and all of them (with those of the
// layers below) for programs that use storage without the list.
#pragma once

void BuildSettingsImage();       // the ".dat" flash image (opened later)
void BuildSettingsStore();       // tDataStore over the image
void BuildFileSystemLock();      // the task mutex of the FAT layer and devices
void BuildDeviceKindTable();     // the device factory's kinds, demo and internal first
void BuildBlockCache();          // the block cache, installed as the heap's relief
void BuildFlashServer();         // tFlashServer (builds the block cache first)
void BuildAtaReadAhead();        // the ATA devices' read-ahead window
void BuildChartAdapterMutex();   // the chart-library file adapter's mutex

// The lower layers' globals, then every entry above but the Flash server, which reads the
// slot table and so waits for the program's own set-up; a second call leaves built
// objects alone.
void BuildStorageGlobals();
