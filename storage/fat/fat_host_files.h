// Joins the FAT layer's open files to the host file table: once installed, a path on
// the unit drive ("A:\...") opened with HostFileOpen is a FAT open file, and the table's
// slot names it in HostFileRead/Seek/Write/Truncate/Commit/Close.
#pragma once

// Installs the FAT layer as the unit drive's file operations (host/files/host_file.h).
void FatInstallHostFileOps();
// Removes them again (unit drive paths then fail to open).
void FatRemoveHostFileOps();
