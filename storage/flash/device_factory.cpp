/*
 * Keeps a table of device kinds and makes devices from it. BuildDeviceKindTable must run first,
 * because the other functions reach the table through gKinds. Registration adds entries, name
 * lookup turns a slot name into a type, and MakeDevice turns a type into a device by calling the
 * maker stored for it. One mutex inside the table guards the entries, the aliases and the instance
 * counters.
 */
#include "storage/flash/device_factory.h"

#include "kernel/global_object.h"
#include "storage/storage_globals.h"

#include "storage/flash/demo_device.h"
#include "storage/flash/internal_device.h"
#include "storage/flash/slot_table.h"

#include <cctype>
#include <mutex>

namespace {

struct tDeviceKind {
    u32 type = 0;
    const char* slotName = nullptr;
    tDeviceMaker maker = nullptr;
    u16 nextInstance = 0;
};

// Only the first count kinds and the first aliasCount aliases are in use, and entries are not
// removed. Names are kept as bare pointers, so a registered string must outlive the table.
struct tKindTable {
    std::mutex lock;
    tDeviceKind kinds[kMaxDeviceKinds];
    int count = 0;
    struct {
        const char* name;
        u32 type;
    } aliases[kMaxDeviceKinds] = {};
    int aliasCount = 0;
};

constinit tGlobal<tKindTable> gKinds{"device kind table"};
inline tKindTable& Kinds() { return *gKinds; }

bool SameName(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    // One string has ended here, so they match only if both have: "card" against "cards" compares
    // 0 with 's' and gives false.
    return *a == *b;
}

} // namespace

bool RegisterDeviceKind(u32 type, const char* slotName, tDeviceMaker maker) {
    tKindTable& t = Kinds();
    std::lock_guard<std::mutex> g(t.lock);
    // Refusing a null maker lets MakeDevice read a null maker as "type not found".
    if (t.count >= kMaxDeviceKinds || !maker) return false;
    for (int i = 0; i < t.count; ++i)
        if (t.kinds[i].type == type) return false;
    t.kinds[t.count++] = {type, slotName, maker, 0};
    return true;
}

bool FindDeviceKindByName(const char* slotName, u32* type) {
    tKindTable& t = Kinds();
    std::lock_guard<std::mutex> g(t.lock);
    // Kinds are searched before aliases, so a kind's own name wins over an equal alias. *type
    // stays untouched when nothing matches.
    for (int i = 0; i < t.count; ++i) {
        if (t.kinds[i].slotName && SameName(t.kinds[i].slotName, slotName)) {
            *type = t.kinds[i].type;
            return true;
        }
    }
    for (int i = 0; i < t.aliasCount; ++i) {
        if (SameName(t.aliases[i].name, slotName)) {
            *type = t.aliases[i].type;
            return true;
        }
    }
    return false;
}

bool RegisterDeviceKindAlias(const char* slotName, u32 type) {
    tKindTable& t = Kinds();
    std::lock_guard<std::mutex> g(t.lock);
    if (t.aliasCount >= kMaxDeviceKinds || !slotName) return false;
    for (int i = 0; i < t.aliasCount; ++i)
        if (SameName(t.aliases[i].name, slotName)) return t.aliases[i].type == type;
    t.aliases[t.aliasCount++] = {slotName, type};
    return true;
}

tDevice* MakeDevice(u32 type, u16 deviceNumber) {
    u32 slots[kFlashSlots];
    if (deviceNumber >= GetSlotTable(slots)) return nullptr;
    tDeviceMaker maker = nullptr;
    u16 instance = 0;
    {
        tKindTable& t = Kinds();
        std::lock_guard<std::mutex> g(t.lock);
        for (int i = 0; i < t.count; ++i) {
            if (t.kinds[i].type == type) {
                maker = t.kinds[i].maker;
                // The number is used up even if the maker then returns null.
                instance = t.kinds[i].nextInstance++;
                break;
            }
        }
    }
    // The maker runs after the lock is released, so it may call back into this table without
    // blocking on the mutex.
    return maker ? maker(instance, deviceNumber) : nullptr;
}

void ResetDeviceInstanceCounters() {
    tKindTable& t = Kinds();
    std::lock_guard<std::mutex> g(t.lock);
    for (int i = 0; i < t.count; ++i) t.kinds[i].nextInstance = 0;
}

void BuildDeviceKindTable() {
    if (gKinds.IsBuilt()) return;
    tKindTable& t = gKinds.Build();
    t.kinds[0] = {kDeviceTypeDemo, "demo", &MakeDemoDevice, 0};
    t.kinds[1] = {kDeviceTypeInternal, "internal", &MakeInternalDevice, 0};
    t.count = 2;
}
