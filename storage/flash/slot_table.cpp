/*
 * Turns a comma-separated list of device kinds into the types of the flash slots. The list comes
 * from the override if one is set, else from the environment, and GetSlotTable falls back to a
 * single demo device. GetSlotWord walks the same list again to return the text behind one slot, so
 * its rules for which words count must stay in step with ParseSlotSpec.
 */
#include "storage/flash/slot_table.h"

#include "kernel/trace.h"
#include "storage/flash/device.h"
#include "storage/flash/device_factory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {
// The override is a setting of the host (tests set it before the unit starts), not a
// global of the unit's: it stays through the unit's rebuilds of its globals.
constexpr size_t kOverrideBytes = 4096;
// Guards gOverride and gHasOverride together; readers copy the text out and parse after releasing
// it.
constinit std::mutex gOverrideLock;
constinit char gOverride[kOverrideBytes] = {};
constinit bool gHasOverride = false;
} // namespace

// Slots are packed: an empty or unknown word uses no slot, so in a list of three whose middle word
// is unknown the third lands in types[1]. The whole word is looked up first, then the part before
// its first colon. Entries from the returned count on are left untouched.
int ParseSlotSpec(const char* spec, u32 types[kFlashSlots]) {
    int n = 0;
    const char* p = spec;
    while (*p) {
        const char* end = p;
        while (*end && *end != ',') ++end;
        std::string word(p, size_t(end - p));
        while (!word.empty() && (word.back() == ' ' || word.back() == '\t')) word.pop_back();
        size_t first = word.find_first_not_of(" \t");
        word = first == std::string::npos ? std::string() : word.substr(first);
        if (!word.empty()) {
            u32 type = 0;
            if (n >= kFlashSlots) {
                DbgPrintf("Flash slots: more than %i entries, \"%s\" skipped", kFlashSlots, word.c_str());
            } else if (FindDeviceKindByName(word.c_str(), &type) ||
                       (word.find(':') != std::string::npos &&
                        FindDeviceKindByName(word.substr(0, word.find(':')).c_str(), &type))) {
                types[n++] = type;
            } else {
                DbgPrintf("Flash slots: unknown device kind \"%s\" skipped", word.c_str());
            }
        }
        p = *end ? end + 1 : end;
    }
    return n;
}

int GetSlotTable(u32 types[kFlashSlots]) {
    std::string spec;
    bool given = false;
    {
        std::lock_guard<std::mutex> g(gOverrideLock);
        if (gHasOverride) {
            spec = gOverride;
            given = true;
        }
    }
    if (!given) {
        const char* env = std::getenv("FISHFINDER_SLOTS");
        // A variable that is set but empty counts as not set.
        if (env && *env) {
            spec = env;
            given = true;
        }
    }
    if (!given) {
        types[0] = kDeviceTypeDemo;
        return 1;
    }
    return ParseSlotSpec(spec.c_str(), types);
}

void SetSlotSpecOverride(const char* spec) {
    std::lock_guard<std::mutex> g(gOverrideLock);
    const size_t length = spec ? std::strlen(spec) : 0;
    // The longest text kept is 4095 bytes, leaving room for the terminator. A longer one is
    // handled like null, which also clears any earlier override.
    if (length >= kOverrideBytes) {
        DbgPrintf("Slot table override of %zu bytes refused", length);
        spec = nullptr;
    }
    gHasOverride = spec != nullptr;
    std::memcpy(gOverride, spec ? spec : "", spec ? length + 1 : 1);
}

int GetSlotWord(u16 slot, char* out, int size) {
    std::string spec;
    {
        std::lock_guard<std::mutex> g(gOverrideLock);
        if (gHasOverride) spec = gOverride;
    }
    if (spec.empty()) {
        const char* env = std::getenv("FISHFINDER_SLOTS");
        if (env) spec = env;
    }
    // The same walk as ParseSlotSpec: only words of known kinds take a slot.
    int n = 0;
    size_t p = 0;
    while (p <= spec.size() && n < kFlashSlots) {
        size_t end = spec.find(',', p);
        if (end == std::string::npos) end = spec.size();
        std::string word = spec.substr(p, end - p);
        size_t first = word.find_first_not_of(" \t");
        size_t last = word.find_last_not_of(" \t");
        word = first == std::string::npos ? std::string() : word.substr(first, last - first + 1);
        u32 type = 0;
        // Without a colon, find gives npos and substr returns the whole word, so the second lookup
        // merely repeats the first.
        if (!word.empty() && (FindDeviceKindByName(word.c_str(), &type) ||
                              FindDeviceKindByName(word.substr(0, word.find(':')).c_str(), &type))) {
            if (n == slot) {
                // With no buffer the full length is returned, so a caller can measure first.
                // Otherwise the text is cut to fit: a 10-character word with size 8 stores 7
                // characters and a terminator, and returns 7.
                if (!out || size <= 0) return int(word.size());
                int length = int(word.size()) < size - 1 ? int(word.size()) : size - 1;
                word.copy(out, size_t(length));
                out[length] = 0;
                return length;
            }
            ++n;
        }
        p = end + 1;
    }
    return -1;
}

