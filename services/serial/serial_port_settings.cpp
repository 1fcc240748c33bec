/*
 * Supplies default settings and speeds, and packs and unpacks the record. Encode and decode go
 * through the fields in the same order, so a change to one needs the same change in the other.
 */
#include "services/serial/serial_port_settings.h"

tSerialPortSettings DefaultSerialPortSettings(u8 firstCapabilityByte) {
    tSerialPortSettings record;
    if (firstCapabilityByte == 0) record.roles[0] = 0;
    return record;
}

u32 SerialBaudRate(u8 code) {
    static constexpr u32 kRates[] = {4800, 9600, 19200, 38400, 115200};
    // Code 3 gives 38400; code 5 is past the table and gives 4800.
    return code < sizeof kRates / sizeof kRates[0] ? kRates[code] : kRates[0];
}

void EncodeSerialPortSettings(const tSerialPortSettings& record, tPackedOptions& out) {
    out << record.outputMask;
    for (u8 role : record.roles) out << role;
    for (u8 code : record.baudCodes) out << code;
    out << record.talkers;
}

bool DecodeSerialPortSettings(tPackedOptions& in, tSerialPortSettings& record) {
    // Read into a local, so short content cannot leave the caller's record half filled.
    tSerialPortSettings read;
    in >> read.outputMask;
    for (u8& role : read.roles) in >> role;
    for (u8& code : read.baudCodes) in >> code;
    in >> read.talkers;
    if (in.ReadShort()) return false;
    record = read;
    return true;
}
