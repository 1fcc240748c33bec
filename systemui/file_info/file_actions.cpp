/*
 * Maps a file type to the actions the file window offers and to its name's text id.
 */
#include "systemui/file_info/file_actions.h"

#include "lib/text/text_table.h"

tFileActions FileActionsOf(i32 fileType) {
    switch (fileType) {
    case 2:
    case 15:
    case 38:
    case 47: return {tFileAction::kReplay, true};
    case 13: return {tFileAction::kLoad, true};
    case 46: return {tFileAction::kUpdate, true};
    case 3:
    case 6:
    case 11: return {tFileAction::kNone, true};
    default: return {};
    }
}

u16 FileTypeNameText(i32 fileType) {
    // Shares the text of type 0, so the caller needs no range check.
    if (fileType < 0 || u32(fileType) >= kFileTypeCount) return kTextFileTypeFirst;
    return u16(kTextFileTypeFirst + fileType);
}
