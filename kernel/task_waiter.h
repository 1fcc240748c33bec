// Records of tasks waiting for a tMutex or a tEventFlags group. A record lives on the
// waiting task's stack for the time of its wait, so blocking never allocates. Lists are
// kept in priority order (a newcomer goes in front of the first waiter of strictly lower
// priority, so equal priorities keep arrival order). Kernel lock held throughout.
#pragma once

#include "kernel/task.h"

struct tTaskWaiter {
    tTask* task = nullptr;
    tTaskWaiter* next = nullptr;
    tTaskWaiter* previous = nullptr;
};

struct tTaskWaiterList {
    i32 count = 0;
    tTaskWaiter* first = nullptr;
    tTaskWaiter* last = nullptr;

    void InsertByPriority(tTaskWaiter* waiter) {
        tTaskWaiter* at = first;
        while (at && at->task->priority >= waiter->task->priority) at = at->next;
        waiter->next = at;
        waiter->previous = at ? at->previous : last;
        if (waiter->previous) waiter->previous->next = waiter;
        else first = waiter;
        if (at) at->previous = waiter;
        else last = waiter;
        ++count;
    }

    tTaskWaiter* PopFirst() {
        tTaskWaiter* w = first;
        if (!w) return nullptr;
        first = w->next;
        if (first) first->previous = nullptr;
        else last = nullptr;
        w->next = w->previous = nullptr;
        --count;
        return w;
    }
};
