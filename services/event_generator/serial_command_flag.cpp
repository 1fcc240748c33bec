// The serial command channel's received flag.
#include "services/event_generator/package_event_generator.h"

#include <atomic>

namespace {
// The atomic lets tasks set and read the flag without a lock; constinit makes it 0 before any
// dynamic initialiser runs.
constinit std::atomic<u8> gSerialCommandReceived{0};
}

void tPackageEventGenerator::SetSerialCommandReceived(bool received) { gSerialCommandReceived.store(received ? 1 : 0); }
bool tPackageEventGenerator::SerialCommandReceived() { return gSerialCommandReceived.load() != 0; }
