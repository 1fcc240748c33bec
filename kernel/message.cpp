#include "kernel/message.h"

#include "kernel/heap.h"

void* tMessage::operator new(size_t size) noexcept { return MemAlloc(size); }
void tMessage::operator delete(void* p) noexcept { MemFree(p); }

void DeleteMessage(void* p) { delete static_cast<tMessage*>(p); }
