/*
 * Turns pointer-argument calls for display options, scheme bytes, palette, backlight and inversion
 * into storage records and graphics server calls. The two stored records pass through
 * tPackedOptions streams. A setter encodes its record, writes it, and then gives the same values
 * to the server. The matching getter reads the store alone and never asks the server, and when it
 * finds no usable record it writes one back, so a read can also write.
 */
#include "graphics/interface/display_records.h"
#include "graphics/interface/interface_failure.h"
#include "graphics/interface/interface_graphics.h"

#include "storage/settings/interface_data_storage.h"

#include <cstring>

namespace {

// Stores the encoded stream under the record number, with 0 as WriteItem's second argument, the
// same one the getters give ReadItem.
void WriteRecord(u32 record, tPackedOptions& content) {
    tInterfaceDataStorage storage;
    storage.WriteItem(&record, 0, content);
}

} // namespace

using graphics_interface::Failed;
using graphics_interface::Given;

u32 tInterfaceGraphics::GetDisplayOptions(tDisplayOptions* record) {
    if (!record) return 1;
    *record = DefaultDisplayOptions();
    tInterfaceDataStorage storage;
    u32 id = kDisplayOptionsRecord;
    tPackedOptions stored;
    const bool found = storage.ReadItem(&id, 0, stored) == 0;
    // Decoding runs over the defaults already in *record. A stream that ends after the brightness,
    // for example, keeps that brightness beside default values, and this mixture is written back.
    if (!found || !DecodeDisplayOptions(stored, *record)) {
        tPackedOptions back;
        EncodeDisplayOptions(*record, back);
        WriteRecord(kDisplayOptionsRecord, back);
    }
    // 0 in both cases, since *record holds usable values even when nothing was stored.
    return 0;
}

u32 tInterfaceGraphics::SetDisplayOptions(const tDisplayOptions* record, const u32* /*applyFlag*/) {
    if (!record) return 1;
    tPackedOptions content;
    EncodeDisplayOptions(*record, content);
    WriteRecord(kDisplayOptionsRecord, content);
    GraphicsServer().ApplyDisplayOptions(*record);
    return 0;
}

u32 tInterfaceGraphics::SetDisplayBytes(const tDisplayBytes* record) {
    if (!record) return 1;
    tPackedOptions content;
    EncodeDisplayBytes(*record, content);
    WriteRecord(kDisplayBytesRecord, content);
    GraphicsServer().SetUserScheme(*record);
    return 0;
}

u32 tInterfaceGraphics::GetDisplayBytes(tDisplayBytes* record) {
    if (!record) return 1;
    record->count = 0;
    // Clears the whole array before the read, so the caller's old bytes do not survive when no
    // record is found.
    std::memset(record->bytes, 0, sizeof record->bytes);
    tInterfaceDataStorage storage;
    u32 id = kDisplayBytesRecord;
    tPackedOptions stored;
    const bool found = storage.ReadItem(&id, 0, stored) == 0;
    if (!found || !DecodeDisplayBytes(stored, *record)) {
        // Reset again before encoding, so the record written back has a count of 0 whatever the
        // failed decode left.
        record->count = 0;
        tPackedOptions back;
        EncodeDisplayBytes(*record, back);
        WriteRecord(kDisplayBytesRecord, back);
    }
    return 0;
}

u32 tInterfaceGraphics::GetSchemeColor(const u32* colorId, u8* index) {
    if (!Given(colorId, index)) return Failed(index);
    const u32 result = GraphicsServer().GetSchemeColor(*colorId, index);
    // The index is forced to 0 on failure, whatever the server put there.
    if (result != 0) *index = 0;
    return result;
}

u32 tInterfaceGraphics::SetPaletteEntry(const u32* index, const u8* red, const u8* green, const u8* blue) {
    if (!Given(index, red, green, blue)) return 1;
    return GraphicsServer().SetPaletteEntry(*index, *red, *green, *blue);
}

u32 tInterfaceGraphics::GetPaletteEntry(const u32* index, u8* red, u8* green, u8* blue) {
    if (!Given(index, red, green, blue)) return Failed(red, green, blue);
    return GraphicsServer().GetPaletteEntry(*index, red, green, blue);
}

u32 tInterfaceGraphics::SetPaletteBank(const i32* bank) {
    return bank ? GraphicsServer().SetPaletteBank(*bank) : 1;
}

u32 tInterfaceGraphics::GetPaletteBank(i32* value) {
    return value ? u32(GraphicsServer().GetPaletteBank(value)) : 1;
}

u32 tInterfaceGraphics::SetBacklight(const u8* on) {
    return on ? GraphicsServer().SetBacklight(*on) : 1;
}

u32 tInterfaceGraphics::GetBacklight(u8* on) {
    if (!on) return 1;
    GraphicsServer().GetBacklight(on);
    return 0;
}

u32 tInterfaceGraphics::ToggleBacklight() { return GraphicsServer().ToggleBacklight(); }

u32 tInterfaceGraphics::SetInvert(const u8* on) {
    return on ? GraphicsServer().SetInvert(*on) : 1;
}

u32 tInterfaceGraphics::ToggleInvert() { return GraphicsServer().ToggleInvert(); }

u32 tInterfaceGraphics::GetInvert(u8* on) {
    if (!on) return 1;
    GraphicsServer().GetInvert(on);
    return 0;
}
