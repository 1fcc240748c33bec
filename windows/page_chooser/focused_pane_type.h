// The focused pane of the page shown, as its page stores it: its window type, and
// changing that type in place ("Split zoom", "Split flasher").
#pragma once

#include "kernel/types.h"

// The focused pane's index among the page's panes (and its stored items).
u32 FocusedPaneIndex();
// The focused pane's stored window type (and its window group); false when the page shown
// or the pane has no stored item.
bool FocusedPaneType(u32* type, u32* windowGroup = nullptr);
// The focused pane's item becomes a window of `type` in its place (position, size, the
// other panes and the pane order kept); the page is saved with that pane focused and the
// GroupManager opens it again. False (nothing changed) when there is no such item.
bool SetFocusedPaneType(u32 type);
