// The Audio package's ties to the window layer, installed by initializer entries: the
// GroupManager's key beep and key flutter, and the settings menus' "Mute audio" row.
#pragma once

// Key beep (2048 Hz, 40 ms) and key flutter (512 Hz, twice 30 ms), each only while the
// GroupManager's sound-option words have sound and key beep on.
void InstallAudioKeySounds();

// "Mute audio" (menu record 15): choosing it toggles record 3's sound byte (written and
// saved); it shows on while the sound is off. "Restore defaults" has the sound options
// read again, so that a muted unit sounds once more.
void InstallMuteAudioRow();
