// The kernel's task lists: doubly linked through the tasks' own links, kept in priority
// order (larger first; equal priorities in arrival order). A task is in at most one list.
#pragma once

#include "kernel/task.h"

struct tTaskList {
    u16 count = 0;
    tTask* first = nullptr;
    tTask* last = nullptr;

    // Inserts in front of the first task of strictly lower priority.
    void Insert(tTask* task);
    void Remove(tTask* task);
    tTask* PopFirst();
    void Clear();
};
