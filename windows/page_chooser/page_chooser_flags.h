// The page chooser's flags that outlive its windows: which pane of a split page the PAGES
// key hands the focus to next, and the service flag of its hidden key sequence. Both belong
// to the GroupManager task, which runs every window.
#pragma once

// False: the next PAGES on a split page operates the Sonar; true: the Chart.
bool PageChooserOperatesChart();
void TogglePageChooserPane();

// Set by the chooser's shorter service key sequence; read by the service windows.
bool ServiceMode();
void SetServiceMode(bool on);

// Both back to their start (the initializer list, so that a unit booted again starts
// from the same values).
void ResetPageChooserFlags();
