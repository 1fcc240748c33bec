// The stand-in for a window class not built yet: a framed window titled with the class
// name and the base window's behaviour. A pane of group 0 stands at its layout item's
// place (full screen without one), an overlaid window of groups 1 and 2 is centred.
#pragma once

#include "windows/window/window.h"
#include "windows/window/window_making.h"

class tWndPlaceholder : public tWindow {
public:
    static constexpr u16 kDialogWidth = 300;
    static constexpr u16 kDialogHeight = 200;
    static constexpr u16 kScreenSize = 480;

    explicit tWndPlaceholder(const tWindowMaking& making);

    // A pane's context menu ends as the sonar windows' will: overlay data, a separator
    // and the settings.
    void OpenContextMenu() override;
};

tWindow* MakePlaceholderWindow(const tWindowMaking& making);
