// The entry of the fuzz targets that drive a whole booted unit: the unit (T, with Run and
// ShutDown) is booted once per process, at the first input, and shut down before the
// program's own objects go, so that its scratch folder goes too.
#pragma once

#include "fuzz_input.h"

#include <cstdint>
#include <cstdlib>

template <class T> struct tBootedUnit {
    static inline T* unit = nullptr;
    static void ShutDown() {
        if (!unit) return;
        unit->ShutDown();
        delete unit;
        unit = nullptr;
    }
};

template <class T> int RunOnBootedUnit(const uint8_t* data, size_t size) {
    if (!tBootedUnit<T>::unit) {
        tBootedUnit<T>::unit = new T;
        std::atexit(&tBootedUnit<T>::ShutDown);
    }
    tFuzzInput in(data, size);
    tBootedUnit<T>::unit->Run(in);
    return 0;
}
