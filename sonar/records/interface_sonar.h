// tInterfaceSonar: the sonar's client operations. Here its settings records: a Get
// supplies the default and writes it back when the record is missing or unreadable; a
// Set writes the record and hands the value to the server (sonar_record_hooks.h). A
// failed write is not reported. From tasks only (DataStorage requests).
#pragma once

#include "sonar/records/sonar_records.h"

class tInterfaceSonar {
public:
    static void GetRecord5(u32 preset, tSonarRecord5* out);
    static void SetRecord5(u32 preset, const tSonarRecord5& value, u8 notify);
    static void GetRecord6(const tSonarChannelKey& key, tSonarRecord6* out);
    static void SetRecord6(const tSonarChannelKey& key, const tSonarRecord6& value, u8 notify);
    static void GetRecord7(u32 preset, tSonarRecord7* out);
    static void SetRecord7(u32 preset, const tSonarRecord7& value, u8 notify);
    static void GetSimulation(u8* simulate, u32* fileIndex, u8* flag);
    static void SetSimulation(u8 simulate, u32 fileIndex, u8 flag);
    static void GetColourTable(u32 preset, tSonarColourTable* out);
    static void SetColourTable(u32 preset, const tSonarColourTable& value);
    // The caller's value is the default.
    static void GetRecord16(tSonarRecord16* inOut);
    static void SetRecord16(const tSonarRecord16& value);
    static void SetRecord70(u32 transducerId);
    static void GetRecord72(u32* transducerId);
    static void SetRecord72(u32 transducerId, u8 notify);
    // As SetRecord72 with bit 7 of the id cleared.
    static void SetRecord72Masked(u32 transducerId, u8 notify);
    static void GetRecord73(tSonarPalette* out);
    static void SetRecord73(const tSonarPalette& value);
    static void GetRecord74(tSonarPalettes* out);
    static void SetRecord74(const tSonarPalettes& value);
    static void GetRecord94(const tSonarChannelKey& key, tSonarRecord94* out);
    static void SetRecord94(const tSonarChannelKey& key, const tSonarRecord94& value);
    static void GetRecord108(u32* preset);
    static void SetRecord108(u32 preset, u8 notify);
    static void GetWaterTypePreset(tSonarPresetNames* out);
    static void SetWaterTypePreset(const tSonarPresetNames& names);
    static void GetServerOptions();
    static void SetServerOptions(u8 notify);

    // Restores a preset's records to their defaults (keeping record 7's range end), resets
    // its name, refreshes the server's limits and flags the rewritten items for saving.
    static void ResetChannelDefaults(u32 preset);
    // Record 77 of the server's preset into the server's sensitivity limits.
    static void RefreshPresetParameters();
};
