// The test windows of the factory test sequence, each built with the page as its parent
// (which it keeps, counted, to ask for the next step when it is left) and handed to the
// GroupManager. False when the window could not be made.
#pragma once

class tWndTestPage;

bool OpenDisplayTestStep(tWndTestPage& page);       // (1, 13), pattern 3, advancing
bool OpenKeyTestStep(tWndTestPage& page);           // (1, 12)
bool OpenBacklightTestStep(tWndTestPage& page);     // (1, 14)
bool OpenSerialTestStep(tWndTestPage& page);        // (1, 15)
bool OpenSoftwareInfoStep(tWndTestPage& page);      // (1, 17)
bool OpenSpecialModesStep(tWndTestPage& page);      // (1, 16)
