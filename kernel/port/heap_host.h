// The host side of the heap arena: address space and the host's page size.
#pragma once

#include "kernel/types.h"

// Reserves `bytes` of read-write address space that the host backs only when touched;
// null when the host refuses. Never released.
void* ReserveHeapAddressSpace(size_t bytes);

// The host's page size, asked once.
u32 HostPageSize();
