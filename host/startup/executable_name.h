// The executable's name as it was started (argv[0], symlinks not resolved).
//
// One place answers "what is this program called and where does it sit": the model
// identity matches the base name against the model table, and the host files of the
// unit (".dat", ".ini", ".fl0", ...) are named after it and sit beside it.
#pragma once

#include <string>

// Records argv[0]. Start-up calls it first thing; without a call the name the process
// was started under is used. A later call replaces the earlier one (tests).
void SetExecutablePath(const char* argv0);

// Base name without folder and without its extension (only the last ".xxx" of the base
// name is stripped; the folders may hold dots): "/opt/ff/Unit.x86.bin" gives "Unit.x86".
const char* GetExeFileName();

// Folder the executable was started from, without a trailing '/': the folder part of
// argv[0], else the PATH entry it was found in, else ".".
const char* GetExeFolder();

// Folder + '/' + base name + suffix: the host file beside the executable, for example
// ExeSiblingPath(".dat") for the settings image.
std::string ExeSiblingPath(const char* suffix);

// Splits a path as above into folder ("." when none) and base name without extension.
void SplitExecutablePath(const char* path, std::string& folder, std::string& baseName);
