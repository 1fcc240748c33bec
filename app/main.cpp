// The fishfinder emulator.
#include "app/app_setup.h"

int main(int argc, char** argv) { return RunEmulator(argc, argv, MakeEmulatorSetup()); }
