// The ComponentServer task (package 1, priority 255) until the component registry's own
// task exists: it serves a mailbox registered as component type 1.
#pragma once

void ComponentServerTask();
