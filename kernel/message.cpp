/*
 * Deletes through tMessage, whose virtual destructor also runs the derived class's destructor.
 */
#include "kernel/message.h"

void DeleteMessage(void* p) { delete static_cast<tMessage*>(p); }
