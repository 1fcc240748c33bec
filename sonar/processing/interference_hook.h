// Installs the sonar tick's interference check (the server's CheckInterference).
#pragma once

void InstallInterferenceHook();
