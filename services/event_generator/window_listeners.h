// Windows as listeners of the EventGenerator's broadcast. The window base (windows/) cannot
// know the EventGenerator, which stands above it; it calls hooks when a window with event
// ids is activated and when it goes. These install the hooks: each listed window gets a
// small listener object that holds the window's memory while registered (and while a
// broadcast holds the listener) and hands events to the window's locked command form,
// which does nothing once the window is destroyed.
#pragma once

// Installs the add and remove hooks of the window base and its broadcast hook (which
// posts the event id to the EventGenerator), keeping its other hooks.
void InstallWindowListeners();
