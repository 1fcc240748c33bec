/*
 * Chooses the settings port at each call: the installed one, or the RAM store while the pointer is
 * null. The release store pairs with the acquire load, so a caller that sees a port also sees its
 * setup.
 */
#include "lib/settings/settings_record.h"

#include <atomic>

#include "lib/settings/settings_record_ram.h"

namespace {
constinit std::atomic<tSettingsRecordPort*> gPort{nullptr};
}

void InstallSettingsRecordPort(tSettingsRecordPort* port) { gPort.store(port, std::memory_order_release); }

tSettingsRecordPort& SettingsRecords() {
    tSettingsRecordPort* port = gPort.load(std::memory_order_acquire);
    return port ? *port : RamSettingsRecords();
}
