// The global initializers: run in order on the main thread before start-up, each
// preparing one global object of the unit (or wiring one package to another).
#pragma once

struct tInitializer {
    const char* what;
    void (*run)();
};

// The list in order, and its length.
const tInitializer* GlobalInitializers(int* count);
void RunGlobalInitializers();
