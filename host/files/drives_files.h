// Files in host folders and on host drives, for the devices that show a folder, one file
// or a list of files as a card.
#pragma once

#include "kernel/types.h"

#include <string>
#include <vector>

// Names of the regular files of a folder, sorted by name (the host has no stable order).
// Empty when the folder cannot be read.
std::vector<std::string> ListFolderFiles(const std::string& folder);
// Size of a regular file; false when it is not there.
bool HostFileSize(const std::string& path, u64* size);
// Creates a new file for reading and writing: a descriptor, or minus errno (-EEXIST
// when the name is taken).
i32 HostFileCreateNew(const std::string& path);
// Opens an existing file for reading and writing, else creates it.
i32 HostFileOpenOrCreate(const std::string& path);
// Cuts or extends a file to a length.
bool HostFileSetLength(i32 fd, u64 length);
// True when new files can be made in the folder.
bool FolderIsWritable(const std::string& folder);
// The mount point of the file system that holds a path (the path need not exist; its
// nearest existing folder counts). False when none is found.
bool MountPointOf(const std::string& path, std::string* mountPoint);
