#include "kernel/global_object.h"

#include "kernel/task.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct tRegisteredDestructor {
    const char* name;
    void (*destroy)(void*);
    void* object;
};

// Room for every global of the unit with a destructor; registered on the main thread
// before any other thread exists, and run the same way.
constexpr u32 kMaxDestructors = 256;
constinit tRegisteredDestructor gDestructors[kMaxDestructors] = {};
constinit u32 gDestructorCount = 0;

} // namespace

void RegisterGlobalDestructor(const char* name, void (*destroy)(void*), void* object) {
    if (gDestructorCount == kMaxDestructors) {
        std::fprintf(stderr, "too many global destructors (at %s)\n", name);
        std::abort();
    }
    gDestructors[gDestructorCount++] = {name, destroy, object};
}

u32 GlobalDestructorCount() { return gDestructorCount; }

bool RunGlobalDestructors(void (*each)(const char*)) {
    if (TaskCount() != 0) return false; // task threads may still use them
    while (gDestructorCount > 0) {
        tRegisteredDestructor d = gDestructors[--gDestructorCount];
        if (each) each(d.name);
        d.destroy(d.object);
    }
    return true;
}

void GlobalUsedBeforeBuilt(const char* name) {
    std::fprintf(stderr, "global object used before its initializer ran: %s\n", name);
    std::fflush(stderr);
    std::abort();
}
