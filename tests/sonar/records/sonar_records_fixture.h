// The sonar's settings records over an empty settings store in memory, with the server
// hand-overs logged and the model chosen per test.
#pragma once

#include "host/identity/model.h"
#include "kernel/kernel_lock.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/records/sonar_record_hooks.h"
#include "storage/settings/data_store.h"
#include "storage/settings/interface_data_storage.h"
#include "tests/support/settings_records_test.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace sonartest {

using Bytes = std::vector<u8>;

// Little-endian stream bytes, built field by field.
struct tBytesOf {
    Bytes bytes;
    tBytesOf& U8(u32 v) { bytes.push_back(u8(v)); return *this; }
    // Low byte first. U8 keeps just the low 8 bits, so no mask is needed: 0x1234 becomes 34 12.
    tBytesOf& U16(u32 v) { return U8(v).U8(v >> 8); }
    tBytesOf& U32(u32 v) { return U16(v).U16(v >> 16); }
    // Copies the bit pattern instead of converting the value: 1.0f becomes 00 00 80 3F.
    tBytesOf& F32(f32 v) { u32 w; std::memcpy(&w, &v, 4); return U32(w); }
    // A 32-bit length, then the characters without a terminator: "AB" becomes 02 00 00 00 41 42.
    tBytesOf& Text(const char* s) {
        U32(u32(std::strlen(s)));
        for (const char* c = s; *c; ++c) U8(u8(*c));
        return *this;
    }
    // Lets a chain of calls stand directly where Bytes is expected.
    operator Bytes() const { return bytes; }
};

// One log for the whole process, shared by the hooks and the tests, so it has to be cleared
// between tests.
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}
inline tSonarTransducerState& ServerTransducer() {
    static tSonarTransducerState state;
    return state;
}

class SonarRecords : public SettingsRecordsTest {
protected:
    // Empties the log and the server state before the hooks go in, so a test sees only its own
    // calls.
    void SetUp() override {
        SettingsRecordsTest::SetUp();
        SelectProductModel();
        Calls().clear();
        ServerTransducer() = {};
        tSonarRecordHooks hooks;
        // Lock and unlock are logged like the hand-overs, so comparing the whole log also checks
        // that a hand-over falls between them.
        hooks.lockServer = [] { Calls().push_back("lock"); };
        hooks.unlockServer = [] { Calls().push_back("unlock"); };
        hooks.setReceiver = [](u32 preset, const tSonarRecord5& v) {
            Calls().push_back("5 preset " + std::to_string(preset) + " b " + std::to_string(v.b) + " c " + std::to_string(v.c));
        };
        hooks.setRange = [](u32 preset, const tSonarRecord7&) { Calls().push_back("7 preset " + std::to_string(preset)); };
        hooks.setPalette = [](const tSonarPalette& p) { Calls().push_back("73 index " + std::to_string(p.index)); };
        hooks.setPalettes = [](const tSonarPalettes&) { Calls().push_back("74"); };
        hooks.setLimits = [](const tSonarRecord77& v) { Calls().push_back("77 sensitivity " + std::to_string(v.sensitivity[0])); };
        // Hands out the address of the shared state, so the tests and the code under test read and
        // write the same object.
        hooks.transducerState = [] { return &ServerTransducer(); };
        hooks.optionsChanged = [] { Calls().push_back("options changed"); };
        SetSonarRecordHooks(hooks);
    }
    // Clears the hooks first, so nothing the base class does while tearing down reaches the log.
    void TearDown() override {
        SetSonarRecordHooks({});
        SettingsRecordsTest::TearDown();
        SelectProductModel();
    }
};

// A model of the table whose variant flag is set, and one whose flag is clear.
inline constexpr const char* kFlaggedModel = "FF210DX";
inline constexpr const char* kUnflaggedModel = "FF210";

} // namespace sonartest
