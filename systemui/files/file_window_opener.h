// Opens the file information window for one entry of the Flash file table, with the browse
// window as its parent.
#pragma once

#include "kernel/types.h"

class tWindow;

void OpenFileWindow(tWindow& browseWindow, u16 fileIndex);
