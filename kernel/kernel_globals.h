// The kernel's global objects that need run-time work: one entry each for the ordered
// initializer list (app/initializers.cpp), and all of them at once for programs that use
// the kernel without the list (tests, benchmarks, tools).
#pragma once

void BuildRealClock();          // reads the start of "milliseconds since start"
void BuildVirtualClock();       // the clock tests and the headless driver may switch to
void BuildCpuToken();           // the CPU token's owner, queue and wake-ups
void BuildTimerThread();        // the system timer thread's handle (not started)
void BuildIdleGroup();          // the event group the Idle task signals
void BuildComponentRegistry();  // the ComponentServer's registry and its lookup hook

// Every entry above, in the list's order; a second call leaves built objects alone.
void BuildKernelGlobals();
