#include "services/serial/serial_data_values.h"

#include "services/data/data_catalogue.h"
#include "services/data/data_values.h"
#include "services/data/device_identity.h"
#include "services/event_generator/package_event_generator.h"

namespace {

constexpr u32 kUniqueIdMask = 0x1FFFFF; // bits 0-20 of a NAME's first word

// The device behind a port's NMEA input: another device (class 3) whose NAME carries the
// port number as its unique id (with no manufacturer), at the port number as address.
tDeviceIdent PortDevice(i16 port) {
    tDeviceIdent device = DeviceIdentOfClass(kSourceOtherDevice);
    device.devicename.word0 = (device.devicename.word0 & ~kUniqueIdMask) | u32(port);
    device.address = u8(port);
    return device;
}

// The item (type, modifier 0 or as given, instance 0) from any device.
bool ReadAny(u32 type, u8 modifier, f64* value) {
    tDeviceDataIdent pattern = DeviceDataIdentOf(type, 0, 0);
    pattern.data.datamodifier = modifier;
    tDataValue out;
    if (!GetDataValue(out, pattern, kDataAnyDevice) || !out.IsValid()) return false;
    *value = out.value;
    return true;
}

// The depth from any device; the unit's own sonar stores it with the keel offset of
// record 10 added, which goes along so that the sentences can take it off again.
bool ReadDepth(tNmeaReadings* r) {
    tDataValue out;
    tDeviceIdent device;
    if (!GetDataValueAndDevice(out, device, DeviceDataIdentOf(kDataDepth, 0, 0), kDataAnyDevice) || !out.IsValid())
        return false;
    r->depthFeet = out.value;
    if (SameDevice(device, DeviceDataIdentWithModifier(kDataDepth, 0).device)) {
        tSonarInstallation installation;
        tPackageEventGenerator::GetSonarInstallation(&installation);
        r->keelOffsetFeet = installation.keelOffset;
    }
    return true;
}

} // namespace

void StoreSerialSpeedOverGround(i16 port, f64 knots) {
    tDeviceDataIdent source;
    source.device = PortDevice(port);
    source.data.datatype = kDataSpeed;
    source.data.datamodifier = kSpeedOverGround;
    source.data.datainstance = 0;
    source.data.dataflags = 0;
    StoreDataValue(source, knots);
}

tNmeaReadings ReadSerialOutputReadings() {
    tNmeaReadings r;
    r.depthValid = ReadDepth(&r);
    r.temperatureValid = ReadAny(kDataTemperature, kTemperatureWater, &r.celsius);
    r.speedValid = ReadAny(kDataSpeed, kSpeedWater, &r.knots);
    return r;
}

u64 UnitSerialNumber() { return UnitDeviceName().word0 & kUniqueIdMask; }
