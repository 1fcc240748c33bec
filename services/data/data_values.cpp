/*
 * Keeps the latest reading of each item and device in a fixed table and answers pattern reads from
 * it. The free functions add the current time and pass the call to one global registry, whose
 * public methods take the mutex; the private helpers don't lock and rely on their caller holding
 * it. Validity isn't kept as a flag but worked out from the store time at each read. Water speed
 * stores also feed a second entry, the travelled distance. BuildDataValues has to run before the
 * other registry calls.
 */
#include "services/data/data_values.h"

#include "host/identity/model.h"
#include "kernel/clock.h"
#include "kernel/global_object.h"
#include "kernel/interrupt.h"
#include "kernel/mutex.h"
#include "lib/time/time_clock.h"
#include "services/data/data_catalogue.h"
#include "services/data/device_identity.h"

namespace {

struct tEntry {
    tDeviceDataIdent source;
    f64 value = 0.0;
    u32 storedAt = 0;
    // False while an entry has no current reading: SetUnavailable can create one before any store,
    // and Withdraw clears this but keeps the value.
    bool stored = false;
    bool unavailable = false;
};

class tDataValueRegistry {
public:
    bool Store(const tDeviceDataIdent& source, f64 value, u32 now);
    bool SetUnavailable(const tDeviceDataIdent& source, bool unavailable);
    bool Withdraw(const tDeviceDataIdent& source);
    bool Get(tDataValue& out, tDeviceIdent* device, const tDeviceDataIdent& ident, u32 selector, u32 now);
    bool Resolve(tDeviceDataIdent& ident, u32 now);
    void ResetWaterDistance();
    void Clear();

private:
    // A store at 5000 ms sets the deadline to 15000. An entry that was never stored or was
    // withdrawn is not valid whatever its time.
    static bool Valid(const tEntry& e, u32 now) {
        return e.stored && !ClockReached(now, e.storedAt + kDataValueLifetimeMs);
    }
    tEntry* Find(const tDeviceDataIdent& source);
    tEntry* FindOrAdd(const tDeviceDataIdent& source);
    tEntry* Serving(const tDeviceDataIdent& ident, u32 selector, u32 now);
    void AddWaterDistance(f64 nauticalMiles, u32 now);

    tMutex mutex_;
    tEntry entries_[kDataValueEntries];
    // The first count_ entries are in use. Entries leave only through Clear, so their order stays
    // fixed and a pointer to one holds while the mutex is held.
    i32 count_ = 0;
};

constinit tGlobal<tDataValueRegistry> gRegistry{"data values registry"};

// The item part that names an entry: type, modifier and instance (not the flags).
bool SameItem(const tDataIdent& a, const tDataIdent& b) {
    return a.datatype == b.datatype && a.datamodifier == b.datamodifier && a.datainstance == b.datainstance;
}

bool IsWaterSpeed(const tDataIdent& d) { return d.datatype == kDataSpeed && d.datamodifier == kSpeedWater; }

tDeviceDataIdent WaterDistanceIdent() { return DeviceDataIdentOf(kDataWaterDistance, 0, 0); }

// Matches water speed of any instance. The device stays blank because Serving doesn't compare it
// under kDataAnyDevice.
tDeviceDataIdent WaterSpeedPattern() {
    tDeviceDataIdent d;
    d.data = {kDataSpeed, kSpeedWater, tDataIdent::kAnyValue, kDataFlagAny};
    return d;
}

// A scope that holds the registry's mutex; refused (and not held) inside interrupts.
class tRegistryScope {
public:
    // The interrupt test comes first so that Lock is not even called there. The destructor looks
    // at held_ to avoid releasing a mutex this scope never got.
    explicit tRegistryScope(tMutex& m) : m_(m), held_(!IsInInterrupt() && m.Lock()) {}
    ~tRegistryScope() {
        if (held_) m_.Unlock();
    }
    // A copy would unlock the mutex a second time.
    tRegistryScope(const tRegistryScope&) = delete;
    tRegistryScope& operator=(const tRegistryScope&) = delete;
    bool Held() const { return held_; }

private:
    tMutex& m_;
    bool held_;
};

tEntry* tDataValueRegistry::Find(const tDeviceDataIdent& source) {
    for (i32 i = 0; i < count_; ++i) {
        tEntry& e = entries_[i];
        // The item must be equal, without the any rules that Serving applies, so different
        // instances get entries of their own.
        if (SameItem(e.source.data, source.data) && SameDevice(e.source.device, source.device)) return &e;
    }
    return nullptr;
}

tEntry* tDataValueRegistry::FindOrAdd(const tDeviceDataIdent& source) {
    if (tEntry* e = Find(source)) return e;
    // A full table refuses new sources only; those already known were found above and keep
    // updating.
    if (count_ >= kDataValueEntries) return nullptr;
    tEntry& e = entries_[count_++];
    e = tEntry{};
    e.source = source;
    // Valid and unavailable bits from the caller are dropped, as Get works them out for each read.
    // The flags kept here are those of the call that made the entry; later stores don't change
    // them.
    e.source.data.dataflags = u8(source.data.dataflags & (kDataFlagOwnName | kDataFlagFollowAny));
    return &e;
}

// Table order decides: with a stale A before a valid B, B serves; with both stale, A does. An
// older entry therefore takes over again as soon as it is valid.
tEntry* tDataValueRegistry::Serving(const tDeviceDataIdent& ident, u32 selector, u32 now) {
    tEntry* first = nullptr;
    for (i32 i = 0; i < count_; ++i) {
        tEntry& e = entries_[i];
        if (!MatchesData(e.source.data, ident.data)) continue;
        if (selector == kDataThisDevice && !SameDevice(e.source.device, ident.device)) continue;
        if (Valid(e, now) && !e.unavailable) return &e;
        if (!first) first = &e;
    }
    return first;
}

bool tDataValueRegistry::Store(const tDeviceDataIdent& source, f64 value, u32 now) {
    tRegistryScope scope(mutex_);
    if (!scope.Held()) return false;
    tEntry* e = FindOrAdd(source);
    if (!e) return false;
    // Only the source that reads would get adds distance, so two water speed sources don't count
    // the same stretch twice, and a gap longer than the lifetime adds nothing. This has to come
    // before the assignments below, because it needs the previous value and time.
    if (IsWaterSpeed(source.data) && Serving(WaterSpeedPattern(), kDataAnyDevice, now) == e && Valid(*e, now)) {
        // Trapezoid over the time since this source's previous store (knots x hours).
        const f64 hours = f64(u32(now - e->storedAt)) / 3600000.0;
        // Example: 4 knots before, 6 now, 7200 ms apart: 5 x 0.002 h = 0.01 nautical miles.
        AddWaterDistance((e->value + value) / 2.0 * hours, now);
    } else if (IsWaterSpeed(source.data) && !Serving(WaterSpeedPattern(), kDataAnyDevice, now)) {
        // The first water speed: the distance starts (at 0) and is valid from now on.
        AddWaterDistance(0.0, now);
    }
    // The unavailable mark is left alone; a store does not lift it.
    e->value = value;
    e->storedAt = now;
    e->stored = true;
    return true;
}

// The caller holds the mutex. The entry is made on first use with value 0.0; if the table is full,
// the stretch is dropped. Its store time moves with each call, even when 0 is added.
void tDataValueRegistry::AddWaterDistance(f64 nauticalMiles, u32 now) {
    tEntry* d = FindOrAdd(WaterDistanceIdent());
    if (!d) return;
    d->value += nauticalMiles;
    d->storedAt = now;
    d->stored = true;
}

bool tDataValueRegistry::SetUnavailable(const tDeviceDataIdent& source, bool unavailable) {
    tRegistryScope scope(mutex_);
    if (!scope.Held()) return false;
    // Creates the entry if needed, so an item can be marked before its first store; this takes up
    // a table slot.
    tEntry* e = FindOrAdd(source);
    if (!e) return false;
    e->unavailable = unavailable;
    return true;
}

bool tDataValueRegistry::Withdraw(const tDeviceDataIdent& source) {
    tRegistryScope scope(mutex_);
    if (!scope.Held()) return false;
    tEntry* e = Find(source);
    if (!e || !e->stored) return false;
    // Value and time stay for later reads. Since Valid now fails, the next water speed store adds
    // no distance for the time in between.
    e->stored = false;
    return true;
}

bool tDataValueRegistry::Get(tDataValue& out, tDeviceIdent* device, const tDeviceDataIdent& ident, u32 selector,
                             u32 now) {
    // Defaults go in before anything can fail, so a caller that ignores the result finds no valid
    // flag and 0.0 instead of an earlier reading.
    if (device) *device = tDeviceIdent{};
    out.ident = ident.data;
    out.ident.dataflags = 0;
    out.value = 0.0;
    out.storedAt = 0;
    if (ident.data.datatype == kDataDepth && !HasOwnDepthSource()) {
        out.ident.dataflags = kDataFlagUnavailable;
        return false;
    }
    tRegistryScope scope(mutex_);
    if (!scope.Held()) return false;
    const tEntry* e = Serving(ident, selector, now);
    if (!e) return false;
    out.ident = e->source.data;
    if (device) *device = e->source.device;
    out.value = e->value;
    out.storedAt = e->storedAt;
    // FindOrAdd kept neither bit in the entry, so a read reports at most one of the two,
    // unavailable first.
    if (e->unavailable) out.ident.dataflags |= kDataFlagUnavailable;
    else if (Valid(*e, now)) out.ident.dataflags |= kDataFlagValid;
    return true;
}

bool tDataValueRegistry::Resolve(tDeviceDataIdent& ident, u32 now) {
    tRegistryScope scope(mutex_);
    if (!scope.Held()) return false;
    const tEntry* sameItem = nullptr;
    const tEntry* sameType = nullptr;
    for (i32 i = 0; i < count_; ++i) {
        const tEntry& e = entries_[i];
        if (!Valid(e, now) || e.unavailable || e.source.data.datatype != ident.data.datatype) continue;
        if (e.source.data.datatype == kDataDepth && !HasOwnDepthSource()) continue;
        // The scan goes on after a match by type, because an entry with the same modifier and
        // instance may come later and is preferred.
        if (!sameItem && SameItem(e.source.data, ident.data)) sameItem = &e;
        if (!sameType) sameType = &e;
    }
    const tEntry* chosen = sameItem ? sameItem : sameType;
    if (!chosen) return false;
    // Saved because the next assignments replace the whole data part, flags included.
    const u8 flags = ident.data.dataflags;
    ident.device = chosen->source.device;
    ident.data = chosen->source.data;
    ident.data.dataflags = flags;
    return true;
}

void tDataValueRegistry::ResetWaterDistance() {
    tRegistryScope scope(mutex_);
    if (!scope.Held()) return;
    // Doesn't create a missing entry and leaves the store time alone, so a reset never prolongs
    // validity.
    if (tEntry* d = Find(WaterDistanceIdent())) d->value = 0.0;
}

void tDataValueRegistry::Clear() {
    tRegistryScope scope(mutex_);
    for (tEntry& e : entries_) e = tEntry{};
    count_ = 0;
}

} // namespace

bool HasOwnDepthSource() { return GetModelCapabilityByte(1) != 0; }

bool StoreDataValue(const tDeviceDataIdent& source, f64 value) {
    // Refused before the table is touched, so own depth never takes a slot on such models through
    // a store.
    if (source.data.datatype == kDataDepth && !HasOwnDepthSource()) return false;
    return gRegistry->Store(source, value, GetMilliseconds());
}

bool WithdrawDataValue(const tDeviceDataIdent& source) {
    return gRegistry->Withdraw(source);
}

bool SetDataUnavailable(const tDeviceDataIdent& source, bool unavailable) {
    return gRegistry->SetUnavailable(source, unavailable);
}

bool GetDataValue(tDataValue& out, const tDeviceDataIdent& ident, u32 selector) {
    return gRegistry->Get(out, nullptr, ident, selector, GetMilliseconds());
}

bool GetDataValueAndDevice(tDataValue& out, tDeviceIdent& device, const tDeviceDataIdent& ident, u32 selector) {
    return gRegistry->Get(out, &device, ident, selector, GetMilliseconds());
}

bool ResolveDataSource(tDeviceDataIdent& ident) { return gRegistry->Resolve(ident, GetMilliseconds()); }

void ResetWaterDistance() { gRegistry->ResetWaterDistance(); }

void StoreEventGeneratorDataValue(u32 dataType, f64 value, u8 flagBits) {
    const tDeviceDataIdent source = DeviceDataIdentOf(dataType, 0, 0);
    // 1250 hundredths become 12.5 V, the unit the registry keeps.
    if (dataType == kDataVoltage) value /= 100.0;
    // The two bits are handled separately: with both set, the value is stored but reads report it
    // as unavailable. A call without the unavailable bit does not lift an earlier mark.
    if (flagBits & kDataFlagUnavailable) SetDataUnavailable(source, true);
    if (flagBits & kDataFlagValid) StoreDataValue(source, value);
}

void BuildDataValues() {
    // Build comes first because Clear already locks the mutex inside the object.
    gRegistry.Build();
    gRegistry->Clear();
}

void ClearDataValues() { gRegistry->Clear(); }
