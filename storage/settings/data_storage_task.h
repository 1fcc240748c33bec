// The DataStorage task (package 6, priority 160, stack 4608 bytes).
#pragma once

// Loads the settings store (unless a task that asked earlier did), then registers the
// package mailbox as component 6 - the ready notice later packages wait for - and serves
// it for ever. No message has a handler: all work reaches the store by direct calls, so
// every message is released unhandled.
[[noreturn]] void DataStorageTaskMain();
