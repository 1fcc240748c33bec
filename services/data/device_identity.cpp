/*
 * Turns a data item into the identity of the device behind it. The item's ident gives a source
 * class, the class gives a device identity, and for the unit's own classes that identity takes a
 * NAME computed from the model's name. Nothing is cached here: each call works the NAME out again
 * from the model row.
 */
#include "services/data/device_identity.h"

#include "host/identity/model.h"
#include "kernel/array.h"
#include "lib/serialize/checksum.h"
#include "services/data/data_catalogue.h"

#include <cstring>

namespace {

constexpr u8 kMarineIndustryGroup = 4;
constexpr u8 kNavigationClass = 60;
constexpr u8 kDisplayFunction = 130;

template <class T>
T* NewBlankArray(u32 count) {
    // Only 0 is changed: 0 and 1 both give one element, 5 gives 5.
    return NewCountedArray<T>(count < 2 ? 1 : count);
}

} // namespace

tDeviceName DeviceNameOfModel(const char* modelName) {
    tDeviceName n;
    const char* name = modelName ? modelName : "";
    n.word0 = 0;
    // A null name counts as an empty text. The length leaves out the terminating zero, so the id
    // depends on the characters alone and the same model name gives the same id after each start.
    n.SetUniqueId(Crc32Value(name, i32(std::strlen(name)), 0));
    n.SetManufacturerCode(kUnitManufacturerCode);
    n.instance = 0;
    n.function = kDisplayFunction;
    n.classCode = kNavigationClass;
    // Cleared before the setters below fill in their parts; an assignment after them could wipe
    // their bits.
    n.systemAndIndustry = 0;
    n.SetIndustryGroup(kMarineIndustryGroup);
    n.SetReserved(1);
    return n;
}

tDeviceName UnitDeviceName() {
    const tModelRow* row = GetProductModelRow();
    // With no matching row the table's first row stands in, so the table must keep at least one
    // row.
    if (!row) row = &GetModelTable()[0];
    return DeviceNameOfModel(row->name);
}

tDeviceIdent DeviceIdentOfClass(u32 sourceClass) {
    tDeviceIdent d;
    // Returned before any field is set, so the result stays as its constructor left it.
    if (sourceClass > tDeviceIdent::kDeviceClassLimit) return d;
    d.deviceclass = sourceClass;
    d.devicetype =
        sourceClass == kSourceOwnTransducer ? tDeviceIdent::kOwnDepthDeviceType : tDeviceIdent::kDefaultDeviceType;
    d.deviceflags = 0;
    // This test relies on the unit's own classes having the lowest numbers. Higher classes keep
    // the constructor's NAME and address.
    if (sourceClass <= kSourceOwnBoard) {
        d.devicename = UnitDeviceName();
        d.address = 0;
    }
    return d;
}

tDeviceDataIdent DeviceDataIdentOf(const tDataValue& value) {
    tDeviceDataIdent d;
    d.data = value.ident;
    // The class is read from the item, so the item must be filled in first.
    d.device = DeviceIdentOfClass(SourceClassOf(d.data));
    return d;
}

tDeviceDataIdent DeviceDataIdentOf(u32 type, u8 instance, u32 flag) {
    tDeviceDataIdent d;
    d.data.datatype = type;
    d.data.datainstance = instance;
    d.data.datamodifier = 0;
    // Any non-zero flag gives the same bits: 1 and 5 are alike.
    d.data.dataflags = flag ? kDataFlagFollowAny : 0;
    d.device = DeviceIdentOfClass(SourceClassOf(d.data));
    return d;
}

tDeviceDataIdent DeviceDataIdentWithModifier(u32 type, u8 modifier) {
    tDeviceDataIdent d = DeviceDataIdentOf(type, 0, 0);
    d.data.datamodifier = modifier;
    // The first call chose the device while the modifier was still 0. The class is looked up from
    // the whole ident, so it is asked for again now that the modifier is in place.
    d.device = DeviceIdentOfClass(SourceClassOf(d.data));
    return d;
}

tDataIdent* NewDataIdentArray(u32 count) { return NewBlankArray<tDataIdent>(count); }
tDeviceIdent* NewDeviceIdentArray(u32 count) { return NewBlankArray<tDeviceIdent>(count); }
tDeviceDataIdent* NewDeviceDataIdentArray(u32 count) { return NewBlankArray<tDeviceDataIdent>(count); }
