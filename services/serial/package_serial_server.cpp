/*
 * Moves the port settings between their packed form and the data storage. Setting them also hands
 * them to the running server, and the loop-back test is passed straight on to it.
 */
#include "services/serial/package_serial_server.h"

#include "host/identity/model.h"
#include "services/serial/serial_server.h"
#include "storage/settings/interface_data_storage.h"

void tPackageSerialServer::GetPortSettings(tSerialPortSettings* out) {
    if (!out) return;
    u32 record = kSerialPortSettingsRecord;
    tInterfaceDataStorage storage;
    tPackedOptions stored;
    // A decode that fails leaves *out untouched, so the defaults below replace it whole and never
    // mix with stored fields.
    if (storage.ReadItem(&record, 0, stored) == 0 && DecodeSerialPortSettings(stored, *out)) return;
    *out = DefaultSerialPortSettings(GetModelCapabilityByte(0));
    tPackedOptions back;
    EncodeSerialPortSettings(*out, back);
    storage.WriteItem(&record, 0, back);
}

void tPackageSerialServer::SetPortSettings(const tSerialPortSettings& record) {
    u32 id = kSerialPortSettingsRecord;
    tPackedOptions content;
    EncodeSerialPortSettings(record, content);
    tInterfaceDataStorage storage;
    storage.WriteItem(&id, 0, content);
    SerialServer().Apply(record);
}

i32 tPackageSerialServer::TestPort(u32 port) { return SerialServer().TestPort(port); }
