/*
 * Runs the task by handing its package id to ServePackageMailbox.
 */
#include "services/event_generator_placeholder.h"

#include "host/startup/package_row_placeholder.h"

void EventGeneratorTask() { ServePackageMailbox(kEventGeneratorPackageId); }
