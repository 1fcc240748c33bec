/*
 * Links tasks through their own pointers into a priority-ordered list, keeping the end pointers,
 * the count and each task's list pointer in step.
 */
#include "kernel/task_list.h"

void tTaskList::Insert(tTask* task) {
    tTask* at = first;
    while (at && at->priority >= task->priority) at = at->next;
    task->next = at;
    task->prev = at ? at->prev : last;
    if (task->prev) task->prev->next = task;
    else first = task;
    if (at) at->prev = task;
    else last = task;
    task->list = this;
    ++count;
}

void tTaskList::Remove(tTask* task) {
    // A task in another list or in none is left alone, so a repeated Remove cannot lower count
    // twice.
    if (task->list != this) return;
    if (task->prev) task->prev->next = task->next;
    else first = task->next;
    if (task->next) task->next->prev = task->prev;
    else last = task->prev;
    task->next = task->prev = nullptr;
    task->list = nullptr;
    --count;
}

tTask* tTaskList::PopFirst() {
    tTask* t = first;
    if (t) Remove(t);
    return t;
}

void tTaskList::Clear() {
    while (first) Remove(first);
}
