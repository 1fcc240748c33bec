// Files the graphics writers make through the host file table: a path on a unit drive
// ("A:\...") is a file of the FAT card, any other a host path.
#pragma once

// Removes a file a writer left unfinished; true when it went.
bool RemoveWrittenFile(const char* fileName);
