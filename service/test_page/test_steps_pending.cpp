// Test windows not built yet: their steps open nothing. Each window's own file takes its
// opener from here.
#include "service/test_page/test_steps.h"

bool OpenSerialTestStep(tWndTestPage&) { return false; }
bool OpenSoftwareInfoStep(tWndTestPage&) { return false; }
bool OpenSpecialModesStep(tWndTestPage&) { return false; }
