// The sonar's windows, which windows/ lists by class name only: the chart (group 0,
// types 1000-1004) and the flasher (1005, 1006).
#pragma once

// Gives the window factory's rows of these classes their makers.
void InstallSonarWindowClasses();
