/*
 * Holds one process-wide pointer to the port, read and replaced atomically, null until
 * installation.
 */
#include "controls/text_edit/keyboard_port.h"

#include <atomic>

namespace {
constinit std::atomic<tKeyboardPort*> gPort{nullptr};
} // namespace

void InstallKeyboardPort(tKeyboardPort* port) { gPort.store(port); }

tKeyboardPort* InstalledKeyboardPort() { return gPort.load(); }
