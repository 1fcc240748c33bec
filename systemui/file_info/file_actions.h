// What the file window offers for a file type: the action button (a sonar log's Play or
// Stop, a colour file's Load, an update file's Update, or none) and whether the file may
// be deleted. Types outside the 48 known ones have neither.
#pragma once

#include "kernel/types.h"

inline constexpr u32 kFileTypeCount = 48;

enum class tFileAction : u8 { kNone, kReplay, kLoad, kUpdate };

struct tFileActions {
    tFileAction action = tFileAction::kNone;
    bool deletable = false;
};

tFileActions FileActionsOf(i32 fileType);

// The text id of the type's name ("Unknown file type" outside the known types).
u16 FileTypeNameText(i32 fileType);
