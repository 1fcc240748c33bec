// The settings the test page puts into a known factory state when it opens: sound, the
// sonar settings of the current preset, the sonar installation and the units.
#pragma once

void WriteFactoryTestSettings();
